// The dialogue box: dressing a featured or compact page, its choice buttons, and the layout.
#include <algorithm>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/theme.hpp"
#include "framework/dialogue/box_motion.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_layout.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "framework/settings/host_platform.hpp"

namespace framework {

using engine::Color;
using engine::ui::MouseFilter;
using engine::ui::Rect2;
using engine::ui::StyleBox;
using engine::ui::StyleBoxRef;
using engine::ui::vec2;
namespace ink = engine::ui::ink;

namespace {

// The plain look: flat panels with a 1 px edge.
StyleBoxRef plain(Color fill, Color edge, float radius, float margin_h, float margin_v) {
  // The border is kept on, so a box given no styles still shows edges between paper, plaque and
  // buttons. The two margins are the horizontal and vertical content insets that the control's
  // minimum size and text start from.
  StyleBox b;
  b.bg_color = fill;
  b.border_width = 1.0f;
  b.border_color = edge;
  b.corner_radius = radius;
  b.set_content_margins(margin_h, margin_v);
  return engine::ui::make_style(b);
}

StyleBoxRef plain_focus() {
  StyleBox b;
  // The centre is left undrawn, so the frame lies over the button's own surface without hiding it.
  b.draw_center = false;
  b.border_width = 2.0f;
  b.border_color = ink::CINNABAR;
  b.corner_radius = 6.0f;
  return engine::ui::make_style(b);
}

// Places a control at a rectangle of its parent, now and for later layout passes.
void place(engine::ui::Control* c, const Rect2& r) {
  // With all four anchors at zero, the offsets are plain distances from the parent's top left
  // corner. Leaving an anchor at another value would add a share of the parent's size to the
  // offset set below.
  for (int side = 0; side < 4; ++side) c->set_anchor(engine::ui::Side(side), 0.0f);
  c->set_offset(engine::ui::SIDE_LEFT, r.position.x);
  c->set_offset(engine::ui::SIDE_TOP, r.position.y);
  c->set_offset(engine::ui::SIDE_RIGHT, r.end().x);
  c->set_offset(engine::ui::SIDE_BOTTOM, r.end().y);
  // Twice, so a wrapped text inside learns its width before it reports its height.
  c->fit_rect(r);
  c->fit_rect(r);
}

// Where a control's anchors and offsets put it in a parent of `parent`.
Rect2 anchored(const engine::ui::Control& c, vec2 parent) {
  using engine::ui::Side;
  // Each edge is anchor times parent extent plus offset: an anchor of 0.5 and an offset of -100 in
  // a parent 800 wide put the left edge at 300.
  const float l = c.anchor(Side::SIDE_LEFT) * parent.x + c.offset(Side::SIDE_LEFT);
  const float t = c.anchor(Side::SIDE_TOP) * parent.y + c.offset(Side::SIDE_TOP);
  const float r = c.anchor(Side::SIDE_RIGHT) * parent.x + c.offset(Side::SIDE_RIGHT);
  const float b = c.anchor(Side::SIDE_BOTTOM) * parent.y + c.offset(Side::SIDE_BOTTOM);
  // Edges that cross give a size of zero rather than a negative one.
  return {{l, t}, {std::max(0.0f, r - l), std::max(0.0f, b - t)}};
}

void set_text_color(engine::ui::Control* c, Color color) {
  c->add_theme_color_override("font_color", color);
}

}  // namespace

// Runs for every page, so a change to styles shows from the next page on. The card's style and the
// buttons' styles depend on the page and are chosen in _show_page and _rebuild_choices.
void DialogueBox::_apply_styles() {
  paper_->style = styles.paper ? styles.paper : plain(ink::PAPER, ink::PAPER_EDGE, 4, 0, 0);
  paper_->grain = styles.paper_grain;
  plaque_->add_theme_stylebox_override(
      "panel", styles.name ? styles.name : plain(ink::PAPER_DARK, ink::INK_SOFT, 3, 16, 4));
  // The name falls back from featured_ink to ink to the built-in colour.
  set_text_color(speaker_, styles.featured_ink.value_or(styles.ink.value_or(ink::INK)));
  set_text_color(controls_hint_, styles.ink.value_or(ink::INK));
}

// Dresses the box for one page. The order matters: featured_ and has_bust_ have to be set before
// layout() reads them, and the buttons have to exist before layout() measures them and before one
// can take the focus.
void DialogueBox::_show_page(const DialoguePageRecord& page, bool entering) {
  subtitle_mode_ = false;
  _apply_styles();
  static const std::vector<DialogueChoiceRecord> none;
  std::vector<DialogueChoiceRecord> next_only;
  // A missing list becomes one button with an empty id, while a list that is present but empty
  // stays empty.
  if (!page.choices) next_only.push_back({"", engine::tr("DIALOG_NEXT"), {}});
  // This refers into the page or into next_only, so both must live until _rebuild_choices has
  // copied the ids and texts.
  const std::vector<DialogueChoiceRecord>& choices = page.choices ? *page.choices : next_only;
  // The default looks at the resolved list: a page without a choices entry has its next button and
  // is featured, one with an empty list is compact.
  featured_ = page.featured.value_or(!choices.empty());

  captions_->hide();
  body_->show();
  // A featured page takes the pointer over the whole box; a compact one leaves it to what lies
  // beneath.
  set_mouse_filter(featured_ ? MouseFilter::STOP : MouseFilter::IGNORE);
  backdrop_->set_visible(featured_ && !show_world);
  portrait_stage_->set_visible(!show_world);
  // The featured stage reaches 22 px below the card's top edge, so the figure goes to the first
  // child slot to stand behind the card.
  body_->move_child(portrait_stage_, featured_ ? 0 : 2);
  paper_->set_visible(featured_);
  plaque_->set_visible(featured_ && !page.narration);
  controls_hint_->set_visible(featured_ && !controls_hint_->text().empty() && !choices.empty());

  speaker_->set_text(page.speaker);
  speech_->set_scroll_vertical(0.0f);
  line_->set_text(page.text);

  if (featured_) {
    // An empty voice for narration wins over everything; otherwise the speaker id is used, and the
    // shown name only when there is no id.
    std::string voice = page.narration ? "" : page.who ? *page.who : page.speaker;
    reveal(line_, std::move(voice));
  } else {
    // A reveal left over from the previous page is ended first, then -1 lifts the character limit
    // so the compact text shows whole.
    _end_reveal();
    line_->set_visible_characters(-1);
  }
  if (page.who) speaker_changed.emit(*page.who);

  line_->set_horizontal_alignment(featured_ ? engine::ui::HAlign::CENTER
                                            : engine::ui::HAlign::LEFT);
  line_->add_theme_font_size_override("font_size",
                                      featured_ ? SPEECH_FEATURED_PX : SPEECH_COMPACT_PX);
  const Color text_ink = styles.ink.value_or(ink::INK);
  set_text_color(line_, featured_ ? styles.featured_ink.value_or(text_ink) : text_ink);
  // A compact page prefers its small picture and falls back to the portrait; a featured page does
  // not look at the small one.
  const engine::ui::TextureInfo picture =
      featured_ ? page.portrait : page.small_portrait.value_or(page.portrait);
  face_->set_texture(picture);
  face_->set_visible(bool(picture));
  // Tells _layout_compact to reserve room beside the text. With show_world on, the stage is
  // hidden, so no room is kept.
  has_bust_ = !featured_ && bool(picture) && !show_world;
  bust_texture_ = picture.size;
  StyleBoxRef card_style =
      featured_ ? styles.card : (styles.compact_card ? styles.compact_card : styles.card);
  card_->style = card_style ? card_style : plain(Color::rgb8(0xFBF5E6), ink::PAPER_EDGE, 8, 18, 10);

  _rebuild_choices(choices);
  // Placed at once so the entrance starts from the right rectangle, then queued again to measure
  // once more after this call.
  layout();
  _defer(&DialogueBox::layout);
  if (entering) motion_->enter(this, body_);
  // Only a featured page claims the focus; a compact one leaves it where it was.
  if (featured_ && !buttons_.empty()) buttons_[0]->grab_focus();
}

// Replaces the buttons for a new page. Old ones are moved to retired_ and freed by a deferred
// call, so a button whose own press led here still exists when its signal returns.
void DialogueBox::_rebuild_choices(const std::vector<DialogueChoiceRecord>& choices) {
  for (ChoiceButton* b : buttons_) {
    // Focus is given up while the button is still in the tree, before its ownership moves to
    // retired_.
    if (b->has_focus()) b->release_focus();
    retired_.push_back(actions_->remove_child(b));
  }
  buttons_.clear();
  if (!retired_.empty()) _defer(&DialogueBox::_clear_retired);

  const StyleBoxRef normal =
      styles.normal ? styles.normal : plain(ink::PAPER_DARK, ink::INK_SOFT, 6, 14, 6);
  const StyleBoxRef focus = styles.focus ? styles.focus : plain_focus();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    auto button = std::make_unique<ChoiceButton>(this, choices[i].id, choices[i].text);
    // Only the first button can be primary, and only if a primary style was given; otherwise it
    // looks like the rest. Its text then uses primary_ink or the built-in colour, not ink.
    const bool primary = i == 0 && styles.primary;
    const StyleBoxRef surface = primary ? styles.primary : normal;
    // All four states share one surface, so hovering and pressing do not change the look; the
    // focus frame is what marks a button.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed"})
      button->add_theme_stylebox_override(state, surface);
    button->add_theme_stylebox_override("focus", focus);
    const Color text =
        primary ? styles.primary_ink.value_or(ink::INK) : styles.ink.value_or(ink::INK);
    for (const char* state : {"font_color", "font_hover_color", "font_pressed_color",
                              "font_hover_pressed_color", "font_focus_color"})
      button->add_theme_color_override(state, text);
    button->add_theme_font_size_override("font_size", CHOICE_PX);
    ChoiceButton* b = actions_->add_child(std::move(button));
    // The handler captures the box by plain pointer, so it checks this token before using it. The
    // connection itself is tied to the button's tracker.
    std::weak_ptr<void> alive = tracker().token();
    b->pressed.connect(b->tracker(), [this, alive, b] {
      if (!alive.expired()) select(b->choice_id());
    });
    if (styles.bind_choice_button) styles.bind_choice_button(b, "A", true);
    buttons_.push_back(b);
  }
  actions_->set_visible(!choices.empty());
}

// --- Layout --------------------------------------------------------------------------------------

bool DialogueBox::touch_sized() {
  // Android counts as touch even if no touchscreen is reported.
  return host_platform() == HostPlatform::ANDROID ||
         engine::Input::current().is_touchscreen_available();
}

// Fits the box first, since both arrangements work from size(), and sets the speech filter last,
// since it needs the final speech area. The flag makes a nested call return at once; subtitles and
// a box outside the tree are left alone.
void DialogueBox::layout() {
  if (laying_out_ || subtitle_mode_ || !is_inside_tree()) return;
  laying_out_ = true;
  const engine::ui::Gui* gui = this->gui();
  const Control* parent = parent_control();
  const vec2 parent_size = parent ? parent->size() : gui ? gui->canvas_size() : size();
  // The box may still be hidden (it is laid out before it slides in), so fit it by hand.
  fit_rect(anchored(*this, parent_size));
  body_->fit_rect({{0.0f, 0.0f}, size()});
  if (featured_)
    _layout_featured();
  else
    _layout_compact();
  _update_speech_filter();
  laying_out_ = false;
}

void DialogueBox::_layout_featured() {
  // A hidden hint passes no height at all, so featured_layout reserves neither the line nor its 4
  // px gap.
  const std::optional<float> hint =
      controls_hint_->visible() ? std::optional<float>(controls_hint_->combined_minimum_size().y)
                                : std::nullopt;
  const FeaturedLayout f = featured_layout(size(), choice_count(), touch_sized(), hint,
                                           plaque_->combined_minimum_size());
  place(card_, f.card);
  place(speech_, f.speech_area);
  place(plaque_, f.plaque);
  place(paper_, f.paper);
  // Set before the list is placed, so the buttons' heights add up to the list height that
  // featured_layout computed.
  for (ChoiceButton* b : buttons_) b->set_custom_minimum_size({0.0f, f.button_height});
  place(actions_, f.actions);
  place(controls_hint_, f.controls_hint);
  place(portrait_stage_, f.stage);
  place(face_, f.portrait);
}

void DialogueBox::_layout_compact() {
  const StyleBoxRef& style = card_->style;
  CompactInput in;
  in.box = size();
  const engine::ui::Gui* gui = this->gui();
  in.screen_height = gui ? gui->canvas_size().y : size().y;
  // Measured on screen, because the card grows upwards from the box's bottom and must not pass the
  // top of the screen.
  in.box_bottom_on_screen = global_rect().end().y;
  if (style)
    for (int i = 0; i < 4; ++i) in.margins[i] = style->content_margin[i];
  if (has_bust_) in.bust_texture = bust_texture_;
  // compact_layout fixes the width first and then asks for the height at that width, so the text
  // is measured through a callback.
  in.text_height = [this](float width) { return wrapped_text_height(*line_, width); };
  const CompactLayout c = compact_layout(in);
  place(card_, c.card);
  place(speech_, c.speech_area);
  if (c.bust) {
    place(portrait_stage_, *c.bust);
    // The face lies inside the stage, so it starts at the stage's own origin.
    place(face_, {{0, 0}, c.bust->size});
  }
  // The compact look keeps its choices, if a page has any, just above the card at the right.
  float list_w = 0, list_h = 0;
  for (ChoiceButton* b : buttons_) {
    // Drops the minimum height that the featured arrangement sets, so each button is measured at
    // its natural size.
    b->set_custom_minimum_size({0.0f, 0.0f});
    const vec2 m = b->combined_minimum_size();
    list_w = std::max(list_w, m.x);
    // The gap is added only between buttons: two of 40 px give 80 plus one CHOICE_GAP.
    list_h += m.y + (list_h > 0 ? CHOICE_GAP : 0.0f);
  }
  // The right edge meets the box's right edge. The top can be negative, which puts the list above
  // the box.
  place(actions_, {{size().x - list_w, c.card.position.y - CHOICE_GAP - list_h}, {list_w, list_h}});
}

void DialogueBox::_update_speech_filter() {
  bool overflow = false;
  // Before the first layout the width is zero and wrapping at it would mean nothing, so no
  // overflow is assumed.
  if (speech_->size().x > 0) {
    const float text = wrapped_text_height(*line_, speech_->size().x);
    // Half a pixel of scroll is tolerated, so rounding does not make fitting text take the
    // pointer.
    overflow = text > speech_->size().y || speech_->max_scroll().y > 0.5f;
  }
  speech_->set_mouse_filter(overflow && speech_enabled_ ? MouseFilter::PASS : MouseFilter::IGNORE);
}

}  // namespace framework
