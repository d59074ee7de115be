// Stand-in for the tracked quest's pin (the quest target lookup): what the waypoint asks of it.
#include <optional>
#include <string>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for the quest target lookup: only the first story has a place so far, the chest at
// the home's door; every other quest has none.
std::optional<QuestPin> QuestTarget::target(Village& sim, const QuestRules& rules) {
  const std::string id = rules.ensure_default_tracked(sim);
  if (id != "seed") return std::nullopt;
  const auto s = rules.story(id);
  // The manor gate: the manor site's cell + (0.5, 1.64).
  const Cell home = Land::cell(sim.manor_site);
  QuestPin pin;
  pin.p = {home.x + 0.5, home.y + 1.64};
  pin.title = s ? s->title : std::string();
  pin.id = id;
  return pin;
}

}  // namespace vellmar
