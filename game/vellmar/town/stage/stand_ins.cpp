// Stand-ins for the town's parts still to come (see stand_ins.hpp).
#include "game/vellmar/town/stage/stand_ins.hpp"

#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {

bool enter_room(TownStage&, const std::string&) { return false; }

void add_street_pet(TownStage&, bool, MapPoint, int, std::int64_t) {}

void roam_street_pets(TownStage&, double) {}

void sync_board_guide_actor(TownStage&) {}

void sync_gate_guide_actor(TownStage&) {}

void stop_story_fade(TownStage&) {}

void dialogue_choice(TownStage&, const std::string&) {}

void story_speaker_changed(TownStage&, const std::string&) {}

void move_hero(TownStage&, double) {}

void update_boat(TownStage&, bool) {}

void refresh_residents(TownStage&, double) {}

void refresh_prompt(TownStage& town) {
  if (!town.layer || !town.sim) return;
  const bool shown = !town.showcase_mode && town.exploration_hud;
  town.layer->vital_hud->set_visible(shown);
  town.layer->sundial->set_visible(shown);
  if (!shown) return;
  town.layer->vital_hud->update_state(*town.sim);
  town.layer->sundial->update_state(*town.sim);
}

void play_town_story(TownStage& town, const std::string& id) {
  if (town.sim) Quests::mark_story_seen(*town.sim, id);
}

void open_quest_board(TownStage& town) { town.panel_id = "quest_board"; }

void close_panel(TownStage& town) { town.panel_id.clear(); }

}  // namespace vellmar
