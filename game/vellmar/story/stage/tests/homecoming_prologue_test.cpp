// The prologue director's stage-free parts: the cry is the same clip every time and never clips,
// the cards fade on their curves, a line is acted long enough, and the name prompt's editing
// keeps to the limit, erases by character and trims blanks.
#include "game/vellmar/story/stage/homecoming_prologue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "game/vellmar/testing/translation_scope.hpp"

namespace vellmar {
namespace {

using P = HomecomingPrologue;

TEST(HomecomingPrologue, TheCryIsOneRepeatableSecond) {
  const std::vector<std::int16_t> a = P::cry(), b = P::cry();
  ASSERT_EQ(a.size(), 22050u);
  EXPECT_EQ(a, b);
  int peak = 0;
  for (std::int16_t s : a) peak = std::max(peak, std::abs(int(s)));
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 8000) << "the cry is heard";
  EXPECT_EQ(a.front(), 0) << "the envelope opens from silence";
  EXPECT_EQ(a.back(), 0) << "and closes into it";

  // A few samples worked out from the formula on its own, with the phase advanced first.
  double phase = 0.0;
  for (int i = 0; i < 22050; ++i) {
    const double t = i / 22050.0;
    phase += 2.0 * std::numbers::pi *
             (430.0 + 185.0 * std::sin(std::numbers::pi * t) + 22.0 * std::sin(39.0 * t)) / 22050.0;
    if (i != 1000 && i != 5000 && i != 11025 && i != 15000) continue;
    const double env = P::smooth(0.0, 0.08, t) * (1.0 - P::smooth(0.6, 1.0, t));
    const double v =
        0.48 * (std::sin(phase) + 0.38 * std::sin(2 * phase) + 0.23 * std::sin(3 * phase));
    EXPECT_NEAR(a[std::size_t(i)], std::trunc(v * env * 24000.0), 1.0) << "sample " << i;
  }
}

TEST(HomecomingPrologue, CardsFadeOnTheirCurves) {
  struct Case {
    double t, opacity;
  };
  for (const Case& c :
       {Case{0.0, 0.0}, Case{0.16, 0.0}, Case{0.42, 0.5}, Case{0.68, 1.0}, Case{1.0, 1.0},
        Case{1.3, 1.0}, Case{1.6, 0.5}, Case{1.9, 0.0}, Case{2.0, 0.0}}) {
    EXPECT_NEAR(P::card_opacity(c.t), c.opacity, 1e-9) << c.t;
  }
  // The winter card lifts the black behind it at its end; the others only deepen it.
  EXPECT_DOUBLE_EQ(P::card_cover(0.5, true, 0.0), 1.0);
  EXPECT_NEAR(P::card_cover(1.68, true, 1.0), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(P::card_cover(2.0, true, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(P::card_cover(0.34, false, 0.0), 0.5);
  EXPECT_DOUBLE_EQ(P::card_cover(0.1, false, 1.0), 1.0) << "an already black screen stays black";
  EXPECT_DOUBLE_EQ(P::card_cover(2.0, false, 0.2), 1.0);
}

TEST(HomecomingPrologue, ALineIsActedByItsLength) {
  EXPECT_DOUBLE_EQ(P::line_seconds(""), 1.4);
  EXPECT_DOUBLE_EQ(P::line_seconds("Waaah!"), 1.4);
  EXPECT_NEAR(P::line_seconds("A boy, sir. Small, but strong."), 30 * 0.14, 1e-9);
  // Characters, not bytes: fourteen Chinese characters are 1.96 s, not three times that.
  EXPECT_NEAR(P::line_seconds("个头不大，嗓门可亮。是个小子"), 14 * 0.14, 1e-9);
  EXPECT_NEAR(P::rain_amount(), std::pow(10.0, -2.0 / 20.0), 1e-12);
  EXPECT_NEAR(P::rain_amount(-11.0), 1.0, 1e-12);
}

TEST(HomecomingPrologue, TheNamePromptsEditing) {
  std::string name;
  P::erase_letter(name);  // erasing an empty field keeps it empty and unacceptable
  EXPECT_EQ(name, "");
  EXPECT_FALSE(P::can_accept(name));

  for (int i = 0; i < 12; ++i) EXPECT_TRUE(P::pick_letter(name, "林"));
  EXPECT_EQ(P::characters(name), 12u);
  EXPECT_FALSE(P::pick_letter(name, "A")) << "twelve characters take no more";
  EXPECT_EQ(P::characters(name), 12u);
  P::erase_letter(name);
  EXPECT_EQ(name, "林林林林林林林林林林林") << "a whole character goes, not a byte";
  EXPECT_TRUE(P::pick_letter(name, "A"));
  EXPECT_FALSE(P::pick_letter(name, "B"));

  struct Case {
    const char* typed;
    const char* kept;
  };
  for (const Case& c : {Case{"  Lin Qiu  ", "Lin Qiu"}, Case{"\t林秋\n", "林秋"},
                        Case{"\xE3\x80\x80林秋\xE3\x80\x80", "林秋"}, Case{"   ", ""},
                        Case{"\xE3\x80\x80", ""}, Case{"{name}%d", "{name}%d"}}) {
    EXPECT_EQ(P::trimmed(c.typed), c.kept) << c.typed;
    EXPECT_EQ(P::can_accept(c.typed), std::string(c.kept) != "") << c.typed;
  }

  EXPECT_EQ(P::pad_letters("林秋 A"), (std::vector<std::string>{"林", "秋", " ", "A"}));
  EXPECT_TRUE(P::pad_letters("").empty());
}

TEST(HomecomingPrologue, PagesOfLinesAndTheQuestion) {
  testing::KeysOnlyScope keys;
  namespace OB = OpeningBeats;
  const OB::Hero hero{"{name}", "M"};
  const framework::DialoguePageRecord narration =
      P::page(OB::line_page(OB::BIRTH[15], hero), "birth_15");
  EXPECT_TRUE(narration.narration);
  EXPECT_FALSE(narration.who.has_value());
  EXPECT_FALSE(narration.choices.has_value()) << "one next button";
  const framework::DialoguePageRecord minister =
      P::page(OB::line_page(OB::COURT[15], hero), "court_15");
  EXPECT_EQ(minister.who, "minister");
  EXPECT_EQ(minister.speaker, "OPENING_ROLE_MINISTER_SHORT");

  const framework::DialoguePageRecord asked = P::question(OB::COURT[9], "court_9");
  EXPECT_EQ(asked.who, "sovereign");
  EXPECT_EQ(asked.speaker, "OPENING_ROLE_SOVEREIGN");
  EXPECT_EQ(asked.text, "OPENING_NATIVE");
  ASSERT_TRUE(asked.choices.has_value());
  ASSERT_EQ(asked.choices->size(), 3u);
  EXPECT_EQ((*asked.choices)[0].id, "A");
  EXPECT_EQ((*asked.choices)[2].id, "C");
  EXPECT_EQ((*asked.choices)[1].text, "OPENING_FAMILY_HERE");
}

}  // namespace
}  // namespace vellmar
