// The dialogue box: building its parts, playing pages, the typewriter and the input of featured
// pages.
#include "framework/dialogue/dialogue_box.hpp"

#include "engine/core/translation.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/box_motion.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "framework/dialogue/ui_actions.hpp"

namespace framework {

using engine::ui::Control;
using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;

namespace {
// Builds the box's controls once and plays a queue of pages through them. play fills pending_, and
// advance takes the front page and shows it as captions or as a full page, or closes the box when
// none is left. reveal hands a label's text to the typewriter, whose progress _process copies to
// the label each frame. On featured pages a tap finishes the reveal first and only then presses a
// single choice or advances; closing_ and subtitle_mode_ shut that input off.
template <class T>
T* add(Control* parent, std::unique_ptr<T> child) {
  // Parts start out ignoring the pointer, so one that should take input needs its filter set after
  // it has been added.
  child->set_mouse_filter(MouseFilter::IGNORE);
  return parent->add_child(std::move(child));
}

std::unique_ptr<engine::ui::Label> text_label(const char* name, float px) {
  auto l = std::make_unique<engine::ui::Label>(name);
  // play_conversation has already passed names and lines through tr, so the label must not
  // translate them a second time.
  l->set_auto_translate(false);
  l->add_theme_font_size_override("font_size", px);
  return l;
}
}  // namespace

DialogueBox::DialogueBox(std::string name)
    : Control(std::move(name)), motion_(std::make_unique<BoxMotion>()) {
  _build();
}

DialogueBox::~DialogueBox() = default;

void DialogueBox::_build() {
  set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::IGNORE);
  hide();

  captions_ = add(this, std::make_unique<Control>("Captions"));
  // The captions take the middle 84 percent of the width and the band from 0.85 to 0.995 of the
  // height, about where a cinema frame's lower bar lies at full extent (from 0.855 down).
  captions_->set_anchor(engine::ui::SIDE_LEFT, 0.08f);
  captions_->set_anchor(engine::ui::SIDE_RIGHT, 0.92f);
  captions_->set_anchor(engine::ui::SIDE_TOP, 0.85f);
  captions_->set_anchor(engine::ui::SIDE_BOTTOM, 0.995f);
  auto* lines = add(captions_, std::make_unique<engine::ui::VBoxContainer>("CaptionLines"));
  lines->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  lines->set_alignment(engine::ui::BoxAlign::CENTER);
  lines->add_theme_constant_override("separation", 2);
  for (auto [slot, name, px] : {std::tuple{&caption_name_, "CaptionName", CAPTION_NAME_PX},
                                std::tuple{&caption_text_, "CaptionText", CAPTION_TEXT_PX}}) {
    auto* l = add(lines, text_label(name, px));
    l->set_autowrap(true);
    l->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    l->add_theme_color_override("font_color", engine::WHITE);
    l->add_theme_color_override("font_outline_color", {0.08f, 0.06f, 0.05f, 0.9f});
    l->add_theme_constant_override("outline_size", 3);
    *slot = l;
  }
  captions_->hide();

  backdrop_ = add(this, std::make_unique<Backdrop>("Backdrop"));
  backdrop_->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  backdrop_->hide();

  body_ = add(this, std::make_unique<Control>("Body"));
  body_->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  paper_ = add(body_, std::make_unique<PaperSheet>("Paper"));
  card_ = add(body_, std::make_unique<SpeechCard>("Card"));
  speech_ = add(card_, std::make_unique<SpeechArea>("Speech"));
  line_ = add(speech_, text_label("Line", SPEECH_FEATURED_PX));
  line_->set_autowrap(true);
  line_->set_vertical_alignment(engine::ui::VAlign::CENTER);
  portrait_stage_ = add(body_, std::make_unique<Control>("PortraitStage"));
  portrait_stage_->set_clip_contents(true);
  face_ = add(portrait_stage_, std::make_unique<engine::ui::TextureRect>("Face"));
  face_->set_ignore_texture_size(true);
  face_->set_stretch_mode(engine::ui::StretchMode::KEEP_ASPECT_CENTERED);
  plaque_ = add(body_, std::make_unique<engine::ui::PanelContainer>("Plaque"));
  speaker_ = add(plaque_, text_label("Speaker", NAME_PX));
  speaker_->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  actions_ = add(body_, std::make_unique<engine::ui::VBoxContainer>("Actions"));
  actions_->add_theme_constant_override("separation", CHOICE_GAP);
  controls_hint_ = add(body_, text_label("ControlsHint", HINT_PX));
  controls_hint_->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  controls_hint_->hide();

  // Moving matters too: a compact card may not reach above the screen's top.
  item_rect_changed.connect(tracker(), [this] { layout(); });
  line_->theme_changed.connect(tracker(), [this] { _defer(&DialogueBox::layout); });
  line_->minimum_size_changed.connect(tracker(),
                                      [this] { _defer(&DialogueBox::_update_speech_filter); });
}

void DialogueBox::_ready() {
  // Read here and not in the constructor, because the owner fills in `styles` between construction
  // and entering the tree.
  _apply_styles();
  controls_hint_->set_text(styles.choice_hint);
  if (styles.bind_choice_hint) styles.bind_choice_hint(controls_hint_);
}

ChoiceButton* DialogueBox::choice_button(int i) const {
  return i >= 0 && i < choice_count() ? buttons_[i] : nullptr;
}

// --- Playing pages -------------------------------------------------------------------------------

void DialogueBox::play(std::vector<DialoguePageRecord> pages) {
  pending_.assign(std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end()));
  advance();
}

void DialogueBox::play_conversation(const DialogueParticipants& participants,
                                    const std::vector<DialoguePageRecord>& turns,
                                    bool as_subtitles) {
  std::vector<DialoguePageRecord> pages;
  for (const DialoguePageRecord& turn : turns) {
    // Turns without a speaker, or whose speaker is not among the participants, are left out. If
    // none remains, play gets an empty list, which closes the box and emits finished.
    if (!turn.who) continue;
    auto it = participants.find(*turn.who);
    if (it == participants.end()) continue;
    DialoguePageRecord page = turn;
    page.speaker = engine::tr(it->second.name);
    page.text = engine::tr(turn.text);
    page.portrait = it->second.portrait;
    page.ink = it->second.ink.value_or(engine::WHITE);
    page.subtitle = as_subtitles;
    pages.push_back(std::move(page));
  }
  play(std::move(pages));
}

void DialogueBox::advance() {
  if (pending_.empty()) {
    // Closing comes before the signal, so a handler of finished may call play at once; the box
    // then turns back from its slide out instead of being dismissed after the new page appeared.
    dismiss();
    finished.emit();
    return;
  }
  // A box that is still sliding out counts as entering again. This has to be read before closing_
  // is reset on the next line.
  const bool entering = !visible() || closing_;
  closing_ = false;
  speech_enabled_ = true;
  // Moved into a local because pop_front destroys the queue's element while the page is still
  // needed below.
  const DialoguePageRecord page = std::move(pending_.front());
  pending_.pop_front();
  current_id_ = page.id;
  if (page.subtitle)
    _show_subtitle(page);
  else
    _show_page(page, entering);
}

void DialogueBox::_show_subtitle(const DialoguePageRecord& page) {
  subtitle_mode_ = true;
  featured_ = false;
  captions_->show();
  body_->hide();
  backdrop_->hide();
  set_mouse_filter(MouseFilter::IGNORE);
  caption_name_->set_text(page.speaker);
  caption_name_->add_theme_color_override("font_color", page.ink.value_or(engine::WHITE));
  caption_text_->set_text(page.text);
  const std::string who = page.who.value_or("");
  // Must follow set_text, since reveal takes the label's shown text as it is at this moment.
  reveal(caption_text_, who);
  speaker_changed.emit(who);
  // Ends a slide out that may still be running, which would otherwise hide the box under the new
  // caption.
  motion_->stop(this, body_);
  show();
}

void DialogueBox::dismiss() {
  // Done before the early return, so letters stop even when the box is hidden or already closing.
  _end_reveal();
  if (!visible() || closing_) return;
  if (subtitle_mode_) {
    subtitle_mode_ = false;
    pending_.clear();
    motion_->stop(this, body_);
    hide();
    return;
  }
  // The box stays visible while it slides out, so input is cut off here: closing_ makes
  // _takes_taps false, and the speech area and buttons stop reacting. pending_ is left alone, so a
  // later advance continues with the next page.
  closing_ = true;
  current_id_.clear();
  set_mouse_filter(MouseFilter::IGNORE);
  speech_enabled_ = false;
  speech_->set_mouse_filter(MouseFilter::IGNORE);
  for (ChoiceButton* b : buttons_) {
    b->set_mouse_filter(MouseFilter::IGNORE);
    b->set_disabled(true);
  }
  motion_->leave(this, body_);
}

void DialogueBox::select(const std::string& id) {
  // Advancing first lets a handler of chosen call play with new pages; in the other order, advance
  // would skip past the first of them.
  advance();
  chosen.emit(id);
}

void DialogueBox::_on_visibility_changed() {
  // The slide out ends by hiding the box, and this is where closing_ is cleared when no new page
  // has interrupted it.
  if (!visible()) closing_ = false;
}

// --- Typewriter ----------------------------------------------------------------------------------

void DialogueBox::reveal(engine::ui::Label* element, std::string person) {
  if (!element) return;
  typewriter_.start(element->shown_text(), std::move(person));
  // A typewriter that isn't running after start has nothing to reveal; the label then shows its
  // whole text (-1) rather than waiting at 0 letters.
  revealing_ = typewriter_.running() ? element : nullptr;
  element->set_visible_characters(revealing_ ? 0 : -1);
}

bool DialogueBox::is_revealing() const {
  return revealing_ && typewriter_.running() && typewriter_.shown() < typewriter_.total();
}

void DialogueBox::_end_reveal() {
  typewriter_.stop();
  revealing_ = nullptr;
}

bool DialogueBox::finish_reveal() {
  if (!is_revealing()) return false;
  typewriter_.finish();
  revealing_->set_visible_characters(-1);
  revealing_ = nullptr;
  _defer(&DialogueBox::_update_speech_filter);
  return true;
}

void DialogueBox::_process(double dt) {
  // Comes before the early return, so that retired buttons are freed also while no reveal is
  // running or the box is hidden.
  _clear_retired();
  if (!revealing_ || !is_visible_in_tree()) return;
  const std::optional<char32_t> blip = typewriter_.step(dt);
  engine::ui::Label* element = revealing_;
  // Once the last letter is out the limit is lifted with -1, rather than left at the final count.
  element->set_visible_characters(typewriter_.running() ? typewriter_.shown() : -1);
  if (!typewriter_.running()) {
    revealing_ = nullptr;
    _defer(&DialogueBox::_update_speech_filter);
  }
  // Emitted last, when revealing_ is up to date, because a handler may advance the box or start
  // another reveal.
  if (blip) letter_spoken.emit(typewriter_.voice(), static_cast<std::uint32_t>(*blip));
}

// --- Input of featured pages ---------------------------------------------------------------------

bool DialogueBox::has_branching_choices() const { return featured_ && buttons_.size() > 1; }

bool DialogueBox::_takes_taps() const {
  return visible() && !closing_ && !subtitle_mode_ && featured_;
}

bool DialogueBox::_tap(bool on_card) {
  if (!_takes_taps()) return false;
  // With several choices a tap never picks one or moves on; it can only finish the reveal, and
  // only on the card. A tap elsewhere leaves the letters running.
  if (has_branching_choices()) return on_card && finish_reveal();
  if (finish_reveal()) return true;
  // On a page with one choice the first tap during the reveal completes the text, and the next one
  // acts as a press of that button.
  if (buttons_.size() == 1 && !buttons_[0]->disabled()) {
    buttons_[0]->pressed.emit();
    return true;
  }
  advance();
  return true;
}

bool DialogueBox::_choice_trigger() {
  // With several choices the answer is false even during a reveal, so the press goes on to the
  // button and picks it at once.
  if (!_takes_taps() || has_branching_choices()) return false;
  return finish_reveal();
}

void DialogueBox::_gui_input(engine::InputEvent& e) {
  if (e.type != engine::InputType::MOUSE_BUTTON || e.button != engine::MOUSE_BUTTON_LEFT ||
      !e.pressed)
    return;
  // The event's position is relative to the box, while the card's rectangle is global. For a box
  // drawn at (100, 50), a press at (20, 10) is tested as (120, 60).
  const engine::ui::vec2 at = global_drawn_rect().position + e.position;
  if (_tap(card_->global_drawn_rect().has_point(at))) accept_event();
}

void DialogueBox::_unhandled_input(engine::InputEvent& e) {
  if (!_takes_taps() || !is_accept_press(e)) return;
  const engine::ui::Gui* gui = this->gui();
  const Control* focus = gui ? gui->focus_owner() : nullptr;
  // When a choice button has the focus the accept press is left to it, so the box does not act on
  // the same press.
  for (ChoiceButton* b : buttons_)
    if (b == focus) return;
  // An accept press has no place on the screen and counts as a tap on the card. tree() is asked
  // after the tap, whose signals may have removed the box from the tree.
  if (_tap(true) && tree()) tree()->set_input_as_handled();
}

// --- Frame-end work ------------------------------------------------------------------------------

void DialogueBox::_defer(void (DialogueBox::*fn)()) {
  engine::SceneTree* t = tree();
  // Outside the tree there is no queue to wait in, so the call is dropped and not made up for
  // later.
  if (!t) return;
  // The box may be destroyed before the deferred call runs. The token expires with its tracker,
  // and the call then leaves `this` untouched.
  std::weak_ptr<void> alive = tracker().token();
  t->call_deferred([this, alive, fn] {
    if (!alive.expired()) (this->*fn)();
  });
}

void DialogueBox::_clear_retired() { retired_.clear(); }

}  // namespace framework
