// Letter timing and blip choice of the dialogue typewriter.
#include "framework/dialogue/typewriter.hpp"

#include "engine/render/utf8.hpp"

namespace framework {

namespace {
bool is_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000';
}
}  // namespace

bool Typewriter::is_pause_mark(char32_t c) {
  static constexpr std::u32string_view marks = U"，。！？；：、…,.!?;:";
  return marks.find(c) != std::u32string_view::npos;
}

void Typewriter::start(std::string_view text, std::string voice) {
  text_ = engine::utf8_to_utf32(text);
  voice_ = std::move(voice);
  shown_ = 0;
  delay_ = 0.0;
  running_ = !text_.empty();
}

void Typewriter::finish() {
  shown_ = total();
  running_ = false;
}

std::optional<char32_t> Typewriter::step(double dt) {
  if (!running_) return std::nullopt;
  // The delay may go below zero, and the excess counts towards the next letters, so the pace does
  // not depend on frame length.
  delay_ -= dt;
  std::optional<char32_t> blip;
  while (delay_ <= 0.0 && shown_ < total()) {
    // Marks and spaces take an index too, so they shift which later letters fall on even ones.
    const int index = shown_++;
    const char32_t c = text_[index];
    if (is_pause_mark(c)) {
      delay_ += PAUSE_SECONDS;
      continue;
    }
    delay_ += LETTER_SECONDS;
    if (!voice_.empty() && !blip && index % 2 == 0 && !is_space(c)) blip = c;
  }
  // The reveal ends in the frame that shows the last letter, without waiting out the delay that
  // letter added.
  if (shown_ >= total()) running_ = false;
  return blip;
}

}  // namespace framework
