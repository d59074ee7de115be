// The cinema frame: bars, the hidden heads-up display and input while it is active.
#include "framework/dialogue/cinema_frame.hpp"

#include "dialogue_fixture.hpp"

namespace framework::testing {
namespace {

// A frame over a full-size button that stands for the game's interface. The counters tell apart
// the three places an input can end up: skipped, advance_requested, or the button behind.
struct CinemaTest : DialogueTest {
  CinemaFrame* cinema = nullptr;
  int skips = 0, advances = 0, behind = 0;
  engine::ui::Button* hud_button = nullptr;

  CinemaTest() {
    auto b = std::make_unique<engine::ui::Button>("Hud", "hud");
    b->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    b->pressed.connect([this] { ++behind; });
    hud_button = root->add_child(std::move(b));
    cinema = tree.root()->add_child(std::make_unique<CinemaFrame>());
    cinema->skipped.connect([this] { ++skips; });
    cinema->advance_requested.connect([this] { ++advances; });
    // One frame passes so that both trees are laid out before a test clicks or measures.
    frame();
  }
};

// Values outside 0 to 1 are clamped, and each bar is 0.145 of the screen height at full amount:
// 1.5 counts as 1 and gives 104.4 px of 720, while 0.5 gives 52.2.
TEST_F(CinemaTest, BarsClampAndFollowTheHeight) {
  EXPECT_EQ(cinema->layer(), 100);
  cinema->enter({});
  struct Case {
    float value, amount;
  };
  for (const Case c : {Case{1.5f, 1.0f}, Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}}) {
    cinema->set_bars(c.value);
    frame();
    EXPECT_FLOAT_EQ(cinema->amount(), c.amount);
    const float bar = 0.145f * c.amount * 720;
    EXPECT_NEAR(cinema->upper()->global_rect().size.y, bar, 0.01) << c.value;
    EXPECT_NEAR(cinema->lower()->global_rect().size.y, bar, 0.01) << c.value;
    EXPECT_NEAR(cinema->upper()->global_rect().position.y, 0, 0.01);
    EXPECT_NEAR(cinema->lower()->global_rect().end().y, 720, 0.01);
  }
  // A new window height has to change the bars as well, to 156.6 px at 1080.
  gui.set_window_size({1920, 1080});
  cinema->set_bars(1.0f);
  frame();
  EXPECT_NEAR(cinema->upper()->global_rect().size.y, 0.145f * 1080, 0.01);
}

// The three advances come from the click on the choice button, the click near the corner and the
// first touch. The cancelled touch adds none, and the page stays where it was.
TEST_F(CinemaTest, WhileActiveAClickOnlyAsksToAdvance) {
  cinema->enter({});
  DialoguePageRecord p = DialogueTest::page("p", "line");
  p.choices = choices({"a"});
  cinema->dialogue()->play({p});
  // The button's position is read only after the page has had 30 frames to come in.
  frames(30);
  click(centre_of(cinema->dialogue()->choice_button(0)));
  click({5, 5});
  send(InputEvent::touch(0, true, {100, 100}));
  auto cancelled = InputEvent::touch(0, true, {100, 100});
  cancelled.canceled = true;
  send(cancelled);
  EXPECT_EQ(advances, 3);
  EXPECT_EQ(skips, 0);
  EXPECT_EQ(behind, 0);
  EXPECT_TRUE(log.empty());  // the frame's own choice was not pressed
  EXPECT_EQ(cinema->dialogue()->current_id(), "p");
}

TEST_F(CinemaTest, CancelSkipsConfirmAdvancesRepeatsDoNothing) {
  cinema->enter({});
  struct Case {
    InputEvent event;
    int skips, advances;
  };
  const Case cases[] = {
      {InputEvent::key(engine::KEY_ESCAPE, true), 1, 0},
      {InputEvent::key(engine::KEY_ESCAPE, true, true), 0, 0},  // a held key repeating
      {InputEvent::key(engine::KEY_ESCAPE, false), 0, 0},
      {InputEvent::pad_button(0, engine::PAD_BUTTON_B, true), 1, 0},
      {InputEvent::key(engine::KEY_ENTER, true), 0, 1},
      {InputEvent::pad_button(0, engine::PAD_BUTTON_A, true), 0, 1},
      {InputEvent::key(engine::KEY_A, true), 0, 0},
  };
  for (const Case& c : cases) {
    // Reset for each case, so the expected numbers stand for that event alone.
    skips = advances = 0;
    InputEvent e = c.event;
    // Even the key that neither skips nor advances, and the repeat and the release, must be
    // consumed, so nothing reaches the game behind.
    EXPECT_TRUE(send(e)) << "every event is taken";
    EXPECT_EQ(skips, c.skips);
    EXPECT_EQ(advances, c.advances);
  }
  cinema->leave();
  // The same click that asked to advance while active now has to press the button behind.
  click({5, 5});
  EXPECT_EQ(behind, 1);  // inactive: input goes where it always did
  EXPECT_EQ(advances, 0);
}

// Four entries cover the cases: visible, already hidden, freed before leaving, and null.
TEST_F(CinemaTest, LeaveShowsOnlyWhatEnterHidSkippingFreedElements) {
  auto* shown = root->add_child(std::make_unique<engine::ui::Control>("Shown"));
  auto* hidden = root->add_child(std::make_unique<engine::ui::Control>("Hidden"));
  auto* freed = root->add_child(std::make_unique<engine::ui::Control>("Freed"));
  hidden->hide();
  cinema->enter({shown, hidden, freed, nullptr});
  EXPECT_TRUE(cinema->active());
  EXPECT_TRUE(cinema->frame()->visible());
  EXPECT_FALSE(shown->visible());
  // Only the two that were visible are remembered; the hidden one and the null are not, so leave()
  // cannot show something it did not hide.
  EXPECT_EQ(cinema->hidden_controls().size(), 2u);
  // The frame after this carries out the deletion, so leave() meets an entry whose control is
  // gone.
  freed->queue_free();
  frame();
  // A page is playing when the frame is left, to show that leave() also starts closing the
  // dialogue.
  cinema->dialogue()->play({DialogueTest::page("p", "x")});
  cinema->leave();
  EXPECT_FALSE(cinema->active());
  EXPECT_FALSE(cinema->frame()->visible());
  EXPECT_TRUE(shown->visible());
  EXPECT_FALSE(hidden->visible());
  EXPECT_TRUE(cinema->hidden_controls().empty());
  EXPECT_TRUE(cinema->dialogue()->closing());
}

}  // namespace
}  // namespace framework::testing
