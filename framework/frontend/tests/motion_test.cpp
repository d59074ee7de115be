// Button feedback through real pointer input on a running tree, and panel slides.
#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/button_easing.hpp"
#include "framework/frontend/button_motion.hpp"
#include "framework/frontend/panel_motion.hpp"

namespace framework {
namespace {

using engine::InputEvent;
using engine::ui::Button;
using engine::ui::Control;
using engine::ui::LayoutPreset;
using engine::ui::Rect2;
using engine::ui::vec2;

// Drives button feedback and panel slides on a real scene tree, where time passes only in the
// steps given to frames(). The fixture starts the button module before any button exists, so a
// button added later is picked up by the running module. The pointer helpers feed events into the
// tree, frames() advances and draws it, and the tests then read back the drawn offset, the tint
// and the button's Feedback. The panel fixture adds a hidden host with a centred card, which
// PanelMotion shifts by draw offset, while the edge choice is checked on plain rectangles.
struct MotionTest : ::testing::Test {
  // Declared first because gui and module are built from it; members are destroyed in reverse
  // order, so the tree outlives both.
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  ButtonMotion module{tree};
  Control* root = nullptr;

  MotionTest() {
    gui.set_window_size({800, 600});
    auto r = std::make_unique<Control>("Root");
    r->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    r->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
    // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a constructor
    // does not allow.
    EXPECT_EQ(module.start({}), engine::Error::OK);
  }
  ~MotionTest() override { module.stop(); }

  // The offsets give a 120 by 40 box, so button(10, 10) covers x 10 to 130 and y 10 to 50: {20,
  // 20} is on it, {400, 400} is off it. The tree owns the button once it is added, so callers hold
  // a bare pointer.
  template <class T = Button>
  T* button(float x, float y, bool toggle = false) {
    auto b = std::make_unique<T>("B", "OK");
    b->set_offset(engine::ui::SIDE_LEFT, x);
    b->set_offset(engine::ui::SIDE_TOP, y);
    b->set_offset(engine::ui::SIDE_RIGHT, x + 120);
    b->set_offset(engine::ui::SIDE_BOTTOM, y + 40);
    b->set_toggle_mode(toggle);
    T* raw = root->add_child(std::move(b));
    frames(1);
    return raw;
  }
  // Runs frames of `dt` seconds, drawing each as the program does.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(dt);
      engine::DrawList list;
      gui.draw(list);
    }
  }
  void move(vec2 p) {
    auto e = InputEvent::mouse_motion(p, {0, 0});
    tree.input(e);
  }
  void mouse(vec2 p, bool down) {
    auto e = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, down, p);
    // The mask tells which buttons are down after the event, so a release carries 0.
    e.button_mask = down ? 1 : 0;
    tree.input(e);
  }
};

TEST_F(MotionTest, EveryButtonGetsOneFeedbackAndStopRemovesIt) {
  Button* b = button(10, 10);
  Feedback* f = Feedback::of(b);
  ASSERT_NE(f, nullptr);
  // Attaching a second time must keep the existing Feedback, or two of them would move the same
  // button.
  ButtonMotion::attach(b);
  EXPECT_EQ(Feedback::of(b), f);
  module.stop();
  EXPECT_EQ(Feedback::of(b), nullptr);
  EXPECT_EQ(module.start({}), engine::Error::OK);  // buttons already in the tree get one again
  EXPECT_NE(Feedback::of(b), nullptr);
}

TEST_F(MotionTest, HoverLiftsPressSinksAndReleaseOutsideRests) {
  Button* b = button(10, 10);
  Feedback* f = Feedback::of(b);
  move({20, 20});
  EXPECT_EQ(f->target(), Feedback::HOVER);
  frames(1, 0.08);  // halfway through the 0.16 s lift
  EXPECT_NEAR(f->visual().offset, -3.0 * Curves::sample(Curves::LIFT, 0.5), 1e-4);
  // Now 0.28 s in all, past the 0.16 s lift, so the pose must equal HOVER exactly and not just
  // come close.
  frames(2, 0.1);
  EXPECT_EQ(f->visual(), Feedback::HOVER);
  EXPECT_EQ(b->draw_offset(), vec2(0, -3));
  EXPECT_EQ(b->position(), vec2(10, 10));  // layout untouched

  mouse({20, 20}, true);
  frames(1, 0.2);
  EXPECT_EQ(f->visual(), Feedback::PRESS);
  EXPECT_FLOAT_EQ(b->draw_modulate().r, 0.82f);
  EXPECT_FLOAT_EQ(b->draw_modulate().a, 1.0f);
  // Dragging off keeps the press until release.
  move({400, 400});
  frames(1, 0.2);
  EXPECT_EQ(f->visual(), Feedback::PRESS);
  // The pointer is off the button at release, so the target is REST and not HOVER.
  mouse({400, 400}, false);
  EXPECT_EQ(f->target(), Feedback::REST);
  // After 0.065 s the return is still under way; the next step brings it to 0.135 s, by which time
  // it must have ended.
  frames(1, 0.065);
  EXPECT_TRUE(f->moving());
  frames(1, 0.07);
  EXPECT_EQ(f->visual(), Feedback::REST);
}

TEST_F(MotionTest, MotionRunsWhilePausedAndIgnoresTimeScale) {
  Button* b = button(10, 10);
  tree.set_paused(true);
  // Scaled time would turn the 0.2 s frame into 0.02 s, far short of the 0.16 s lift, so reaching
  // HOVER proves that real time is used.
  tree.set_time_scale(0.1);
  move({20, 20});
  frames(1, 0.2);
  EXPECT_EQ(Feedback::of(b)->visual(), Feedback::HOVER);
}

TEST_F(MotionTest, DisablingOrHidingSnapsToRestAtOnce) {
  for (bool hide : {false, true}) {
    Button* b = button(10, 10);
    Feedback* f = Feedback::of(b);
    move({20, 20});
    frames(3, 0.1);
    ASSERT_EQ(f->visual(), Feedback::HOVER);
    // Hiding resets at once; a disabled button is noticed when it is next drawn.
    if (hide)
      b->hide();
    else
      b->set_disabled(true);
    // Zero frames show that hide() resets within the call itself. The disabled case gets two
    // frames of 0 s, so it is drawn but no time passes in which a transition could play.
    frames(hide ? 0 : 2, 0.0);
    EXPECT_EQ(f->visual(), Feedback::REST);
    EXPECT_FALSE(f->moving());
    EXPECT_EQ(b->draw_offset(), vec2(0, 0));
    // Both passes share one tree: the pointer leaves and the button goes, so the next pass starts
    // with a fresh hover on a new button at the same place.
    move({700, 500});
    root->remove_child(b);
  }
}

TEST_F(MotionTest, HoverKeepsAPlainButtonsLookAndShadowsStayPut) {
  Button* b = button(10, 10);
  auto* shadow = b->add_child(std::make_unique<engine::ui::Panel>("PressShadow"));
  shadow->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  frames(1);
  EXPECT_EQ(b->theme_stylebox("hover"), b->theme_stylebox("normal"));
  EXPECT_EQ(b->theme_stylebox("pressed"), b->theme_stylebox("normal"));
  EXPECT_TRUE(b->theme_color("font_hover_color") == b->theme_color("font_color"));
  move({20, 20});
  frames(3, 0.1);
  // The button is drawn 3 up and its shadow 3 down relative to it; the two cancel out, so the
  // shadow is drawn exactly at its layout position.
  EXPECT_EQ(shadow->draw_offset(), vec2(0, 3));
  EXPECT_EQ(shadow->global_drawn_rect().position, shadow->global_rect().position);
}

TEST_F(MotionTest, HeldToggleKeepsItsCommittedLookUntilRelease) {
  Button* t = button(10, 10, true);
  frames(1);
  // The toggle's on look stays its pressed look after the sync.
  const auto on_look = t->theme_stylebox("pressed");
  EXPECT_NE(on_look, t->theme_stylebox("normal"));
  t->set_pressed(true);
  mouse({20, 20}, true);
  // Held while on: the face the player sees is still the on look.
  ASSERT_EQ(t->draw_mode(), engine::ui::DrawMode::NORMAL);
  // A toggle that is on and held draws in NORMAL mode, so the on look has to be placed in the
  // "normal" slot for the face not to change under the finger.
  EXPECT_EQ(t->theme_stylebox("normal"), on_look);
  mouse({20, 20}, false);
  EXPECT_FALSE(t->button_pressed());
  // The borrowed look is gone one frame after the release, and the override itself must be
  // removed, not merely set to another box.
  frames(1);
  EXPECT_NE(t->theme_stylebox("normal"), on_look);
  EXPECT_FALSE(t->has_theme_stylebox_override("normal"));
}

// The offset carries the panel fully past the nearest edge plus 8. In the first case 200 is free
// above and below but 300 at each side, so it goes down by 600 - 200 + 8 = 408. The last case
// measures from the screen's own left edge at 100, not from 0, which gives -128.
TEST(PanelMotionTest, NearestEdgeWithTies) {
  struct Case {
    const char* name;
    Rect2 rect;
    Rect2 screen;
    vec2 offset;
  };
  const Case cases[] = {
      // Centred on a landscape screen: bottom ties with top and wins.
      {"landscape centre", {{300, 200}, {200, 200}}, {{0, 0}, {800, 600}}, {0, 600 - 200 + 8}},
      // Centred on a portrait screen: left is nearest (ties with right, left wins).
      {"portrait centre", {{100, 300}, {200, 200}}, {{0, 0}, {400, 800}}, {-(300 + 8), 0}},
      {"near the top", {{300, 10}, {200, 100}}, {{0, 0}, {800, 600}}, {0, -(110 + 8)}},
      {"near the right", {{650, 250}, {100, 100}}, {{0, 0}, {800, 600}}, {800 - 650 + 8, 0}},
      {"offset screen", {{120, 250}, {100, 100}}, {{100, 0}, {700, 600}}, {-(220 - 100 + 8), 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PanelMotion::edge_offset(c.rect, c.screen), c.offset);
  }
}

// The card is 200 by 200 in an 800 by 600 window, so it rests at (300, 200) and its way out is 408
// down, the figure the tests below use. The host starts hidden because enter() treats a visible
// host differently.
struct PanelTest : MotionTest {
  Control* host = nullptr;
  Control* card = nullptr;
  PanelTest() {
    auto h = std::make_unique<Control>("Host");
    h->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    host = root->add_child(std::move(h));
    auto c = std::make_unique<engine::ui::Panel>("Card");
    c->set_custom_minimum_size({200, 200});
    c->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    card = host->add_child(std::move(c));
    host->hide();
    frames(1);
  }
};

TEST_F(PanelTest, EnterSlidesUpFromTheBottomAndFadesIn) {
  PanelMotion motion;
  motion.enter(host, card);
  EXPECT_TRUE(host->visible());
  EXPECT_EQ(host->modulate().a, 0.0f);
  // Checked before any frame runs: enter() itself must put the card at the edge with the host at
  // alpha 0, or the card would flash at its resting place.
  EXPECT_EQ(card->draw_offset(), vec2(0, 600 - 200 + 8));
  frames(1, 0.11);
  EXPECT_GT(card->draw_offset().y, 0.0f);
  EXPECT_LT(card->draw_offset().y, 408.0f);
  frames(2, 0.1);
  EXPECT_EQ(card->draw_offset(), vec2(0, 0));
  EXPECT_EQ(host->modulate().a, 1.0f);
  EXPECT_FALSE(motion.running());
}

TEST_F(PanelTest, LeaveHidesAndPutsTheCardHome) {
  PanelMotion motion;
  motion.enter(host, card);
  frames(3, 0.1);
  motion.leave(host, card);
  frames(1, 0.09);
  EXPECT_GT(card->draw_offset().y, 0.0f);
  // The host is hidden only when the slide ends, and the card's offset is cleared with it, so a
  // later show does not find the card still displaced.
  frames(2, 0.1);
  EXPECT_FALSE(host->visible());
  EXPECT_EQ(card->draw_offset(), vec2(0, 0));
  EXPECT_EQ(motion.displacement(), vec2(0, 0));
}

TEST_F(PanelTest, EnterDuringLeaveReversesWithoutAJump) {
  PanelMotion motion;
  motion.enter(host, card);
  frames(3, 0.1);
  motion.leave(host, card);
  frames(1, 0.09);
  const vec2 midway = card->draw_offset();
  motion.enter(host, card);
  EXPECT_EQ(card->draw_offset(), midway);  // the host is visible: no jump to the edge
  frames(3, 0.1);
  EXPECT_TRUE(host->visible());
  EXPECT_EQ(card->draw_offset(), vec2(0, 0));
  // With from_edge it starts from the edge even though the host is visible.
  motion.enter(host, card, nullptr, nullptr, true);
  EXPECT_EQ(card->draw_offset(), vec2(0, 408));
}

// Unlike button feedback, a slide stands still while the tree is paused. enter() still places the
// card at its starting offset, and the same 0.3 s of frames finishes the slide once the pause is
// lifted.
TEST_F(PanelTest, SlidesFollowTheHostsPause) {
  PanelMotion motion;
  tree.set_paused(true);
  motion.enter(host, card);
  frames(3, 0.1);
  EXPECT_EQ(card->draw_offset(), vec2(0, 408));
  tree.set_paused(false);
  frames(3, 0.1);
  EXPECT_EQ(card->draw_offset(), vec2(0, 0));
}

}  // namespace
}  // namespace framework
