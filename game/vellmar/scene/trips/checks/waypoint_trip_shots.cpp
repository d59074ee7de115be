// Screenshots of the quest waypoint, a map trip and the goods receipt in the real renderer: the
// edge compass pointing at the town road from the far side of the village, kept clear of the
// sundial; the player walking a map trip; the receipt over the belt after a gathering; and the
// tracked quest's own marker where the real lookup puts it, in the village, in the town and on
// the coast road. One PNG each into the folder given.
//
//   waypoint_trip_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/hud/scene_quest_target.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/village/quests.hpp"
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

// The quests the marker follows in the last pictures: a day's commission for a townsperson and
// the sea survey's letter, one sea perch of two caught since it came.
void seed_quests(Village& v) {
  engine::Value& book = vellmar::Quests::state(v);
  book["active"]["daily"] = engine::Value{{"id", "daily_grain"}, {"due", v.day + 1}, {"start", 0}};
  const bool en = engine::locale() == "en";
  vellmar::Quests::letter(
      v, "survey", en ? "Sea perch off the fort" : "堡外海鲈", en ? "Shen Aqin" : "沈阿芹",
      en ? "Bring me word of two sea perch from the fort's coast." : "去堡外海边钓两条海鲈来。",
      "permanent", "survey");
  book["survey_start"] = 0;
  vellmar::Quests::set_count(v, "sea_perch", 1);
}

// Tracks `id` as the player would from the journal; the marker looks it up at once.
void track(VillageScene& s, const char* id) {
  engine::Value& book = vellmar::Quests::state(s.sim());
  book["tracked"] = id;
  book["tracked_manual"] = true;
  s.quest_target = nullptr;  // the real lookup
  s.quest_card->waypoint_time = 0.0;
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
    // The real lookup from here on: the farming lesson's pin in the village, a beacon over the
    // spot it asks for.
    shots_.push_back({"waypoint_village",
                      [](VillageScene& s) {
                        seed_quests(s.sim());
                        track(s, "seed");
                        stand_at(s, vellmar::Land::lot_point(s.sim().manor_site));
                      },
                      nullptr, nullptr, 90});
    // The day's commission in the village: the way to the town road.
    shots_.push_back({"waypoint_village_town_road",
                      [](VillageScene& s) {
                        track(s, "daily");
                        stand_at(s, {-1.0, 6.5});
                      },
                      nullptr, nullptr, 90});
    // In the town: the day's commission at its townsperson's door, the player a few steps off
    // down the street.
    shots_.push_back({"waypoint_town",
                      [](VillageScene& s) {
                        s.enter_town(false);
                        track(s, "daily");
                        const std::optional<vellmar::QuestPin> pin = vellmar::scene_quest_target(s);
                        if (!pin || pin->region != "city" || !s.town) {
                          std::fprintf(stderr, "waypoint_trip_shots: no town pin for the commission\n");
                          return;
                        }
                        s.town->position_2d = {pin->p.x + 2.5, pin->p.y + 1.5};
                        s.town->camera_pose(true);
                        s.town->stream(true);
                      },
                      [](VillageScene& s) { s.return_from_town(); }, nullptr, 120});
    // On the coast road: the sea survey at the fort's shore, seen from inside the gate.
    shots_.push_back({"waypoint_coast",
                      [](VillageScene& s) {
                        s.sim().player["coast_position"] = engine::Value::array({3.5, 4.0});
                        s.open_coastal_watch(true);
                        track(s, "survey");
                      },
                      nullptr, nullptr, 120});
  }

 private:
  void before_picture(const SceneShot& shot) override {
    std::fprintf(stderr,
                 "waypoint_trip_shots: %s at (%.2f, %.2f), marker %s at (%.0f, %.0f) \"%s\"\n",
                 shot.name.c_str(), scene_->pioneer.point().x, scene_->pioneer.point().y,
                 scene_->waypoint->is_offscreen ? "compass" : "beacon",
                 scene_->waypoint->marker_pos.x, scene_->waypoint->marker_pos.y,
                 scene_->waypoint_shown.title.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "waypoint_trip_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
