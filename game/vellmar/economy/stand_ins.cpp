// Stand-ins for economy rules whose owners have not taken them over yet.
#include <map>
#include <string>
#include <string_view>

#include "game/vellmar/economy/economy.hpp"

namespace vellmar::Economy {
// Stand-in for the canteen menu's batch materials: a kitchen's batch names no materials yet.
std::map<std::string, int> batch_materials(const Village&, std::string_view kind,
                                           std::string_view item) {
  std::map<std::string, int> out;
  if (kind == "canteen" || kind == "restaurant") return out;
  const auto& recipes = RECIPES();
  const auto station = recipes.find(kind);
  if (station == recipes.end()) return out;
  const auto recipe = station->second.find(item);
  if (recipe == station->second.end()) return out;
  for (const auto& [material, units] : recipe->second) out[material] = static_cast<int>(units);
  return out;
}
}  // namespace vellmar::Economy
