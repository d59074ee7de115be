// A scene tree with an interface and helpers that click, move and type like a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"

namespace engine::ui::testing {

// A player's left click at the point: the pointer moves there, presses and lets go. Answers
// whether the release was taken.
inline bool click_on(SceneTree& tree, glm::vec2 p) {
  auto m = InputEvent::mouse_motion(p, {0, 0});
  tree.input(m);
  auto d = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, p);
  d.button_mask = 1;
  tree.input(d);
  auto u = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, p);
  u.button_mask = 0;
  return tree.input(u);
}

// A key pressed and let go; whether the press was taken.
inline bool tap_key(SceneTree& tree, int code, bool shift = false) {
  auto e = InputEvent::key(code, true);
  e.shift = shift;
  const bool taken = tree.input(e);
  auto up = InputEvent::key(code, false);
  up.shift = shift;
  tree.input(up);
  return taken;
}

struct UiTest : ::testing::Test {
  SceneTree tree;
  Gui gui{tree};
  Control* root = nullptr;

  UiTest() {
    gui.set_window_size({800, 600});
    auto r = std::make_unique<Control>("Root");
    r->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    r->set_mouse_filter(MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
  }

  template <class T>
  T* add(std::unique_ptr<T> c, Control* parent = nullptr) {
    return (parent ? parent : root)->add_child(std::move(c));
  }
  void frame(double dt = 1.0 / 60) {
    tree.process_frame(dt);
    gui.layout();
  }
  bool send(InputEvent e) { return tree.input(e); }
  bool move(glm::vec2 p) { return send(InputEvent::mouse_motion(p, {0, 0})); }
  bool press(glm::vec2 p) {
    move(p);
    auto e = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, p);
    e.button_mask = 1;
    return send(e);
  }
  bool release(glm::vec2 p) {
    auto e = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, false, p);
    e.button_mask = 0;
    return send(e);
  }
  bool click(glm::vec2 p) { return click_on(tree, p); }
  bool key(int code, bool shift = false) { return tap_key(tree, code, shift); }
};

// A control placed at a fixed rectangle of its parent.
template <class T>
std::unique_ptr<T> placed(std::unique_ptr<T> c, float x, float y, float w, float h) {
  c->set_offset(SIDE_LEFT, x);
  c->set_offset(SIDE_TOP, y);
  c->set_offset(SIDE_RIGHT, x + w);
  c->set_offset(SIDE_BOTTOM, y + h);
  return c;
}

}  // namespace engine::ui::testing
