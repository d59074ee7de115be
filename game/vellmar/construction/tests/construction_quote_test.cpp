// Construction quotes, first-build prices, unlock tiers, progress texts and the Budget.
#include "game/vellmar/construction/construction_quote.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/translation.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using testing::ConstructionTest;
using testing::set_row;
using testing::tile;

// Warehouses take half a day and clinics twenty days in this table.
class QuoteTest : public ConstructionTest {
 protected:
  // The -1 in first_rock stands for a value that is not set, so the first canteen falls back on
  // its normal rock. Half a day, five days and twenty days come out as 8, 30 and 70 seconds in the
  // tests below, so time does not grow in proportion to work_days.
  QuoteTest()
      : ConstructionTest(
            testing::all_of({set_row("vl_tbbuilding", "warehouse", {{"work_days", 0.5}}),
                             set_row("vl_tbbuilding", "clinic", {{"work_days", 20.0}}),
                             set_row("vl_tbbuilding", "canteen",
                                     {{"first_cost", 60},
                                      {"first_wood", 8},
                                      {"first_rock", -1},
                                      {"first_work_seconds", 20.0},
                                      {"work_days", 5.0}})})) {}
};

TEST_F(QuoteTest, DurationsByWorkDaysOrBySpan) {
  struct Case {
    const char* kind;
    int units;
    double seconds;
  };
  // Roads and bridges are timed by the number of cells, buildings by their work_days: the clinic
  // takes 70 seconds whether 1 or 4 units are asked for.
  for (const Case& c :
       {Case{"earth", 5, 7.5}, Case{"bridge", 3, 18.0}, Case{"arch", 2, 20.0},
        Case{"warehouse", 1, 8.0}, Case{"clinic", 1, 70.0}, Case{"clinic", 4, 70.0}}) {
    EXPECT_DOUBLE_EQ(construction_quote(village, c.kind, c.units).duration, c.seconds) << c.kind;
  }
  const ConstructionQuoteRecord road = construction_quote(village, "stone", 4);
  // Roads are priced per cell, so four cells of stone cost 8 copper and 4 rock.
  EXPECT_EQ(road.cost, 4 * 2);
  EXPECT_EQ(road.rock, 4 * 1);
}

TEST_F(QuoteTest, FirstCanteenTakesTheFirstBuildValuesThatAreSet) {
  // The fields are copper, wood, rock and seconds. Copper, wood and time come from the first-build
  // values 60, 8 and 20, while the rock stays at the normal 8. One standing canteen ends this, and
  // the full 120, 16, 8 and 30 apply.
  EXPECT_EQ(construction_quote(village, "canteen"), (ConstructionQuoteRecord{60, 8, 8, 20.0}));
  village.add_house(tile(3, 13), "canteen");
  EXPECT_EQ(construction_quote(village, "canteen"), (ConstructionQuoteRecord{120, 16, 8, 30.0}));
}

TEST_F(QuoteTest, FirstHomeAndTheFirstHouseholdsFreeHome) {
  EXPECT_EQ(construction_quote(village, "home"), (ConstructionQuoteRecord{40, 6, 0, 16.0}));
  village.player["guide_step"] = 6;  // the guided opening lets the first household settle
  // The guide step alone changes nothing; the invitation must be set as well before the cottage is
  // free. Even then it takes 12 seconds of work.
  EXPECT_EQ(construction_quote(village, "home").cost, 40);
  village.player["first_household_invited"] = true;
  EXPECT_EQ(construction_quote(village, "home"), (ConstructionQuoteRecord{0, 0, 0, 12.0}));
  village.player["settlement_open"] = true;  // no longer the first home
  // No home stands in this village, yet the full price applies: an open settlement is enough to
  // end the first-home terms.
  EXPECT_EQ(construction_quote(village, "home"), (ConstructionQuoteRecord{80, 12, 6, 24.0}));
}

TEST_F(QuoteTest, RequiredWorkWorkTimeAndProgress) {
  // A stored duration wins over the cell count. A record without one is timed by its cells, 5.5
  // seconds for three.
  EXPECT_DOUBLE_EQ(required_work({{"duration", 9.0}, {"cells", {1, 2}}}), 9.0);
  EXPECT_DOUBLE_EQ(required_work({{"cells", {1, 2, 3}}}), 5.5);
  // Seconds are rounded up, so 7.2 shows as 8 and work that is left never shows as 0; negative
  // time is held at 0.
  EXPECT_EQ(work_time(7.2), "8 s");
  EXPECT_EQ(work_time(-3.0), "0 s");
  // 5.5 of 20 is 27.5%, shown rounded down as 27, and the 14.5 seconds left are rounded up to 15.
  // Work beyond the duration is held at 100% and 0 seconds.
  EXPECT_EQ(project_progress({{"duration", 20.0}, {"work", 5.5}}), "27% done, 15 s to go");
  EXPECT_EQ(project_progress({{"duration", 20.0}, {"work", 25.0}}), "100% done, 0 s to go");
}

TEST_F(ConstructionTest, UnlockTiers) {
  struct Case {
    const char* kind;
    std::function<void(Village&)> reach;  // what unlocks it
  };
  const std::vector<Case> cases = {
      {"armory", [](Village& v) { v.player["defense"]["due"] = 5; }},
      {"market", [](Village& v) { v.day = 2; }},
      {"bridge", [](Village& v) { Quests::record(v, "fresh_wood"); }},
      {"ditch", [](Village& v) { v.add_house(tile(3, 13), "warehouse"); }},
      {"home", [](Village& v) { v.player["guide_step"] = 6; }},
      {"timber", [](Village& v) { v.player["harvested"] = 1; }},
      {"arch", [](Village& v) { Economy::award(v, "first_sale"); }},
      {"stone", [](Village& v) { v.add_house(tile(3, 13), "home"); }},
      {"kiln", [](Village& v) { Quests::record(v, "first_copper"); }},
      {"inn", [](Village& v) { v.add_house(tile(3, 13), "quarry"); }},
      {"smith", [](Village& v) { Economy::award(v, "built_smith"); }},
      {"weaver", [](Village& v) { v.player["training"] = "skip"; }},
      {"mine",
       [](Village& v) {
         // Two residents are added for the mine; the checks after the loop show that a single one
         // already unlocks the timber yard but not the kiln.
         v.people.push_back({{"id", 1}});
         v.people.push_back({{"id", 2}});
       }},
  };
  for (const Case& c : cases) {
    // Each row starts from a new village and is checked as locked first, so the unlocking can only
    // come from that row's own step and not from an earlier one.
    Village v(1);
    EXPECT_FALSE(building_unlocked(v, c.kind)) << c.kind;
    c.reach(v);
    EXPECT_TRUE(building_unlocked(v, c.kind)) << c.kind;
  }
  for (const char* open : {"warehouse", "locker", "earth", "canteen", "farm"}) {
    EXPECT_TRUE(building_unlocked(village, open)) << open;
  }
  // An unknown kind counts as locked.
  EXPECT_FALSE(building_unlocked(village, "castle"));
  Village one(1);
  one.people.push_back({{"id", 1}});
  EXPECT_TRUE(building_unlocked(one, "timber"));
  EXPECT_FALSE(building_unlocked(one, "kiln"));
}

TEST_F(ConstructionTest, BudgetPlanPullsOnlyWhatIsNeeded) {
  carry("wood", 8);
  const Budget::Plan plan = Budget::plan(village, {{"cost", 5}, {"wood", 3}});
  ASSERT_EQ(plan.pulls.size(), 1u);
  // The pull is the 3 wood needed, while have reports the full 8 in the bag.
  EXPECT_EQ(plan.pulls[0].amount, 3);
  // The board points at the real bag inside the village, not at a copy, so a plan should be used
  // before the village's records change.
  EXPECT_EQ(plan.pulls[0].board, &village.player["bag"]);
  EXPECT_EQ(plan.have.at("wood"), 8);
  EXPECT_TRUE(plan.missing.empty());

  // The first plan took nothing, as the 8 wood are still counted. An amount of 0 is left out of
  // need but still reported in have, and the absent rock is listed as missing by 2.
  const Budget::Plan no_wood = Budget::plan(village, {{"cost", 5}, {"wood", 0}, {"rock", 2}});
  EXPECT_FALSE(no_wood.need.count("wood"));
  EXPECT_EQ(no_wood.have.at("wood"), 8);
  ASSERT_EQ(no_wood.missing.size(), 1u);
  EXPECT_EQ(no_wood.missing[0], (std::pair<std::string, std::int64_t>{"rock", 2}));
}

TEST_F(ConstructionTest, BudgetPayTakesAllOrNothing) {
  carry("wood", 8);
  const std::int64_t copper = village.copper;
  // Copper is short by 1 and wood by 10 - 8 = 2. Both are reported together, and the 8 wood in the
  // bag stay untouched, since nothing may be taken until the whole bill can be met.
  const Result short_of = Budget::pay(village, {{"cost", copper + 1}, {"wood", 10}});
  EXPECT_FALSE(short_of.ok);
  EXPECT_EQ(short_of.key, "BUDGET_SHORT");
  EXPECT_EQ(short_of.message(), "Still missing: Copper short by 1, Wood short by 2");
  EXPECT_EQ(village.copper, copper);
  EXPECT_EQ(carried("wood"), 8);

  // A bill of 0 succeeds without opening today's cash record, so that record appears only when
  // copper is really spent.
  EXPECT_TRUE(Budget::pay(village, {{"cost", 0}}).ok);
  EXPECT_FALSE(village.player.contains("cash_today"));

  const std::int64_t revision = village.inventory_revision;
  // The price may be given as copper as well as cost.
  EXPECT_TRUE(Budget::pay(village, {{"copper", 30}, {"wood", 5}}).ok);
  EXPECT_EQ(village.copper, copper - 30);
  EXPECT_EQ(carried("wood"), 3);
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "build"), -30);
  // One payment raises the revision by exactly one, although copper and wood both changed.
  EXPECT_EQ(village.inventory_revision, revision + 1);
}

TEST_F(ConstructionTest, BudgetFromAnOriginSearchesReachableWarehousesOnly) {
  village.add_house(tile(3, 13), "warehouse");
  village.add_house(tile(12, 12), "warehouse");
  // 2 rock west of the river and 4 east make exactly the 6 asked for, so losing either warehouse
  // leaves the plan short.
  ASSERT_TRUE(Grid::store_piece((*village.house(tile(3, 13)))["grid"], "rock", {}, 2));
  ASSERT_TRUE(Grid::store_piece((*village.house(tile(12, 12)))["grid"], "rock", {}, 4));
  const engine::Value quote = {{"cost", 0}, {"rock", 6}};
  EXPECT_TRUE(Budget::plan(village, quote).missing.empty());
  EXPECT_TRUE(Budget::plan(village, quote, village.manor_site).missing.empty());
  // An origin of -1 is not the same as leaving it out: it reaches no warehouse, and have then
  // lists rock as 0.
  EXPECT_EQ(Budget::plan(village, quote, -1).have.at("rock"), 0);
  // Without the bridge the east warehouse is out of reach.
  village.land.bridges.clear();
  // The refresh makes the land take in the missing bridge. From the manor only the western
  // warehouse with its 2 rock can then be reached.
  village.land.refresh();
  const Budget::Plan west = Budget::plan(village, quote, village.manor_site);
  EXPECT_EQ(west.have.at("rock"), 2);
}

TEST_F(ConstructionTest, BudgetCheckOfABill) {
  // An empty bill asks for nothing and passes.
  EXPECT_TRUE(check_construction_budget(village, {}).ok);
  // Asking for 5 more than the village owns keeps the case valid whatever copper the fixture
  // starts with.
  const Result cost = check_construction_budget(village, {village.copper + 5, 0, 0, 1.0});
  EXPECT_EQ(cost.key, "BUILD_COST");
  EXPECT_EQ(cost.message(),
            "Not enough copper: " + std::to_string(village.copper + 5) + " needed.");
  carry("wood", 2);
  // The copper part is 0, so the check goes on to materials: 5 wood against 2 carried is short by
  // 3, and 1 rock against none is short by 1. Both are named in one message, each with the shop
  // that sells it.
  const Result wood = check_construction_budget(village, {0, 5, 1, 1.0});
  EXPECT_EQ(wood.key, "BUILD_MATERIAL_SHORT");
  EXPECT_EQ(wood.message(),
            "Not enough materials: Wood short by 3, sold at the timber yard; Stone short by 1, "
            "sold at the pottery and stone shop");
}

TEST_F(ConstructionTest, EveryMessageHasBothLanguagesWithTheSamePlaceholders) {
  // The list is kept by hand, so a new message is covered only once its key is added here.
  const std::vector<std::string> keys = {"BUILD_RETIRED",
                                         "BUILD_FORT_ONLY",
                                         "BUILD_MANOR_FIXED",
                                         "BUILD_HOE_FIELD",
                                         "BUILD_INVALID",
                                         "BUILD_QUARTER",
                                         "BUILD_SINGLE_DOCK",
                                         "BUILD_BLOCKED",
                                         "BUILD_COAST_TRAIL",
                                         "BUILD_TOWN_TRAIL",
                                         "BUILD_ORDER_EXISTS",
                                         "BUILD_CHECK_GROUND",
                                         "BUILD_RIVER_SLOPE",
                                         "BUILD_CLEAR_STUMP",
                                         "BUILD_CLEAR_SITE",
                                         "BUILD_ROAD_EXISTS",
                                         "HOUSEHOLD_ROAD",
                                         "BUILD_DOCK_WATER",
                                         "BUILD_MINE_EAST",
                                         "BUILD_SINGLE_MINE",
                                         "BUILD_FLOWING_BANK",
                                         "BUILD_WAIT_ALARM",
                                         "BUILD_COST",
                                         "BUILD_MATERIAL_SHORT",
                                         "BUDGET_SHORT",
                                         "BUILD_TIME_SECONDS",
                                         "GOV_PROJECT_PROGRESS",
                                         "BUILD_MATERIAL_AMOUNT",
                                         "BUILD_MATERIAL_SEPARATOR",
                                         "SHOP_TIMBER_NAME",
                                         "SHOP_POTTERY_NAME",
                                         "MAT_COINS",
                                         "MAT_MISSING",
                                         "UI_LIST_SEPARATOR",
                                         "BUILD_BRIDGE_LINE",
                                         "BUILD_BRIDGE_BANK",
                                         "BUILD_BRIDGE_SPAN",
                                         "BUILD_FUNDED",
                                         "DEMOLISH_SELECT",
                                         "DEMOLISH_CROSSING",
                                         "DEMOLISH_DETOUR",
                                         "DEMOLISH_FIXED",
                                         "DEMOLISH_FIRST_HARVEST",
                                         "DEMOLISH_BUSY",
                                         "DEMOLISH_DONE",
                                         "FIELD_SELECT",
                                         "FARMS_REAP",
                                         "FARMS_ROOT",
                                         "FARMS_RETURN",
                                         "FILL_FIELD_EMPTY",
                                         "FIELD_FILL_STOCK",
                                         "FARMS_KEEP_OTHER",
                                         "FIELD_FILL_ASSIGNED",
                                         "ORDER_NOT_FOUND",
                                         "RELOCATE_FIXED",
                                         "RELOCATE_SELECT",
                                         "ORDER_CANCEL_DONE",
                                         "RELOCATE_ORDER_DONE",
                                         "RELOCATE_UNCHANGED",
                                         "RELOCATE_DONE",
                                         "ROAD_COMPLETE"};
  // The conversions of a template, in order ("%%" is no conversion).
  auto conversions = [](const std::string& text) {
    std::string out;
    // Comparing i + 1 with the size keeps text[i + 1] in range and also copes with an empty text,
    // where size() - 1 would wrap round to a huge number.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '%') continue;
      if (text[i + 1] != '%') out += text[i + 1];
      // Steps over the character after the sign, so the second half of "%%" does not start a
      // conversion of its own: "%d%% done" gives "d".
      ++i;
    }
    return out;
  };
  for (const std::string& key : keys) {
    const std::string zh = engine::tr_in("zh_CN", key);
    const std::string en = engine::tr_in("en", key);
    // A missing translation comes back as the key itself, which is what these two checks rule out.
    EXPECT_NE(zh, key);
    EXPECT_NE(en, key);
    // Order matters as well as number: one list of arguments serves both languages, so "sd" in one
    // and "ds" in the other would put values in the wrong places.
    EXPECT_EQ(conversions(zh), conversions(en)) << key;
  }
}

}  // namespace
}  // namespace vellmar
