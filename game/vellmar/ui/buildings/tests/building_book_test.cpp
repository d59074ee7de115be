// The building window over real village records: what each kind shows, the change stamps, the
// upgrade page, the inn's rates and prices, the restaurant's bookings, the pestle's lockers, the
// granary estimate's card, and closing by the backdrop and by going back.
#include "game/vellmar/ui/buildings/building_book.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/construction/upgrades.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/kitchen/granary_stock.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/ui/buildings/tests/building_book_fixture.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::BookTest;
namespace ui = engine::ui;

// Builds the expected text from the current translation, so the checks follow the wording of the
// language files instead of repeating it.
std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

// Runs each row on its own village, so no building, flag or recorded call carries over from the
// row before.
TEST_F(BookTest, EachKindShowsItsHeaderActionsAndSections) {
  const struct Case {
    const char* kind;
    bool granary;
    std::vector<std::string> actions;
    std::set<std::string> primary;
    std::vector<std::string> sections;
    // Last and defaulted, so only rows that need a special record, such as the staffed mine, have
    // to name it.
    Value keys = Value::object();  // more of the record
  } cases[] = {
      {"home", false, {}, {}, {}},
      {"clinic", false, {}, {}, {"Summary"}},
      {"inn",
       false,
       {"InnToggle", "BuildingStock"},
       {"InnToggle"},
       {"InnPrices", "RoomRates", "StockBoard"}},
      {"warehouse", false, {"BuildingStock", "GranaryToggle"}, {"BuildingStock"}, {"StockBoard"}},
      {"warehouse",
       true,
       {"BuildingStock", "GranaryToggle"},
       {"BuildingStock"},
       {"GranaryReserve"}},
      {"locker", false, {"BuildingStock"}, {"BuildingStock"}, {"StockBoard"}},
      {"market", false, {"BuildingConsign", "BuildingStock"}, {"BuildingConsign"}, {"StockBoard"}},
      {"mine", false, {"BuildingMiners", "BuildingMineStock"}, {"BuildingMiners"}, {"StockBoard"}},
      // A staffed mine: resident id -> the pick the miner works with.
      {"mine",
       false,
       {"BuildingMiners", "BuildingMineStock"},
       {"BuildingMineStock"},
       {"StockBoard"},
       Value{{"miners", Value{{"1", "wood_pick"}}}}},
      {"timber",
       false,
       {"BuildingPosts", "BuildingStock", "HandCraftButton", "BuildingWork"},
       {"BuildingPosts"},
       {"StationStatus", "StockBoard"}},
      {"armory",
       false,
       {"BuildingPosts", "BuildingOrders", "BuildingStock", "BuildingWork", "BuildingMuster",
        "BuildingPlatforms"},
       {"BuildingPosts"},
       {"StockBoard"}},
      {"freight", false, {"BuildingPosts", "BuildingWork"}, {"BuildingPosts"}, {"FreightBoard"}},
      {"canteen",
       false,
       {"BuildingPosts", "CanteenMenuButton", "BuildingStock", "BuildingWork"},
       {"BuildingPosts"},
       {"StockBoard"}},
      {"restaurant",
       false,
       {"BuildingPosts", "CanteenMenuButton", "RestaurantOrders", "BuildingStock", "BuildingWork"},
       {"BuildingPosts"},
       {"ServiceCard", "StockBoard"}},
      {"water_pestle", false, {"BuildingWork"}, {}, {"MillRoute"}},
      {"irrigator", false, {"BuildingWork"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.granary ? " (granary)" : "") + " " + c.keys.dump());
    renew();
    const int site = build(12, 14, c.kind);
    if (c.granary) house(site)["granary"] = true;
    // Written before the window opens, since the buttons are chosen from the record: with a miner
    // in it, the mine's primary button moves from "BuildingMiners" to "BuildingMineStock".
    for (const auto& [key, value] : c.keys.items()) house(site)[key] = value;
    open(site);
    ASSERT_EQ(book->mode, "details");
    EXPECT_NE(named("BuildingUpgrade"), nullptr) << "level 1 offers the next level";
    EXPECT_NE(named("BookBack"), nullptr);
    // Compares the full list in order, so an extra, missing or moved button fails. The sections
    // below are only checked for presence, and further ones do not fail the test.
    EXPECT_EQ(actions(), c.actions);
    for (const std::string& a : c.actions) {
      // Checks both directions: a listed button must be primary exactly when the row's set names
      // it.
      EXPECT_EQ(primary(named<ui::Button>(a)), c.primary.contains(a)) << a;
    }
    for (const std::string& s : c.sections) EXPECT_NE(named(s), nullptr) << s;
    // For rows without actions, such as the home, the empty grid must be hidden and not merely
    // empty.
    EXPECT_EQ(book->action_grid->visible(), !c.actions.empty());
  }
}

// Uses the window's rebuild counter to tell a real rebuild from a refresh that found nothing new.
TEST_F(BookTest, StampsRebuildOnlyOnChangesAndAGoneBuildingCloses) {
  const int site = build(12, 14, "warehouse");
  house(site)["granary"] = true;
  open(site);
  const int built = book->rebuilds;
  ASSERT_GT(built, 0);
  book->refresh();
  book->refresh();
  EXPECT_EQ(book->rebuilds, built) << "nothing changed: nothing rebuilt";
  // Only the counter moves, no goods do: the granary's page rebuilds on the revision itself, so
  // one step must give exactly one rebuild.
  ++village->inventory_revision;
  book->refresh();
  EXPECT_EQ(book->rebuilds, built + 1) << "a granary follows the village's goods";

  const int restaurant = build(18, 14, "restaurant");
  BuildingRecord& r = house(restaurant);
  // Today's service with values of the wrong kind: text for the takings and a list for the meals.
  // Both must read as 0 on the page and not break it.
  r["service_day"] = village->day;
  r["takings"] = "plenty";
  r["meals_served"] = Value::array();
  open(restaurant);
  EXPECT_EQ(text_of("MealsServed"), line("DINING_SERVED", {0}));
  EXPECT_EQ(text_of("Takings"), line("DINING_TAKINGS", {0}));

  // Houses are keyed by the site number as text. The reference `r` points into the erased record
  // and must not be used from here on.
  village->houses.erase(std::to_string(restaurant));
  book->refresh();
  EXPECT_TRUE(book->mode.empty()) << "a demolished building closes its window";
}

// Asking for the upgrade page is only a request: a building at the top level and a ruin both land
// on "details", while a home and a warehouse at level 1 open it.
TEST_F(BookTest, UpgradePageFallsBackQuotesAndConfirms) {
  const int top = build(12, 14, "home");
  house(top)["level"] = TOP_LEVEL;
  open(top, "upgrade");
  EXPECT_EQ(book->mode, "details") << "level 3 has no next level";
  EXPECT_EQ(named("BuildingUpgrade"), nullptr);
  const int ruin = build(18, 14, "warehouse");
  house(ruin)["ruined"] = true;
  open(ruin, "upgrade");
  EXPECT_EQ(book->mode, "details") << "a ruin is repaired, not upgraded";
  EXPECT_NE(named("SiteRepair"), nullptr);
  // The guide host must still exist on a ruin's page, but stay empty.
  EXPECT_EQ(named("GuideHost")->child_count(), 0u);

  const int home = build(24, 14, "home");
  open(home, "upgrade");
  ASSERT_EQ(book->mode, "upgrade");
  EXPECT_EQ(named("UpgradeBenefit"), nullptr) << "a home gains no stock cells";
  const int store = build(12, 20, "warehouse");
  open(store, "upgrade");
  EXPECT_NE(named("UpgradeBenefit"), nullptr);
  ASSERT_NE(book->confirm_button, nullptr);
  EXPECT_TRUE(book->confirm_button->disabled()) << "no wood, no copper";
  // Taken while the upgrade page is already open, so the refresh that follows measures that page
  // alone.
  const int built = book->rebuilds;
  book->refresh();
  EXPECT_EQ(book->rebuilds, built) << "the quote is read again only when the goods change";

  // Enough of everything, carried in the bag.
  const Value quote = upgrade_quote("warehouse", 1);
  village->copper = 100000;
  // A fresh grid replaces whatever the bag held, which leaves room for both materials.
  village->player["bag"] = Grid::create(12, 4);
  for (const char* item : {"wood", "rock"}) {
    const int need = int(engine::get_int(quote, item));
    // A material the quote does not ask for is skipped, so no stack of zero is put in the bag.
    if (need > 0) {
      ASSERT_TRUE(Grid::put_at(village->player["bag"], item, Value::object(), need,
                               Grid::empty_cell(village->player["bag"]),
                               Grid::next_id(village->player["bag"])));
    }
  }
  // The bag was filled by writing to the record, and the window reads its quote again only when
  // the goods' revision moves. Without this step the refresh would keep the disabled button.
  ++village->inventory_revision;
  book->refresh();
  ASSERT_FALSE(book->confirm_button->disabled());
  // Called on the window itself; the disabled() check before it is what shows that the button
  // would allow it.
  book->confirm_upgrade();
  EXPECT_EQ(engine::get_int(house(store), "level"), 2);
  EXPECT_EQ(book->mode, "details") << "a paid upgrade shows the new level's details";
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "refresh_ui"), host.calls.end());
}

// Each press goes through the page's own buttons, and both the record and the rebuilt texts are
// then checked, so a change that reaches only one of them fails.
TEST_F(BookTest, InnRatesAndPrices) {
  const int inn = build(12, 14, "inn");
  house(inn)["level"] = 2;
  store(inn, "cloth", 1);
  store(inn, "cloth", 1);  // a second piece of the same price
  open(inn);
  press("RoomRate2");
  EXPECT_EQ(engine::get_int(house(inn), "rate"), 2);
  // Looks only for the number, so the words around the fee may change freely.
  EXPECT_NE(text_of("RoomFee").find("15"), std::string::npos) << text_of("RoomFee");
  EXPECT_EQ(text_of("InnDemand"), line("INN_DEMAND", {70}));
  EXPECT_TRUE(primary(named<ui::Button>("RoomRate2")));
  EXPECT_FALSE(primary(named<ui::Button>("RoomRate0")));
  // Compares the whole label with a single price line. Two stored pieces listed separately would
  // give a longer text and fail.
  const std::string prices = text_of("InnPrices");
  const std::string one = line("INN_PRICE", {Economy::result_name("cloth"),
                                             Inn::price(*village, Value{{"item", "cloth"}})});
  EXPECT_EQ(prices, one) << "equal texts once";
  // The toggle has to write "shop_open" and then offer the opposite action, so its text turns to
  // the closing key.
  press("InnToggle");
  EXPECT_TRUE(engine::get_bool(house(inn), "shop_open"));
  EXPECT_EQ(text_of("InnToggle"), "INN_CLOSE");
}

// Walks one booking through its states: none, waiting on a hand-cooked dish, reservable once
// portions are in stock, and held.
TEST_F(BookTest, RestaurantBookings) {
  const int site = build(12, 14, "restaurant");
  open(site, "orders");
  ASSERT_EQ(book->mode, "orders");
  EXPECT_EQ(named("ReserveMeal"), nullptr);
  EXPECT_EQ(book->details->child_count(), 1u) << "only the card without a booking";
  EXPECT_NE(named("Reservation"), nullptr);

  const std::string dish = "steamed_rice";
  village->player["table_order"] = Value{{"npc", std::string(Visits::GUESTS[0])},
                                         {"day", village->day},
                                         {"dish", dish},
                                         {"site", site},
                                         {"held", false}};
  // A target of 0 means the dish is not cooked on its own, which the page reports as
  // "DINING_MANUAL" as long as no portion is in stock.
  Canteen::set_target(house(site), dish, 0);
  // The booking and the target were written straight into the records, so the stamp is set to
  // force a rebuild on the next refresh.
  book->stamp = BuildingBook::REBUILD;
  book->refresh();
  auto* state = named("OrderState");
  ASSERT_NE(state, nullptr);
  // The label is tested before it is read, so a missing one gives an empty string and a failed
  // check instead of a crash.
  EXPECT_EQ(state->find_named<ui::Label>("Text") ? state->find_named<ui::Label>("Text")->text()
                                                    : std::string(),
            "DINING_MANUAL");
  auto* reserve = named<ui::Button>("ReserveMeal");
  ASSERT_NE(reserve, nullptr);
  EXPECT_TRUE(reserve->disabled());

  // Two portions, so that reserving can be seen to take exactly one: the stock goes from 2 to 1
  // further down.
  store(site, dish.c_str(), 2);
  book->refresh();
  // Looked up again after the refresh, since a rebuild replaces the page's controls and the old
  // pointer may no longer be valid.
  reserve = named<ui::Button>("ReserveMeal");
  ASSERT_FALSE(reserve->disabled());
  // A booking replaced after the page was built is not reserved.
  village->player["table_order"]["npc"] = std::string(Visits::GUESTS[1]);
  // No refresh lies between the new guest and this press, so the button still stands for the first
  // guest. The handler has to notice the difference and leave both the booking and the two
  // portions alone.
  reserve->pressed.emit();
  EXPECT_FALSE(engine::get_bool(village->player["table_order"], "held"));
  EXPECT_EQ(stored(house(site), dish), 2);
  // Now the page is built for the second guest, and the same press goes through.
  book->refresh();
  press("ReserveMeal");
  EXPECT_TRUE(engine::get_bool(village->player["table_order"], "held"));
  EXPECT_EQ(stored(house(site), dish), 1);
  // Once the meal is held there is nothing left to reserve, so the button is gone and the state
  // text takes over.
  EXPECT_EQ(named("ReserveMeal"), nullptr);
  EXPECT_EQ(named("OrderState")->find_named<ui::Label>("Text")->text(), "DINING_HELD");
}

// The pestle finds its lockers by itself: a refresh of its page is expected to write "input_site"
// and "output_site" into the record.
TEST_F(BookTest, PestleLockers) {
  const int pestle = build(12, 14, "water_pestle");
  open(pestle);
  EXPECT_EQ(text_of("MillChests"), line("BUILD_MILL_CHESTS", {0, 2.0}));
  EXPECT_EQ(named("OpenMillInput"), nullptr);
  EXPECT_EQ(named("OpenMillOutput"), nullptr);

  // Built first and left empty, so that being picked as input would show a choice by building
  // order and not by contents.
  const int a = build(13, 15, "locker");
  const int b = build(11, 15, "locker");
  store(b, "paddy", 3);
  book->refresh();
  // With paddy in b, that locker feeds the pestle and the remaining a takes the output. The
  // default of -1 keeps a missing link apart from a real site.
  EXPECT_EQ(engine::get_int(house(pestle), "input_site", -1), b) << "the locker with paddy";
  EXPECT_EQ(engine::get_int(house(pestle), "output_site", -1), a);
  EXPECT_EQ(named("MillChests"), nullptr);
  EXPECT_EQ(text_of("OpenMillInput"), line("BUILD_MILL_OPEN_INPUT", {3}));
  // Out of reach, the button must leave a note and keep the window open instead of switching to
  // the locker.
  host.reach = false;
  press("OpenMillInput");
  EXPECT_EQ(text_of("MillNote"), "STORE_APPROACH");
  EXPECT_EQ(book->mode, "details");
}

// Covers the three summaries without a day count. Each is a bare key, which the label's text gives
// back unchanged.
TEST_F(BookTest, GranaryCardSummaries) {
  const struct Case {
    const char* what;
    int residents;
    bool canteen;
    int rice;
    std::string summary;
  } cases[] = {
      {"nobody lives here", 0, true, 3, "GRAIN_EMPTY"},
      {"no canteen", 2, false, 3, "GRAIN_KITCHEN"},
      {"a canteen, no food", 2, true, 0, "GRAIN_NO_FOOD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    const int store_site = build(12, 14, "warehouse");
    house(store_site)["granary"] = true;
    // In the second row three meals lie in the granary, yet without a canteen the estimate gives
    // no days and the card names the kitchen. The first row has both canteen and food, but no
    // residents outranks them.
    if (c.canteen) build(18, 14, "canteen");
    if (c.rice > 0) store(store_site, "steamed_rice", c.rice);
    for (int i = 0; i < c.residents; ++i) testing::add_resident(*village, "阿" + std::to_string(i));
    open(store_site);
    EXPECT_EQ(text_of("GranaryDays"), c.summary);
  }
  // One value for each outcome: a whole number, 24.6 tenths rounded up to 25, and 0.4 tenths
  // rounded down to a plain 0.
  EXPECT_EQ(GranaryCard::one_decimal(2.0), "2");
  EXPECT_EQ(GranaryCard::one_decimal(2.46), "2.5");
  EXPECT_EQ(GranaryCard::one_decimal(0.04), "0");
}

TEST_F(BookTest, BackdropAndCancelClose) {
  auto* other = add(std::make_unique<ui::Button>("Elsewhere", "X"));
  other->set_position({1200.0f, 690.0f});
  other->set_focus_mode(ui::FocusMode::ALL);
  // Focused before the window opens, so that closing has a control to give the focus back to.
  other->grab_focus();
  const int site = build(12, 14, "restaurant");
  open(site, "orders");
  // The sheet slides in, so its rectangle is read only after it has come to rest; otherwise the
  // press could miss it.
  settle();
  const ui::Rect2 sheet = book->sheet->global_rect();
  press_at(sheet.position + sheet.size * 0.5f);
  frame();
  EXPECT_EQ(book->mode, "orders") << "a press inside the sheet keeps it";
  // Going back moves one step at a time: from the orders to the details, and only from there to
  // closed.
  book->go_back();
  EXPECT_EQ(book->mode, "details");
  book->go_back();
  EXPECT_TRUE(book->mode.empty());
  EXPECT_TRUE(other->has_focus()) << "the focus goes back where it was";

  open(site);
  settle();
  // A point near the window's corner, outside the settled sheet, so the press lands on the
  // backdrop.
  press_at({4.0f, 4.0f});
  EXPECT_TRUE(book->mode.empty()) << "a press on the backdrop closes";
}

// The board's own width of 6 is given up for one that suits the column, and each expected count
// divides the 24 cells evenly: 6 rows of 4, 3 of 8, 2 of 12.
TEST_F(BookTest, BoardFitsTheStockColumn) {
  const Value board = Grid::create(6, 4);  // 24 cells
  const struct {
    float width;
    // At 300 wide, 8 cells of 38 would need 304, so the cell shrinks to 34 and takes 272. At 500,
    // 12 cells of 38 take 456 and fit. At 100 the board keeps 4 columns of 38 though these need
    // 152.
    int columns, cell;
  } cases[] = {{100, 4, 38}, {300, 8, 34}, {500, 12, 38}};
  for (const auto& c : cases) {
    const BuildingBook::BoardFit fit = BuildingBook::board_fit(board, c.width);
    EXPECT_EQ(fit.columns, c.columns) << c.width;
    EXPECT_EQ(fit.cell, c.cell) << c.width;
  }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// Two days of the real rules with the granary's page open each morning.
TEST_F(BookTest, GranaryPageFollowsTwoDaysOfMeals) {
  Village& v = *village;
  const int granary = build(12, 14, "warehouse");
  const int canteen = build(18, 14, "canteen");
  // Enough cooked meals for the estimate to stay above zero on the mornings checked; at zero the
  // card would show another summary and the text check in the loop would fail.
  store(canteen, "steamed_rice", 12);
  for (int i = 0; i < 3; ++i) testing::add_resident(v, "阿" + std::to_string(i));
  // Read before the toggle and used only in the failure message below, to show where paddy went
  // until then.
  const int before = Economy::receiving_store(v, v.manor_site, "paddy");
  open(granary);
  // Toggled through the page, so this also checks that the button writes the flag and that the
  // page rebuilds with the reserve card.
  press("GranaryToggle");
  EXPECT_TRUE(engine::get_bool(house(granary), "granary"));
  EXPECT_EQ(text_of("GranaryToggle"), "GRAIN_NORMAL");
  EXPECT_NE(named("GranaryReserve"), nullptr);
  EXPECT_EQ(Economy::receiving_store(v, v.manor_site, "paddy"), granary)
      << "produce carried in goes to the granary (before: " << before << ")";

  std::vector<double> mornings;
  for (int day = 0; day < 2; ++day) {
    book->refresh();
    // The expected text comes from the same estimate the card uses: the test checks that card and
    // rules agree, not a fixed number of days.
    const Granary::Estimate e = Granary::estimate(v);
    EXPECT_EQ(text_of("GranaryDays"), line("GRAIN_LEFT_DAYS", {GranaryCard::one_decimal(e.days)}))
        << "day " << v.day;
    mornings.push_back(e.days);
    // Closed while the day runs and opened again after dawn, so each morning's page is built from
    // that morning's records.
    book->close(true);
    testing::run_until(v, testing::hour(21));
    ASSERT_TRUE(sleep_until_dawn(v));
    open(granary);
  }
  // The loop ends with the page open on the third morning, which gives a third reading without
  // another day.
  book->refresh();
  const double last = Granary::estimate(v).days;
  // Only the direction is checked, since the exact fall depends on the meal rules: three readings,
  // each strictly below the one before.
  EXPECT_LT(mornings[1], mornings[0]) << "the residents ate";
  EXPECT_LT(last, mornings[1]);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// A restaurant whose cook is contracted and cooks steamed rice by its target, the grain for it in
// a warehouse down the lane; the player booked the rice there for today and none is on sale.
TEST_F(BookTest, ABookedDishIsInPreparationWhileItCanBeOrIsBeingCooked) {
  const struct Case {
    const char* what;
    int grain;
    bool on_the_fire;  // the fixed step ran until the cook began a batch
    const char* state;
  } cases[] = {
      {"the grain waits in store", 1, false, "DINING_PREP"},
      {"the batch on the fire took the grain", 1, true, "DINING_PREP"},
      {"nothing to cook it with", 0, false, "DINING_SHORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    Village& v = *village;
    const int site = build(12, 14, "restaurant");
    const int store_site = build(15, 14, "warehouse");
    if (c.grain > 0) store(store_site, "grain", c.grain);
    Canteen::ensure_config(house(site));
    house(site)["auto_cook"] = true;
    // The settings the case rests on are checked first, so a changed default fails here and not as
    // a puzzling state text at the end.
    ASSERT_TRUE(Canteen::by_dish(house(site)));
    ASSERT_GT(Canteen::target(house(site), "steamed_rice"), 0);
    ResidentRecord& cook = testing::add_resident(v, "厨娘");
    Economy::sign(v, cook, site);
    ASSERT_EQ(engine::get_int(cook, "contract", -1), site);
    v.player["table_order"] = Value{{"npc", std::string(Visits::GUESTS[0])},
                                    {"day", v.day},
                                    {"dish", "steamed_rice"},
                                    {"site", site},
                                    {"held", false}};
    v.clock = testing::hour(8);
    if (c.on_the_fire) {
      // Stops at the first step with a batch. The limit of 4000 steps of 0.05, 200 in all, keeps a
      // cook who never starts from hanging the test; the next check then fails.
      for (int i = 0; i < 4000 && !house(site).contains("batch"); ++i) update(v, 0.05);
      ASSERT_TRUE(house(site).contains("batch"));
      ASSERT_EQ(engine::get_text(house(site)["batch"], "item"), "steamed_rice");
      ASSERT_EQ(stored(house(store_site), "grain"), 0) << "taken when the batch began";
      // With the grain gone and can_supply false, only the batch on the fire can still explain
      // "DINING_PREP".
      ASSERT_FALSE(Canteen::can_supply(v, site, house(site), "steamed_rice"));
    }
    // A finished portion would change the order's state, so the stock must still be empty when the
    // page opens.
    ASSERT_EQ(stored(house(site), "steamed_rice"), 0);
    open(site, "orders");
    auto* state = named("OrderState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->find_named<ui::Label>("Text")->text(), c.state);
    EXPECT_TRUE(named<ui::Button>("ReserveMeal")->disabled()) << "nothing on sale yet";
  }
}

// The granary card's flows keep their gaps: the diners and the day's meals stand 14 apart on
// one line, the pills 6 apart, in either language.
TEST_F(BookTest, GranaryLinesAreSpacedApart) {
  for (const char* lang : {"zh_CN", "en"}) {
    SCOPED_TRACE(lang);
    renew();
    // Set before the window opens, so the labels are built and measured in this language.
    const testing::LocaleScope locale(lang);
    const int granary = build(12, 14, "warehouse");
    house(granary)["granary"] = true;
    build(18, 14, "canteen");
    store(granary, "steamed_rice", 6);
    // With residents the lines hold a second label, either the day's meals or the demand. With
    // none there would be only the diners, and no gap to measure.
    for (int i = 0; i < 2; ++i) testing::add_resident(*village, "阿" + std::to_string(i));
    open(granary);
    settle();
    for (const auto& [flow, gap] : {std::pair{"GranaryLines", 14.0f}, {"GranarySupply", 6.0f}}) {
      auto* box = named(flow);
      ASSERT_NE(box, nullptr) << flow;
      ASSERT_GE(box->child_count(), 2u) << flow;
      auto* first = dynamic_cast<ui::Control*>(box->child(0));
      auto* second = dynamic_cast<ui::Control*>(box->child(1));
      // Checked before the gap: if the second child had wrapped to a new line, the horizontal
      // distance would mean nothing.
      EXPECT_EQ(second->position().y, first->position().y) << flow << ": one line";
      // Measured from the right edge of the first child to the left edge of the second, which is
      // the separation alone, whatever the text widths.
      EXPECT_EQ(second->position().x - first->rect().end().x, gap) << flow;
    }
  }
}

// A home's rows of people each hold their card's lines, one under the other.
TEST_F(BookTest, OccupantRowsHoldTheirCards) {
  const int site = build(12, 14, "home");
  std::vector<std::int64_t> ids;
  for (const char* name : {"阿福", "秀兰", "石头"}) {
    ResidentRecord& p = testing::add_resident(*village, name);
    // Assigned by hand; this is what makes the three residents appear on this home's page.
    p["home_site"] = site;
    ids.push_back(engine::get_int(p, "id"));
  }
  open(site);
  settle();
  // Starts above the screen, so the first row passes. After that each row must begin at or below
  // the end of the one before; touching rows are allowed.
  float below = -1.0f;
  for (const std::int64_t id : ids) {
    auto* row = named("Resident" + std::to_string(id));
    ASSERT_NE(row, nullptr) << id;
    const ui::Rect2 r = row->global_rect();
    auto* lines = row->find_named<ui::Control>("CardLines");
    ASSERT_NE(lines, nullptr);
    // Only the lower edge is compared: a row that does not grow with its card would let the lines
    // run into the next person.
    EXPECT_LE(lines->global_rect().end().y, r.end().y) << id << ": its lines inside it";
    EXPECT_GE(r.position.y, below) << id << ": under the row before";
    below = r.end().y;
  }
}

// The craft station's guide card holds the page's help back until it is dismissed for good.
TEST_F(BookTest, DismissingTheCraftCardShowsTheEconomyHelp) {
  const int site = build(12, 14, "timber");
  open(site);
  ASSERT_NE(named("GuideCard_tip_craft_station"), nullptr);
  EXPECT_EQ(named("EconomyHelp"), nullptr) << "the card speaks for now";
  press("ToggleGuide");
  EXPECT_EQ(named("EconomyHelp"), nullptr) << "reading the card does not dismiss it";
  press("DismissGuide");
  frame();
  // The dismissal is stored in the village and not in the window, which is why closing and
  // reopening below does not bring the card back.
  EXPECT_TRUE(Quests::story_seen(*village, "tip_craft_station"));
  auto* help = named<ui::Button>("EconomyHelp");
  ASSERT_NE(help, nullptr) << "the page rebuilt with its help";
  EXPECT_EQ(help->text(), "ECON_RULES");
  auto* text = named<ui::Label>("EconomyHelpText");
  ASSERT_NE(text, nullptr);
  // The help text is on the page from the start, but hidden; the button only shows it.
  EXPECT_FALSE(text->visible());
  EXPECT_NE(text->text().find(engine::tr("ECON_HAND_MATS")), std::string::npos);
  // Emitted without a frame, and the same label is read right after, so the text must appear by a
  // change of visibility and not by a rebuild.
  help->pressed.emit();
  EXPECT_TRUE(text->visible());
  // Opened again, the card stays away and the help is there at once.
  book->close(true);
  open(site);
  EXPECT_EQ(named("GuideCard_tip_craft_station"), nullptr);
  EXPECT_NE(named("EconomyHelp"), nullptr);
}

// The words under an upgrade quote and the page's subtitle fit every building, not one kind or
// one use: no repair under an upgrade, no workshop over a granary.
TEST_F(BookTest, TheSubtitleAndTheQuoteNoteFitEveryBuilding) {
  const struct {
    const char* lang;
    const char* repair;
    // The first letter is left off the English word so that it matches with a capital as well as
    // without.
    const char* workshop;
  } langs[] = {{"zh_CN", "修缮", "作坊"}, {"en", "repair", "orkshop"}};
  for (const auto& l : langs) {
    SCOPED_TRACE(l.lang);
    const testing::LocaleScope locale(l.lang);
    EXPECT_EQ(engine::tr("BUDGET_LOCAL").find(l.repair), std::string::npos);
    EXPECT_EQ(engine::tr("WORLD_WORK_DETAILS").find(l.workshop), std::string::npos);
  }
}

}  // namespace
}  // namespace vellmar
