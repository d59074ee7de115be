// The dialogue pose: letter times over code points, clause starts, the blink plan, the mouth
// shapes it asks for, and the nod, roll and arm lift blended between lines.
#include "game/vellmar/characters/actor/dialogue_pose.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "game/vellmar/characters/actor/tests/pose_fixture.hpp"

namespace vellmar {
namespace {

// A pose with its signals recorded, run in steps on a humanoid skeleton.
struct Performance {
  engine::Skeleton skeleton = testing::humanoid_skeleton();
  DialoguePose pose;
  std::vector<std::string> mouths;
  std::vector<float> blinks;

  Performance() {
    pose.mouth_changed = [this](std::string_view m) { mouths.emplace_back(m); };
    pose.blink_requested = [this] { blinks.push_back(pose.elapsed()); };
  }
  // Runs for `seconds` in steps of `dt`; the largest nod and lift seen.
  std::pair<float, float> run(float seconds, float dt = 0.01f) {
    float nod = 0.0f, lift = 0.0f;
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) {
      engine::Pose p(skeleton);
      if (pose.active) pose.process(p, dt);
      EXPECT_TRUE(testing::pose_finite(p));
      nod = std::max(nod, pose.gesture().nod);
      lift = std::max(lift, pose.gesture().lift);
    }
    return {nod, lift};
  }
};

TEST(DialoguePose, LettersAreTimedByWeightOverCodePoints) {
  Performance perf;
  // 好 (U+597D), a space, "ok", a comma mark, "Go" and an ender: weights 0.98, 0.55, 0.98, 1.08,
  // 1.45, 0.88, 0.98, 2.1 (a letter's is 0.88 + 0.1 × ((code point + index) mod 4)).
  perf.pose.begin("  好 ok，Go!\n", true, 4.5f);
  ASSERT_EQ(perf.pose.line(), U"好 ok，Go!");
  const float sums[] = {0.98f, 1.53f, 2.51f, 3.59f, 5.04f, 5.92f, 6.90f, 9.0f};
  ASSERT_EQ(perf.pose.letter_ends().size(), 8u);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_NEAR(perf.pose.letter_ends()[i], sums[i] * 0.5f, 1e-5f);
  ASSERT_EQ(perf.pose.clause_starts().size(), 2u);
  EXPECT_EQ(perf.pose.clause_starts()[0], 0.0f);
  EXPECT_NEAR(perf.pose.clause_starts()[1], 5.04f * 0.5f, 1e-5f);
  EXPECT_EQ(perf.pose.line_key(), static_cast<int>(engine::stable_hash("好 ok，Go!") % 3u));
  EXPECT_TRUE(perf.pose.blink_time() > 4.5f * 0.35f);  // the comma ends at 2.52 s of 4.5
  EXPECT_NEAR(perf.pose.blink_time(), 2.52f, 1e-5f);
  // The lips part from 0.1 to 0.72 of a letter; marks and spaces rest them.
  struct Step {
    float at;
    const char* mouth;
  };
  const Step steps[] = {{0.02f, "rest"}, {0.25f, "speak"}, {0.45f, "rest"},
                        {0.6f, "rest"},  {0.9f, "speak"},  {2.0f, "rest"},
                        {2.55f, "rest"}, {2.7f, "speak"},  {2.92f, "rest"}};
  float now = 0.0f;
  for (const Step& s : steps) {
    perf.pose.advance(s.at - now);
    now = s.at;
    EXPECT_EQ(perf.pose.mouth(), s.mouth) << s.at;
  }
  // The mouth is only announced when it changes.
  for (std::size_t i = 1; i < perf.mouths.size(); ++i)
    EXPECT_NE(perf.mouths[i], perf.mouths[i - 1]);
}

TEST(DialoguePose, BlankLinesEndAtOnce) {
  for (bool speaking : {true, false}) {
    Performance perf;
    perf.pose.begin(" \n\u3000 ", speaking, 3.0f);
    EXPECT_FALSE(perf.pose.running());
    EXPECT_EQ(perf.pose.mouth(), speaking ? "rest" : "smile");
  }
}

TEST(DialoguePose, OneBlinkAtAPauseOfALongerLine) {
  struct Case {
    const char* line;
    bool speaking;
    float seconds, blink;  // blink: < 0 none; 0 at the comma's end (+0.26 s listening)
  };
  const Case cases[] = {
      {"我们先去河边，再回村里吃饭。", true, 2.0f, -1.0f},
      {"我们先去河边，再回村里吃饭。", true, 4.0f, 0.0f},
      {"我们先去河边，再回村里吃饭。", false, 4.0f, 0.0f},
      {"今天的风从河上吹来", true, 4.0f, 4.0f * 0.58f},
      {"今天的风从河上吹来", false, 4.0f, 4.0f * 0.74f},
      {"好，我们一起去看看田里的稻子", true, 4.0f, 4.0f * 0.58f},  // comma before 0.35 of it
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.line) + (k.speaking ? " speaking" : " listening"));
    Performance perf;
    perf.pose.begin(k.line, k.speaking, k.seconds);
    float want = k.blink;
    if (k.blink == 0.0f) {
      const float comma = perf.pose.letter_ends()[6];  // "，" is the seventh character
      ASSERT_GT(comma, 1.4f);
      ASSERT_LT(comma, 3.28f);
      want = comma + (k.speaking ? 0.0f : 0.26f);
    }
    perf.run(k.seconds + 0.1f, 0.005f);
    if (want < 0.0f) {
      EXPECT_TRUE(perf.blinks.empty());
      EXPECT_EQ(perf.pose.blink_time(), std::numeric_limits<float>::infinity());
    } else {
      ASSERT_EQ(perf.blinks.size(), 1u);
      EXPECT_NEAR(perf.blinks[0], want, 0.006f);
    }
    EXPECT_FALSE(perf.pose.running());
    EXPECT_EQ(perf.pose.mouth(), k.speaking ? "rest" : "smile");
  }
}

TEST(DialoguePose, AClauseNodsOnceAndTheSpeakerLiftsTheArm) {
  Performance speaker;
  speaker.pose.begin("hello there friend", true, 3.0f);
  ASSERT_EQ(speaker.pose.clause_starts().size(), 1u);  // spaces do not split a clause
  // The nod rises and falls once, in the first 1.12 s.
  std::vector<float> nods;
  engine::Pose p(speaker.skeleton);
  for (int i = 0; i < 300; ++i) {
    p.reset_to_rest();  // each frame starts from the animation
    speaker.pose.process(p, 0.01f);
    nods.push_back(speaker.pose.gesture().nod);
    if (i == 40) {
      EXPECT_GT(speaker.pose.gesture().lift, 0.5f);
      // The left arm opens forward: the wrist comes ahead of the shoulder.
      EXPECT_GT(p.origin(speaker.skeleton.find("LeftHand")).z, 0.1f);
    }
  }
  int rises = 0;
  for (std::size_t i = 1; i + 1 < nods.size(); ++i)
    if (nods[i] > nods[i - 1] + 1e-7f && nods[i] >= nods[i + 1]) ++rises;
  EXPECT_EQ(rises, 1);
  EXPECT_NEAR(*std::max_element(nods.begin(), nods.end()), 0.115f, 0.002f);
  for (std::size_t i = 120; i < nods.size(); ++i) EXPECT_EQ(nods[i], 0.0f);
  // A listener nods less, later, and keeps the arm down.
  Performance listener;
  listener.pose.begin("hello there friend", false, 3.0f);
  const auto [nod, lift] = listener.run(3.0f);
  EXPECT_NEAR(nod, 0.085f, 0.002f);
  EXPECT_EQ(lift, 0.0f);
}

TEST(DialoguePose, LinesBlendFromTheLastGestureAndStopReturnsToRest) {
  const char* first = "你先说，我听着。";
  const char* second = "那就这样定了";
  // The second line after 0.5 s of the first, against the second line alone.
  Performance chained, alone;
  chained.pose.begin(first, true, 3.0f);
  chained.run(0.5f);
  const DialoguePose::Gesture held = chained.pose.gesture();
  ASSERT_GT(held.nod, 0.01f);
  chained.pose.begin(second, true, 3.0f);
  alone.pose.begin(second, true, 3.0f);
  chained.run(0.01f);
  alone.run(0.01f);
  EXPECT_NEAR(chained.pose.gesture().nod, held.nod, 0.01f);
  chained.run(0.22f);
  alone.run(0.22f);
  EXPECT_NEAR(chained.pose.gesture().nod, alone.pose.gesture().nod, 1e-5f);
  EXPECT_NEAR(chained.pose.gesture().lift, alone.pose.gesture().lift, 1e-5f);
  // Stop: inactive, no gesture, mouth at rest; the next line starts from rest.
  chained.pose.stop();
  EXPECT_FALSE(chained.pose.running());
  EXPECT_EQ(chained.pose.gesture().nod, 0.0f);
  EXPECT_EQ(chained.pose.mouth(), "rest");
  Performance fresh;
  chained.pose.begin(first, true, 3.0f);
  fresh.pose.begin(first, true, 3.0f);
  chained.run(0.1f);
  fresh.run(0.1f);
  EXPECT_EQ(chained.pose.gesture().nod, fresh.pose.gesture().nod);
  // The gesture fades out over the last 0.24 s and is gone at the line's end.
  Performance brief;
  brief.pose.begin("嗯", true, 0.5f);
  brief.run(0.3f);
  const float mid = brief.pose.gesture().nod;
  brief.run(0.19f);
  EXPECT_LT(brief.pose.gesture().nod, mid);
  brief.run(0.05f);
  EXPECT_EQ(brief.pose.gesture().nod, 0.0f);
  EXPECT_FALSE(brief.pose.running());
}

}  // namespace
}  // namespace vellmar
