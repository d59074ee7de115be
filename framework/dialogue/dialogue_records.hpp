// Records the dialogue box plays: pages, choices, conversation participants, and its style set.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace framework {

// One button of a page. `extra` carries what a derived box adds, untouched.
struct DialogueChoiceRecord {
  std::string id;
  std::string text;  // shown unchanged
  std::any extra;
};

// One page. Optional keys are std::optional where their absence means something of its own.
struct DialoguePageRecord {
  std::string id;
  // Speaker id: the voice of the page's blips and the argument of `speaker_changed`.
  std::optional<std::string> who;
  std::string speaker;  // the name plate, or the caption name of a subtitle
  std::string text;     // shown unchanged: callers translate
  engine::ui::TextureInfo portrait;
  std::optional<engine::ui::TextureInfo> small_portrait;  // compact bust; `portrait` when absent
  std::optional<engine::Color> ink;                       // subtitles: the caption name's colour
  bool subtitle = false;
  // Featured or compact look; when absent, featured exactly when the page has a choice.
  std::optional<bool> featured;
  bool narration = false;  // no name plate, no voice
  // Absent: one "next" button. An empty list: no buttons at all.
  std::optional<std::vector<DialogueChoiceRecord>> choices;
  std::any extra;  // keys of derived boxes, carried along
};

// Who takes part in a conversation, by speaker id.
struct DialogueParticipantRecord {
  std::string name;  // a text or a translation key
  engine::ui::TextureInfo portrait;
  std::optional<engine::Color> ink;  // white when absent
};
using DialogueParticipants = std::map<std::string, DialogueParticipantRecord, std::less<>>;

// The style set an owner gives its box before the box enters the tree. Every entry is optional;
// a missing one falls back to the box's plain look (flat panels with a 1 px edge).
struct DialogueStyles {
  engine::ui::StyleBoxRef paper;              // the sheet of featured pages
  engine::ui::TextureInfo paper_grain;        // tiled over the sheet, 4 px in, at 85 % opacity
  engine::ui::StyleBoxRef name;               // the name plate
  std::optional<engine::Color> ink;           // compact text, ordinary choices, the hint line
  std::optional<engine::Color> featured_ink;  // featured text (falls back to `ink`)
  engine::ui::StyleBoxRef card;               // the featured card (and compact without its own)
  engine::ui::StyleBoxRef compact_card;
  engine::ui::StyleBoxRef primary;  // the first choice button, when given
  engine::ui::StyleBoxRef normal;   // the other choice buttons
  std::optional<engine::Color> primary_ink;
  engine::ui::StyleBoxRef focus;  // focus frame of every choice button
  std::string choice_hint;        // fixed text of the hint line
  // Called once when the box is built, to keep the hint line's text up to date.
  std::function<void(engine::ui::Label*)> bind_choice_hint;
  // Called for every new choice button with (button, glyph, focus only).
  std::function<void(engine::ui::Button*, std::string_view, bool)> bind_choice_button;
};

}  // namespace framework
