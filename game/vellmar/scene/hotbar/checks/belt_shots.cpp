// Screenshots of the village belt in the real renderer, for each input mode (keyboard, pad,
// touch): a toast over the row, the meal button with its key badge, and the empty-can hint under
// a selected dry can; one PNG each into the folder given.
//
//   belt_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using game::Controls;
using nlohmann::json;
using vellmar::Village;
using vellmar::VillageScene;
using vellmar::checks::SceneShot;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A working player's belt: tools, a dry can, a rod, stacks and rice.
void fill_belt(Village& v) {
  json& bar = v.player["hotbar"];
  bar["pieces"] = json::array();
  const char* items[] = {"iron_axe", "hoe",       "watering_can", "fishing_rod",
                         "wood",     "rock",      "steamed_rice", "seed_wheat",
                         "ration",   "seed_rice", "steel_hoe",    "iron_pick"};
  const int amounts[] = {1, 1, 1, 1, 12, 7, 3, 20, 2, 5, 1, 1};
  for (int i = 0; i < 12; ++i) {
    json marks = json::object();
    if (i == 2) marks["water"] = 0;
    if (i == 3) marks["rod_level"] = 2;
    vellmar::Grid::put_at(bar, items[i], marks, amounts[i], {i, 0}, 100 + i);
  }
  ++v.inventory_revision;
}

void mode(Controls::Mode m) {
  Controls::state().mode = m;
  Controls::changed().emit();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "belt_shots") {
    mount_outdoor_village();
    settle_frames = 30;
    const std::pair<const char*, Controls::Mode> modes[] = {
        {"keyboard", Controls::KEYBOARD}, {"pad", Controls::PAD}, {"touch", Controls::TOUCH}};
    for (const auto& [label, m] : modes) {
      const Controls::Mode chosen = m;
      const std::string prefix = label;
      shots_.push_back({prefix + "_toast", [chosen](VillageScene& s) {
                          mode(chosen);
                          fill_belt(s.sim());
                          s.sim().player["stamina"] = 100.0;
                          vellmar::hotbar_select(s.sim(), 4);
                          s.toolbar->show_tip(engine::tr("HOUSEHOLD_MOVED_IN"), 6.0);
                          s.refresh_ui();
                        }});
      shots_.push_back({prefix + "_meal", [chosen](VillageScene& s) {
                          mode(chosen);
                          s.sim().player["stamina"] = 40.0;
                          vellmar::hotbar_select(s.sim(), 6);
                          s.refresh_ui();
                        }});
      shots_.push_back({prefix + "_can", [chosen](VillageScene& s) {
                          mode(chosen);
                          s.sim().player["stamina"] = 100.0;
                          vellmar::hotbar_select(s.sim(), 2);
                          s.refresh_ui();
                        }});
    }
    shots_.front().settle = 90;  // the first picture also waits for the HUD to slide in
  }

 protected:
  // What each picture should show, for the log.
  void before_picture(const SceneShot& shot) override {
    const vellmar::ActiveToolbar& b = *scene_->toolbar;
    std::fprintf(stderr, "belt_shots: %s: meal %s, hint %s, toast %s, keys %s %s\n",
                 shot.name.c_str(), b.meal->visible() ? "shown" : "hidden",
                 b.hint->visible() ? "shown" : "hidden", b.toast_up() ? "up" : "down",
                 b.slots[10]->caption->text().c_str(), b.slots[11]->caption->text().c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "belt_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
