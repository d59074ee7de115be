// Which model a held item shows: the carry keys and the two item lists they read.
#include "game/vellmar/models/hand_tools.hpp"

#include <algorithm>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/goods.hpp"

namespace vellmar {

// Chooses the key of the model a held item shows. carry_key runs through its tests in order and
// returns the item's own id at the first match; what matches none becomes "pouch".
const std::array<std::string_view, 5> HandTools::WEAPONS = {"sword", "blade", "bronze_blade",
                                                            "steel_blade", "bow"};
const std::array<std::string_view, 9> HandTools::ORES_AND_INGOTS = {
    "stone", "brick", "iron_ore", "copper_ore", "tin_ore", "coal", "iron", "bronze", "steel"};

namespace {

// Exact match only; the generic list parameter serves arrays of both lengths.
bool listed(std::string_view item, const auto& list) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string HandTools::carry_key(std::string_view item) {
  if (item.empty()) return "";
  if (listed(item, WEAPONS) || item == "watering_can" || item == "fishing_rod" ||
      item == "hammer" || item == "armor")
    return std::string(item);
  // The underscore is part of the first two suffixes, so a bare "hoe" matches here but a bare
  // "axe" does not.
  if (item.ends_with("_axe") || item.ends_with("_pick") || item.ends_with("scythe") ||
      item.ends_with("hoe"))
    return std::string(item);
  if (!Appearance::head_model(item).empty()) return std::string(item);
  if (listed(item, ORES_AND_INGOTS)) return std::string(item);
  // Only timber and bales keep their id; sacks, crates and items without a package fall through to
  // the pouch.
  auto package = Goods::PACKAGE.find(item);
  if (package != Goods::PACKAGE.end() && (package->second == "timber" || package->second == "bale"))
    return std::string(item);
  return "pouch";
}

}  // namespace vellmar
