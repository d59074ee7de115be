// The dialogue pose: letter timing, the blink plan, the mouth and the clause gestures.
#include "game/vellmar/characters/actor/dialogue_pose.hpp"

#include <algorithm>

#include "engine/core/hash.hpp"
#include "engine/render/utf8.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

namespace {

// Turns a line of text into a timeline and plays it on the head, mouth and left arm. begin()
// weighs the characters, scales the weights to the line's length and plans the blink. process()
// then moves the clock through advance(), which reports mouth shapes and the blink through the
// callbacks, and blends the clause gestures from wanted() into the pose. The arrays begin() fills
// are read by index against the same line, so they change together.
bool is_space(char32_t c) { return c == U' ' || c == U'\u3000'; }
bool is_blank(char32_t c) { return is_space(c) || c == U'\t' || c == U'\n' || c == U'\r'; }

// Text made only of blanks comes back empty, which begin() treats as nothing to perform. A line
// break inside the text survives and counts there as a mark.
std::u32string trimmed(std::string_view text) {
  std::u32string s = engine::utf8_to_utf32(text);
  std::size_t from = 0, to = s.size();
  while (from < to && is_blank(s[from])) ++from;
  while (to > from && is_blank(s[to - 1])) --to;
  return s.substr(from, to - from);
}

}  // namespace

void DialoguePose::set_mouth(std::string_view shape) {
  if (mouth_ == shape) return;
  mouth_ = std::string(shape);
  if (mouth_changed) mouth_changed(mouth_);
}

void DialoguePose::begin(std::string_view text, bool speaking, float seconds) {
  // 1. A new line blends from wherever the last one left the head.
  from_ = last_;
  line_ = trimmed(text);
  speaking_ = speaking;
  seconds_ = std::max(seconds, 0.01f);
  elapsed_ = 0.0f;
  letter_ = 0;
  blink_at_ = std::numeric_limits<float>::infinity();
  std::string utf8;
  for (char32_t c : line_) engine::append_utf8(utf8, c);
  // The key is 0, 1 or 2 and depends only on the text, so the same line repeats the same gestures.
  key_ = static_cast<int>(engine::stable_hash(utf8) % 3u);
  // 2. Each letter's weight; a mark ends a clause and the next letter starts one.
  ends_.clear();
  clauses_.clear();
  float total = 0.0f;
  bool clause = true;
  for (std::size_t i = 0; i < line_.size(); ++i) {
    const char32_t c = line_[i];
    if (is_mark(c)) {
      total += SENTENCE_ENDERS.find(c) != std::u32string_view::npos ? ENDER_WEIGHT : MARK_WEIGHT;
      clause = true;
    } else if (is_space(c)) {
      total += SPACE_WEIGHT;
    } else {
      // A clause starts where its first letter starts, after any spaces; marks in a row open no
      // empty clause. For "Hi, yo" the weights are 0.88, 1.08, 1.45, 0.55, 0.98 and 0.88, so
      // clauses start at 0 and 3.96 of 5.82. Over 2.91 seconds the second one starts at 1.98.
      if (clause) clauses_.push_back(total);
      clause = false;
      total += 0.88f + 0.1f * static_cast<float>((static_cast<std::uint32_t>(c) + i) % 4u);
    }
    ends_.push_back(total);
  }
  // 3. Weights to seconds, and one blink at a pause of a longer line.
  if (total > 0.0f) {
    const float scale = seconds_ / total;
    for (float& e : ends_) e *= scale;
    for (float& c : clauses_) c *= scale;
  }
  if (seconds_ > BLINK_AFTER) {
    // The fixed share of the line is the fallback; the first mark ending inside the window
    // replaces it. Even with the listener's delay the blink falls before the end: at 2.5 seconds
    // the latest is 2.05 + 0.26 = 2.31.
    blink_at_ = seconds_ * (speaking_ ? BLINK_SPEAKING : BLINK_LISTENING);
    for (std::size_t i = 0; i < line_.size(); ++i)
      if (is_mark(line_[i]) && ends_[i] > PAUSE_FROM * seconds_ && ends_[i] < PAUSE_TO * seconds_) {
        blink_at_ = ends_[i] + (speaking_ ? 0.0f : LISTENING_BLINK_DELAY);
        break;
      }
  }
  // 4. Only a line with something in it is performed.
  active = !line_.empty();
  set_mouth(speaking_ ? "rest" : "smile");
  if (!active) last_ = {};
}

void DialoguePose::stop() {
  active = false;
  last_ = from_ = {};
  set_mouth("rest");
}

bool DialoguePose::advance(float dt) {
  if (!active) return false;
  elapsed_ = std::min(elapsed_ + std::max(dt, 0.0f), seconds_);
  if (elapsed_ >= blink_at_) {
    // Cleared before the callback so the blink fires once. The check precedes the end test, so a
    // long step that finishes the line still blinks.
    blink_at_ = std::numeric_limits<float>::infinity();
    if (blink_requested) blink_requested();
  }
  if (elapsed_ >= seconds_) {
    set_mouth(speaking_ ? "rest" : "smile");
    active = false;
    last_ = {};
    return false;
  }
  if (!speaking_) return true;
  while (letter_ + 1 < line_.size() && ends_[letter_] <= elapsed_) ++letter_;
  const char32_t c = line_[letter_];
  if (is_mark(c) || is_space(c)) {
    set_mouth("rest");
    return true;
  }
  const float start = letter_ == 0 ? 0.0f : ends_[letter_ - 1];
  const float length = ends_[letter_] - start;
  const float phase = length > 0.0f ? (elapsed_ - start) / length : 0.0f;
  // The mouth closes at both edges of a letter, so neighbouring letters read as separate
  // movements.
  set_mouth(phase > 0.1f && phase < 0.72f ? "speak" : "rest");
  return true;
}

// Needs at least one clause, which process() checks first. It walks back from the latest clause
// begun, so a gesture still fading overlaps the next: nods and lifts take the larger value, rolls
// add up. The envelopes are over by 1.11 seconds, so dropping clauses past CLAUSE_REACH causes no
// jump.
DialoguePose::Gesture DialoguePose::wanted() const {
  Gesture g;
  std::size_t current = 0;
  for (std::size_t c = 0; c < clauses_.size(); ++c)
    if (clauses_[c] <= elapsed_) current = c;
  const float delay = speaking_ ? 0.08f : 0.29f;
  for (std::size_t c = current + 1; c-- > 0;) {
    const float since = elapsed_ - clauses_[c];
    if (since > CLAUSE_REACH) break;
    const float beat = pose::smoothstep(delay, delay + 0.27f, since) *
                       (1.0f - pose::smoothstep(delay + 0.33f, delay + 0.82f, since));
    g.nod = std::max(g.nod, beat * (speaking_ ? 0.115f : 0.085f));
    const std::size_t turn = c + static_cast<std::size_t>(key_);
    g.roll += turn % 2 == 0 ? beat * 0.038f : -beat * 0.032f;
    if (speaking_)
      g.lift = std::max(g.lift, (0.72f + 0.14f * static_cast<float>(turn % 3)) *
                                    pose::smoothstep(0.03f, 0.44f, since) *
                                    (1.0f - pose::smoothstep(0.57f, 1.11f, since)));
  }
  // Fades everything to zero by the line's end, where advance() clears the gesture outright.
  const float release = pose::smoothstep(0.0f, RELEASE, seconds_ - elapsed_);
  return {g.nod * release, g.roll * release, g.lift * release};
}

void DialoguePose::process(engine::Pose& pose, float dt) {
  if (!advance(dt) || clauses_.empty()) {
    last_ = {};
    return;
  }
  const Gesture target = wanted();
  const float t = pose::smoothstep(0.0f, LINE_BLEND, elapsed_);
  last_ = {from_.nod + (target.nod - from_.nod) * t, from_.roll + (target.roll - from_.roll) * t,
           from_.lift + (target.lift - from_.lift) * t};
  const engine::Skeleton& sk = pose.skeleton();
  // The roll first, then the nod forward.
  pose::tilt(pose, sk.find(figure::HEAD),
             engine::quat_axis_angle(pose::AXIS_X, last_.nod) *
                 engine::quat_axis_angle(pose::AXIS_Z, last_.roll));
  if (last_.lift != 0.0f) {
    // The left arm opens forward and out, the forearm rising with it.
    pose::tilt(pose, sk.find("LeftUpperArm"),
               engine::quat_axis_angle(pose::AXIS_Z, 0.24f * last_.lift) *
                   engine::quat_axis_angle(pose::AXIS_X, -0.37f * last_.lift));
    pose::tilt(pose, sk.find("LeftLowerArm"), pose::AXIS_X, -0.6f * last_.lift);
  }
}

}  // namespace vellmar
