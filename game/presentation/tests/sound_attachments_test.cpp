// The sounds module on a running tree: buttons click when released, dialogue boxes blip and duck
// the music while they are visible, and everything is let go at stop.
#include "game/presentation/sound_attachments.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_types.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "fake_scene.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/sounds.hpp"

namespace {

using engine::InputEvent;
using engine::ui::vec2;

struct AttachedSounds : ::testing::Test {
  soundtest::FakeAudio audio;
  soundtest::FakeScene scene;
  game::SoundsModule sounds{*audio.server, &scene};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::ui::Control* root = nullptr;

  AttachedSounds() {
    gui.set_window_size({800, 600});
    auto r = std::make_unique<engine::ui::Control>("Root");
    r->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    r->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
    sounds.set_tree(&tree);
  }
  ~AttachedSounds() override { sounds.stop(); }

  template <class T = engine::ui::Button>
  T* button(float x) {
    auto b = std::make_unique<T>("B", "ok");
    b->set_offset(engine::ui::SIDE_LEFT, x);
    b->set_offset(engine::ui::SIDE_TOP, 10);
    b->set_offset(engine::ui::SIDE_RIGHT, x + 80);
    b->set_offset(engine::ui::SIDE_BOTTOM, 50);
    return root->add_child(std::move(b));
  }
  void frame(double dt = 1.0 / 60) {
    tree.process_frame(dt);
    engine::DrawList list;
    gui.draw(list);
  }
  // A click in the middle of `b` once the last click has ended; answers whether it sounded.
  bool click(engine::ui::Control* b) {
    scene.now += 500;
    audio.backend->advance(5.0);
    sounds.frame(0.0);
    frame();
    const int before = clicks();
    const vec2 p = b->global_rect().center();
    auto move = InputEvent::mouse_motion(p, {0, 0});
    tree.input(move);
    auto down = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p);
    down.button_mask = 1;
    tree.input(down);
    auto up = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p);
    tree.input(up);
    return clicks() > before;
  }
  int clicks() const {
    int n = 0;
    for (auto& v : const_cast<game::SoundsModule&>(sounds).mixer()->voices())
      if (v.id == "ui_wood_paper") {
        EXPECT_NEAR(v.gain, engine::db_to_linear(-17), 1e-12);
        ++n;
      }
    return n;
  }
  std::size_t ducking() { return sounds.music()->dialogues.size(); }
};

TEST_F(AttachedSounds, ButtonsAlreadyThereAndButtonsAddedLaterClickWhenTheyShould) {
  auto* early = button(0);
  early->pressed.connect([] {});
  ASSERT_EQ(sounds.start({}), engine::Error::OK);
  auto* listened = button(100);
  listened->pressed.connect([] {});
  auto* ignored = button(200);  // nothing listens and it is no toggle
  auto* toggle = button(300);
  toggle->set_toggle_mode(true);
  auto* disabled = button(400);
  disabled->pressed.connect([] {});
  disabled->set_disabled(true);
  EXPECT_EQ(sounds.attached(), 5u);

  struct Case {
    engine::ui::Control* button;
    bool clicks;
  };
  for (const Case& c : {Case{early, true}, Case{listened, true}, Case{ignored, false},
                        Case{toggle, true}, Case{disabled, false}})
    EXPECT_EQ(click(c.button), c.clicks) << c.button->global_rect().position.x;
  // A button that left the tree is let go; one that comes back is attached again.
  auto owned = root->remove_child(listened);
  EXPECT_EQ(sounds.attached(), 4u);
  root->add_child(std::move(owned));
  EXPECT_EQ(sounds.attached(), 5u);
  sounds.stop();
  EXPECT_EQ(sounds.attached(), 0u);
}

TEST_F(AttachedSounds, DialogueBoxesDuckWhileVisibleAndSpeakInBlips) {
  ASSERT_EQ(sounds.start({}), engine::Error::OK);
  auto* box = root->add_child(std::make_unique<framework::DialogueBox>());
  frame();
  EXPECT_EQ(ducking(), 0u);  // built hidden

  framework::DialoguePageRecord page;
  page.who = "granny_wu";
  page.text = "你好";
  box->play({page});
  EXPECT_EQ(ducking(), 1u);
  frame();  // the first letter, index 0, blips: code point 20320 uses "voice_i"
  bool blipped = false;
  for (auto& v : sounds.mixer()->voices()) blipped |= v.id == "voice_i" && v.bus == "Voice";
  EXPECT_TRUE(blipped);

  root->hide();
  EXPECT_EQ(ducking(), 0u);  // hidden through an ancestor: out at once
  root->show();
  EXPECT_EQ(ducking(), 1u);
  box->dismiss();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(ducking(), 0u);  // the leave ended and hid it

  box->play({page});
  EXPECT_EQ(ducking(), 1u);
  auto owned = root->remove_child(box);
  EXPECT_EQ(ducking(), 0u);  // left the tree: forgotten
  root->add_child(std::move(owned));
  EXPECT_EQ(ducking(), 1u);
  sounds.stop();
  EXPECT_EQ(sounds.attached(), 0u);
}

}  // namespace
