// The prologue director's timings and the pieces it computes without the stage: the baby's cry,
// the title cards' fades, how long a line is acted, and the name prompt's editing rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialogue/dialogue_records.hpp"
#include "game/vellmar/story/opening_beats.hpp"

namespace vellmar {

class HomecomingPrologue {
 public:
  // An actor's walking pace, units per second.
  static constexpr double WALK = 0.88;
  // A title card's time on screen; it cannot be cut short.
  static constexpr double CARD_SECONDS = 2.0;
  static constexpr int CARD_FONT = 32, LAST_CARD_FONT = 34;
  // The black cover: a narration's fade in and its settle, a dissolve's fade out, hold and fade
  // in, and the court's lift from black after the last card.
  static constexpr double BLACK_FADE = 0.62, BLACK_SETTLE = 0.12;
  static constexpr double DISSOLVE_OUT = 0.58, DISSOLVE_HOLD = 0.16, DISSOLVE_IN = 0.65;
  static constexpr double COURT_FROM_BLACK = 0.78;
  // A line is acted for 0.14 s a character, never less than 1.4 s.
  static constexpr double LINE_MIN = 1.4, LINE_PER_CHARACTER = 0.14;
  // Sound levels in dB: the cry, the pouring water and the rain at the window by default.
  static constexpr double CRY_DB = -9.0, POUR_DB = -14.0, RAIN_DB = -13.0;
  static constexpr double SEA_AMOUNT = 0.86;
  static constexpr std::string_view CRY_CLIP = "opening_cry";
  static constexpr std::string_view POUR_CLIP = "assets/vellmar/audio/pour_water";
  // The cry: one second of mono 16-bit samples.
  static constexpr int CRY_RATE = 22050, CRY_SAMPLES = 22050;
  // The name prompt takes at most this many characters, the pack's name limit.
  static constexpr std::size_t NAME_LIMIT = 12;
  static constexpr int PAD_COLUMNS = 9;
  static constexpr float PAD_KEY_W = 36.0f, PAD_KEY_H = 34.0f;

  // The smooth step from a to b (falling when a is past b).
  static double smooth(double a, double b, double x);
  // A card's opacity `t` seconds after it was shown.
  static double card_opacity(double t);
  // The black cover under a card at `t`: the winter card lets the room come into view behind
  // it; any other card keeps the black at least as deep as it was.
  static double card_cover(double t, bool winter, double current);
  // How long the speaker acts a line of these words.
  static double line_seconds(std::string_view words);
  // The amount of the rain ambience for a level in dB (the rain sits 11 dB above its level).
  static double rain_amount(double level_db = RAIN_DB);

  // The dialogue page of a spoken line or a courtyard place; its one "next" button moves on.
  static framework::DialoguePageRecord page(const OpeningBeats::BeatPage& beat, std::string id);
  // The court's question: asked by the sovereign, translated only, with the three answers as
  // its buttons in table order.
  static framework::DialoguePageRecord question(const OpeningBeats::BeatRecord& beat,
                                                std::string id);

  // The baby's cry, one channel at CRY_RATE, the same samples every time.
  static std::vector<std::int16_t> cry();

  // --- The name prompt's text ---
  static std::size_t characters(std::string_view text);
  // The text without surrounding blanks (spaces, tabs, line breaks, the ideographic space).
  static std::string trimmed(std::string_view text);
  // Whether the text may be accepted as a name.
  static bool can_accept(std::string_view text);
  // A picker key: appends the letter while the text is shorter than the limit.
  static bool pick_letter(std::string& text, std::string_view letter);
  // The erase key: drops the last character, if any.
  static void erase_letter(std::string& text);
  // The picker's keys: one per character of the offered letters.
  static std::vector<std::string> pad_letters(std::string_view chars);
};

}  // namespace vellmar
