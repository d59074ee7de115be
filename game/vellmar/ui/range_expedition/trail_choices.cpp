// The boon card panel: building both forms, the layout, focus, keys, gamepad and choosing.
#include "game/vellmar/ui/range_expedition/trail_choices.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using game::Controls;

namespace {

constexpr Color BACKDROP{0.04f, 0.05f, 0.045f, 0.62f};
constexpr Color WARM_CREAM = Color::rgb8(0xfff0d2);
constexpr Color AMBER_RING = Color::rgb8(0xe29a2e);
constexpr Color NEW_BAND = Color::rgb8(0x3f7d4a);
constexpr Color UP_BAND = Color::rgb8(0x8a5a32);
constexpr Color LEVEL_BROWN = Color::rgb8(0x8a5a32);

// Boons in this list are shown as "1/1" instead of with a level.
bool unique(std::string_view key) {
  return std::find(TrailBoons::UNIQUE.begin(), TrailBoons::UNIQUE.end(), key) !=
         TrailBoons::UNIQUE.end();
}

// rfind from position 0 is a prefix test, so regional forms such as "zh_CN" match as well.
bool zh() { return engine::locale().rfind("zh", 0) == 0; }

// Expects text that is already translated. Mouse input is ignored so that a click on a label
// reaches the card button under it.
ui::Label* text_label(ui::Control* parent, std::string name, std::string text, float font,
                      Color ink) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(std::move(name)));
  l->set_auto_translate(false);
  l->set_text(std::move(text));
  l->add_theme_font_size_override("font_size", font);
  l->add_theme_color_override("font_color", ink);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  return l;
}

ui::StyleBoxRef tinted_leaf(Color tint) {
  ui::StyleBoxRef box = HudArt::frame(HudArt::LEAF, {10.0f, 8.0f});
  if (!box) return box;
  // The tint goes on a copy, so the box returned by HudArt::frame keeps its own colour. A missing
  // frame is passed on as null.
  ui::StyleBox copy = *box;
  copy.texture_modulate = tint;
  return ui::make_style(copy);
}

ui::StyleBoxRef band(Color fill) {
  ui::StyleBox b;
  b.bg_color = fill;
  b.corner_radius = 6;
  return ui::make_style(b);
}

}  // namespace

TrailChoices::TrailChoices() : Control("TrailChoices") {
  // Stops clicks on the veil from reaching the controls behind it.
  set_mouse_filter(ui::MouseFilter::STOP);
  add_to_group(game::PAD_CONTEXT_GROUP);
}

// Returns a translation key, not text; _refresh_hint() translates it.
std::string TrailChoices::hint_key() {
  return Controls::hint("TRAIL_CARD_KEYS", "TRAIL_CARD_PAD", "TRAIL_CARD_TOUCH");
}

// The dialogue box holds the entries and their actions, while this panel draws its own sheet over
// it. Entries and the actions vector must have the same order, cards first and the closing one
// last, because choose() picks an entry by its index in actions. In the owned form both hold just
// the closing one, at index 0.
void TrailChoices::present(ActionDialogue& box, const std::vector<BoonCardRecord>& list,
                           bool owned) {
  dialog = &box;
  review = owned;
  cards = list;
  // 1. Over the whole box, on a dark veil.
  set_name("TrailChoices");
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // 2. The box's heading, words and entries: the cards (offer) and the closing entry.
  const std::string heading = engine::tr(review ? "TRAIL_BOON_LIST" : "TRAIL_BOON_CHOOSE");
  const std::string words = engine::tr("TRAIL_BOON_DURATION");
  std::vector<ActionDialogue::Entry> entries;
  if (!review)
    for (const BoonCardRecord& c : cards) entries.push_back({c.text, c.action});
  ActionDialogue* target = &box;
  // Captures the box and not the panel, so the entry needs nothing from the panel to close.
  entries.push_back({engine::tr(review ? "NAV_BACK" : "TRAIL_CARD_STAY"),
                     [target] { target->dismiss(); }});
  box.conversation(heading, words, std::move(entries));
  box.play({framework::DialoguePageRecord{}});
  // The box's own body is hidden because the sheet replaces it; the entries stay selectable
  // through the box.
  if (box.body()) box.body()->hide();
  // 3. Freed when the box hides.
  box.visibility_changed.connect(tracker(), [this] {
    // Deletion is queued, not immediate, because this runs inside the box's visibility signal. The
    // flag test avoids queueing twice.
    if (dialog && !dialog->visible() && !is_queued_for_deletion()) queue_free();
  });
  // 4. The sheet, its header and the intro.
  sheet = add_child(std::make_unique<ui::Panel>("Sheet"));
  if (ui::StyleBoxRef paper = HudArt::frame(HudArt::PAPER, {0.0f, 0.0f}))
    sheet->add_theme_stylebox_override("panel", paper);
  HudArt::modal_shadow(sheet);
  HudArt::attach_paper_grain(sheet);
  header = HudArt::modal_header(
      sheet, heading,
      review ? engine::format(engine::tr("TRAIL_BOON_LIMIT"), {TrailBoons::MAX_LEVEL})
             : engine::tr("TRAIL_BOON_PREVIEW"));
  intro = text_label(sheet, "Intro", words, 14.0f, HudArt::INK);
  intro->set_autowrap(true);
  // The header's curve reaches under the intro's top: the line sits in the middle of its band.
  intro->set_vertical_alignment(ui::VAlign::CENTER);
  // 5. The cards or the list.
  actions.clear();
  parts.clear();
  if (review) _build_owned();
  else _build_offer();
  // 6. The closing button.
  auto* close = sheet->add_child(std::make_unique<ui::Button>("Close"));
  close->set_auto_translate(false);
  close->set_text(engine::tr(review ? "NAV_BACK" : "TRAIL_CARD_STAY"));
  HudArt::dress_button(close);
  HudArt::pad_badge(close, "B");
  close->pressed.connect(tracker(), [this] { cancel(); });
  // Must be the last action added: cancel() and fit() both find the closing button at the end of
  // the vector.
  actions.push_back(close);
  // 7. A click on the veil outside the sheet cancels.
  HudArt::bind_backdrop_dismiss(this, sheet, [this] { cancel(); });
  // 8. One focus ring over the actions, wrapping.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero. With
    // four actions, the first one's previous is (0 + 4 - 1) % 4 = 3 and the last one's next is 0.
    // A single action is its own neighbour.
    ui::Button* next = actions[(i + 1) % actions.size()];
    ui::Button* prev = actions[(i + actions.size() - 1) % actions.size()];
    actions[i]->set_focus_mode(ui::FocusMode::ALL);
    actions[i]->set_focus_neighbor_control(ui::SIDE_RIGHT, next);
    actions[i]->set_focus_neighbor_control(ui::SIDE_BOTTOM, next);
    actions[i]->set_focus_neighbor_control(ui::SIDE_LEFT, prev);
    actions[i]->set_focus_neighbor_control(ui::SIDE_TOP, prev);
  }
  resized.connect(tracker(), [this] { fit(); });
  Controls::watch(*this, [this] { _refresh_hint(); });
  // 9. Laid out now; the first action takes the focus.
  fit();
  _refresh_hint();
  // Focus is taken only inside the tree. Elsewhere handle_pad_button() still copes, since it
  // treats missing focus as the first action.
  if (!actions.empty() && actions.front()->is_inside_tree()) actions.front()->grab_focus();
}

// Adds one button to actions and one entry to parts per card, in card order, so that the same
// index serves both in fit() and matches the dialogue entry in choose().
void TrailChoices::_build_offer() {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const BoonCardRecord& card = cards[i];
    auto* b = sheet->add_child(std::make_unique<ui::Button>("TrailChoice" + std::to_string(i)));
    b->set_auto_translate(false);
    b->set_clip_contents(true);
    b->add_theme_stylebox_override("normal", HudArt::frame(HudArt::LEAF, {10.0f, 8.0f}));
    b->add_theme_stylebox_override("hover", tinted_leaf(WARM_CREAM));
    b->add_theme_stylebox_override("pressed", tinted_leaf(WARM_CREAM));
    {
      ui::StyleBox ring;
      ring.draw_center = false;
      ring.border_width = 3;
      ring.border_color = AMBER_RING;
      ring.corner_radius = 9;
      b->add_theme_stylebox_override("focus", ui::make_style(ring));
    }
    HudArt::card_shadow(b);
    b->set_accessible_name(card.text);
    HudArt::pad_badge(b, "A", true);
    CardParts p;
    p.landscape = b->add_child(std::make_unique<TrailScene>("Landscape"));
    p.landscape->setup(card.key, true);
    p.landscape->set_mouse_filter(ui::MouseFilter::IGNORE);
    const int ink = TrailScene::index_of(card.key);
    // A key the scene does not know gives a negative index, and the title falls back to the common
    // ink.
    p.title = text_label(b, "CardTitle", card.title, 26.0f,
                         ink >= 0 ? TrailScene::INK[std::size_t(ink)] : HudArt::INK);
    p.title->set_horizontal_alignment(ui::HAlign::CENTER);
    if (zh()) p.title->add_theme_font_face_override("font", HudArt::HANDWRITING);
    p.hint = text_label(b, "CardHint", card.hint, 17.0f, HudArt::INK);
    p.hint->set_autowrap(true);
    p.hint->set_horizontal_alignment(ui::HAlign::CENTER);
    // card.rank is the rank after taking the boon: rank 1 is marked as new, and rank 3 shows the
    // step from 2 to 3.
    std::string badge = card.rank <= 1
                            ? engine::tr("TRAIL_BOON_NEW")
                            : engine::format(engine::tr("TRAIL_BOON_UP"), {card.rank - 1, card.rank});
    if (unique(card.key)) badge += "  1/1";
    p.badge = b->add_child(std::make_unique<ui::PanelContainer>("Badge"));
    p.badge->add_theme_stylebox_override("panel", band(card.rank <= 1 ? NEW_BAND : UP_BAND));
    p.badge->set_mouse_filter(ui::MouseFilter::IGNORE);
    p.badge_text = text_label(p.badge, "BadgeText", badge, 14.0f, HudArt::PEARL);
    p.badge_text->set_horizontal_alignment(ui::HAlign::CENTER);
    const int index = int(i);
    // The index is captured by value, as the loop variable is gone when the button is pressed.
    b->pressed.connect(tracker(), [this, index] { choose(index); });
    actions.push_back(b);
    parts.push_back(p);
  }
  // Starts empty and is filled by _refresh_hint() at the end of present(). The owned form has no
  // hint, so users of this pointer test it first.
  hint = text_label(sheet, "Hint", "", 16.0f, HudArt::MUTED);
}

// Builds plain rows without buttons, so nothing here is added to actions and the closing button
// stays the only thing to focus. Scrolling is therefore handled by the panel's own key and pad
// code.
void TrailChoices::_build_owned() {
  list = sheet->add_child(std::make_unique<ui::ScrollContainer>("List"));
  list->set_horizontal_enabled(false);
  HudArt::scroll_gutter(list);
  rows = list->add_child(std::make_unique<ui::VBoxContainer>("Rows"));
  rows->add_theme_constant_override("separation", ROW_GAP);
  rows->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  const bool en = engine::locale().rfind("en", 0) == 0;
  for (const BoonCardRecord& card : cards) {
    auto* row = rows->add_child(std::make_unique<ui::PanelContainer>(card.key));
    row->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {10.0f, 6.0f}));
    auto* line = row->add_child(std::make_unique<ui::HBoxContainer>("Line"));
    line->add_theme_constant_override("separation", 10.0f);
    auto* picture = line->add_child(std::make_unique<TrailScene>("Landscape"));
    picture->setup(card.key, true);
    picture->set_custom_minimum_size({66.0f, 52.0f});
    picture->set_mouse_filter(ui::MouseFilter::IGNORE);
    const int ink = TrailScene::index_of(card.key);
    auto* title = text_label(line, "CardTitle", card.title, 17.0f,
                             ink >= 0 ? TrailScene::INK[std::size_t(ink)] : HudArt::INK);
    // A fixed width lines up the titles across rows; English names get more room than the other
    // languages.
    title->set_custom_minimum_size({en ? 125.0f : 76.0f, 0.0f});
    title->set_vertical_alignment(ui::VAlign::CENTER);
    title->set_size_flags_vertical(ui::SIZE_FILL);
    auto* text = text_label(line, "CardHint", card.hint, 15.0f, HudArt::INK);
    text->set_autowrap(true);
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    text->set_vertical_alignment(ui::VAlign::CENTER);
    text->set_size_flags_vertical(ui::SIZE_FILL);
    auto* level = text_label(line, "Level",
                             unique(card.key)
                                 ? std::string("1/1")
                                 : engine::format(engine::tr("TRAIL_BOON_LEVEL"), {card.rank}),
                             15.0f, LEVEL_BROWN);
    level->set_custom_minimum_size({62.0f, 0.0f});
    level->set_horizontal_alignment(ui::HAlign::RIGHT);
    level->set_vertical_alignment(ui::VAlign::CENTER);
    level->set_size_flags_vertical(ui::SIZE_FILL);
  }
}

// Computes the whole layout from the dialogue's size and is run again on each resize, so it must
// only set values and not add to earlier ones. Sizes are held at zero or above because a very
// small box would otherwise give negative ones.
void TrailChoices::fit() {
  if (!dialog || !sheet) return;
  const vec2 box = dialog->size();
  // Either a low or a narrow box is enough for the compact measures used below.
  compact_ = box.y < COMPACT_BELOW_H || box.x < COMPACT_BELOW_W;
  const float W = std::max(0.0f, std::min(box.x - 24.0f, review ? OWNED_MAX_W : OFFER_MAX_W));
  // The owned sheet grows by ROW_STEP per boon between its two limits; beyond that the list
  // scrolls. The offer has one fixed wish. Both are then cut to the box's height less 20.
  const float wanted =
      review ? std::clamp(210.0f + ROW_STEP * float(cards.size()), OWNED_MIN_H, OWNED_MAX_H)
             : OFFER_H;
  const float H = std::max(0.0f, std::min(box.y - 20.0f, wanted));
  set_position({0.0f, 0.0f});
  set_size(box);
  sheet->set_position({std::round(0.5f * (box.x - W)), std::round(0.5f * (box.y - H))});
  sheet->set_size({W, H});
  const float margin = compact_ ? 12.0f : 24.0f;
  // Top edge of the row with the closing button and the hint; the content above is measured
  // against it.
  const float bottom_row = H - (compact_ ? 54.0f : 66.0f);
  const float button_h = compact_ ? 42.0f : 46.0f;
  const float content_top = compact_ ? 103.0f : 124.0f;
  if (auto* grain = dynamic_cast<ui::Control*>(sheet->find_child("XuanPaperGrain", false))) {
    grain->set_position({0.0f, 0.0f});
    grain->set_size({W, H});
  }
  if (header) {
    header->set_position({0.0f, 0.0f});
    header->set_size({W, HEADER_H});
  }
  if (intro) {
    intro->add_theme_font_size_override("font_size", compact_ ? 14.0f : 17.0f);
    intro->set_position({margin, 64.0f});
    // Fills the band between 64 and the content, less a gap of 4: 56 high normally (124 - 64 - 4)
    // and 35 when compact.
    intro->set_size({std::max(0.0f, W - 2.0f * margin), std::max(0.0f, content_top - 64.0f - 4.0f)});
  }
  // The closing button at the bottom right.
  ui::Button* close = actions.empty() ? nullptr : actions.back();
  if (close) {
    close->add_theme_font_size_override("font_size", 16.0f);
    close->set_position({std::max(0.0f, W - margin - CLOSE_W), std::max(0.0f, bottom_row)});
    close->set_size({std::min(CLOSE_W, W), button_h});
  }
  if (review) {
    if (list) {
      const float top = content_top - 5.0f;
      list->set_position({margin, top});
      // Ends 9 above the bottom row. With a normal sheet 400 high, bottom_row is 334 and top 119,
      // so the list is 206 high.
      list->set_size({std::max(0.0f, W - 2.0f * margin), std::max(0.0f, bottom_row - 9.0f - top)});
      if (rows) rows->set_custom_minimum_size({std::max(0.0f, W - 2.0f * margin - 10.0f), 0.0f});
    }
    // The owned form has neither cards nor a hint, so nothing below applies to it.
    return;
  }
  // The offered cards side by side, centred.
  const int n = int(parts.size());
  if (n > 0) {
    const float gap = compact_ ? 10.0f : 18.0f;
    const float room = W - 2.0f * margin - gap * float(n - 1);
    // Whole-pixel width, capped by CARD_MAX_W. With W = 720, normal margins and three cards, room
    // is 720 - 48 - 36 = 636 and an uncapped card is 212 wide; the row then takes 672 and starts
    // at 24.
    const float cw = std::max(0.0f, std::floor(std::min(CARD_MAX_W, room / float(n))));
    const float ch = std::max(0.0f, bottom_row - content_top - gap);
    const float row_w = cw * float(n) + gap * float(n - 1);
    const float left = std::round(0.5f * (W - row_w));
    for (int i = 0; i < n; ++i) {
      ui::Button* b = actions[std::size_t(i)];
      b->set_position({left + float(i) * (cw + gap), content_top});
      b->set_size({cw, ch});
      CardParts& p = parts[std::size_t(i)];
      const float inner = std::max(0.0f, cw - 12.0f);
      // The picture takes what the texts leave. The 116 is 6 above, 50 for the title, 54 for the
      // hint and 6 below; compact, 86 is 6 + 32 + 42 + 6. A change to title_h or hint_h must be
      // carried over here.
      const float pic_h = std::max(0.0f, std::floor(ch - (compact_ ? 86.0f : 116.0f)));
      p.landscape->set_position({6.0f, 6.0f});
      p.landscape->set_size({inner, pic_h});
      const float title_h = compact_ ? 32.0f : 50.0f, hint_h = compact_ ? 42.0f : 54.0f;
      p.title->add_theme_font_size_override("font_size", compact_ ? 19.0f : 26.0f);
      p.title->set_position({6.0f, 6.0f + pic_h});
      p.title->set_size({inner, title_h});
      p.title->set_vertical_alignment(ui::VAlign::CENTER);
      p.hint->add_theme_font_size_override("font_size", compact_ ? 14.0f : 17.0f);
      p.hint->set_position({6.0f, 6.0f + pic_h + title_h});
      p.hint->set_size({inner, hint_h});
      const float badge_font = compact_ ? 12.0f : 14.0f;
      p.badge_text->add_theme_font_size_override("font_size", badge_font);
      // Measured after the font size is set, since the width depends on it. The band is 16 wider
      // than the text but no wider than the picture.
      const float text_w = p.badge_text->combined_minimum_size().x;
      p.badge->set_position({6.0f, 6.0f});
      p.badge->set_size({std::min(inner, text_w + 16.0f), compact_ ? 22.0f : 27.0f});
    }
  }
  if (hint) {
    hint->add_theme_font_size_override("font_size", compact_ ? 14.0f : 16.0f);
    hint->set_position({margin, std::max(0.0f, bottom_row)});
    // Leaves three margins and the closing button's width: one margin at each edge and one between
    // the hint and the button.
    hint->set_size({std::max(0.0f, W - 3.0f * margin - CLOSE_W), button_h});
    hint->set_vertical_alignment(ui::VAlign::CENTER);
  }
}

void TrailChoices::_refresh_hint() {
  if (hint) hint->set_text(engine::tr(hint_key()));
}

// Guards choose(), the pad and the keys, so that further presses are ignored while the box is on
// its way out.
bool TrailChoices::_closing() const {
  return !dialog || !dialog->visible() || dialog->closing() || is_queued_for_deletion();
}

// Does not run the card's action itself but selects the box's entry of the same number, so clicks,
// pad presses and cancelling all take one path through the dialogue.
void TrailChoices::choose(int index) {
  if (_closing() || index < 0 || index >= int(actions.size())) return;
  dialog->select(std::string(ActionDialogue::ENTRY_PREFIX) + std::to_string(index));
}

// With no actions the index is -1, which choose() rejects.
void TrailChoices::cancel() { choose(int(actions.size()) - 1); }

int TrailChoices::_focused_index() const {
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i]->has_focus()) return int(i);
  return -1;
}

void TrailChoices::_focus_step(int step) {
  if (actions.empty()) return;
  const int n = int(actions.size()), at = _focused_index();
  // Without a focused action, a step forward starts at the first and a step back at the last.
  // Otherwise the sum wraps: with four actions, -1 from index 0 gives (-1 % 4 + 4) % 4 = 3. The
  // extra + n is needed because % keeps the negative sign.
  const int to = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
  actions[std::size_t(to)]->grab_focus();
}

// Returns true only for a press the panel used. Releases and presses during closing give false.
bool TrailChoices::handle_pad_button(int button, bool pressed) {
  if (!pressed || _closing()) return false;
  // Must come before the switch, which would take up and down as focus steps; in the owned form
  // they scroll the list.
  if (review && list &&
      (button == engine::PAD_BUTTON_DPAD_UP || button == engine::PAD_BUTTON_DPAD_DOWN)) {
    list->set_scroll_vertical(list->scroll_vertical() +
                              (button == engine::PAD_BUTTON_DPAD_UP ? -SCROLL_STEP : SCROLL_STEP));
    return true;
  }
  switch (button) {
    case engine::PAD_BUTTON_DPAD_RIGHT:
    case engine::PAD_BUTTON_DPAD_DOWN:
      _focus_step(1);
      return true;
    case engine::PAD_BUTTON_DPAD_LEFT:
    case engine::PAD_BUTTON_DPAD_UP:
      _focus_step(-1);
      return true;
    case engine::PAD_BUTTON_B:
      cancel();
      return true;
    case engine::PAD_BUTTON_A: {
      // While the pad steers a pointer, A is left unhandled here, so the focused card is not
      // chosen in its place.
      if (Controls::state().pad_pointer_active) return false;
      const int at = _focused_index();
      // With nothing focused, A picks the first action: the first card of an offer, or the closing
      // button of the list.
      choose(at < 0 ? 0 : at);
      return true;
    }
    default:
      return false;
  }
}

// Handles cancelling in both forms and scrolling keys only in the list. Other keys pass through
// unhandled, so in an offer the arrows are left to the focus neighbours set in present().
void TrailChoices::_input(engine::InputEvent& event) {
  if (!is_visible_in_tree() || _closing()) return;
  const engine::InputMap& map = engine::Input::current().map();
  bool handled = false;
  if (map.event_is_action_pressed(event, "ui_cancel", true)) {
    cancel();
    handled = true;
  } else if (review && list && event.type == engine::InputType::KEY && event.pressed) {
    // A page is the visible height of the list, at least 1 so that the page keys still move it
    // before it has a size.
    const float page = std::max(1.0f, list->size().y);
    switch (event.keycode) {
      case engine::KEY_UP: list->set_scroll_vertical(list->scroll_vertical() - SCROLL_STEP); handled = true; break;
      case engine::KEY_DOWN: list->set_scroll_vertical(list->scroll_vertical() + SCROLL_STEP); handled = true; break;
      case engine::KEY_PAGE_UP: list->set_scroll_vertical(list->scroll_vertical() - page); handled = true; break;
      case engine::KEY_PAGE_DOWN: list->set_scroll_vertical(list->scroll_vertical() + page); handled = true; break;
      default: break;
    }
  }
  // Marks only the events used here, which keeps the same key press from also acting elsewhere.
  if (handled && tree()) tree()->set_input_as_handled();
}

void TrailChoices::_draw(ui::Canvas& c) { c.rect({{0.0f, 0.0f}, size()}, BACKDROP); }

}  // namespace vellmar
