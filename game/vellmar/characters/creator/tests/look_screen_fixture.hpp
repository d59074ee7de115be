// A scene tree with an interface and a saved-looks store in a temporary folder, for the look
// screens' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/tests/test_support.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"

namespace vellmar::testing {

// Gives a look screen's test a scene tree with a 1280 x 720 interface, a full-size root that
// ignores the mouse, and a look store in a temporary folder. The order of the members matters:
// files needs the path from user, store needs files, and gui needs tree. A test mounts its screen
// under root, moves time on with frame or frames, and reaches controls through named and press.
// The state of Controls outlives a test, so it is reset at both ends.
struct LookScreenTest : ::testing::Test {
  framework::testing::TempUserData user;
  framework::DocumentStore files{user.path + "/docs"};
  DocumentLooks store{files};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::ui::Control* root = nullptr;

  LookScreenTest() {
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
    auto r = std::make_unique<engine::ui::Control>("Root");
    r->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    r->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
  }
  ~LookScreenTest() override { game::Controls::reset_state(); }

  void frame(double dt = 1.0 / 60) {
    tree.process_frame(dt);
    // Layout follows the processing, so sizes changed during the frame are settled when the test
    // reads them.
    gui.layout();
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  void press(engine::ui::BaseButton* b) {
    // A failed assertion leaves this function only; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(b, nullptr);
    b->grab_focus();
    // The signal is emitted directly, with no input event or hit test behind it.
    b->pressed.emit();
  }
  template <class T = engine::ui::Control>
  T* named(std::string_view name) {
    return root->find_named<T>(name);
  }
  // A status text made the way the screens make it.
  static std::string text(std::string_view key, std::string arg = {}) {
    // Without an argument the translated text is returned as it stands, unformatted.
    return arg.empty() ? engine::tr(key) : engine::format(engine::tr(key), {arg});
  }
};

}  // namespace vellmar::testing
