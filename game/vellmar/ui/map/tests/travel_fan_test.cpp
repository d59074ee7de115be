// The travel fan frame by frame: the cover's timing, one trip at a time, the hold and its skip,
// arrivals that end the trip themselves, swallowed input and the inscription's fit.
#include "game/vellmar/ui/map/travel_fan.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

// One fan alone in a 1280 by 720 window. The frame of zero seconds gives it its size without
// moving any timer.
struct FanTest : testing::KitTest {
  TravelFan* fan = nullptr;
  FanTest() {
    gui.set_window_size({1280, 720});
    fan = add(std::make_unique<TravelFan>());
    frame(0.0);
  }
  // Runs frames of 10 ms until `seconds` have passed.
  void run(double seconds) {
    // Rounds the count, because a quotient such as 0.39 / 0.01 may come out just under 39 and a
    // plain cast would lose a frame.
    for (int i = 0, n = int(std::lround(seconds / 0.01)); i < n; ++i) frame(0.01);
  }
  // Returns whether the press was taken; the answer to the release is dropped.
  bool click() {
    auto d = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {640, 360});
    d.button_mask = 1;
    const bool taken = tree.input(d);
    auto u = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, {640, 360});
    tree.input(u);
    return taken;
  }
};

TEST_F(FanTest, CoversAfterFortyOneHundredthsAndRunsTheArrivalOnce) {
  int arrivals = 0, second = 0;
  fan->travel("market", [&] { ++arrivals; });
  EXPECT_TRUE(fan->visible());
  run(0.39);
  EXPECT_FALSE(fan->covered());
  EXPECT_EQ(arrivals, 0);
  fan->travel("woods", [&] { ++second; });  // a trip under way: ignored
  // Brings the time to 0.42 s, so the cover falls between 0.39 and 0.42.
  run(0.03);
  EXPECT_TRUE(fan->covered());
  EXPECT_DOUBLE_EQ(fan->openness(), 1.0);
  EXPECT_FLOAT_EQ(fan->inscription_alpha(), 1.0f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(fan->destination, "market");
  // Outlasts the 1.25 s hold and the 0.32 s reveal, so a trip that had only been queued would have
  // shown itself by now.
  run(3.0);
  EXPECT_FALSE(fan->visible());
  EXPECT_EQ(second, 0);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(FanTest, TheHoldShowsAHintAndAPressCutsItShort) {
  struct Press {
    const char* what;
    std::function<engine::InputEvent()> make;
  };
  const std::vector<Press> presses{
      {"click",
       [] {
         return engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {9, 9});
       }},
      {"tap",
       [] {
         return engine::InputEvent::touch(0, true, {9, 9});
       }},
      {"accept", [] { return engine::InputEvent::key(engine::KEY_ENTER, true); }},
      {"pad A", [] { return engine::InputEvent::pad_button(0, engine::PAD_BUTTON_A, true); }},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    fan->travel("home", [] {});
    // The cover comes at about 0.41 s, so the hold is some 0.04 s old when the press arrives.
    run(0.45);
    ASSERT_TRUE(fan->covered());
    EXPECT_TRUE(fan->can_continue());
    EXPECT_TRUE(fan->hint_shown());
    EXPECT_EQ(fan->hint_text(), "TRAVEL_PC_CONTINUE");
    engine::InputEvent e = p.make();
    EXPECT_TRUE(tree.input(e));
    EXPECT_FALSE(fan->can_continue());
    EXPECT_FALSE(fan->hint_shown());
    // At 0.15 s the short reveal is still running; 0.02 s more takes it past its end.
    run(0.15);
    EXPECT_TRUE(fan->visible());
    run(0.02);
    EXPECT_FALSE(fan->visible()) << "the skip reveals in 0.16 s";
  }
}

TEST_F(FanTest, TheHintSpeaksToTheInputMode) {
  const std::vector<std::pair<game::Controls::Mode, std::string>> modes{
      {game::Controls::KEYBOARD, "TRAVEL_PC_CONTINUE"},
      {game::Controls::PAD, "TRAVEL_PAD_CONTINUE"},
      {game::Controls::TOUCH, "TRAVEL_CONTINUE"}};
  for (const auto& [mode, key] : modes) {
    switch_to(mode);
    fan->travel("room", [] {});
    run(0.45);
    EXPECT_EQ(fan->hint_text(), key);
    EXPECT_EQ(drawn_texts(engine::tr(key)), 1);
    // A trip asked for while the fan is up is ignored, so it must be closed before the next mode
    // is tried.
    fan->cancel();
  }
}

TEST_F(FanTest, APressAfterTheHoldChangesNothing) {
  fan->travel("home", [] {});
  // The hold runs from about 0.41 to 1.66 s, so at 1.71 s the reveal is about 0.05 s old.
  run(0.45 + 1.26);
  EXPECT_FALSE(fan->can_continue());
  EXPECT_FALSE(fan->hint_shown());
  EXPECT_TRUE(fan->visible());
  EXPECT_TRUE(click());
  // About 0.25 s into the reveal. Had the click started the 0.16 s skip, the fan would be gone by
  // now.
  run(0.2);
  EXPECT_TRUE(fan->visible()) << "the 0.32 s reveal runs on";
  run(0.15);
  EXPECT_FALSE(fan->visible());
}

TEST_F(FanTest, AShortHoldShowsNoHintYetAClickSkipsIt) {
  // The hold of 0.48 s is under the one second a hint needs but above zero, so it can still be
  // skipped.
  fan->travel(
      "river", [] {}, 0.48);
  run(0.45);
  EXPECT_TRUE(fan->can_continue());
  EXPECT_FALSE(fan->hint_shown());
  EXPECT_TRUE(click());
  run(0.17);
  EXPECT_FALSE(fan->visible());
}

TEST_F(FanTest, OtherKeysAreSwallowedAndChangeNothing) {
  fan->travel("room", [] {});
  run(0.45);
  for (int key : {int(engine::KEY_A), int(engine::KEY_ESCAPE)}) {
    auto e = engine::InputEvent::key(key, true);
    EXPECT_TRUE(tree.input(e));
  }
  // The third argument marks a repeat from a held key. Enter would skip on its first press, but a
  // repeat must not.
  auto echo = engine::InputEvent::key(engine::KEY_ENTER, true, true);
  EXPECT_TRUE(tree.input(echo));
  auto right = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_RIGHT, true, {9, 9});
  EXPECT_TRUE(tree.input(right));
  EXPECT_TRUE(fan->can_continue());
  EXPECT_TRUE(fan->hint_shown());
}

TEST_F(FanTest, AnArrivalThatEndsTheTripGetsNoSecondReveal) {
  // Cancelling: the fan closes at once and stays closed.
  fan->travel("market", [this] { fan->cancel(); });
  run(0.45);
  EXPECT_FALSE(fan->visible());
  // Its own reveal: only that one runs (hold 0, 0.2 s), not the trip's 1.25 s hold.
  fan->travel("market", [this] { fan->reveal(0.0, 0.2); });
  // The arrival's own reveal starts at about 0.41 s and has no hold, so there is nothing to skip
  // even though the fan is covered.
  run(0.45);
  EXPECT_FALSE(fan->can_continue());
  run(0.2);
  EXPECT_FALSE(fan->visible());
  // An arrival over several frames: the reveal waits for it.
  TravelFan::Done later;
  fan->travel_waiting("market", [&](TravelFan::Done done) { later = std::move(done); });
  // Only the stored callback can move the trip on, so a whole second changes nothing.
  run(1.0);
  EXPECT_TRUE(fan->covered());
  EXPECT_FALSE(fan->can_continue());
  later();
  // Calling it starts the hold directly, before any frame has run.
  EXPECT_TRUE(fan->can_continue());
  // A finished arrival called again does nothing.
  run(2.0);
  EXPECT_FALSE(fan->visible());
  // The trip has ended and its generation is past, so the call finds nothing to reveal.
  later();
  EXPECT_FALSE(fan->visible());
}

TEST_F(FanTest, ARevealBeforeFullyOpenJumpsOpenAndFolds) {
  // Covers without an arrival, so nothing but the test itself starts the reveal.
  fan->cover("woods");
  run(0.1);
  EXPECT_LT(fan->openness(), 0.5);
  fan->reveal(0.0, 0.32);
  EXPECT_DOUBLE_EQ(fan->openness(), 1.0);
  EXPECT_FALSE(fan->can_continue());
  // Counted from the reveal and not from the cover: 0.34 s is just past its 0.32 s.
  run(0.34);
  EXPECT_FALSE(fan->visible());
}

TEST_F(FanTest, TheInscriptionFitsTheScreenAndRefitsOnResize) {
  fan->travel("market", [] {});
  run(0.45);
  EXPECT_EQ(fan->line_size(), 28);
  EXPECT_EQ(fan->attribution_size(), 17);
  // The radius comes from the height here: 0.83 × 720 is 597.6, less than 0.49 × 1280, which is
  // 627.2.
  const double r = 0.83 * 720;
  EXPECT_FLOAT_EQ(fan->inscription_centre().x, 640.0f);
  EXPECT_FLOAT_EQ(fan->inscription_centre().y, float(0.91 * 720 - 0.68 * r));
  gui.set_window_size({844, 390});
  // Lets the new size reach the fan without passing any time, so the refit is seen in the middle
  // of the hold.
  frame(0.0);
  EXPECT_TRUE(fan->covered());
  EXPECT_EQ(fan->line_size(), 15);         // 323.7 × 0.047 = 15.2
  EXPECT_EQ(fan->attribution_size(), 11);  // 9.4, raised to the smallest size
  EXPECT_FLOAT_EQ(fan->inscription_centre().x, 422.0f);
}

TEST_F(FanTest, EachDestinationHasACoupletOfItsLength) {
  for (const TravelFan::Verse& v : TravelFan::VERSES) {
    // The market couplet has seven characters a line, 21 bytes, and the others five, 15 bytes.
    const std::size_t chars = v.destination == "market" ? 7 : 5;
    EXPECT_EQ(v.first.size(), chars * 3) << v.destination;  // every character is three bytes
    EXPECT_EQ(v.second.size(), chars * 3) << v.destination;
    // The separators must be there as written, because the drawing code removes exactly these to
    // make its column.
    EXPECT_NE(v.attribution.find(" · "), std::string_view::npos);
    EXPECT_NE(v.attribution.find("《"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace vellmar
