// The typewriter of dialogue text: letters appear one at a time, pause marks hold the next one
// back, and at most one voice blip sounds per frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace framework {

class Typewriter {
 public:
  static constexpr double LETTER_SECONDS = 0.038;
  static constexpr double PAUSE_SECONDS = 0.13;
  // The fourteen marks after which the next letter waits PAUSE_SECONDS: "，。！？；：、…,.!?;:".
  static bool is_pause_mark(char32_t c);

  // Starts over on `text` (UTF-8) with nothing shown and no delay. An empty voice never blips.
  void start(std::string_view text, std::string voice);
  // Ends the reveal where it is.
  void stop() { running_ = false; }
  // Shows everything at once and ends the reveal.
  void finish();
  bool running() const { return running_; }
  int shown() const { return shown_; }
  int total() const { return static_cast<int>(text_.size()); }
  const std::string& voice() const { return voice_; }
  double delay() const { return delay_; }

  // One frame of `dt` seconds: shows every letter whose time has come. Answers the letter to
  // blip, if any: the first one shown in this frame that is neither a pause mark nor white
  // space and whose index (over the whole text, from 0) is even, when the voice is not empty.
  // The reveal ends when every letter shows.
  std::optional<char32_t> step(double dt);

 private:
  std::u32string text_;
  std::string voice_;
  int shown_ = 0;
  double delay_ = 0.0;
  bool running_ = false;
};

}  // namespace framework
