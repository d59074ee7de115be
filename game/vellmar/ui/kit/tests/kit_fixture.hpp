// A scene tree with an interface for the kit's tests: a root control, input-mode switching,
// clicks and a look at what the last draw produced.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"

namespace vellmar::testing {

struct KitTest : ::testing::Test {
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::ui::Control* root = nullptr;
  engine::DrawList list;

  KitTest() {
    game::Controls::reset_state();
    game::Controls::drive_pointer_shape(gui);  // as the program has it
    gui.set_window_size({800, 600});
    auto r = std::make_unique<engine::ui::Control>("Root");
    r->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    r->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
  }
  ~KitTest() override { game::Controls::reset_state(); }

  template <class T>
  T* add(std::unique_ptr<T> c, engine::ui::Control* parent = nullptr) {
    return (parent ? parent : root)->add_child(std::move(c));
  }
  void switch_to(game::Controls::Mode mode) {
    game::Controls::state().mode = mode;
    game::Controls::changed().emit();
  }
  void frame(double dt = 1.0 / 60) {
    tree.process_frame(dt);
    gui.layout();
  }
  // Draws the interface; answers how many text runs read exactly `text`.
  int drawn_texts(const std::string& text) {
    list.clear();
    gui.draw(list);
    int n = 0;
    for (const auto& c : list.commands()) n += c.kind == engine::DrawKind::TEXT && c.text == text;
    return n;
  }
  void draw() {
    list.clear();
    gui.draw(list);
  }
  bool press_at(glm::vec2 p) {
    auto m = engine::InputEvent::mouse_motion(p, {0, 0});
    tree.input(m);
    auto d = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p);
    d.button_mask = 1;
    const bool taken = tree.input(d);
    auto u = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p);
    tree.input(u);
    return taken;
  }
};

}  // namespace vellmar::testing
