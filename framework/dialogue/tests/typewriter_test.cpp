// The typewriter's timing and blips on a fake frame clock.
#include "framework/dialogue/typewriter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace framework {
namespace {

struct Shown {
  double at;  // seconds since the reveal started, at the end of the frame that showed it
  int count;
};

// Runs frames of `dt` until the reveal ends; records when the shown count changed and every blip.
void run(Typewriter& t, double dt, std::vector<Shown>& shown, std::vector<char32_t>& blips) {
  double clock = 0;
  int last = 0;
  for (int frame = 0; frame < 100000 && t.running(); ++frame) {
    clock += dt;
    if (auto b = t.step(dt)) blips.push_back(*b);
    if (t.shown() != last) shown.push_back({clock, last = t.shown()});
  }
}

TEST(Typewriter, LettersEvery38msAndPauseMarksHoldTheNextFor130ms) {
  // Two letters, a full-width comma, two letters, a full-width full stop.
  Typewriter t;
  t.start("春风，吹柳。", "granny_wu");
  EXPECT_EQ(t.total(), 6);
  std::vector<Shown> shown;
  std::vector<char32_t> blips;
  const double dt = 0.001;
  run(t, dt, shown, blips);
  ASSERT_EQ(shown.size(), 6u);
  // First letter in the first frame, then 38 ms, 38 ms, 130 ms after the comma, 38 ms.
  const double expected[] = {dt, dt + 0.038, dt + 0.076, dt + 0.206, dt + 0.244, dt + 0.282};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shown[i].count, i + 1);
    EXPECT_NEAR(shown[i].at, expected[i], dt * 1.01) << "letter " << i;
  }
  // Indexes 0 and 4 only: index 2 is a pause mark, 1, 3 and 5 are odd.
  EXPECT_EQ(blips, (std::vector<char32_t>{U'春', U'柳'}));
  EXPECT_FALSE(t.running());
}

TEST(Typewriter, ALongFrameShowsSeveralLettersButBlipsOnce) {
  Typewriter t;
  t.start("abcdefghij", "hunter");
  const auto blip = t.step(0.2);
  // 0.2 s covers the first letter and five more 38 ms steps.
  EXPECT_EQ(t.shown(), 6);
  ASSERT_TRUE(blip);
  EXPECT_EQ(*blip, U'a');
  EXPECT_FALSE(t.step(0.0));  // nothing due yet
}

TEST(Typewriter, WhoBlipsAndWhoDoesNot) {
  struct Case {
    const char* text;
    const char* voice;
    std::vector<char32_t> blips;
  };
  const Case cases[] = {
      {"abcde", "", {}},                         // narration and the voiceless never blip
      {"ab cd", "x", {U'a', U'd'}},              // the space at 2 is skipped, c is odd
      {" bcde", "x", {U'c', U'e'}},              // a leading space is index 0
      {"…a", "x", {}},                           // the ellipsis is one of the fourteen marks
      {"好！好?ok", "x", {U'好', U'好', U'o'}},  // marks at 1 and 3 never blip
  };
  for (const Case& c : cases) {
    Typewriter t;
    t.start(c.text, c.voice);
    std::vector<Shown> shown;
    std::vector<char32_t> blips;
    run(t, 1.0 / 60, shown, blips);
    EXPECT_EQ(blips, c.blips) << c.text;
  }
}

TEST(Typewriter, TheFourteenPauseMarks) {
  int marks = 0;
  for (char32_t c : std::u32string(U"，。！？；：、…,.!?;:")) marks += Typewriter::is_pause_mark(c);
  EXPECT_EQ(marks, 14);
  for (char32_t c : std::u32string(U"a1 「」—（")) EXPECT_FALSE(Typewriter::is_pause_mark(c));
}

TEST(Typewriter, FinishShowsAllAndAnEmptyTextNeverRuns) {
  Typewriter t;
  t.start("abc", "x");
  t.step(0.01);
  t.finish();
  EXPECT_EQ(t.shown(), 3);
  EXPECT_FALSE(t.running());
  t.start("", "x");
  EXPECT_FALSE(t.running());
}

}  // namespace
}  // namespace framework
