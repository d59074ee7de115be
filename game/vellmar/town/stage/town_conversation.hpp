// The conversation view's moving parts while a talk or story holds the controls: the talk's
// clock (clauses, the current character and the mouth) and figures turning to face each other.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmar {

class TalkClock {
 public:
  static constexpr double PER_CHARACTER = 0.145;  // seconds a character is spoken
  static constexpr double TAIL = 0.35;            // after the last one
  static constexpr double MOUTH_OPEN = 0.085;     // of each character's time
  static constexpr double TURN = 14.0;            // the pair's turning rate

  // What the partner's body shows this frame.
  struct Frame {
    bool talking = false;
    double beat_time = 0.0;  // since the current clause began; 0 once the speech is over
    bool mouth_open = false;
  };

  // Starts the line (its characters, in code points).
  void say(std::string_view text);
  // Advances by dt; none once the speech has run out (nothing then moves).
  std::optional<Frame> advance(double dt);

  double speech_elapsed = 0.0;
  double speech_seconds = 0.0;
  std::vector<double> speech_beats;  // a clause's start, in seconds

 private:
  std::u32string line_;
};

// The facing (0 looks along +z, pi/2 along +x) eased toward the target by `blend`; unchanged
// when the target stands within 0.01 horizontally.
double turn_toward(double facing, const glm::dvec3& from, const glm::dvec3& to, double blend);

// A figure of the conversation view: where it stands and where it faces.
struct ConversationFigure {
  glm::dvec3 position{0.0};
  double facing = 0.0;
};

// During a story: the hero faces the current speaker's figure (the first actor when the speaker
// has none, the player say); that figure faces the hero and every other actor faces it.
// `speaker` indexes `actors`, or is none.
void turn_story_cast(ConversationFigure& hero, std::vector<ConversationFigure>& actors,
                     std::optional<std::size_t> speaker, double dt);

}  // namespace vellmar
