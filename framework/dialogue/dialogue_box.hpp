// The one presenter of spoken lines: pages shown one at a time, words revealed letter by letter,
// choices offered as buttons. Three looks: featured (full screen, portrait, paper sheet), compact
// (a small card with a bust; pointer input passes through) and subtitles (two caption lines over
// a running scene; no input at all).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "framework/dialogue/dialogue_records.hpp"
#include "framework/dialogue/typewriter.hpp"

namespace engine::ui {
class Label;
class PanelContainer;
class TextureRect;
class VBoxContainer;
}  // namespace engine::ui

namespace framework {

class BoxMotion;
class Backdrop;
class ChoiceButton;
class PaperSheet;
class SpeechArea;
class SpeechCard;

class DialogueBox : public engine::ui::Control {
 public:
  static constexpr float SPEECH_FEATURED_PX = 20, SPEECH_COMPACT_PX = 16, NAME_PX = 16;
  static constexpr float CHOICE_PX = 18, HINT_PX = 13, CAPTION_NAME_PX = 17, CAPTION_TEXT_PX = 20;
  static constexpr float CHOICE_GAP = 7;
  // Choice buttons are taller on Android and wherever a touch screen is present.
  static bool touch_sized();

  explicit DialogueBox(std::string name = "DialogueBox");
  ~DialogueBox() override;

  // --- Owner's settings (before use) --------------------------------------------------------
  // Keep the world visible: no backdrop and no portraits at all.
  bool show_world = false;
  // Set before the box enters the tree.
  DialogueStyles styles;

  // --- Operations ---------------------------------------------------------------------------
  // Replaces the pending pages with `pages` and shows the first; an empty list closes the box
  // and emits `finished`.
  void play(std::vector<DialoguePageRecord> pages);
  // One page per turn whose `who` is a participant, named, portrayed and inked after it.
  void play_conversation(const DialogueParticipants& participants,
                         const std::vector<DialoguePageRecord>& turns, bool as_subtitles = false);
  // Shows the next pending page, or closes the box and emits `finished` when none is left.
  void advance();
  // Closes the box without emitting anything; a subtitle box hides at once and forgets its
  // pages, the others slide out and keep theirs.
  void dismiss();
  // What every choice button calls: advances, then emits `chosen`. Derived boxes may replace it.
  virtual void select(const std::string& id);
  // Shows the rest of a running reveal at once; false when none was running.
  bool finish_reveal();
  bool is_revealing() const;
  // The page is featured and has more than one choice button.
  bool has_branching_choices() const;
  // Starts revealing `element` (a text of this box) in the voice of `person`.
  void reveal(engine::ui::Label* element, std::string person);
  // Arranges the parts for the current size (featured or compact; nothing for subtitles).
  void layout();
  using Control::layout;

  // --- State --------------------------------------------------------------------------------
  const std::deque<DialoguePageRecord>& pending() const { return pending_; }
  const std::string& current_id() const { return current_id_; }
  bool featured() const { return featured_; }
  bool subtitle_mode() const { return subtitle_mode_; }
  bool closing() const { return closing_; }
  int choice_count() const { return static_cast<int>(buttons_.size()); }
  ChoiceButton* choice_button(int i) const;

  // --- Parts (owners may add to or move them) ----------------------------------------------
  engine::ui::Control* captions() const { return captions_; }
  engine::ui::Label* caption_name() const { return caption_name_; }
  engine::ui::Label* caption_text() const { return caption_text_; }
  Backdrop* backdrop() const { return backdrop_; }
  engine::ui::Control* body() const { return body_; }
  PaperSheet* paper() const { return paper_; }
  SpeechCard* card() const { return card_; }
  SpeechArea* speech() const { return speech_; }
  engine::ui::Label* line() const { return line_; }
  engine::ui::Control* portrait_stage() const { return portrait_stage_; }
  engine::ui::TextureRect* face() const { return face_; }
  engine::ui::PanelContainer* plaque() const { return plaque_; }
  engine::ui::Label* speaker() const { return speaker_; }
  engine::ui::VBoxContainer* actions() const { return actions_; }
  engine::ui::Label* controls_hint() const { return controls_hint_; }

  // --- Signals, in the order they can fire --------------------------------------------------
  engine::Signal<std::string> speaker_changed;               // a page with `who` was shown
  engine::Signal<std::string, std::uint32_t> letter_spoken;  // voice id, code point
  engine::Signal<> finished;                                 // no page left; already closing
  engine::Signal<std::string> chosen;                        // after the choice's select

  // Used by the choice buttons: a press or confirm on one of them; true when the box used it to
  // finish a reveal (the button is then not pressed).
  bool _choice_trigger();

 protected:
  void _ready() override;
  void _process(double dt) override;
  void _gui_input(engine::InputEvent& event) override;
  void _unhandled_input(engine::InputEvent& event) override;
  void _on_visibility_changed() override;

 private:
  void _build();
  void _apply_styles();
  void _show_subtitle(const DialoguePageRecord& page);
  void _show_page(const DialoguePageRecord& page, bool entering);
  void _rebuild_choices(const std::vector<DialogueChoiceRecord>& choices);
  void _layout_featured();
  void _layout_compact();
  void _fit_parts();
  void _end_reveal();
  // Featured, shown, not closing: the box answers taps itself.
  bool _takes_taps() const;
  // A tap anywhere in the box, or on its card; true when it did something.
  bool _tap(bool on_card);
  void _update_speech_filter();
  void _defer(void (DialogueBox::*fn)());
  void _clear_retired();

  std::deque<DialoguePageRecord> pending_;
  std::string current_id_;
  bool featured_ = false;
  bool subtitle_mode_ = false;
  bool closing_ = false;
  bool speech_enabled_ = true;
  bool laying_out_ = false;
  bool has_bust_ = false;
  engine::ui::vec2 bust_texture_{0.0f};

  engine::ui::Control* captions_ = nullptr;
  engine::ui::Label* caption_name_ = nullptr;
  engine::ui::Label* caption_text_ = nullptr;
  Backdrop* backdrop_ = nullptr;
  engine::ui::Control* body_ = nullptr;
  PaperSheet* paper_ = nullptr;
  SpeechCard* card_ = nullptr;
  SpeechArea* speech_ = nullptr;
  engine::ui::Label* line_ = nullptr;
  engine::ui::Control* portrait_stage_ = nullptr;
  engine::ui::TextureRect* face_ = nullptr;
  engine::ui::PanelContainer* plaque_ = nullptr;
  engine::ui::Label* speaker_ = nullptr;
  engine::ui::VBoxContainer* actions_ = nullptr;
  engine::ui::Label* controls_hint_ = nullptr;
  std::vector<ChoiceButton*> buttons_;
  // Buttons taken out of the list, freed at the end of the frame (one may be mid-press).
  std::vector<std::unique_ptr<engine::Node>> retired_;

  Typewriter typewriter_;
  engine::ui::Label* revealing_ = nullptr;
  std::unique_ptr<BoxMotion> motion_;
};

}  // namespace framework
