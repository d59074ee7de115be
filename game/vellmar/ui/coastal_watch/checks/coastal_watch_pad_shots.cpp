// Pictures of the coastal watch played with a gamepad, one PNG a stage into the folder given: the
// landing with its skip button focused, the roster's hint over the dock with the selected card
// inspected, the cell cursor over a member's cell with the swap hint, and the fight's caption
// with a raider stepped to in the inspector.
//
//   coastal_watch_pad_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>

#include "engine/core/value.hpp"
#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/checks/raid_village.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_pad.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

vellmar::CoastalWatchPad* pad(VillageScene& s) {
  return s.coastal_watch ? s.coastal_watch->pad_controls : nullptr;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "coastal_watch_pad_shots") {
    mount(vellmar::checks::make_raid_village());
    shots_ = {
        {"pad_landing",
         [](VillageScene& s) {
           Value& d = vellmar::Defense::state(s.sim());
           d["due"] = s.sim().day;
           vellmar::Defense::prepare(s.sim())["beacon_seen"] = true;
           s.VillageScene::open_coastal_watch(false);
           // The gamepad becomes the input: the layer follows the change of mode.
           game::Controls::state().mode = game::Controls::PAD;
           game::Controls::changed().emit();
         },
         nullptr, nullptr, 200},
        {"pad_roster",
         [](VillageScene& s) {
           if (auto* p = pad(s)) {
             p->handle_pad_button(engine::PAD_BUTTON_A, true);  // the landing skipped
           }
         },
         nullptr, nullptr, 120},
        {"pad_card",
         [](VillageScene& s) {
           if (auto* p = pad(s)) p->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
         },
         nullptr, nullptr, 20},
        {"pad_swap",
         [](VillageScene& s) {
           auto* p = pad(s);
           if (!p) return;
           p->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);
           p->handle_pad_button(engine::PAD_BUTTON_A, true);
           // Back to the first card, its cursor on, then over another member's cell.
           const Value& allies = vellmar::Defense::state(s.sim())["match"]["allies"];
           for (const Value& ally : allies)
             if (engine::get_int(ally, "id") != p->selected_id) {
               p->cell = int(engine::get_int(ally, "cell"));
               break;
             }
           p->sync();
         },
         nullptr, nullptr, 40},
        {"pad_combat",
         [](VillageScene& s) {
           auto* p = pad(s);
           if (!p || !s.coastal_watch) return;
           p->handle_pad_button(engine::PAD_BUTTON_B, true);
           s.coastal_watch->begin();
         },
         nullptr, nullptr, 200},
        {"pad_inspector",
         [](VillageScene& s) {
           if (auto* p = pad(s)) p->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);
         },
         nullptr, nullptr, 30},
    };
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "coastal_watch_pad_shots", argc, argv, 5000,
      [](engine::Platform& platform, const ShotArgs& args) -> std::unique_ptr<SceneShots> {
        return std::make_unique<Shots>(platform, args);
      });
}
