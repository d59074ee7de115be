// The talk's clock (its length, clauses, the partner's mouth) and the turning of a conversation.
#include "game/vellmar/town/stage/town_conversation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vellmar {
namespace {

TEST(TalkClock, LengthAndClausesCountCharactersNotBytes) {
  struct Case {
    const char* line;
    double seconds;
    std::vector<double> beats;
  };
  const double c = TalkClock::PER_CHARACTER;
  const std::vector<Case> cases{
      {"你好", 2 * c + 0.35, {0.0}},
      {"早，吃了吗？嗯", 7 * c + 0.35, {0.0, 2 * c, 6 * c}},
      {"Hi.\nYes", 7 * c + 0.35, {0.0, 4 * c}},  // a line break starts a clause
      {"好……走", 4 * c + 0.35, {0.0, 2 * c, 3 * c}},
      {"", 0.35, {0.0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    TalkClock t;
    t.say(k.line);
    EXPECT_NEAR(t.speech_seconds, k.seconds, 1e-12);
    ASSERT_EQ(t.speech_beats.size(), k.beats.size());
    for (std::size_t i = 0; i < k.beats.size(); ++i) EXPECT_NEAR(t.speech_beats[i], k.beats[i], 1e-12);
  }
}

TEST(TalkClock, MouthBeatsAndTheEndOfTheSpeech) {
  TalkClock t;
  t.say("早，吃了吗");
  const double c = TalkClock::PER_CHARACTER;
  struct Step {
    double to;  // elapsed after the step
    bool talking, mouth;
    double beat;
  };
  const std::vector<Step> steps{
      {0.05, true, true, 0.05},            // 早, the mouth's open part
      {0.10, true, false, 0.10},           // 早, closed part
      {c + 0.01, false, false, c + 0.01},  // the comma is quiet
      {2 * c + 0.02, true, true, 0.02},    // 吃: a new clause
      {4 * c + 0.10, true, false, 2 * c + 0.10},
  };
  double at = 0.0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.to);
    const auto f = t.advance(s.to - at);
    at = s.to;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->talking, s.talking);
    EXPECT_EQ(f->mouth_open, s.mouth);
    EXPECT_NEAR(f->beat_time, s.beat, 1e-9);
  }
  // The tail: capped at the end, then nothing moves.
  const auto last = t.advance(10.0);
  ASSERT_TRUE(last);
  EXPECT_DOUBLE_EQ(t.speech_elapsed, t.speech_seconds);
  EXPECT_FALSE(last->talking);
  EXPECT_EQ(last->beat_time, 0.0);
  EXPECT_FALSE(t.advance(0.1));
}

TEST(ConversationTurns, FiguresTurnTheShortWayAndNotOntoThemselves) {
  const double pi = std::numbers::pi;
  struct Case {
    double facing;
    glm::dvec3 to;
    double blend, want;
  };
  const glm::dvec3 at{5, 0, 5};
  const std::vector<Case> cases{
      {0.0, at + glm::dvec3{1, 0, 0}, 1.0, pi / 2},      // east
      {0.0, at + glm::dvec3{1, 0, 0}, 0.5, pi / 4},
      {0.9 * pi, at + glm::dvec3{0, 0, -1}, 1.0, pi},   // the short way to north
      {-0.9 * pi, at + glm::dvec3{0, 0, -1}, 0.5, -0.95 * pi},
      {0.3, at + glm::dvec3{0.005, 3, 0.005}, 1.0, 0.3},  // within 0.01 horizontally
  };
  for (const Case& c : cases) {
    const double got = turn_toward(c.facing, at, c.to, c.blend);
    EXPECT_NEAR(std::remainder(got - c.want, 2 * pi), 0.0, 1e-9) << c.facing;
  }
}

TEST(ConversationTurns, StoryCastFacesTheSpeaker) {
  const double dt = 10.0;  // blends of one
  ConversationFigure hero{{0, 0, 0}, 0.0};
  std::vector<ConversationFigure> cast{{{0, 0, 4}, 0.0}, {{4, 0, 0}, 0.0}, {{-4, 0, 0}, 0.0}};
  auto faces = [](const ConversationFigure& f, const glm::dvec3& p) {
    return std::abs(std::remainder(f.facing - std::atan2(p.x - f.position.x, p.z - f.position.z),
                                   2 * std::numbers::pi)) < 1e-6;
  };
  turn_story_cast(hero, cast, 1, dt);
  EXPECT_TRUE(faces(hero, cast[1].position));
  EXPECT_TRUE(faces(cast[1], hero.position)) << "the speaker faces the hero";
  EXPECT_TRUE(faces(cast[0], cast[1].position));
  EXPECT_TRUE(faces(cast[2], cast[1].position));
  // The player speaks: the first actor stands in for the speaker's figure.
  turn_story_cast(hero, cast, std::nullopt, dt);
  EXPECT_TRUE(faces(hero, cast[0].position));
  EXPECT_TRUE(faces(cast[0], hero.position));
  EXPECT_TRUE(faces(cast[1], cast[0].position));
}

}  // namespace
}  // namespace vellmar
