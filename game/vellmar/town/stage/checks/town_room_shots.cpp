// Screenshots of the town's furnished rooms in the village scene and the real renderer: a
// two-wing home at night with its bedrooms, the cloth shop and the pottery with their counters
// and stock, and the eatery's tables and hearth; one PNG each, with the draw calls and triangles
// of the town's picture printed for each.
//
//   town_room_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::TownStage;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "town_room_shots") {
    VillageScene& made = mount_outdoor_village();
    made.sim().day = 4;
    made.sim().clock = 0.5;
    made.sim().player["welcome_hint_seen"] = true;
    made.sim().player["training"] = "skip";  // the arrival's story would cover the street
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"", [](VillageScene& s) { s.enter_town(false); }, nullptr, nullptr, 30});
    // Inside at a clock of the day, with one bedroom door open where there are bedrooms.
    auto room = [this](const char* name, const char* plot, double clock, bool open_door) {
      shots_.push_back({name,
                        [plot, clock, open_door](VillageScene& s) {
                          s.sim().clock = clock;
                          TownStage& t = *s.town;
                          if (!t.enter_room(plot)) std::printf("%s: not entered\n", plot);
                          if (open_door && t.room && !t.room->bedrooms.empty()) {
                            t.room->set_open(t.room->bedrooms.back(), true);
                          }
                          t.layer->heading->set_text(
                              engine::tr(vellmar::TownLayout::plot_title(plot)));
                          t.layer->heading->show();
                        },
                        nullptr, nullptr, 12});
    };
    room("home_night", "home05", 0.95, true);
    room("home_day", "home01", 0.45, true);
    room("shop_cloth", "cloth", 0.45, false);
    room("shop_pottery", "pottery", 0.45, false);
    room("eatery", "food", 0.52, false);
  }

  void before_picture(const vellmar::checks::SceneShot& shot) override {
    const TownStage* t = scene_ ? scene_->town.get() : nullptr;
    if (!t || !t->layer) return;
    std::printf("%s: %d draw calls, %llu triangles\n", shot.name.c_str(),
                t->layer->map_view->draw_calls,
                static_cast<unsigned long long>(t->layer->map_view->triangles));
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "town_room_shots", argc, argv, 3000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
