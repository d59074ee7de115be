// A running tree with an interface, a fresh input state, the controls overlay and a recorder of
// what reaches the game; synthetic device events go in, the frame clock is stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/presentation/scene_controls.hpp"

namespace game::testing {

// What the game sees: virtual and real key and mouse events, in order.
class Recorder : public engine::Node {
 public:
  Recorder() : Node("Recorder") {}
  std::vector<std::string> log;
  std::vector<engine::InputEvent> events;

 protected:
  void _input(engine::InputEvent& e) override {
    if (e.type == engine::InputType::KEY) {
      std::string line = (e.pressed ? "+" : "-") + std::string(engine::key_name(e.keycode));
      if (e.has_mark(MARK_COMMAND_CANCELED)) line += " cancelled";
      log.push_back(line);
    } else if (e.type == engine::InputType::MOUSE_BUTTON) {
      std::string line = (e.pressed ? "+mouse" : "-mouse") + std::to_string(e.button);
      if (e.canceled) line += " cancelled";
      log.push_back(line);
    } else {
      return;
    }
    events.push_back(e);
  }
};

// A scene that may be a pointer-only menu.
class MenuScene : public engine::Node, public SceneControls {
 public:
  MenuScene() : Node("Scene") {}
  bool menu = true;
  bool pointer_only_menu() const override { return menu; }
};

// A pad-context member with scripted answers; it writes down every call.
class Member : public engine::Node, public PadContext {
 public:
  explicit Member(std::string name) : Node(std::move(name)) { add_to_group(PAD_CONTEXT_GROUP); }
  bool takes = true;
  bool navigates = false;
  bool pans = false;
  std::optional<glm::vec2> click;
  std::vector<std::string>* calls = nullptr;
  glm::vec2 panned{0.0f};

  bool handle_pad_button(int button, bool pressed) override {
    if (calls) calls->push_back(name() + (pressed ? " +" : " -") + std::to_string(button));
    return takes;
  }
  bool pad_stick_navigation() override { return navigates; }
  bool pan_with_stick(glm::vec2 offset) override {
    if (pans) panned += offset;
    return pans;
  }
  std::optional<glm::vec2> pad_click_position() override { return click; }
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() : scope(input), gui(tree) {
    Controls::reset_state();
    gui.set_window_size({1280.0f, 720.0f});
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
    recorder = tree.root()->add_child(std::make_unique<Recorder>());
  }
  ~ControlsTest() override {
    tree.root()->remove_child(overlay);
    Controls::reset_state();
  }

  // The overlay joins the tree (after whatever the test set up first).
  void start() { overlay = tree.root()->add_child(std::make_unique<ControlsOverlay>()); }
  MenuScene* menu_scene() { return tree.root()->add_child(std::make_unique<MenuScene>()); }

  void key(int code, bool pressed) { input.dispatch(engine::InputEvent::key(code, pressed)); }
  void button(int b, bool pressed, int device = 0) {
    input.dispatch(engine::InputEvent::pad_button(device, b, pressed));
  }
  void tap(int b, int device = 0) {
    button(b, true, device);
    button(b, false, device);
  }
  void axis(int a, float value, int device = 0) {
    input.dispatch(engine::InputEvent::pad_axis(device, a, value));
  }
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(dt);
      input.end_frame();
    }
  }
  std::vector<std::string> take_log() { return std::exchange(recorder->log, {}); }

  engine::Input input;
  engine::Input::Scope scope;
  engine::SceneTree tree;
  engine::ui::Gui gui;
  Recorder* recorder = nullptr;
  ControlsOverlay* overlay = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace game::testing
