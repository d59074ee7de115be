// Pictures of a raid on the coastal watch in the real renderer, one PNG a stage into the folder
// given: the beacon lit in the village, the raiders landing, the deployment dock with its cards
// and a card's inspector, the fight, the march home and the battle report back in the village.
//
//   coastal_watch_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>

#include "engine/core/value.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/checks/raid_village.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "coastal_watch_shots") {
    mount(vellmar::checks::make_raid_village());
    shots_ = {
        {"waiting", [](VillageScene& s) { s.VillageScene::open_coastal_watch(false); }, nullptr,
         nullptr, 40},
        {"beacon",
         [](VillageScene& s) {
           if (s.coastal_watch) s.coastal_watch->close();
           Value& d = vellmar::Defense::state(s.sim());
           d["due"] = s.sim().day;
           vellmar::Defense::prepare(s.sim());
           // The watch opened on the first frame, before the village's camera ever came round
           // to the player; the beacon's prelude flies from where that camera stands.
           if (s.view3d) s.view3d->sync_camera();
           s.VillageScene::open_coastal_watch(false);
         },
         nullptr, nullptr, 100},
        {"landing", [](VillageScene&) {}, nullptr, nullptr, 330},
        {"deployment",
         [](VillageScene& s) {
           if (auto* w = s.coastal_watch) w->end_intro();
         },
         nullptr, nullptr, 90},
        {"dock_inspector",
         [](VillageScene& s) {
           auto* w = s.coastal_watch;
           if (!w) return;
           w->toggle_villager(5);
           w->toggle_villager(6);
           w->hovered_card_id = 6;
           const engine::ui::vec2 at = w->card_frame->global_position() +
                                       engine::ui::vec2{w->card_frame->size().x * 0.5f, 40.0f};
           w->pointer = [at] { return at; };
         },
         nullptr, nullptr, 120},
        {"combat",
         [](VillageScene& s) {
           auto* w = s.coastal_watch;
           if (!w) return;
           w->hovered_card_id = -1;
           w->pointer = nullptr;
           w->hide_inspector();
           w->begin();
         },
         nullptr, nullptr, 260},
        // The fight runs to its march, and the march to the report at home.
        {"homecoming", [](VillageScene&) {}, nullptr, nullptr, 202,
         [](VillageScene& s) {
           auto* w = s.coastal_watch;
           return w && w->parade && w->curtain_alpha < 0.05;
         }},
        {"report", [](VillageScene&) {}, nullptr, nullptr, 40,
         [](VillageScene& s) { return s.battle_report && !s.travel_fan->visible(); }},
    };
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "coastal_watch_shots", argc, argv, 20000,
      [](engine::Platform& platform, const ShotArgs& args) -> std::unique_ptr<SceneShots> {
        return std::make_unique<Shots>(platform, args);
      });
}
