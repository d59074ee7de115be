// Stand-ins for the town's parts still to come (see stand_ins.hpp).
#include "game/vellmar/town/stage/stand_ins.hpp"

#include <memory>
#include <vector>

#include "engine/ui/label.hpp"

#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {

bool enter_room(TownStage& town, const std::string& plot_id) {
  if (!town.layout || !town.paints) return false;
  const PlotRecord* plot = town.layout->plots.find(plot_id);
  if (!plot || plot->kind.empty()) return false;
  town.click_walk.clear();
  // A home is furnished with its household, in timetable order; any other plot with nobody.
  std::vector<std::string> names;
  if (plot->kind == "home" && town.residents) {
    for (const TownResidentRecord& r : town.residents->people) {
      if (r.home == plot->id) names.push_back(r.name);
    }
  }
  town.room.reset();
  town.room = std::make_unique<TownRoom>(town.world, town.space, *town.paints);
  town.room->furnish(*plot, names);
  town.room_id = plot->id;
  town.interior = std::make_unique<TownNavigation>();
  town.in_room = true;
  town.room_limit = town.room->limit;
  town.position_2d = TownRoom::ENTRY;
  town.message_time = 0.0;
  if (town.layer && town.layer->message) town.layer->message->set_visible(false);
  town.camera_pose(true);
  refresh_residents(town, 0.0);
  refresh_prompt(town);
  return true;
}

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
