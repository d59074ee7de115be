// Screenshots of the pause book's settings tabs and exit page and of the controls guide (the F1
// modal in keyboard, pad and touch wording, and the book page), one PNG each into the folder
// given. Window rows show where the run says it has a desktop display (--desktop).
//
//   settings_guide_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--desktop]
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

using game::Controls;
using Scene = vellmar::VillageScene;

void switch_mode(Controls::Mode mode) {
  Controls::state().mode = mode;
  Controls::changed().emit();
}

// Presses a button of the scene, or of its book while the pause screen holds it.
void press(Scene& s, const char* name) {
  engine::Node* top = &s;
  while (top->parent()) top = top->parent();
  if (auto* b = dynamic_cast<engine::ui::BaseButton*>(top->find_child(name, true)))
    b->pressed.emit();
  else
    std::fprintf(stderr, "settings_guide_shots: no button %s\n", name);
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "settings_guide_shots") {
    settle_frames = 24;  // the drawer's and the guide's motions settle
    warm_frames = 5;     // the scene is laid out at the window's size first
    framework::MenuSettings::set_desktop_display(args.has("--desktop"));
    // The game's rules and goods (the shortcuts' icons among them), and the player's settings,
    // which the pause book's settings pages read, as in the game.
    if (!game::load_village_rules()) fail("cannot load the village rules");
    use_player_settings();
    auto made = std::make_unique<Scene>();
    made->sim().player["intro_seen"] = true;
    made->sim().player["training"] = "free";
    mount(std::move(made));
    auto pause = std::make_unique<engine::ui::ColorRect>("PauseScreen");
    pause->set_color({0.09f, 0.14f, 0.16f, 0.55f});
    pause->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    pause->set_z_index(120);
    pause->hide();
    pause_ = tree_.root()->add_child(std::move(pause));
    auto pause_book = [this](Scene& s) {
      if (!s.book_is_pause()) {
        pause_->show();
        s.open_pause_book(pause_);
      }
    };
    auto leave_pause = [this](Scene& s) {
      if (s.book_is_pause()) s.close_pause_book();
      pause_->hide();
    };
    shots_ = {
        {"settings_sound", pause_book},
        {"settings_display", [](Scene& s) { press(s, "SETTINGS_DISPLAY"); }},
        {"exit_page", [](Scene& s) { s.change_tab("退出"); }},
        {"guide_keyboard",
         [leave_pause](Scene& s) {
           leave_pause(s);
           s.toggle_control_guide();
         }},
        {"guide_pad_pack",
         [](Scene& s) {
           switch_mode(Controls::PAD);
           press(s, "CONTROL_GROUP_PACK");
         }},
        {"guide_pad_combat", [](Scene& s) { press(s, "PAD_COMBAT_FISH"); }},
        {"guide_touch", [](Scene&) { switch_mode(Controls::TOUCH); }},
        {"guide_questions", [](Scene& s) { press(s, "ASK_DUVIVO"); }},
        {"guide_page_keyboard",
         [](Scene& s) {
           s.toggle_control_guide();
           switch_mode(Controls::KEYBOARD);
           s.change_tab("操作");
         }},
    };
  }

 private:
  engine::ui::Control* pause_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "settings_guide_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
