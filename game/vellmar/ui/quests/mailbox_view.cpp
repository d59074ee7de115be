// The mailbox: a backdrop, a paper sheet with the unread badge, the filters and mark-all, the
// letter list (marks, titles, status words, senders and dates) and the chosen letter with its
// expiry, body and action; the sheet slides in and out from the nearest edge.
#include "game/vellmar/ui/quests/mailbox_view.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using engine::Value;

namespace {

// Builds the mailbox's controls once, in the constructor, and afterwards rewrites their contents
// from the quest book. open() stores the host and resets filter and selection; set_filter(),
// select() and mark-all each change some state and then call refresh(), which rebuilds the rows
// and ends in render_detail() for the chosen letter. filter_ and selected_ are the state those
// steps share, and host_ stays null until the first open(), so handlers and redraws test it.
// dismiss() slides the sheet out and emits closed once the view is hidden.
constexpr Color UNREAD_RED = Color::rgb8(0xc44939);
constexpr Color ACTION_GREEN = Color::rgb8(0x3b6e56);
constexpr Color STATUS_GREEN = Color::rgb8(0x2c623d);
constexpr Color EXPIRED_GREY = Color::rgb8(0x8d8374);
constexpr Color UNTIL_AMBER = Color::rgb8(0xb07834);
constexpr Color PERMANENT_GREEN = Color::rgb8(0x4d7a64);
constexpr std::size_t TITLE_CUT = 14, SENDER_CUT = 12;

// The text cut to `limit` characters with an ellipsis.
std::string cut(const std::string& text, std::size_t limit) {
  // Walks the UTF-8 text by lead byte, so the cut falls between characters and not inside one.
  // With limit 2, "añb" steps over 1 byte and then 2, stops at byte 3 and gives "añ…". Text of
  // exactly `limit` characters ends the loop before the test and comes back whole; a cut result is
  // one character longer than the limit because of the ellipsis.
  std::size_t chars = 0, i = 0;
  while (i < text.size()) {
    if (chars == limit) return text.substr(0, i) + "…";
    const unsigned char c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  return text;
}

// Labels made here ignore the mouse, so a press on a letter's words reaches the row button that
// holds them.
ui::Label* text(ui::Control* parent, std::string s, float points, Color ink) {
  ui::Label* l = SheetKit::label(parent, std::move(s), points, ink);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  return l;
}

// A small pill in its own fill with light text.
ui::PanelContainer* colour_pill(ui::Control* parent, const std::string& s, Color fill,
                                float points) {
  auto* pill = parent->add_child(std::make_unique<ui::PanelContainer>("Pill"));
  pill->add_theme_stylebox_override("panel", SheetKit::flat_box(fill, fill, 6, {8, 2}, 0));
  pill->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  pill->set_mouse_filter(ui::MouseFilter::IGNORE);
  // set_pill() finds the label again by this name, so the two must change together.
  text(pill, s, points, Color::rgb8(0xfffaf0))->set_name("PillText");
  return pill;
}

// Replaces box and text on the same node, which lets one expiry pill move between its three states
// without being rebuilt. The box's shape repeats colour_pill()'s numbers, so the pill keeps its
// size and rounding when the fill changes.
void set_pill(ui::PanelContainer* pill, const std::string& s, Color fill) {
  pill->add_theme_stylebox_override("panel", SheetKit::flat_box(fill, fill, 6, {8, 2}, 0));
  if (auto* l = dynamic_cast<ui::Label*>(pill->find_child("PillText", false))) l->set_text(s);
}

}  // namespace

MailboxView::MailboxView() : ui::Control("MailboxView") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::STOP);
  motion_ = std::make_unique<framework::PanelMotion>();
  // The parts must exist before the view is hidden and before resized is connected, since
  // fit_sheet() works on the sheet made here.
  build();
  hide();
  resized.connect(tracker(), [this] { fit_sheet(); });
}

// Defaulted here and not in the header, where PanelMotion is only declared: destroying the
// unique_ptr needs the complete type.
MailboxView::~MailboxView() = default;

// Takes the margin off the screen, then clamps each axis by itself. A screen of 800 x 600 gives
// 768 x 572, one of 1920 x 1080 stops at 960 x 600, and one smaller than the margin still gives 1
// x 1 instead of a negative size.
ui::vec2 MailboxView::sheet_size(ui::vec2 screen) {
  const ui::vec2 s = screen - MARGIN;
  return {std::clamp(s.x, 1.0f, MAX_SHEET.x), std::clamp(s.y, 1.0f, MAX_SHEET.y)};
}

// Each add_child() hands ownership to the parent and returns a plain pointer, so the public
// members are views into this tree and are not to be deleted. Texts that depend on the mail are
// left empty for refresh() to fill.
void MailboxView::build() {
  auto* backdrop = add_child(std::make_unique<ui::ColorRect>("Backdrop", BACKDROP));
  backdrop->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  backdrop->set_mouse_filter(ui::MouseFilter::STOP);
  // Reacts to the left button going down; its release and the other buttons do nothing here.
  backdrop->gui_input.connect(backdrop->tracker(), [this](const engine::InputEvent& e) {
    if (e.type == engine::InputType::MOUSE_BUTTON && e.pressed &&
        e.button == int(engine::MOUSE_BUTTON_LEFT))
      dismiss();
  });
  sheet = add_child(std::make_unique<ui::PanelContainer>("Sheet"));
  HudArt::paper_card(sheet, {16, 8});
  auto* column = sheet->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 10);
  // The header: title, unread badge, close.
  auto* header = column->add_child(std::make_unique<ui::HBoxContainer>("Header"));
  header->add_theme_constant_override("separation", 10);
  ui::Label* title = SheetKit::label(header, engine::tr("MAILBOX_TITLE"), 22, SheetKit::TITLE_INK);
  title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  SheetKit::spacer(header);
  header_badge = header->add_child(std::make_unique<ui::PanelContainer>("UnreadBadge"));
  header_badge->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(UNREAD_RED, UNREAD_RED, 6, {8, 2}, 0));
  header_badge->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  // The badge closure in refresh() looks this label up by name to write the count.
  text(header_badge, "", 13, Color::rgb8(0xfffaf0))->set_name("BadgeText");
  close_btn = header->add_child(
      std::make_unique<ui::Button>("CloseMailbox", engine::tr("MAILBOX_CLOSE")));
  HudArt::dress_close_button(close_btn, {12, 5});
  HudArt::pad_badge(close_btn, "B");
  close_btn->pressed.connect(close_btn->tracker(), [this] { dismiss(); });
  // The filters and mark-all.
  auto* filters = column->add_child(std::make_unique<ui::HBoxContainer>("Filters"));
  filters->add_theme_constant_override("separation", 8);
  // The first word of each pair serves three times: as the node's name suffix, as the key in
  // filter_buttons and as the filter passed on to the quest rules. Renaming one means renaming it
  // in all of them.
  for (const auto& [mode, key] : std::vector<std::pair<std::string, std::string>>{
           {"all", "MAILBOX_FILTER_ALL"},
           {"unread", "MAILBOX_FILTER_UNREAD"},
           {"action", "MAILBOX_FILTER_ACTION"}}) {
    auto* b = filters->add_child(std::make_unique<ui::Button>("Filter_" + mode, engine::tr(key)));
    HudArt::dress_button(b, mode == filter_, {12, 5});
    // A named copy for the handler to capture, since the pairs live in a temporary that is gone
    // once the loop ends.
    const std::string m = mode;
    b->pressed.connect(b->tracker(), [this, m] { set_filter(m); });
    filter_buttons[mode] = b;
  }
  SheetKit::spacer(filters);
  mark_all_btn = filters->add_child(
      std::make_unique<ui::Button>("MarkAllRead", engine::tr("MAILBOX_MARK_ALL_READ")));
  HudArt::dress_button(mark_all_btn, false, {12, 5});
  // The letters are marked first, so that both the scene's notice dots and this view's rows are
  // drawn from the new state.
  mark_all_btn->pressed.connect(mark_all_btn->tracker(), [this] {
    if (!host_) return;
    Quests::mark_all_mail_read(host_->mail_sim());
    host_->refresh_notices();
    refresh();
  });
  // The list beside the letter.
  auto* body = column->add_child(std::make_unique<ui::HBoxContainer>("Body"));
  body->add_theme_constant_override("separation", 16);
  body->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  ui::VBoxContainer* list_card = SheetKit::card(body, {}, true, {8, 8});
  // SheetKit::card() returns the inner column, so the width and the name go on its parent, the
  // card itself. The letter's card below is handled the same way.
  list_card->parent_control()->set_custom_minimum_size({LIST_WIDTH, 0.0f});
  list_card->parent_control()->set_name("ListCard");
  list_scroll = list_card->add_child(std::make_unique<ui::FollowScrollContainer>("ListScroll"));
  list_scroll->set_horizontal_enabled(false);
  list_scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  list = list_scroll->add_child(std::make_unique<ui::VBoxContainer>("Letters"));
  list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  list->add_theme_constant_override("separation", 6);
  ui::VBoxContainer* detail = SheetKit::card(body, {}, true);
  detail->parent_control()->set_name("DetailCard");
  detail->parent_control()->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  detail_title = SheetKit::label(detail, "", 26, SheetKit::TITLE_INK);
  detail_title->set_name("DetailTitle");
  detail_title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  auto* meta_line = detail->add_child(std::make_unique<ui::HBoxContainer>("MetaLine"));
  detail_meta = SheetKit::label(meta_line, "", 14, HudArt::MUTED);
  detail_meta->set_name("DetailMeta");
  // The sender line takes all the spare width, which pushes the expiry pill to the right end.
  detail_meta->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // The empty text and green fill are just a start; render_detail() sets or hides the pill
  // whenever it draws.
  expiry_pill = colour_pill(meta_line, "", PERMANENT_GREEN, 13);
  expiry_pill->set_name("ExpiryPill");
  auto* rule = detail->add_child(std::make_unique<ui::ColorRect>("Rule"));
  rule->set_custom_minimum_size({0.0f, 1.0f});
  body_scroll = detail->add_child(std::make_unique<ui::ScrollContainer>("BodyScroll"));
  body_scroll->set_horizontal_enabled(false);
  body_scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  detail_body = SheetKit::label(body_scroll, "", 17, HudArt::INK);
  detail_body->set_name("DetailBody");
  // Wrapping goes with the disabled sideways scroll above: long lines fold to the card's width and
  // the letter scrolls down only.
  detail_body->set_autowrap(true);
  detail_body->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  detail_body->add_theme_constant_override("line_spacing", 7);
  action_row = detail->add_child(std::make_unique<ui::HBoxContainer>("ActionRow"));
  action_row->set_alignment(ui::BoxAlign::END);
}

// Sizes the sheet for the view's current size and centres it. In a view of 1280 x 720 the sheet is
// 960 x 600 and sits at (160, 60). Runs on each resize and again in open().
void MailboxView::fit_sheet() {
  if (!sheet) return;
  const ui::vec2 s = sheet_size(size());
  sheet->set_custom_minimum_size(s);
  sheet->set_size(s);
  sheet->set_position((size() - s) * 0.5f);
}

// Starts afresh whatever the last visit left behind. The host is kept as a bare pointer that
// nothing here clears, so it has to outlive the view's use of it. The initial key need not be
// valid: refresh() drops one that isn't among the letters, and marks a valid one read at once.
void MailboxView::open(MailboxHost& host, const std::string& initial_key) {
  host_ = &host;
  opened_ = true;
  filter_ = "all";
  selected_ = initial_key;
  // The sheet needs its final place before the slide starts, as the motion works on it.
  fit_sheet();
  list_scroll->set_scroll_vertical(0.0f);
  // Read before show(), after which visible() could no longer tell whether the view had been
  // hidden.
  const bool was_hidden = !visible();
  show();
  if (was_hidden && is_inside_tree()) motion_->enter(this, sheet, nullptr, nullptr, true);
  refresh();
  // Comes last because refresh() may hand the focus to the chosen row; the close button is meant
  // to have it after opening.
  close_btn->grab_focus();
}

void MailboxView::dismiss() {
  if (!opened_) return;
  // Cleared before anything else, so a second press during the slide returns at the top and does
  // not emit closed again.
  opened_ = false;
  // Outside a scene tree there is no slide to wait for, so the view hides and reports at once.
  if (!is_inside_tree()) {
    hide();
    closed.emit();
    return;
  }
  motion_->leave(this, sheet);
  // With a tween the view stays visible until the slide has finished; without one it closes
  // straight away, so closed is emitted on either path.
  if (const auto& tween = motion_->tween()) {
    tween->finished.connect([this] {
      hide();
      closed.emit();
    });
  } else {
    hide();
    closed.emit();
  }
}

void MailboxView::set_filter(const std::string& mode) {
  filter_ = mode;
  // Dropping the selection also keeps refresh() from marking a letter read merely because the
  // filter changed.
  selected_.clear();
  list_scroll->set_scroll_vertical(0.0f);
  refresh();
}

// The sound plays when the choice changes, so pressing the chosen row again is silent but still
// refreshes. The key may be the copy held by a row's own handler, and refresh() clears the rows:
// it is stored first and must not be read after that call.
void MailboxView::select(const std::string& key) {
  if (key != selected_ && host_) host_->cue("page");
  selected_ = key;
  refresh();
}

// The order matters: note the focus, clear the rows, settle the selection, mark it read, build the
// rows, draw the letter and give the focus back. Does nothing before the first open().
void MailboxView::refresh() {
  if (!host_) return;
  Village& sim = host_->mail_sim();
  ui::Gui* g = gui();
  const ui::Control* focus = g ? g->focus_owner() : nullptr;
  // Has to be found out before the rows are cleared, because the focused row goes with them.
  const bool focus_in_list = focus && list->is_ancestor_of(focus);
  // The badge, mark-all and the filters.
  const auto badge = [&] {
    const int unread = Quests::unread_mail_count(sim);
    header_badge->set_visible(unread > 0);
    if (auto* l = dynamic_cast<ui::Label*>(header_badge->find_child("BadgeText", false)))
      l->set_text(engine::format(engine::tr("MAILBOX_UNREAD_COUNT"), {unread}));
    mark_all_btn->set_disabled(unread == 0);
  };
  // Runs here for the count as it stands and once more below if the chosen letter was unread,
  // since reading it lowers the count by one.
  badge();
  for (auto& [mode, b] : filter_buttons) HudArt::dress_button(b, mode == filter_, {12, 5});
  // The rows.
  SheetKit::clear(list);
  // Collected before the chosen letter is marked read, so a letter opened under "unread" keeps its
  // row in this pass.
  const std::vector<std::string> keys = Quests::sorted_mail_keys(sim, filter_);
  // A selection the filter does not list is dropped, which also means mail_entry() below is asked
  // for listed keys alone. An empty selection takes the same branch.
  if (std::find(keys.begin(), keys.end(), selected_) == keys.end()) {
    selected_.clear();
  } else if (!Quests::mail_entry(sim, selected_).read) {
    Quests::mark_mail_read(sim, selected_);
    badge();
    host_->refresh_notices();
  }
  if (keys.empty())
    text(list, engine::tr(filter_ == "all" ? "MAILBOX_EMPTY" : "MAILBOX_EMPTY_FILTER"), 15,
         HudArt::MUTED)
        ->set_name("EmptyLine");
  ui::Button* selected_row = nullptr;
  ui::Button* previous = nullptr;
  for (const std::string& key : keys) {
    const Quests::LetterRecord letter = Quests::shown_letter(Quests::mail_entry(sim, key));
    const bool chosen = key == selected_;
    auto* row = list->add_child(std::make_unique<ui::Button>("Letter_" + key));
    row->set_custom_minimum_size({0.0f, ROW_HEIGHT});
    row->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    SheetKit::list_button(row, chosen);
    // The row's accessible name: title and sender.
    row->set_tooltip_text(letter.title + "  " + letter.sender);
    auto* lines = row->add_child(std::make_unique<ui::VBoxContainer>("Lines"));
    // The button does not lay out its children, so the lines are anchored to its full area and
    // inset by hand. Of the 66 units of height, 8 above and 6 below leave 52 for the two lines.
    lines->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    lines->set_offset(ui::SIDE_LEFT, 10.0f);
    lines->set_offset(ui::SIDE_TOP, 8.0f);
    lines->set_offset(ui::SIDE_RIGHT, -10.0f);
    lines->set_offset(ui::SIDE_BOTTOM, -6.0f);
    lines->set_mouse_filter(ui::MouseFilter::IGNORE);
    auto* first = lines->add_child(std::make_unique<ui::HBoxContainer>("First"));
    first->set_mouse_filter(ui::MouseFilter::IGNORE);
    const Color gold = SheetKit::SELECTED_GOLD, ink = chosen ? SheetKit::SELECTED_INK : HudArt::INK;
    // The chosen row goes without this leading mark and gets a gold diamond at its end instead. On
    // the others unread wins over actionable: an unread letter with an action shows the red dot,
    // and the diamond once it is read.
    if (!chosen) {
      const bool unread = !letter.read;
      text(first, unread ? "●" : letter.actionable ? "◇" : "○", 14,
           unread ? UNREAD_RED : letter.actionable ? ACTION_GREEN : HudArt::MUTED)
          ->set_name("Mark");
    }
    ui::Label* title = text(first, cut(letter.title, TITLE_CUT), 15,
                            letter.expired && !chosen ? HudArt::MUTED : ink);
    title->set_name("Title");
    title->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    std::string status;
    Color status_ink = HudArt::MUTED;
    // The first match wins: unread, then expired, then actionable, then read. An expired letter
    // nobody has opened therefore still says unread.
    if (!letter.read) status = "MAILBOX_STATUS_UNREAD", status_ink = UNREAD_RED;
    else if (letter.expired) status = "MAILBOX_STATUS_EXPIRED";
    else if (letter.actionable) status = "MAILBOX_STATUS_ACTION", status_ink = STATUS_GREEN;
    else status = "MAILBOX_STATUS_READ";
    text(first, engine::tr(status), 12, chosen ? gold : status_ink)->set_name("Status");
    if (chosen) text(first, "◆", 12, gold)->set_name("SelectionMark");
    auto* second = lines->add_child(std::make_unique<ui::HBoxContainer>("Second"));
    second->set_mouse_filter(ui::MouseFilter::IGNORE);
    text(second, cut(letter.sender, SENDER_CUT), 12, chosen ? ink : HudArt::MUTED)
        ->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    text(second, Calendar::date_text(letter.day), 12, chosen ? ink : HudArt::MUTED);
    // The key is captured by value, because the list it comes from ends with this call while the
    // handler lives on with the row.
    row->pressed.connect(row->tracker(), [this, key] { select(key); });
    // Links each row with the one before it in both directions. The first row's upper and the last
    // row's lower neighbour are left unset here.
    if (previous) {
      previous->set_focus_neighbor_control(ui::SIDE_BOTTOM, row);
      row->set_focus_neighbor_control(ui::SIDE_TOP, previous);
    }
    previous = row;
    if (chosen) selected_row = row;
  }
  // Follows the selection check above, so the key it reads is either listed or empty.
  render_detail();
  // Focus returns to the chosen row only if it was in the list before; a refresh from mark-all or
  // a filter button leaves it where it was.
  if (selected_row && focus_in_list) {
    selected_row->grab_focus();
    ui::ScrollContainer::reveal(selected_row);
  }
}

// Redraws the right-hand card for selected_. Each call scrolls the letter back to its top, so a
// refresh while reading loses the place.
void MailboxView::render_detail() {
  body_scroll->set_scroll_vertical(0.0f);
  // Emptied before the early returns below, or a letter without an action would keep the previous
  // letter's button.
  SheetKit::clear(action_row);
  if (selected_.empty() || !host_) {
    detail_title->set_text(engine::tr("MAILBOX_NO_SELECTION_TITLE"));
    detail_meta->set_text("");
    expiry_pill->hide();
    detail_body->set_text(engine::tr("MAILBOX_NO_SELECTION_BODY"));
    return;
  }
  Village& sim = host_->mail_sim();
  const Quests::LetterRecord letter = Quests::shown_letter(Quests::mail_entry(sim, selected_));
  detail_title->set_text(letter.title);
  detail_meta->set_text(engine::format(engine::tr("MAILBOX_DETAIL_META"),
                                       {letter.sender, Calendar::date_text(letter.day)}));
  expiry_pill->show();
  // Expired is tested first, as such a letter also has a day set. A day of zero or less means that
  // it never expires.
  if (letter.expired)
    set_pill(expiry_pill, engine::tr("MAILBOX_EXPIRY_EXPIRED"), EXPIRED_GREY);
  else if (letter.expire_day > 0)
    set_pill(expiry_pill,
             engine::format(engine::tr("MAILBOX_EXPIRY_UNTIL"),
                            {Calendar::date_text(letter.expire_day)}),
             UNTIL_AMBER);
  else
    set_pill(expiry_pill, engine::tr("MAILBOX_EXPIRY_PERMANENT"), PERMANENT_GREEN);
  std::string body = letter.body;
  Value& book = Quests::state(sim);
  // Counts the catch since the survey began, not the lifetime total. With a start of 5, a total of
  // 6 shows 1, and a total of 9 gives 4 and is held at 2. The line goes away once the reward is
  // claimed.
  if (selected_ == "survey" && engine::has(book, "survey_start") &&
      !Quests::claimed(sim, "survey")) {
    const std::int64_t caught = std::clamp<std::int64_t>(
        Quests::progress(sim, "sea_perch") - engine::get_int(book, "survey_start"), 0, 2);
    body += "\n\n" + engine::format(engine::tr("MAILBOX_SURVEY_PROGRESS"), {caught});
  }
  detail_body->set_text(body);
  if (!letter.actionable) return;
  if (letter.action == "professions") {
    auto* b = action_row->add_child(
        std::make_unique<ui::Button>("OpenProfessions", engine::tr("MAILBOX_OPEN_PROFESSIONS")));
    HudArt::dress_button(b, true, {14, 6});
    b->pressed.connect(b->tracker(), [this] {
      // Copied to a local so that the call after dismiss() need not read the view again; dismiss()
      // can emit closed before it returns.
      MailboxHost* host = host_;
      dismiss();
      if (host) host->open_professions();
    });
    return;
  }
  if (letter.track.empty()) return;
  // The target can differ from the errand the letter names, and the button then tracks that other
  // one and shows its title. An empty target means no button.
  const std::string id = Quests::mail_track_target(sim, letter.track);
  if (id.empty()) return;
  std::string first_step;
  if (id != letter.track) {
    if (id == "guide") {
      first_step = engine::tr("GUIDE_PIN_JOURNAL");
    } else if (const Quests::StoryRow* story = Quests::STORIES().find(id)) {
      first_step = story->title;
    }
  }
  auto* b = action_row->add_child(std::make_unique<ui::Button>("TrackMail"));
  // Captures by value because the button's handler keeps a copy after this function returns. It
  // reads the tracked id anew on each call, so it suits both the first drawing and the change
  // after a press.
  const auto label = [this, b, id, first_step] {
    const bool tracked = engine::get_text(Quests::state(host_->mail_sim()), "tracked") == id;
    if (tracked) {
      b->set_text(engine::tr("MAILBOX_UNTRACK") + (first_step.empty() ? "" : "  " + first_step));
      HudArt::dress_button(b, false, {14, 6});
    } else {
      b->set_text(first_step.empty()
                      ? engine::tr("MAILBOX_TRACK")
                      : engine::format(engine::tr("MAILBOX_TRACK_FIRST"), {first_step}));
      HudArt::dress_gold_button(b, {14, 6});
    }
  };
  label();
  b->pressed.connect(b->tracker(), [this, id, label] {
    if (!host_) return;
    Value& quests = Quests::state(host_->mail_sim());
    // A toggle: with "gift" tracked, pressing the button for "miner" stores "miner", and pressing
    // it again stores the empty string.
    quests["tracked"] = engine::get_text(quests, "tracked") == id ? std::string() : id;
    quests["tracked_manual"] = true;
    host_->retrack_waypoint();
    // Relabels the button in place; a full refresh() would clear the action row and this button
    // with it.
    label();
  });
}

}  // namespace vellmar
