// A running tree with an interface, a dialogue box in it, a fake frame clock and pointer and pad
// helpers, and a log of the box's signals in the order they fire.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_parts.hpp"

namespace framework::testing {

using engine::InputEvent;
using engine::ui::vec2;

struct DialogueTest : ::testing::Test {
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::ui::Control* root = nullptr;
  DialogueBox* box = nullptr;
  std::vector<std::string> log;

  explicit DialogueTest(vec2 window = {1280, 720}) {
    gui.set_window_size(window);
    auto r = std::make_unique<engine::ui::Control>("Root");
    r->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    r->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
  }

  DialogueBox* make_box(DialogueStyles styles = {}) {
    auto b = std::make_unique<DialogueBox>();
    b->styles = std::move(styles);
    box = root->add_child(std::move(b));
    box->speaker_changed.connect([this](std::string id) { log.push_back("speaker " + id); });
    box->finished.connect([this] { log.push_back("finished"); });
    box->chosen.connect([this](std::string id) { log.push_back("chosen " + id); });
    frame();
    return box;
  }

  // One frame of the fake clock, laid out and drawn as the program does.
  void frame(double dt = 1.0 / 60) {
    tree.process_frame(dt);
    engine::DrawList list;
    gui.draw(list);
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  bool send(InputEvent e) { return tree.input(e); }
  void press(vec2 p) {
    send(InputEvent::mouse_motion(p, {0, 0}));
    auto e = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p);
    e.button_mask = 1;
    send(e);
  }
  void release(vec2 p) { send(InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p)); }
  void click(vec2 p) {
    press(p);
    release(p);
  }
  // The pad's confirm button, pressed and released.
  void confirm() {
    send(InputEvent::pad_button(0, engine::PAD_BUTTON_A, true));
    send(InputEvent::pad_button(0, engine::PAD_BUTTON_A, false));
  }
  vec2 centre_of(const engine::ui::Control* c) const { return c->global_drawn_rect().center(); }

  static DialoguePageRecord page(std::string id, std::string text, std::string who = "") {
    DialoguePageRecord p;
    p.id = std::move(id);
    p.text = std::move(text);
    if (!who.empty()) p.who = who;
    p.speaker = "Speaker";
    return p;
  }
  static std::vector<DialogueChoiceRecord> choices(std::initializer_list<const char*> ids) {
    std::vector<DialogueChoiceRecord> out;
    for (const char* id : ids) out.push_back({id, std::string("Choice ") + id, {}});
    return out;
  }
};

}  // namespace framework::testing
