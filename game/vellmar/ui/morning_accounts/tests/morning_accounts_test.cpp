// The morning accounts: the heading, totals, badge and category cards for still, losing and
// damaged days; the booking lines; closing by button, accept or cancel with the pause and focus
// given back; and, with the real day's close, a night's sleep whose statement shows the day's
// sales and wages and whose reports page then lists the day's news.
#include "game/vellmar/ui/morning_accounts/morning_accounts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/ui/daily_reports/tests/book_page_fixture.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar::testing {
namespace {

using nlohmann::json;

// Shared by the tests below: the helpers look things up under `sheet`, a plain pointer that still
// names the last statement after it is dismissed and removed, so it must be set again before the
// next lookup. `scope` is declared after `input` because members are destroyed in reverse order,
// which ends the scope before the input it refers to.
struct Accounts : BookPageTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  MorningAccounts* sheet = nullptr;

  // Opens the statement over the book and lays the interface out at once, so rectangles and focus
  // can be examined without running a frame.
  MorningAccounts* open(const json& report) {
    sheet = MorningAccounts::open(*book, report);
    gui.layout();
    return sheet;
  }
  // A missing label reads as "?", so a comparison fails with a readable message and no null
  // pointer is followed.
  std::string text_of(const std::string& name) const {
    auto* l = named<engine::ui::Label>(name, sheet);
    return l ? l->text() : "?";
  }
  // The category cards, in order.
  std::vector<std::string> categories() const {
    // Probes the statement for the id of each table entry, so the result comes out in the table's
    // order.
    std::vector<std::string> out;
    for (const auto& c : MorningAccounts::CATEGORIES)
      if (named(std::string(c.id), sheet)) out.emplace_back(c.id);
    return out;
  }
  // Finds the card first and then the "Amount" inside it, because the cards share that label name.
  // The result is null when the category has no card, so callers that follow it directly must pass
  // a category they expect to be shown.
  engine::ui::Label* amount(const std::string& category) const {
    auto* card = named(category, sheet);
    return card ? named<engine::ui::Label>("Amount", card) : nullptr;
  }
  engine::Color ink(const engine::ui::Label* l) const {
    return l ? l->theme_color("font_color") : engine::Color{};
  }
  // Goes through the badge itself, so an "AmountLabel" elsewhere in the statement cannot be picked
  // up by mistake.
  std::string badge() const {
    auto* b = named("NetBadge", sheet);
    auto* l = b ? named<engine::ui::Label>("AmountLabel", b) : nullptr;
    return l ? l->text() : "?";
  }
  bool alive(MorningAccounts* s) const { return book->find_child("MorningAccounts") == s && s; }
};

TEST_F(Accounts, TheHeadingTotalsBadgeAndCardsFollowTheDay) {
  const std::string unit = tr("DAWN_LEDGER_UNIT");
  using V = std::vector<std::string>;
  // The totals and badge are expected from the record's income and expense, not from a sum of its
  // rows: the good day gives 62 - 5 = +57 although its rows also hold an unknown 99. Sales,
  // business and wages have cards even at 0, while dock and cost need an amount. In the damaged
  // record the day and income are text, the rows are an array and the expense is absent; the
  // numbers must fall back to 0.
  const struct {
    const char* name;
    json report;
    const char* heading;
    std::int64_t in, out;
    std::string badge;
    V cards;
  } days[] = {
      {"a still day", {{"day", 4}, {"rows", json::object()}, {"income", 0}, {"expense", 0}},
       "DAWN_LEDGER_EVEN", 0, 0, "0" + unit, V{"sales", "business", "wages"}},
      {"wages only", {{"day", 4}, {"rows", {{"wages", -30}}}, {"income", 0}, {"expense", 30}},
       "DAWN_LEDGER_LOSS", 0, 30, "-30" + unit, V{"sales", "business", "wages"}},
      {"a good day",
       {{"day", 4},
        {"rows", {{"sales", 50}, {"cost", -5}, {"dock", 12}, {"mystery", 99}}},
        {"income", 62},
        {"expense", 5}},
       "DAWN_LEDGER_GAIN", 62, 5, "+57" + unit, V{"sales", "dock", "business", "wages", "cost"}},
      {"a damaged record", {{"day", "x"}, {"rows", json::array({1, 2})}, {"income", "lots"}},
       "DAWN_LEDGER_EVEN", 0, 0, "0" + unit, V{"sales", "business", "wages"}},
      {"not a record at all", json::array(), "DAWN_LEDGER_EVEN", 0, 0, "0" + unit,
       V{"sales", "business", "wages"}},
  };
  // No frame runs between the days, so a dismissed statement may still be in the tree. The lookups
  // start from `sheet`, which keeps them on the newest one.
  for (const auto& d : days) {
    SCOPED_TRACE(d.name);
    open(d.report);
    EXPECT_EQ(text_of("Heading"), tr(d.heading));
    EXPECT_EQ(text_of("Totals"), line("DAWN_LEDGER_TOTALS", {d.in, d.out}));
    EXPECT_EQ(badge(), d.badge);
    EXPECT_EQ(categories(), d.cards) << "unknown categories are left out";
    // These records carry neither a booking nor dock figures, so the optional lines must be absent
    // altogether, not present and empty.
    EXPECT_EQ(named("Pending", sheet), nullptr);
    EXPECT_EQ(named("Booking", sheet), nullptr);
    EXPECT_EQ(named("Reminder", sheet), nullptr);
    sheet->dismiss();
  }
  // The amounts' signs and colours.
  open({{"day", 4}, {"rows", {{"wages", -30}, {"sales", 7}}}, {"income", 7}, {"expense", 30}});
  EXPECT_EQ(amount("wages")->text(), "-30" + unit);
  EXPECT_EQ(ink(amount("wages")), MorningAccounts::LOSS);
  EXPECT_EQ(amount("sales")->text(), "+7" + unit);
  EXPECT_EQ(ink(amount("sales")), MorningAccounts::GAIN);
  // Business has no row in this record, so it shows 0 in the muted ink, the third case beside gain
  // and loss.
  EXPECT_EQ(amount("business")->text(), "0" + unit);
  EXPECT_EQ(ink(amount("business")), HudArt::MUTED);
  // A lower bound only, since the statement may be made wider than its minimum.
  EXPECT_GE(sheet->statement->custom_minimum_size().x, MorningAccounts::MIN_WIDTH);
  EXPECT_EQ(text_of("Date"), Calendar::date_text(4));
}

TEST_F(Accounts, BookingsConsignmentAndTheReminderShowTheirLines) {
  // The two records differ in their key and last argument. The kept booking must come out in the
  // gain colour and the missed one in the loss colour.
  const json kept = {{"day", 4}, {"key", "DINING_FILLED"}, {"args", {"阿禾", "bean_stew", 2}}};
  const json missed = {{"day", 4}, {"key", "DINING_MISSED"}, {"args", {"阿禾", "bean_stew", -1}}};
  open({{"day", 4}, {"booking", kept}});
  // Compared with the news text for the same record, so the statement and the news cannot drift
  // apart in wording.
  EXPECT_EQ(text_of("Booking"), News::body(kept));
  EXPECT_EQ(ink(named<engine::ui::Label>("Booking", sheet)), MorningAccounts::GAIN);
  sheet->dismiss();
  open({{"day", 4}, {"booking", missed}});
  EXPECT_EQ(ink(named<engine::ui::Label>("Booking", sheet)), MorningAccounts::LOSS);
  sheet->dismiss();

  // Pending only when something sold or waits.
  const struct {
    // Either number alone is enough to bring up the line, and the line then gives both: 12 sold
    // with 0 waiting still prints the 0.
    std::int64_t sold, pending;
    bool shown;
  } docks[] = {{0, 0, false}, {12, 0, true}, {0, 8, true}};
  for (const auto& d : docks) {
    open({{"day", 4}, {"sold", d.sold}, {"pending", d.pending}});
    EXPECT_EQ(named("Pending", sheet) != nullptr, d.shown) << d.sold << " " << d.pending;
    if (d.shown) EXPECT_EQ(text_of("Pending"), line("DAWN_LEDGER_PENDING", {d.sold, d.pending}));
    sheet->dismiss();
  }

  // A booking still to come.
  const std::string guest(Visits::GUESTS.front());
  // The reminder comes from the player's current order, not from the report, which is why the
  // report opened next holds nothing but its day. The booking is for day 6, after the reported day
  // 4.
  sim().player["table_order"] = {{"npc", guest}, {"day", 6}, {"dish", "bean_stew"}, {"site", 3}};
  open({{"day", 4}});
  auto* reminder = named("Reminder", sheet);
  ASSERT_NE(reminder, nullptr);
  EXPECT_NE(named("IconTile", reminder), nullptr);
  // The expected text takes the written date, the guest's display name and the dish's display
  // name, so a raw id such as "bean_stew" in the line would fail.
  EXPECT_EQ(text_of("Text"), line("DINING_REMINDER", {Calendar::date_text(6), Visits::customer(guest),
                                                      Catalog::NAMES().at("bean_stew")}));
}

// The fullest morning on a phone's window of 844 by 390, drawn as the game draws it (its design
// size scaled to the window): all seven categories, a booking that fell due, the dock's sales and
// a booking to come, in either language, stand on the screen with the button that starts the day.
TEST_F(Accounts, TheFullestStatementStaysOnAPhonesScreen) {
  gui.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
  gui.set_window_size({844, 390});
  const std::string guest(Visits::GUESTS.front());
  sim().player["table_order"] = {{"npc", guest}, {"day", 6}, {"dish", "bean_stew"}, {"site", 3}};
  json rows = json::object();
  std::int64_t in = 0, out = 0;
  for (const auto& c : MorningAccounts::CATEGORIES) {
    // Categories that are not always shown need an amount other than 0 to get a card. Three are
    // always shown and four are not, so income is 3 x 120 = 360 and expense 4 x 45 = 180.
    const std::int64_t amount = c.always ? 120 : -45;
    rows[std::string(c.id)] = amount;
    (amount > 0 ? in : out) += std::abs(amount);
  }
  const json report = {{"day", 27},
                       {"rows", rows},
                       {"income", in},
                       {"expense", out},
                       {"sold", 64},
                       {"pending", 18},
                       {"booking",
                        {{"day", 27},
                         {"key", "DINING_MISSED"},
                         {"args", {Visits::customer(guest), "bean_stew", -1}}}}};
  for (const char* lang : {"zh_CN", "en"}) {
    SCOPED_TRACE(lang);
    // The locale is set before the statement is opened, so its lines are built and measured in
    // that language; line lengths differ between the two.
    const LocaleScope locale(lang);
    open(report);
    for (int i = 0; i < 2; ++i) frame(0.05);
    EXPECT_EQ(categories().size(), MorningAccounts::CATEGORIES.size());
    for (const char* line : {"Booking", "Pending", "Reminder"})
      EXPECT_NE(named(line, sheet), nullptr) << line;
    // The bounds are taken from the canvas and not from the 844 by 390 window, because control
    // rectangles are in canvas units after scaling.
    const engine::ui::Rect2 screen{{0, 0}, gui.canvas_size()};
    // Tests all four edges; a control that just touches the edge of the screen still counts as
    // inside.
    const auto on_screen = [&](const engine::ui::Control* c) {
      const engine::ui::Rect2 r = c->global_rect();
      return r.position.x >= screen.position.x && r.position.y >= screen.position.y &&
             r.end().x <= screen.end().x && r.end().y <= screen.end().y;
    };
    EXPECT_TRUE(on_screen(sheet->statement));
    EXPECT_TRUE(on_screen(sheet->begin_button));
    EXPECT_TRUE(sheet->begin_button->has_focus());
    // No line runs past the paper.
    const engine::ui::Rect2 paper = sheet->statement->global_rect();
    // "Text" is the reminder's label. Only the right edge matters here, where a line that failed
    // to wrap would stick out.
    for (const char* name : {"Booking", "Pending", "Text", "Totals"}) {
      auto* l = named<engine::ui::Label>(name, sheet);
      ASSERT_NE(l, nullptr) << name;
      EXPECT_LE(l->global_rect().end().x, paper.end().x) << name;
    }
    sheet->dismiss();
    // Lets the dismissed statement leave the tree before the next language opens its own.
    frame(0.05);
  }
}

TEST_F(Accounts, ClosingGivesBackThePauseAndFocusAndConsumesTheKey) {
  // The button, from an unpaused game with a focused control.
  auto* before = book->add_child(std::make_unique<engine::ui::Button>("Before", "before"));
  gui.layout();
  before->grab_focus();
  ASSERT_TRUE(before->has_focus());
  MorningAccounts* s = open({{"day", 4}});
  EXPECT_TRUE(tree.paused());
  EXPECT_TRUE(s->begin_button->has_focus());
  EXPECT_EQ(s->z_index(), MorningAccounts::LAYER);
  s->begin_button->pressed.emit();
  EXPECT_TRUE(s->closing());
  EXPECT_FALSE(tree.paused());
  EXPECT_TRUE(before->has_focus());
  // `s` is still valid here because the removal waits for the next frame; after that frame it must
  // not be used until it is assigned again.
  s->dismiss();  // a second close does nothing
  EXPECT_FALSE(tree.paused());
  tree.process_frame(0.016);
  EXPECT_EQ(book->find_child("MorningAccounts"), nullptr) << "the overlay is removed";

  // Accept and cancel close it and go no further; a game paused before stays paused.
  for (int code : {engine::KEY_ENTER, engine::KEY_ESCAPE}) {
    // Paused before opening, so a statement that simply unpaused on closing, without remembering
    // the earlier state, would fail the check below.
    tree.set_paused(true);
    s = open({{"day", 4}});
    engine::InputEvent e = engine::InputEvent::key(code, true);
    // A true result means the event was consumed, so the same key press cannot also act on the
    // book underneath.
    EXPECT_TRUE(tree.input(e)) << code;
    EXPECT_TRUE(s->closing()) << code;
    EXPECT_TRUE(tree.paused()) << code;
    tree.process_frame(0.016);
    tree.set_paused(false);
  }
}

TEST_F(Accounts, ADayOfSalesAndWagesThenASleepShowsThemAndTheReportsListTheDay) {
  // The day's own cash book and log, as the rules write them, and the night.
  const std::int64_t copper = sim().copper;
  cash_change(sim(), "sales", 40);
  cash_change(sim(), "wages", -15);
  EXPECT_EQ(sim().copper, copper + 25);
  sim().log_event(News::day_line(sim().day, "卖了一筐萝卜"));
  // Kept from before the sleep, which moves the day on by one; the statement must carry the date
  // of the day that ended.
  const std::int64_t day = sim().day;
  ASSERT_TRUE(sleep_until_dawn(sim()));
  EXPECT_EQ(sim().day, day + 1);
  const json& report = sim().player["cash_yesterday"];
  EXPECT_EQ(engine::get_int(report, "income"), 40);
  // The expense is a positive total although the wages were booked as -15; the wages card further
  // down shows the signed amount.
  EXPECT_EQ(engine::get_int(report, "expense"), 15);
  // The manor's waking hands it to the statement.
  book->accounts_due = true;
  book->_show_morning_accounts(false);
  // The book opened this statement itself, not the fixture's open(), so `sheet` has to be set by
  // hand for the lookups to work.
  sheet = book->morning_accounts;
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(text_of("Heading"), tr("DAWN_LEDGER_GAIN"));
  EXPECT_EQ(text_of("Date"), Calendar::date_text(day));
  EXPECT_EQ(amount("sales")->text(), "+40" + tr("DAWN_LEDGER_UNIT"));
  EXPECT_EQ(amount("wages")->text(), "-15" + tr("DAWN_LEDGER_UNIT"));
  EXPECT_TRUE(tree.paused());
  engine::InputEvent e = engine::InputEvent::key(engine::KEY_SPACE, true);
  tree.input(e);
  EXPECT_FALSE(tree.paused());
  tree.process_frame(0.016);
  // The book's own pointer must be cleared once the statement is gone, or it would dangle.
  EXPECT_EQ(book->morning_accounts, nullptr);
  book->change_tab("日报");
  // The line was logged before the sleep, so finding it here shows that the day's news outlasts
  // the night.
  EXPECT_NE(texts(named("DailyReports")).find("卖了一筐萝卜"), std::string::npos);
}

}  // namespace
}  // namespace vellmar::testing
