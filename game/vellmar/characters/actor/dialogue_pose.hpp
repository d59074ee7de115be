// One line of dialogue performed by a figure: lip-sync mouth shapes timed letter by letter, one
// blink at a natural pause, and a nod, a small head roll and (while speaking) a lift of the left
// arm at the start of each clause.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/characters/actor/display_pose.hpp"

namespace vellmar {

class DialoguePose : public DisplayPose {
 public:
  // Marks that end a clause (the line break among them), and those that end a sentence.
  static constexpr std::u32string_view PUNCTUATION = U"，、；：。？！…,.!?:;\n";
  static constexpr std::u32string_view SENTENCE_ENDERS = U"。？！….!?";
  static constexpr float ENDER_WEIGHT = 2.1f, MARK_WEIGHT = 1.45f, SPACE_WEIGHT = 0.55f;
  static constexpr float BLINK_AFTER = 2.5f, BLINK_SPEAKING = 0.58f, BLINK_LISTENING = 0.74f;
  static constexpr float PAUSE_FROM = 0.35f, PAUSE_TO = 0.82f, LISTENING_BLINK_DELAY = 0.26f;
  static constexpr float RELEASE = 0.24f, LINE_BLEND = 0.22f, CLAUSE_REACH = 1.12f;

  // Nod (about +x), roll (about +z) and the left arm's lift.
  struct Gesture {
    float nod = 0.0f, roll = 0.0f, lift = 0.0f;
  };

  DialoguePose() { name = "DialoguePose"; }

  std::function<void(std::string_view mouth)> mouth_changed;  // "rest", "smile" or "speak"
  std::function<void()> blink_requested;

  // Starts a line lasting `seconds` (at least 0.01): said by the figure when speaking, heard while
  // another speaks otherwise.
  void begin(std::string_view line, bool speaking, float seconds);
  // Ends the performance at once: inactive, no gesture, mouth "rest".
  void stop();
  bool running() const { return active; }

  // The trimmed line's code points, each letter's end time, the clause starts (seconds).
  const std::u32string& line() const { return line_; }
  const std::vector<float>& letter_ends() const { return ends_; }
  const std::vector<float>& clause_starts() const { return clauses_; }
  float blink_time() const { return blink_at_; }
  int line_key() const { return key_; }
  const std::string& mouth() const { return mouth_; }
  const Gesture& gesture() const { return last_; }
  float elapsed() const { return elapsed_; }

  // Time, mouth and blink for `dt` seconds; false once the line has ended.
  bool advance(float dt);
  void process(engine::Pose& pose, float dt) override;

 private:
  static bool is_mark(char32_t c) { return PUNCTUATION.find(c) != std::u32string_view::npos; }
  void set_mouth(std::string_view shape);
  Gesture wanted() const;

  std::u32string line_;
  bool speaking_ = true;
  float elapsed_ = 0.0f, seconds_ = 0.01f;
  std::vector<float> ends_, clauses_;
  std::size_t letter_ = 0;
  float blink_at_ = std::numeric_limits<float>::infinity();
  std::string mouth_ = "rest";
  int key_ = 0;
  Gesture last_, from_;
};

}  // namespace vellmar
