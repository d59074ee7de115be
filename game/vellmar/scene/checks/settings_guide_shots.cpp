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
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "game/app/program_start.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using game::Controls;
using Scene = vellmar::VillageScene;

// One picture: the PNG's base name and a set-up run once. No shot has a tear-down, so each starts
// from the state its predecessor left, and reordering the list changes the pictures.
struct Shot {
  std::string name;
  std::function<void(Scene&)> set_up;
};

// The mode is stored before the signal goes out, so a listener that reads the state sees the new
// one.
void switch_mode(Controls::Mode mode) {
  Controls::state().mode = mode;
  Controls::changed().emit();
}

// Presses a button of the scene, or of its book while the pause screen holds it.
void press(Scene& s, const char* name) {
  // The pause screen is a sibling of the scene's host, not a child of the scene, so the search has
  // to start at the root to reach a book held there.
  engine::Node* top = &s;
  while (top->parent()) top = top->parent();
  // A missing name, or a node that is not a button, is only reported: the shot is still taken and
  // the exit code is unaffected.
  if (auto* b = dynamic_cast<engine::ui::BaseButton*>(top->find_child(name, true)))
    b->pressed.emit();
  else
    std::fprintf(stderr, "settings_guide_shots: no button %s\n", name);
}

class Shots final : public engine::FrameClient {
 public:
  Shots(engine::Platform& platform, std::string out) : platform_(platform), out_(std::move(out)) {
    Controls::add_game_actions(engine::Input::current().map());  // the game's key bindings
    auto made = std::make_unique<Scene>();
    made->sim().player["intro_seen"] = true;
    made->sim().player["training"] = "free";
    // frame() steps the scene itself, after the tree; processing by the tree as well would step it
    // twice.
    made->set_process(false);
    // The player gets no movement, so the view behind the pages stays put.
    made->movement = [] { return engine::ui::vec2{0.0f}; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    scene_ = tree_.root()->add_child(std::move(host))->add_child(std::move(made));
    auto pause = std::make_unique<engine::ui::ColorRect>("PauseScreen");
    pause->set_color({0.09f, 0.14f, 0.16f, 0.55f});
    pause->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    // Sits above the scene and stays hidden until the first shot opens the pause book on it.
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
    // The pause book opened by the first entry stays up through exit_page. The guide opened by
    // guide_keyboard serves the pad, touch and question shots, until the last entry toggles it
    // again and turns to the book page.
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
  // The control state is shared outside this object, so the modes the shots switched are undone
  // here.
  ~Shots() override { Controls::reset_state(); }

  bool wants_quit() const override { return next_ >= shots_.size() && waiting_ == 0; }
  bool failed() const { return failed_; }

  // Steps the tree and scene, then starts the next shot if none is settling. frame() only starts
  // shots; draw() counts them down, saves them and moves next_ on.
  void frame(double dt) override {
    const engine::Size d = platform_.drawable_size();
    gui_.set_window_size({float(d.width), float(d.height)});
    tree_.process_frame(dt);
    scene_->frame(dt);
    if (warm_ < 5) return void(++warm_);  // the scene is laid out at the window's size first
    if (waiting_ > 0 || next_ >= shots_.size()) return;
    shots_[next_].set_up(*scene_);
    // With one draw per frame, the set-up frame's draw takes this to 23 and the 24th draw reaches
    // 0 and saves.
    waiting_ = 24;  // the drawer's and the guide's motions settle
  }

  void draw(engine::Renderer& renderer, int width, int height) override {
    gui_.set_window_size({float(width), float(height)});
    game::render_world_pictures(tree_, renderer);
    renderer.clear(engine::ui::ink::PAPER);
    list_.clear();
    gui_.draw(list_);
    const engine::ui::vec2 offset = gui_.canvas_offset();
    // The list is in canvas units; the scale and offset map it onto the window's pixels.
    renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
    // The zero test comes first so that warm-up frames neither save nor push the count below zero.
    if (waiting_ == 0 || --waiting_ > 0) return;
    const std::string path = out_ + "/" + shots_[next_].name + ".png";
    if (renderer.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "settings_guide_shots: cannot write %s\n", path.c_str());
      // A failed save marks the run but does not stop it; the remaining shots are still tried.
      failed_ = true;
    }
    ++next_;
  }

 private:
  engine::Platform& platform_;
  std::string out_;
  engine::SceneTree tree_;
  // Built from tree_, so it must be declared after it.
  engine::ui::Gui gui_{tree_};
  // The tree owns both this node and pause_; these are plain pointers into it.
  Scene* scene_ = nullptr;
  engine::ui::Control* pause_ = nullptr;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  int waiting_ = 0;
  int warm_ = 0;
  bool failed_ = false;
  engine::DrawList list_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  // A negative code means carry on; zero or more is the exit code to leave with.
  if (int code = game::start_program("settings_guide_shots", argc, argv, start); code >= 0)
    return code;
  std::string out = ".";
  bool desktop = false;
  for (const std::string& a : start.options.start_arguments) {
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
    if (a == "--desktop") desktop = true;
  }
  framework::MenuSettings::set_desktop_display(desktop);
  // The settings the pages read, kept in the run's user data folder as the program keeps them.
  framework::DocumentStore store;
  framework::FrameworkSettings settings{framework::MenuSettings::defaults()};
  // If the settings do not start, the run goes on without handing them to the viewport.
  if (settings.start({{"storage", &store}}) == engine::Error::OK)
    game::set_viewport_settings(&settings);
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  // An upper bound: five warm-up frames and nine shots of 24 need about 221.
  loop.max_frames = 2000;
  int code = 0;
  bool failed = false;
  {
    // The inner scope destroys the client, which refers to the platform and reads the settings,
    // before either is taken down; its result is copied out first.
    Shots shots(*start.platform, out);
    code = engine::run_loop(*start.platform, shots, std::move(loop));
    failed = shots.failed();
  }
  // The settings are a local of main, so the shared pointer to them is cleared before they go.
  game::set_viewport_settings(nullptr);
  game::finish_program(start);
  // The loop's own code wins; a failed save gives 1 only when the loop ended with 0.
  return code != 0 ? code : failed ? 1 : 0;
}
