// The program's menu with the input layer in front of it and a scene that is a pointer-only menu
// showing key hints: an input script plays it with a gamepad alone. Takes the program's options.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/keys.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/label.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "game/app/menu_program.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/presentation/scene_controls.hpp"

namespace {

using game::Controls;

// Menus all the way: pad buttons send menu keys, the left stick moves the focus. A line at the
// foot of the screen says which keys or buttons do what in the current input mode.
class PadMenuScene final : public engine::Node, public game::SceneControls {
 public:
  PadMenuScene() : Node("PadMenuScene") {
    auto* layer = add_child(std::make_unique<engine::ui::CanvasLayer>("Hints", 105));
    hints_ = layer->add_child(std::make_unique<engine::ui::Label>("KeyHints"));
    hints_->set_auto_translate(false);
    hints_->set_theme(framework::menu_theme());
    hints_->set_theme_type("Note");
    hints_->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::BOTTOM_WIDE, 18);
    hints_->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    Controls::watch(*hints_, [this] { refresh(); });
    refresh();
  }
  bool pointer_only_menu() const override { return true; }

 private:
  void refresh() {
    const std::string keyboard = Controls::key_label(engine::KEY_ENTER) + " 选择    " +
                                 Controls::key_label(engine::KEY_ESCAPE) + " 返回    Tab 切换";
    hints_->set_text(
        Controls::hint(keyboard, "A 选择    B 返回    十字键 切换    右摇杆 指针", "轻触 选择"));
  }
  engine::ui::Label* hints_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("pad_menu_check", argc, argv, start); code >= 0) return code;

  int code = 0;
  {
    game::MenuProgram client(*start.platform, start.options.lang);
    engine::Node* root = client.tree().root();
    // The application shell's platform input module holds the input layer.
    root->add_child(std::make_unique<PadMenuScene>());
    code = engine::run_loop(*start.platform, client, std::move(start.loop));
  }
  game::finish_program(start);
  return code;
}
