// Screenshots of the staged scenes in the village scene and the real renderer: the dock's first
// merchant ship (the sail in, the hop ashore, the subtitles), the rescue (the collapse in the
// village and the litter through the woods by day and by night, the collapse and the litter in
// the home, the collapse far out in the mountains) and the guide's welcome (widened over the
// plot, then at the starter chest); one PNG each.
//
//   staged_scene_shots --offscreen --window 1280x720 --lang zh_CN [--touch] --out=DIR
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/story/dock/dock_arrival.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::ManorStage;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The picture village's market dock, built on the shore when it has none.
int market_dock(VillageScene& s) {
  vellmar::Village& v = s.sim();
  std::vector<int> docks = v.sites("market");
  if (docks.empty()) {
    const int lot = vellmar::Land::index({9, 13});
    v.add_house(lot, "market");
    docks = v.sites("market");
  }
  return docks.empty() ? -1 : docks.front();
}

// A market dock whose first-arrival story is still to play, in harbour hours, on a day no merchant
// came yet and the river empty: the scene's own frame offers the cut-scene after its delay, and
// the harbour sends the ship up the river along its route.
void await_dock_story(VillageScene& s) {
  vellmar::Village& v = s.sim();
  if (s.manor_stage && !s.manor_stage->mode.empty()) s.manor_stage->close_stage();
  s.set_homestead_covered(false);
  const int dock = market_dock(s);
  if (dock < 0) return;
  v.MARKET = dock;
  v.clock = 0.45;
  v.houses[std::to_string(dock)]["arrival_story"] = "pending";
  v.merchant_day = v.day - 1;
  v.fleet = engine::Value::array();
}

bool dock_story_playing(VillageScene& s) { return s.cinema && s.cinema->is_active(); }

// The cut-scene's lines read through (their subtitles shown), then its return to the village.
void end_dock_story(VillageScene& s) {
  if (s.cinema && s.cinema->is_active()) s.cinema->finish();
}

// The rescue as the stage plays it, at a time of day: in the village's world, in the home, or
// far out in the mountains.
void rescue(VillageScene& s, const std::string& where, double clock) {
  ManorStage* st = s.manor_stage;
  if (!st) return;
  if (st->mode != "home") st->close_stage();
  s.sim().clock = clock;
  st->set_village_clock(clock);
  if (s.view3d) s.view3d->sync(0.0);  // the village's light at that hour
  if (where == "home") {
    s.enter_manor(false);
  } else if (st->mode == "home") {
    st->close_stage();
  }
  s.raise_manor_stage();
  st->play_rescue(st->staged_look(), where == "village" ? s.view3d : nullptr, where == "mountain");
}

bool on_the_litter(VillageScene& s) {
  const ManorStage* st = s.manor_stage;
  return st && st->mode == "rescue" && st->shot == 1 && !(st->fan && st->fan->visible());
}

// The welcome on the stage, the guide standing to the player's side, read on to line `line`.
void welcome(VillageScene& s) {
  ManorStage* st = s.manor_stage;
  if (!st) return;
  st->close_stage();
  s.sim().clock = 0.36;
  st->set_village_clock(0.36);
  const double x = engine::get_real(s.sim().player, "x"), y = engine::get_real(s.sim().player, "y");
  vellmar::GuideHandover handover;
  handover.transform = engine::multiply(engine::translation({float(x + 0.6), 0.0f, float(y + 0.2)}),
                                        engine::rotation(-1.9f, {0.0f, 1.0f, 0.0f}));
  if (engine::Camera* camera = s.view3d ? s.view3d->view_camera() : nullptr) handover.lens = *camera;
  handover.size = ManorStage::ARRIVAL_SIZE;
  s.raise_manor_stage();
  s.welcome_in_village(handover);
}

// Reads the welcome on until line `line` shows, fully revealed.
bool read_welcome_to(VillageScene& s, int line) {
  ManorStage* st = s.manor_stage;
  if (!st || st->mode != "field_visit" || !st->speech->visible()) return false;
  if (st->visit.line_index >= line) return !st->visit.chest_walk && !st->speech->closing();
  if (!st->speech->closing() && !st->speech->finish_reveal()) st->advance_line();
  return false;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args) : SceneShots(platform, args, "staged_scene_shots") {
    VillageScene& made = mount_outdoor_village();
    made.sim().day = 4;
    made.sim().player["welcome_hint_seen"] = true;
    if (args.has("--touch")) {
      game::Controls::state().mode = game::Controls::TOUCH;
      game::Controls::changed().emit();
    }
    // The terrain builds over the first frames.
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 240});
    // The welcome where the new village starts the player, by the yard: widened over the plot on its third line, then at the opened starter chest.
    shots_.push_back({"welcome_wide", [](VillageScene& s) { welcome(s); }, nullptr, nullptr, 110,
                      [](VillageScene& s) { return read_welcome_to(s, 2); }});
    shots_.push_back({"welcome_chest", [](VillageScene&) {}, nullptr, nullptr, 240,
                      [](VillageScene& s) { return read_welcome_to(s, 3); }});
    // The dock's first merchant ship: the skiff on the river, the hop ashore, the subtitles.
    shots_.push_back({"dock_sail", [](VillageScene& s) { await_dock_story(s); }, nullptr, nullptr,
                      150, dock_story_playing});
    shots_.push_back({"dock_landing", [](VillageScene&) {}, nullptr, nullptr, 330});
    shots_.push_back({"dock_subtitles", [](VillageScene&) {}, end_dock_story, nullptr, 40,
                      [](VillageScene& s) { return s.cinema && s.cinema->talking; }});
    // The rescue by day and by night: the collapse in the village, then the litter in the woods.
    for (const auto& [name, clock] : {std::pair{"day", 0.5}, std::pair{"night", 0.92}}) {
      const double at = clock;
      shots_.push_back({std::string("rescue_collapse_") + name,
                        [at](VillageScene& s) { rescue(s, "village", at); }, nullptr, nullptr, 150});
      shots_.push_back({std::string("rescue_litter_") + name, [](VillageScene&) {}, nullptr,
                        nullptr, 120, on_the_litter});
    }
    // In the home: the collapse where he stood, and the carry across the room to the bed.
    shots_.push_back({"rescue_room_collapse", [](VillageScene& s) { rescue(s, "home", 0.6); },
                      nullptr, nullptr, 150});
    shots_.push_back({"rescue_room_litter", [](VillageScene&) {}, nullptr, nullptr, 120, on_the_litter});
    // Far out in the mountains: the woodland set under a perspective lens.
    shots_.push_back({"rescue_mountain", [](VillageScene& s) { rescue(s, "mountain", 0.5); },
                      nullptr, nullptr, 150});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "staged_scene_shots", argc, argv, 6000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
