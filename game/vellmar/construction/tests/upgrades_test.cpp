// Building upgrades: the price of each step, the refusals and what an upgrade changes.
#include "game/vellmar/construction/upgrades.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::ConstructionTest;
using testing::tile;

// Tests upgrades at two levels: tables of expected prices go straight to upgrade_quote, while the
// other tests run upgrade() on a prepared village and inspect what changed. Prices are checked
// twice, once with the default rows stripped so that the built-in fallbacks show, and once with
// the shipped table. The village tests rely on those shipped prices, so changing a row there also
// changes the copper, wood and rock they must set up.
struct Quote {
  const char* kind;
  std::int64_t level;
  std::int64_t cost, wood, rock;
};

// Compares whole records, so a missing or additional key fails as well as a wrong number. EXPECT
// rather than ASSERT lets the remaining rows run after a mismatch.
void expect_quotes(const std::vector<Quote>& cases) {
  for (const Quote& q : cases) {
    const UpgradeQuoteRecord got = upgrade_quote(q.kind, q.level);
    EXPECT_EQ(got, (Value{{"cost", q.cost}, {"wood", q.wood}, {"rock", q.rock}}))
        << q.kind << " from level " << q.level;
  }
}

// The upgrade table without its default rows, and timber with a row that only scales.
testing::Patch bare_upgrade_table() {
  return testing::all_of({[](std::string_view base, nlohmann::json& rows) {
                            // The patch is handed tables by name and must leave the others
                            // untouched.
                            if (base != "vl_tbbuildingupgrade") return;
                            // Rows without an id read as an empty string and are kept. Once the
                            // default rows are gone, a kind without its own row reaches the
                            // constants in upgrade_quote.
                            rows.erase(
                                std::remove_if(rows.begin(), rows.end(),
                                               [](const nlohmann::json& row) {
                                                 return row.value("id", "").starts_with("default_");
                                               }),
                                rows.end());
                          },
                          testing::set_row("vl_tbbuildingupgrade", "timber_1",
                                           {{"kind", "timber"},
                                            {"from_level", 1},
                                            {"cost", -1},
                                            {"wood", -1},
                                            {"rock", -1},
                                            {"cost_scale", 1.5},
                                            {"material_cap", 5}})});
}

class BareUpgradeTable : public ConstructionTest {
 protected:
  BareUpgradeTable() : ConstructionTest(bare_upgrade_table()) {}
};

// Timber at level 1 shows the whole path: 60 x 1.5 = 90 copper, then x 1.2 = 108, while wood 6 x
// 1.5 = 9 is cut to the cap of 5. The locker's 4 and 6 wood exceed the fallback cap of 3 because
// amounts written in a row are not capped.
TEST_F(BareUpgradeTable, QuotesScaleTheCataloguePriceAndCapTheMaterials) {
  // The inn costs 220 copper, 24 wood and 14 rock to build; timber 60 copper and 6 wood.
  expect_quotes({
      {"inn", 1, 264, 3, 3},     // ceil(ceil(220 x 1.0) x 1.2)
      {"inn", 2, 539, 3, 3},     // ceil(ceil(220 x 1.75) x 1.4)
      {"inn", 0, 264, 3, 3},     // levels below 1 price the first step
      {"inn", 3, 539, 3, 3},     // and from 3 on the second
      {"locker", 1, 15, 4, 0},   // the table's own copper is marked up too: 12 x 1.2
      {"locker", 2, 34, 6, 2},   // 24 x 1.4
      {"timber", 1, 108, 5, 0},  // the row's scale 1.5 and cap 5
      {"timber", 2, 147, 3, 0},  // no row for level 2
  });
}

// The inn shows the default rows at work: at level 2 its 24 wood scales to 42 and its 14 rock to
// 25, and both are cut to 12.
TEST_F(ConstructionTest, ShippedUpgradeRowsPriceEachStep) {
  expect_quotes({
      {"home", 1, 108, 14, 8},
      {"home", 2, 210, 20, 14},
      {"inn", 1, 264, 8, 8},    // the default row caps materials at 8
      {"inn", 2, 539, 12, 12},  // and at 12 from level 2
      {"warehouse", 1, 72, 8, 4},
  });
}

TEST_F(ConstructionTest, UpgradeRefusalsChangeNothing) {
  const int ruin = tile(20, 20), field = tile(15, 20), top = tile(20, 24), store = tile(12, 2);
  village.add_house(ruin, "warehouse");
  (*village.house(ruin))["ruined"] = true;
  village.add_house(field, "farm");
  village.add_house(top, "warehouse");
  (*village.house(top))["level"] = 3;
  village.add_house(store, "warehouse");
  // With no copper at all, a payment attempted before the other checks would answer with a
  // shortfall instead of the expected refusal.
  village.copper = 0;
  struct Case {
    int site;
    const char* message;
  };
  for (const Case c : {Case{village.manor_site, "家宅为固定建筑"}, Case{tile(25, 40), "请选择建筑"},
                       Case{ruin, "请先重建废墟"}, Case{field, "耕地无需升级"},
                       Case{top, "已达三级"}, Case{store, "Still missing: Copper short by 72"}}) {
    // A full copy taken before the call, so that a change to any building is noticed, not just one
    // at the tested site.
    const Value houses = village.houses;
    const std::string answer = upgrade(village, c.site);
    // Matching the beginning is enough, since the shortfall message may go on to list the missing
    // wood and rock.
    EXPECT_TRUE(answer.starts_with(c.message)) << answer;
    EXPECT_EQ(village.houses, houses) << c.message;
    EXPECT_EQ(village.copper, 0) << c.message;
  }
}

TEST_F(ConstructionTest, UpgradePaysRaisesTheLevelAndAnnouncesIt) {
  const int store = tile(12, 2);
  village.add_house(store, "warehouse");
  village.copper = 100;
  carry("wood", 8);
  // The step costs 72 copper, 8 wood and 4 rock, so one rock must be left over; this tells paying
  // the price apart from emptying the bag.
  carry("rock", 5);
  std::vector<Value> notices;
  auto link = village.construction_finished.connect([&](const Value& n) { notices.push_back(n); });
  const auto appearance = village.appearance_revision;

  EXPECT_EQ(upgrade(village, store), "已升级至2级");
  EXPECT_EQ(village.copper, 100 - 72);
  EXPECT_EQ(carried("wood"), 0);
  EXPECT_EQ(carried("rock"), 1);
  const BuildingRecord& house = *village.house(store);
  EXPECT_EQ(house["level"], 2);
  // The storage grid has to grow together with the level.
  const Extent size = Village::storage_size("warehouse", 2);
  EXPECT_EQ(house["grid"]["w"], size.w);
  EXPECT_EQ(house["grid"]["h"], size.h);
  EXPECT_EQ(village.appearance_revision, appearance + 1);
  // ASSERT guards the index below: without a notice, notices[0] would read past the end.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (Value{{"kind", "warehouse"},
                               {"anchor", store},
                               {"cells", Value::array({store})},
                               {"level", 2},
                               {"rotated", false},
                               {"dock_turn", 0}}));
}

TEST_F(ConstructionTest, UpgradedHomeOffersMoreBeds) {
  const int home = tile(3, 13);
  village.add_house(home, "home");
  // Five residents for four beds leave the last one, index 4, without a home.
  for (int i = 0; i < 5; ++i) resident_at(2, 12 + i);
  Work::homes(village);
  EXPECT_EQ(capacity(village), 4);
  ASSERT_FALSE(village.people[4].contains("home_site"));
  // Exactly the price of the home's first step.
  village.copper = 108;
  carry("wood", 14);
  carry("rock", 8);
  EXPECT_EQ(upgrade(village, home), "已升级至2级");
  EXPECT_EQ(capacity(village), 8);
  // The test does not call Work::homes again, so the fifth resident can get this bed only through
  // upgrade() itself.
  EXPECT_EQ(engine::get_int(village.people[4], "home_site", -1), home);
  EXPECT_EQ(hire(), "乡亲按村庄繁荣与空余民居自行迁入。");
}

}  // namespace
}  // namespace vellmar
