// Stand-in for what the scene's tips ask of the quests and stories: the main line's automatic
// acceptance over the story table.
#include <algorithm>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace MainStories {

// Keeps the order of the main line and decides which stories are open or newly accepted.
// Membership in this list is what makes a story a main one: open_stories_by_kind reads it for both
// of its answers, and auto_accept_main_stories takes the main answer, marks each new id and
// returns it. Ids come out in list order, so moving an entry changes the order of acceptance.
const std::vector<std::string>& ORDER() {
  static const std::vector<std::string> order = {
      "seed",    "plant_crop",    "woodcraft",  "storehouse",  "market", "dock",   "first_home",
      "canteen", "rod",           "fish",       "sale",        "recipe", "work",   "mine",
      "lift",    "copper_lesson", "kiln_build", "bronze_work", "muster", "defend", "rebuild",
      "harvest", "trade",         "homes",      "apprentice"};
  return order;
}

std::vector<std::string> open_stories_by_kind(Village& sim, const QuestBookStandIn& rules,
                                              std::string_view kind) {
  std::vector<std::string> out;
  if (kind == "main") {
    for (const std::string& id : ORDER())
      if (ConfigDB::tables().tbStory.get_item(id) && rules.story_open(sim, id)) out.push_back(id);
    return out;
  }
  // Any kind but "main" gets the same answer: the open rows whose ids are not in the order list,
  // in table order.
  const auto& order = ORDER();
  for (const VlStory& row : ConfigDB::tables().tbStory.get_data_list())
    if (std::find(order.begin(), order.end(), row.id) == order.end() &&
        rules.story_open(sim, row.id))
      out.push_back(row.id);
  return out;
}

std::vector<std::string> auto_accept_main_stories(Village& sim, const QuestBookStandIn& rules) {
  const bool guide = rules.guide_running(sim);
  std::vector<std::string> accepted;
  for (const std::string& id : open_stories_by_kind(sim, rules, "main")) {
    // The "auto_" key is separate from the story's own seen key; it makes a second call skip an id
    // already accepted.
    if (Quests::story_seen(sim, "auto_" + id)) continue;
    Quests::mark_story_seen(sim, "auto_" + id);
    accepted.push_back(id);
  }
  if (!guide) rules.ensure_default_tracked(sim);
  return accepted;
}

}  // namespace MainStories

}  // namespace vellmar
