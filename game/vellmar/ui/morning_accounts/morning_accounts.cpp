// The morning accounts statement: the shade and the paper card, the total panel, the category
// cards, the booking lines and the button that starts the day; the game's pause and focus are
// given back as they were when it closes.
#include "game/vellmar/ui/morning_accounts/morning_accounts.hpp"

#include <cstdio>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Value;

// Shows a day's report as a modal statement and holds the game still until it is dismissed. open()
// puts the sheet into the scene before populate() runs, because the pause state and the focused
// control are reached through the tree. populate() saves both, pauses the game and builds the card
// from top to bottom out of the report and the player's table order. The button and the accept or
// cancel input both end in dismiss(), which gives back what was saved and frees the sheet.
const std::array<MorningAccounts::Category, 7> MorningAccounts::CATEGORIES = {{
    {"sales", "DAWN_LEDGER_SALES", "bag", true, true},
    {"dock", "DAWN_LEDGER_DOCK", "market", false, false},
    {"business", "DAWN_LEDGER_TRADE", "inn", false, true},
    {"other", "DAWN_LEDGER_OTHER", "news", true, false},
    {"wages", "DAWN_LEDGER_WAGES", "people", true, true},
    {"build", "DAWN_LEDGER_BUILD", "build", true, false},
    {"cost", "DAWN_LEDGER_COST", "copper", false, false},
}};

namespace {

// The record is written by the day's close but read as it stands in a save: a field of the
// wrong kind reads as absent.
std::int64_t whole(const Value& record, std::string_view key) {
  // A record that is not an object, a missing field and a field that is not a number all end as 0,
  // so a day stored as the text "3" reads as 0. Callers need no checks of their own.
  const Value* v = record.is_object() ? engine::find(record, key) : nullptr;
  if (!v || !v->is_number()) return 0;
  return engine::to_int(*v);
}

ui::TextureRect* icon(ui::Control* parent, const MorningAccounts::Category& c, float pixels) {
  auto* rect = parent->add_child(std::make_unique<ui::TextureRect>("Icon"));
  rect->set_texture(HudArt::item_icon(c.icon, c.nav));
  // The texture's own size is left out of the layout, so the requested square of pixels decides
  // the space and the picture is fitted inside it.
  rect->set_ignore_texture_size(true);
  rect->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  rect->set_custom_minimum_size({pixels, pixels});
  rect->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  rect->set_mouse_filter(ui::MouseFilter::IGNORE);
  return rect;
}

}  // namespace

MorningAccounts::MorningAccounts() : Control("MorningAccounts") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_z_index(LAYER);
  // The statement is read while the rest of the game stands still.
  set_process_mode(engine::ProcessMode::ALWAYS);
  // The sheet fills the screen and keeps pointer presses from what lies behind. The shade and the
  // centring container ignore the pointer so that presses beside the card reach this control.
  set_mouse_filter(ui::MouseFilter::STOP);
}

// The host owns the sheet. The returned pointer is for use only while the statement is open, since
// dismiss() queues the sheet for deletion. A table order that is missing or not an object becomes
// an empty object, which gives no reminder.
MorningAccounts* MorningAccounts::open(VillageScene& host, const Value& report) {
  MorningAccounts* sheet = host.add_child(std::make_unique<MorningAccounts>());
  const Value* order = engine::find(host.sim().player, "table_order");
  sheet->populate(report, order && order->is_object() ? *order : Value::object());
  return sheet;
}

std::string MorningAccounts::amount_text(std::int64_t amount) {
  const std::string unit = engine::tr("DAWN_LEDGER_UNIT");
  // Zero is taken apart because the signed format would print it as +0. Other amounts carry their
  // sign: 250 gives +250 and -40 gives -40, each followed by the unit.
  if (amount == 0) return "0" + unit;
  // A 64-bit amount needs at most 19 digits, a sign and the closing null, 21 characters, so 32
  // cannot be overrun.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+lld", static_cast<long long>(amount));
  return buf + unit;
}

engine::Color MorningAccounts::amount_tint(std::int64_t amount) {
  return amount > 0 ? GAIN : amount < 0 ? LOSS : HudArt::MUTED;
}

ui::Label* MorningAccounts::caption(ui::Control* parent, std::string value, float points,
                                    engine::Color tint, bool expand) {
  auto* l = parent->add_child(std::make_unique<ui::Label>("Caption", std::move(value)));
  // The text arrives already translated or formatted, so the label must not look it up as a key
  // again.
  l->set_auto_translate(false);
  l->add_theme_font_size_override("font_size", points);
  l->add_theme_color_override("font_color", tint);
  l->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  // An expanding caption takes the width left in its row, which pushes what follows it to the
  // right edge.
  if (expand) l->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  return l;
}

// Meant to run once for each sheet. A second run would add another card and would save the sheet's
// own pause as the state to give back.
void MorningAccounts::populate(const Value& report, const Value& order) {
  // 1. What to give back on closing.
  engine::SceneTree* t = tree();
  if (t) {
    // Read before the pause below is set; the other way round, the game would stay paused after
    // closing. A game that was already paused stays so.
    was_paused_ = t->paused();
    // The focused control belongs to someone else and may be destroyed while the statement is
    // open, so its tracker token is kept beside the pointer for dismiss() to test.
    if (ui::Gui* g = ui::Gui::of(t))
      if ((prior_focus_ = g->focus_owner())) prior_alive_ = prior_focus_->tracker().token();
    t->set_paused(true);
  }
  // 2. The shade and the card.
  set_theme(HudArt::theme());
  auto* shade = add_child(std::make_unique<ui::ColorRect>("Shade", engine::Color{0.06f, 0.05f, 0.04f, 0.62f}));
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  shade->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* center = add_child(std::make_unique<ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  center->set_mouse_filter(ui::MouseFilter::IGNORE);
  statement = center->add_child(std::make_unique<ui::PanelContainer>("Statement"));
  HudArt::paper_card(statement, {26, 18});
  // Only the width has a floor; the height follows the number of lines shown.
  statement->set_custom_minimum_size({MIN_WIDTH, 0});
  auto* column = statement->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 7);

  // 3. The title and the day.
  auto* title_row = column->add_child(std::make_unique<ui::HBoxContainer>("TitleRow"));
  auto* title = caption(title_row, engine::tr("DAWN_LEDGER_TITLE"), 26, HudArt::INK, true);
  title->set_name("Title");
  title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  caption(title_row, Calendar::date_text(whole(report, "day")), 14, HudArt::MUTED)->set_name("Date");

  // 4. The total panel.
  const std::int64_t income = whole(report, "income"), expense = whole(report, "expense");
  // Expense is stored as a positive figure and taken away here. Income 300 and expense 420 give a
  // net of -120, which picks the loss heading, the loss tint and a badge that begins with -120.
  const std::int64_t net = income - expense;
  auto* total = column->add_child(std::make_unique<ui::PanelContainer>("TotalPanel"));
  total->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {16, 10}));
  auto* total_row = total->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  total_row->add_theme_constant_override("separation", 12);
  auto* words = total_row->add_child(std::make_unique<ui::VBoxContainer>("Words"));
  words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  const char* heading = net > 0 ? "DAWN_LEDGER_GAIN" : net < 0 ? "DAWN_LEDGER_LOSS" : "DAWN_LEDGER_EVEN";
  caption(words, engine::tr(heading), 18, HudArt::PEARL)->set_name("Heading");
  caption(words, engine::format(engine::tr("DAWN_LEDGER_TOTALS"), {income, expense}), 14,
          engine::Color::rgb8(0xE6DCC6))
      ->set_name("Totals");
  ui::PanelContainer* badge = HudArt::money_badge(total_row, amount_text(net), 20, 17);
  badge->set_name("NetBadge");
  // The badge builds its own label, so the tint for gain or loss is put on afterwards, and only if
  // a label of that name is found.
  if (auto* amount = badge->find_named<ui::Label>("AmountLabel")) {
    amount->set_auto_translate(false);
    amount->add_theme_color_override("font_color", amount_tint(net));
  }

  // 5. One card per category, in the statement's order.
  const Value* rows = report.is_object() ? engine::find(report, "rows") : nullptr;
  // The table, not the report, decides which cards appear and in what order; a row in the report
  // under another id is not shown.
  for (const Category& c : CATEGORIES) {
    const std::int64_t amount = rows ? whole(*rows, c.id) : 0;
    // A zero amount hides the card unless the category is marked to stay: sales still appears with
    // nothing sold, while dock disappears.
    if (amount == 0 && !c.always) continue;
    auto* row = SheetKit::row(column);
    // The kit returns the inner row, so the category's id goes on the parent that wraps it.
    row->parent_control()->set_name(std::string(c.id));
    row->add_theme_constant_override("separation", 10);
    icon(row, c, 24);
    caption(row, engine::tr(std::string(c.label)), 15, HudArt::INK, true)->set_name("Label");
    caption(row, amount_text(amount), 15, amount_tint(amount))->set_name("Amount");
  }

  // 6. The booking that fell due.
  if (const Value* booking = report.is_object() ? engine::find(report, "booking") : nullptr;
      booking && booking->is_object()) {
    // Just this one key counts as a booking kept; a booking with another key, or with none, is
    // shown in the loss colour.
    const bool kept = engine::get_text(*booking, "key") == "DINING_FILLED";
    auto* line = caption(column, News::body(*booking), 14, kept ? GAIN : LOSS);
    line->set_name("Booking");
    line->set_autowrap(true);
    line->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  }

  // 7. The dock's consignment.
  const std::int64_t sold = whole(report, "sold"), pending = whole(report, "pending");
  // Either figure alone is enough to show the line, and it then gives both: 0 sold with 3 pending
  // still appears.
  if (sold != 0 || pending != 0) {
    auto* line = caption(column, engine::format(engine::tr("DAWN_LEDGER_PENDING"), {sold, pending}),
                         14, HudArt::MUTED);
    line->set_name("Pending");
    line->set_autowrap(true);
    line->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  }

  // 8. A booking still to come.
  if (order.is_object() && engine::has(order, "dish")) {
    const std::string dish = engine::get_text(order, "dish");
    auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("Reminder"));
    row->add_theme_constant_override("separation", 10);
    SheetKit::icon_tile(row, dish, 38, 28);
    const auto& names = Catalog::NAMES();
    // A dish without an entry among the catalog's names is shown by its id, so the reminder still
    // names something.
    const auto it = names.find(dish);
    auto* line = caption(row,
                         engine::format(engine::tr("DINING_REMINDER"),
                                        {Calendar::date_text(whole(order, "day")),
                                         Visits::customer(engine::get_text(order, "npc")),
                                         it != names.end() ? it->second : dish}),
                         14, HudArt::INK, true);
    line->set_name("Text");
    line->set_autowrap(true);
  }

  // 9. The button that starts the day.
  auto* foot = column->add_child(std::make_unique<ui::CenterContainer>("Foot"));
  begin_button = foot->add_child(std::make_unique<ui::Button>("Begin", engine::tr("DAWN_LEDGER_BEGIN")));
  begin_button->set_auto_translate(false);
  begin_button->set_focus_mode(ui::FocusMode::ALL);
  begin_button->set_custom_minimum_size({180, 40});
  HudArt::dress_gold_button(begin_button, {18, 7});
  begin_button->pressed.connect(tracker(), [this] { dismiss(); });
  // Focus moves here only after the earlier owner was saved in the first step. A sheet outside the
  // tree skips this.
  if (begin_button->is_inside_tree()) begin_button->grab_focus();
}

void MorningAccounts::dismiss() {
  // The button and the input handler can both arrive here, so the flag lets the closing work run
  // only once.
  if (closing_) return;
  closing_ = true;
  if (engine::SceneTree* t = tree()) t->set_paused(was_paused_);
  // The token is tested before the pointer is used, as the control may be gone by now. A control
  // that is alive but out of the tree or hidden does not get focus back either; then the button
  // gives up its own, so that focus does not stay on a sheet about to vanish.
  if (prior_focus_ && !prior_alive_.expired() && prior_focus_->is_inside_tree() &&
      prior_focus_->is_visible_in_tree())
    prior_focus_->grab_focus();
  else if (begin_button && begin_button->has_focus())
    begin_button->release_focus();
  prior_focus_ = nullptr;
  // Hidden at once, so the statement is off the screen without waiting for the queued deletion.
  hide();
  queue_free();
}

void MorningAccounts::_input(engine::InputEvent& event) {
  // Input that comes between dismissal and deletion is left alone for the game.
  if (closing_ || !visible()) return;
  const bool accept = engine::Input::current().map().event_is_action_pressed(event, "ui_accept");
  if (!accept && !is_cancel_command(event)) return;
  // The event is marked as handled before the game resumes and focus returns, so that one press
  // does not close the statement and also act on what was behind it.
  if (engine::SceneTree* t = tree()) t->set_input_as_handled();
  dismiss();
}

}  // namespace vellmar
