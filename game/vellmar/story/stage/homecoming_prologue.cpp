// The prologue director's stage-free parts: the synthesised cry, the cards' fades, the acting
// time of a line and the name prompt's editing, all repeatable bit for bit.
#include "game/vellmar/story/stage/homecoming_prologue.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/steady_math.hpp"

namespace vellmar {

namespace {

// The length in bytes of the UTF-8 sequence a lead byte opens (1 for a stray byte, so a
// broken text still moves on one byte at a time).
std::size_t sequence_length(unsigned char lead) {
  // Continuation bytes (0x80 to 0xBF) and ASCII fall through to 1. Leads from 0xF8 up fail the
  // first test and get their 1 from the second, so 0xE3 gives 3 but 0xF8 gives 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The byte offsets where each character of the text begins.
std::vector<std::size_t> starts(std::string_view text) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < text.size();) {
    out.push_back(i);
    // The minimum cuts off a sequence that runs past the end: with two bytes left of a three-byte
    // character the step is 2, so the index stops exactly at the text's size. The cast matters
    // where char is signed, since a lead byte would otherwise be negative.
    i += std::min(sequence_length(static_cast<unsigned char>(text[i])), text.size() - i);
  }
  return out;
}

constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";

bool ascii_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

double HomecomingPrologue::smooth(double a, double b, double x) {
  // When a is past b both differences turn negative, which makes the step fall: smooth(1, 0, 0.25)
  // has s = 0.75. The two edges must differ, because their difference is the divisor.
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

double HomecomingPrologue::card_opacity(double t) {
  // The words rise from 0.16 s to 0.68 s, stay full until 1.3 s and are gone at 1.9 s, just before
  // CARD_SECONDS runs out.
  return smooth(0.16, 0.68, t) * (1.0 - smooth(1.3, 1.9, t));
}

double HomecomingPrologue::card_cover(double t, bool winter, double current) {
  // The cover stays full until 1.36 s and reaches zero at 2.0 s, the moment the card ends.
  if (winter) return 1.0 - smooth(1.36, 2.0, t);
  return std::max(current, smooth(0.0, 0.68, t));
}

double HomecomingPrologue::line_seconds(std::string_view words) {
  // Counting characters and not bytes gives a three-byte letter the same 0.14 s as an ASCII one.
  // Up to ten characters get the minimum of 1.4 s; 25 characters take 3.5 s.
  return std::max(LINE_MIN, LINE_PER_CHARACTER * double(characters(words)));
}

double HomecomingPrologue::rain_amount(double level_db) {
  // A level of -11 dB gives exactly 1; the default of -13 dB gives about 0.79.
  return std::pow(10.0, (level_db + 11.0) / 20.0);
}

framework::DialoguePageRecord HomecomingPrologue::page(const OpeningBeats::BeatPage& beat,
                                                       std::string id) {
  framework::DialoguePageRecord p;
  p.id = std::move(id);
  p.who = beat.who;
  p.speaker = beat.speaker;
  p.text = beat.text;
  p.narration = beat.narration;
  return p;
}

framework::DialoguePageRecord HomecomingPrologue::question(const OpeningBeats::BeatRecord& beat,
                                                           std::string id) {
  framework::DialoguePageRecord p;
  p.id = std::move(id);
  p.who = std::string(beat.who);
  p.speaker = OpeningBeats::speaker_label(beat);
  p.text = OpeningBeats::plain_words(beat);
  std::vector<framework::DialogueChoiceRecord> answers;
  const std::vector<std::string> texts = OpeningBeats::answer_texts();
  // One index serves both lists, so answer_texts must return at least as many texts as CHOICES has
  // entries, in the same order.
  for (std::size_t i = 0; i < OpeningBeats::CHOICES.size(); ++i)
    answers.push_back({std::string(OpeningBeats::CHOICES[i].id), texts[i], {}});
  p.choices = std::move(answers);
  return p;
}

std::vector<std::int16_t> HomecomingPrologue::cry() {
  std::vector<std::int16_t> out(CRY_SAMPLES);
  const double step = 2.0 * std::numbers::pi / CRY_RATE;
  double phase = 0.0;
  for (int i = 0; i < CRY_SAMPLES; ++i) {
    const double t = double(i) / CRY_RATE;
    const double pitch = 430.0 + 185.0 * engine::steady_sin(std::numbers::pi * t) +
                         22.0 * engine::steady_sin(39.0 * t);
    // Adding up the phase sample by sample keeps the wave continuous while the pitch moves;
    // computing it as pitch times t would bend the tone. The pitch climbs from 430 Hz to about 615
    // Hz at half a second and falls back, with a 22 Hz wobble on top.
    phase += step * pitch;
    // The envelope starts at zero and is practically zero at the last sample, so the clip neither
    // begins nor ends with a click.
    const double envelope = smooth(0.0, 0.08, t) * (1.0 - smooth(0.6, 1.0, t));
    const double voice =
        0.48 * (engine::steady_sin(phase) + 0.38 * engine::steady_sin(2.0 * phase) +
                0.23 * engine::steady_sin(3.0 * phase));
    // At most 0.48 × 1.61 × 24000 ≈ 18547 away from zero: no clipping to guard.
    out[std::size_t(i)] = static_cast<std::int16_t>(std::trunc(voice * envelope * 24000.0));
  }
  return out;
}

std::size_t HomecomingPrologue::characters(std::string_view text) { return starts(text).size(); }

std::string HomecomingPrologue::trimmed(std::string_view text) {
  // Each pass removes one blank of either kind, so mixed runs such as a space, an ideographic
  // space and a tab go completely. The ideographic space is matched as its whole three bytes.
  while (true) {
    if (!text.empty() && ascii_blank(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(IDEOGRAPHIC_SPACE)) {
      text.remove_prefix(IDEOGRAPHIC_SPACE.size());
    } else {
      break;
    }
  }
  while (true) {
    if (!text.empty() && ascii_blank(text.back())) {
      text.remove_suffix(1);
    } else if (text.ends_with(IDEOGRAPHIC_SPACE)) {
      text.remove_suffix(IDEOGRAPHIC_SPACE.size());
    } else {
      break;
    }
  }
  return std::string(text);
}

bool HomecomingPrologue::can_accept(std::string_view text) { return !trimmed(text).empty(); }

bool HomecomingPrologue::pick_letter(std::string& text, std::string_view letter) {
  // The limit counts characters: twelve three-byte letters fill the name although they take 36
  // bytes.
  if (letter.empty() || characters(text) >= NAME_LIMIT) return false;
  text.append(letter);
  return true;
}

void HomecomingPrologue::erase_letter(std::string& text) {
  const std::vector<std::size_t> at = starts(text);
  // Cutting at the start of the last character removes all its bytes together; erasing only the
  // final byte would leave a broken sequence.
  if (!at.empty()) text.resize(at.back());
}

std::vector<std::string> HomecomingPrologue::pad_letters(std::string_view chars) {
  std::vector<std::string> out;
  const std::vector<std::size_t> at = starts(chars);
  for (std::size_t i = 0; i < at.size(); ++i) {
    const std::size_t end = i + 1 < at.size() ? at[i + 1] : chars.size();
    out.emplace_back(chars.substr(at[i], end - at[i]));
  }
  return out;
}

}  // namespace vellmar
