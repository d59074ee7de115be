// Screenshots of the quest waypoint, a map trip and the goods receipt in the real renderer: the
// edge compass pointing at the town road from the far side of the village, kept clear of the
// sundial; the player walking a map trip; and the receipt over the belt after a gathering. One
// PNG each into the folder given.
//
//   waypoint_trip_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::Village;
using vellmar::VillageScene;
using vellmar::checks::SceneShot;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A village pin far off screen beyond the sundial, as the camera stands now: the compass heads
// for the sundial's corner and has to give way to it.
std::optional<vellmar::QuestPin> pin_beyond_sundial(VillageScene& s) {
  const engine::ui::vec2 size = s.map_frame->size();
  const engine::ui::Rect2 dial = s.sundial_hud->global_rect();
  const engine::ui::vec2 centre = size * 0.5f;
  const engine::ui::vec2 aim = centre + (dial.position + dial.size * 0.5f - centre) * 2.5f;
  vellmar::QuestPin pin;
  float best = 1e30f;
  for (int y = 0; y < vellmar::Land::H; ++y)
    for (int x = 0; x < vellmar::Land::W; ++x) {
      const auto at = s.view3d->project({double(x), 1.0, double(y)});
      if (!at) continue;
      const engine::ui::vec2 d = *at * (size / s.view3d->size()) - aim;
      if (d.x * d.x + d.y * d.y < best)
        best = d.x * d.x + d.y * d.y, pin.p = {double(x), double(y)};
    }
  const auto story = s.quest_card->rules.story("seed");
  pin.title = story ? story->title : std::string();
  return pin;
}

void stand_at(VillageScene& s, MapPoint p) {
  if (s.guide) s.guide->hide();  // the welcome card is read
  const MapPoint at = s.pioneer._free_near(p);
  s.sim().player["x"] = at.x;
  s.sim().player["y"] = at.y;
  s.world->focus = at;
  s.refit();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "waypoint_trip_shots") {
    VillageScene& scene = mount_outdoor_village();
    scene.quest_target = [s = &scene](Village&) { return pin_beyond_sundial(*s); };
    // The quest lies far beyond the sundial's corner: the compass stands at the edge beside it.
    shots_.push_back({"waypoint_compass",
                      [](VillageScene& s) {
                        stand_at(s, {24.0, 40.0});
                        s.quest_card->waypoint_time = 0.0;
                      },
                      nullptr, nullptr, 180});
    // A trip picked on the map, walked without a key pressed.
    shots_.push_back({"trip_under_way",
                      [](VillageScene& s) {
                        stand_at(s, {24.0, 40.0});
                        s.start_atlas_trip("village", s.pioneer._free_near({24.0, 46.0}), true);
                      },
                      nullptr, nullptr, 90});
    // Wood and stone gathered in one go share one receipt.
    shots_.push_back({"receipt_popup",
                      [](VillageScene& s) {
                        s.cancel_atlas_trip();
                        for (int i = 0; i < 3; ++i) vellmar::player_add_item(s.sim(), "wood");
                        for (int i = 0; i < 2; ++i) vellmar::player_add_item(s.sim(), "rock");
                      },
                      nullptr, nullptr, 20});
  }

 private:
  void before_picture(const SceneShot& shot) override {
    std::fprintf(stderr, "waypoint_trip_shots: %s at (%.2f, %.2f), marker %s at (%.0f, %.0f)\n",
                 shot.name.c_str(), scene_->pioneer.point().x, scene_->pioneer.point().y,
                 scene_->waypoint->is_offscreen ? "compass" : "beacon",
                 scene_->waypoint->marker_pos.x, scene_->waypoint->marker_pos.y);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "waypoint_trip_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
