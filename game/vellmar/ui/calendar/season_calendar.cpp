// The calendar page: which events fall on a day, the season's grid of day cells with their
// buttons, the selection, the legend and the crops in season.
#include "game/vellmar/ui/calendar/season_calendar.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_town_resident.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Control;
using engine::ui::vec2;

namespace {

const Color LEAF_EDGE = Color::rgb8(0x8DAF78);
const Color CELL_FILL = Color::rgb8(0xFBF6EA);

// Falls back to the id when the catalog has no name for the item, so the text never has a gap.
std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : std::string(item);
}

// Puts the translated separator between the parts, with none before the first or after the last.
// An empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
  const std::string sep = engine::tr("UI_LIST_SEPARATOR");
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
  return out;
}

// One day of the grid: its frame and numeral; the icon, badge and button are its children.
class DayCell final : public Control {
 public:
  // A minimum width of zero with the expand flags lets the seven columns share the width evenly.
  // The cell ignores the mouse, since the button added by mount() takes the clicks.
  DayCell(int day_of_season, bool today)
      : Control("CalendarCell" + std::to_string(day_of_season)), today_(today) {
    set_custom_minimum_size({0.0f, SeasonCalendar::CELL_HEIGHT});
    set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
    set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    auto* n = SheetKit::label(this, std::to_string(day_of_season), 14,
                              today ? HudArt::PEARL : HudArt::INK);
    n->set_position({7.0f, 3.0f});
    // The text is a bare number, so it must not be looked up as a translation key.
    n->set_auto_translate(false);
  }

 protected:
  // Today is filled with jade under a thicker border, and its numeral is pearl to stay readable on
  // it. Other days are pale with a thin green edge.
  void _draw(engine::ui::Canvas& c) override {
    engine::RectStyle style;
    style.corner_radius = 7.0f;
    style.border_width = today_ ? 2.0f : 1.0f;
    style.border_color = today_ ? SheetKit::SELECTED_JADE : LEAF_EDGE;
    style.fill = today_ ? SheetKit::SELECTED_JADE : CELL_FILL;
    // The shadow is drawn before the cell, shifted by 1 across and 2.5 down, so only a narrow edge
    // shows from under it.
    if (today_) {
      engine::RectStyle shadow;
      shadow.corner_radius = 7.0f;
      shadow.fill = Color{0.15f, 0.1f, 0.09f, 0.18f};
      c.rect({{1.0f, 2.5f}, size()}, shadow);
    }
    c.rect({{0.0f, 0.0f}, size()}, style);
  }

 private:
  bool today_;
};

}  // namespace

// --- QuestIcon -----------------------------------------------------------------------------

QuestIcon::QuestIcon() : Control("QuestIcon") { set_mouse_filter(engine::ui::MouseFilter::IGNORE); }

// Draws in a square with the side of the shorter dimension, centred in the control. In a 40 by 30
// area the side is 30 and the drawing starts at x 5, y 0. All positions are fractions of that
// side, so the icon keeps its shape at any size.
void QuestIcon::_draw(engine::ui::Canvas& c) {
  const float s = std::min(size().x, size().y);
  const vec2 o{0.5f * (size().x - s), 0.5f * (size().y - s)};
  const auto at = [&](float x, float y) { return o + vec2(x, y) * s; };
  // A notice sheet with rolled ends, two lines of writing and a red seal.
  c.rect({at(0.2f, 0.14f), vec2(0.6f, 0.72f) * s}, Color::rgb8(0xF3E3BC));
  c.rect({at(0.14f, 0.1f), vec2(0.72f, 0.09f) * s}, Color::rgb8(0x8A5A3A));
  c.rect({at(0.14f, 0.81f), vec2(0.72f, 0.09f) * s}, Color::rgb8(0x8A5A3A));
  // The writing lines scale with the icon but never get thinner than 1: at a side of 16, 0.05 of
  // it would be 0.8.
  c.polyline({at(0.3f, 0.34f), at(0.7f, 0.34f)}, HudArt::INK, std::max(1.0f, 0.05f * s));
  c.polyline({at(0.3f, 0.47f), at(0.62f, 0.47f)}, HudArt::INK, std::max(1.0f, 0.05f * s));
  c.disc(at(0.62f, 0.66f), 0.11f * s, SheetKit::SEAL);
}

// --- Events --------------------------------------------------------------------------------

bool SeasonCalendar::has_inn(const Village& sim) { return !sim.sites("inn").empty(); }

// The order of the rules matters to the page: mount() shows the icon of the first event and only
// counts the rest. Each rule adds at most one event, so several birthdays share one entry.
// Commissions fall on days 1, 8, 15 and so on, and from SEASON_DAYS + 2 they are listed even if
// the lane isn't open yet.
std::vector<SeasonCalendar::DayEvent> SeasonCalendar::day_events(Village& sim, std::int64_t d) {
  std::vector<DayEvent> out;
  // 1. The next raid alarm (0: none scheduled, so no day matches).
  const std::int64_t due = engine::get_int(Defense::state(sim), "due");
  if (due > 0 && d == due) out.push_back({"armory", engine::tr("CAL_ALARM")});
  // 2. The season's fair.
  if (Calendar::season_day(d) == 14) {
    // The season number is also the index into FAIR_GOODS, so it has to start at 0 and stay within
    // that table.
    const std::int64_t s = Calendar::season(d);
    out.push_back({"market", engine::format(engine::tr("CAL_MARKET"),
                                            {Calendar::fair_name(s),
                                             item_name(Quests::FAIR_GOODS[std::size_t(s)])})});
  }
  // 3. Travellers at the inn.
  if (has_inn(sim) && Inn::visit_day(d) == d)
    out.push_back(
        {"inn", engine::format(engine::tr("CAL_GUEST"), {Inn::FIRST_ARRIVAL, Inn::SHOP_CLOSE})});
  // 4. Town birthdays, in the resident table's order.
  std::vector<std::string> names;
  for (const VlTownResident& r : ConfigDB::tables().tbTownResident.get_data_list()) {
    // Collects the names first, so that one sachet event can list all of the day's birthdays.
    if (TownSocial::is_birthday(r.id, d))
      names.push_back(ConfigDB::display_text("resident", r, "name"));
  }
  if (!names.empty())
    out.push_back({"sachet", engine::format(engine::tr("CAL_BDAY"), {joined(names)})});
  // 5. A new weekly commission on each week's first day, once the lane is open.
  if ((Quests::weekly_open(sim) || d >= Calendar::SEASON_DAYS + 2) && (d - 1) % 7 == 0)
    out.push_back({"quest", engine::tr("CAL_WEEKLY")});
  return out;
}

// One or two events get a line each. From three on they are joined on a single line, which keeps
// the details in the header from growing tall. No events give an empty string.
std::string SeasonCalendar::tip_text(const std::vector<DayEvent>& events) {
  std::vector<std::string> texts;
  for (const DayEvent& e : events) texts.push_back(e.text);
  if (texts.size() >= 3) return joined(texts);
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "\n") + t;
  return out;
}

// Makes the drawn notice for "quest" and an item picture for any other name. The parent owns the
// new control; the returned pointer is only for placing it.
Control* SeasonCalendar::event_icon(Control* parent, std::string_view icon, float size) {
  std::unique_ptr<Control> made;
  if (icon == "quest") {
    made = std::make_unique<QuestIcon>();
  } else {
    auto t = std::make_unique<engine::ui::TextureRect>("EventIcon");
    t->set_texture(HudArt::item_icon(icon));
    // The picture's own size is ignored, so the size asked for decides, and the picture is fitted
    // into it without distortion.
    t->set_ignore_texture_size(true);
    t->set_stretch_mode(engine::ui::StretchMode::KEEP_ASPECT_CENTERED);
    t->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    made = std::move(t);
  }
  // The minimum size is what a container such as the legend row reads, while the plain size serves
  // a parent that doesn't arrange its children.
  made->set_custom_minimum_size({size, size});
  made->set_size({size, size});
  return parent->add_child(std::move(made));
}

// --- The page ------------------------------------------------------------------------------

SeasonCalendar::SeasonCalendar() : VBoxContainer("SeasonCalendar") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", ROW_GAP);
}

// Rebuilds the whole page from the village as it is now. Header, grid and footer are made in that
// order, because selecting today writes into the header labels and so needs them to exist. It can
// be called again at any time, for instance after the day has changed.
void SeasonCalendar::mount(Village& sim) {
  SheetKit::clear(this);
  // The old buttons were just cleared away, and select_day() would otherwise try to release one of
  // them.
  selected = nullptr;
  legend.clear();
  // Kept for select_day(), which compares with it long after this call has ended.
  today = sim.day;

  // Header: today's pill and the selected date on the left, the details on the right.
  auto* header = add_child(std::make_unique<engine::ui::HBoxContainer>("CalendarHeader"));
  header->set_custom_minimum_size({0.0f, HEADER_HEIGHT});
  header->add_theme_constant_override("separation", 14.0f);
  auto* left = header->add_child(std::make_unique<engine::ui::VBoxContainer>("CalendarToday"));
  SheetKit::pill(left, engine::tr("CAL_TODAY") + "  " + Calendar::date_text(today), "jade");
  // Starts empty and stays so while today is selected, since the pill above already shows that
  // date.
  date_label = SheetKit::label(left, "", 14, HudArt::ACCENT);
  date_label->set_name("CalendarDate");
  // The hint stays until a day is selected, so it remains visible when today has no events.
  details = SheetKit::label(header, "CAL_HINT", 14, HudArt::INK);
  details->set_name("CalendarDetails");
  details->set_autowrap(true);
  details->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);

  // The grid: weekday captions, then the season's days from the Monday column.
  // Framed so that the first and last columns' buttons, which reach past their cells, keep their
  // focus rings inside the page and clear of the scroll bar drawn over its right edge.
  auto* frame = add_child(std::make_unique<engine::ui::MarginContainer>("CalendarFrame"));
  frame->set_margins(REACH_X, REACH_Y, REACH_X + SCROLL_GUTTER, REACH_Y);
  frame->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  auto* grid = frame->add_child(std::make_unique<engine::ui::GridContainer>("CalendarGrid"));
  // Seven columns for the weekdays. The captions take the first row, and the days follow without
  // blank cells, which puts the season's first day under Monday.
  grid->set_columns(7);
  grid->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  grid->add_theme_constant_override("h_separation", 6.0f);
  grid->add_theme_constant_override("v_separation", 6.0f);
  for (const char* key :
       {"CAL_MON", "CAL_TUE", "CAL_WED", "CAL_THU", "CAL_FRI", "CAL_SAT", "CAL_SUN"}) {
    auto* caption = SheetKit::label(grid, key, 14, SheetKit::TITLE_INK);
    caption->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    caption->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  }
  // Day numbers run on through the seasons, so this goes back to the season's first day: if today
  // is 40 and the 12th of its season, the first day is 40 - 12 + 1 = 29.
  const std::int64_t first = today - Calendar::season_day(today) + 1;
  engine::ui::Button* today_button = nullptr;
  std::string today_tip;
  for (std::int64_t index = 0; index < Calendar::SEASON_DAYS; ++index) {
    const std::int64_t d = first + index;
    const int n = int(index + 1);
    const bool is_today = d == today;
    auto* cell = grid->add_child(std::make_unique<DayCell>(n, is_today));
    const std::vector<DayEvent> events = day_events(sim, d);
    // A day without events stays a plain cell: with no button it can't be clicked, focused or
    // selected.
    if (events.empty()) continue;
    const std::string tip = tip_text(events);
    cell->set_tooltip_text(tip);
    Control* icon = event_icon(cell, events.front().icon, EVENT_ICON);
    // Centred by anchors at the cell's middle, then moved 6 down to leave room for the numeral at
    // the top.
    icon->set_anchors_preset(engine::ui::LayoutPreset::CENTER);
    icon->set_offset(engine::ui::SIDE_LEFT, -0.5f * EVENT_ICON);
    icon->set_offset(engine::ui::SIDE_RIGHT, 0.5f * EVENT_ICON);
    icon->set_offset(engine::ui::SIDE_TOP, -0.5f * EVENT_ICON + 6.0f);
    icon->set_offset(engine::ui::SIDE_BOTTOM, 0.5f * EVENT_ICON + 6.0f);
    // Only the first event has its icon in the cell, so the badge counts the others: three events
    // show "+2".
    if (events.size() > 1) {
      auto* badge = SheetKit::label(cell, "+" + std::to_string(events.size() - 1), 12,
                                    is_today ? HudArt::PEARL : SheetKit::TITLE_INK);
      badge->set_name("CalendarBadge");
      badge->set_auto_translate(false);
      badge->set_anchors_preset(engine::ui::LayoutPreset::TOP_RIGHT);
      // A box 22 wide that ends 6 before the right edge. The text is aligned right, so longer
      // numbers grow inwards.
      badge->set_offset(engine::ui::SIDE_LEFT, -28.0f);
      badge->set_offset(engine::ui::SIDE_RIGHT, -6.0f);
      badge->set_offset(engine::ui::SIDE_TOP, 3.0f);
      badge->set_horizontal_alignment(engine::ui::HAlign::RIGHT);
    }
    auto b = std::make_unique<engine::ui::Button>("CalendarDay" + std::to_string(n));
    // The plain pointer is taken before ownership moves to the cell; the handlers and the
    // selection use it afterwards.
    engine::ui::Button* button = b.get();
    cell->add_child(std::move(b));
    // In toggle mode the pressed look remains after the click, and that look marks the selected
    // day.
    button->set_toggle_mode(true);
    button->set_focus_mode(engine::ui::FocusMode::ALL);
    button->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    button->set_tooltip_text(tip);
    // The button has no text of its own, so the date and the events are given as its accessible
    // name.
    button->set_accessible_name(Calendar::date_text(d) + " " + tip);
    // The normal look is empty because the button lies over the cell and would hide the numeral,
    // the icon and the badge.
    button->add_theme_stylebox_override("normal", engine::ui::empty_style());
    for (const char* look : {"hover", "pressed", "hover_pressed", "focus"})
      button->add_theme_stylebox_override(look, HudArt::focus_ring());
    button->set_anchors_preset(engine::ui::LayoutPreset::FULL_RECT);
    // Widens the button past its cell on all sides; the frame's margins above leave room for this
    // at the outer columns.
    button->set_offset(engine::ui::SIDE_LEFT, -REACH_X);
    button->set_offset(engine::ui::SIDE_RIGHT, REACH_X);
    button->set_offset(engine::ui::SIDE_TOP, -REACH_Y);
    button->set_offset(engine::ui::SIDE_BOTTOM, REACH_Y);
    // Button, day and tip are captured by value, as the loop's variables are gone when the signal
    // fires. A click on the selected day would toggle it off, and select_day() presses it again.
    button->pressed.connect([this, button, d, tip] { select_day(button, d, tip); });
    // Moving the focus by keyboard selects as well. A click that also brings focus may select
    // twice, which gives the same result.
    button->focus_entered.connect([this, button, d, tip] { select_day(button, d, tip); });
    if (is_today) {
      today_button = button;
      today_tip = tip;
    }
  }
  // Done after the loop, once the cells are complete. If today has no events there is no button,
  // so nothing is selected and the hint stays.
  if (today_button) select_day(today_button, today, today_tip);

  // Footer: the legend and the crops in season.
  auto* footer = SheetKit::card(this);
  auto* keys = footer->add_child(std::make_unique<engine::ui::HBoxContainer>("CalendarLegend"));
  keys->set_alignment(engine::ui::BoxAlign::CENTER);
  keys->add_theme_constant_override("separation", 8.0f);
  // Alarm, fair and birthday are in the legend all the time; the other two depend on the village.
  std::vector<std::pair<std::string_view, std::string_view>> entries{
      {"armory", "CAL_RALLY"}, {"market", "CAL_FAIR"}, {"sachet", "CAL_BIRTHDAY"}};
  // Uses the same threshold as day_events(), applied to the season's last day. The entry is
  // therefore listed when the lane is open or when some day shown reaches the threshold; in the
  // first season, starting on day 1, the last day falls short by two.
  if (Quests::weekly_open(sim) || first + Calendar::SEASON_DAYS - 1 >= Calendar::SEASON_DAYS + 2)
    entries.emplace_back("quest", "CAL_WEEKLY");
  if (has_inn(sim)) entries.emplace_back("inn", "INN_TRAVELER");
  for (const auto& [icon, caption] : entries) {
    event_icon(keys, icon, LEGEND_ICON);
    SheetKit::label(keys, std::string(caption), 13, HudArt::INK);
    // Keeps the caption's key, not its translated text, in the order shown.
    legend.emplace_back(caption);
  }
  std::vector<std::string> crops;
  // Asks for the crops of today, not of the selected day, so the line doesn't change with the
  // selection.
  for (const std::string& id : Crops::available(today))
    crops.push_back(ConfigDB::display_text_of("crop", id, id, "title"));
  auto* crop_line = SheetKit::label(
      footer, engine::format(engine::tr("CAL_CROPS"), {joined(crops)}), 13, HudArt::INK);
  crop_line->set_name("CalendarCrops");
  crop_line->set_autowrap(true);
  crop_line->set_horizontal_alignment(engine::ui::HAlign::CENTER);
}

// Keeps one day pressed at a time and fills both header labels. A null button is accepted: the old
// one is released and the texts are still set.
void SeasonCalendar::select_day(engine::ui::Button* button, std::int64_t day,
                                const std::string& tip) {
  // Skipped when the same day is chosen again, so its button isn't released and pressed in turn.
  if (selected && selected != button) selected->set_pressed(false, true);
  selected = button;
  if (button) button->set_pressed(true, true);
  // Left blank for today, whose date is already on the pill.
  if (date_label) date_label->set_text(day == today ? "" : Calendar::date_text(day));
  if (details) details->set_text(tip);
}

}  // namespace vellmar
