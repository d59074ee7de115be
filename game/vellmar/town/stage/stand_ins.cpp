// Stand-ins for the town's parts still to come (see stand_ins.hpp).
#include "game/vellmar/town/stage/stand_ins.hpp"

#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {

void move_hero(TownStage&, double) {}

void update_boat(TownStage&, bool) {}

void refresh_residents(TownStage&, double) {}

void refresh_prompt(TownStage&) {}

void play_town_story(TownStage& town, const std::string& id) {
  if (town.sim) Quests::mark_story_seen(*town.sim, id);
}

void open_quest_board(TownStage& town) { town.panel_id = "quest_board"; }

}  // namespace vellmar
