// The granary's reckoning: whole milling batches, dishes in menu order, the fullness cap, the
// day's decay and which stores count.
#include "game/vellmar/kitchen/granary_stock.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::set_row;

// Hulling at 2 paddy to 1 grain, and two open dishes that both want grain: the plain rice first.
testing::Patch granary_tables() {
  // The patch makes milling work in whole batches: a batch takes 2 paddy and gives 1 grain, so an
  // odd paddy is never used.
  return testing::all_of({
      set_row("vl_tbrecipe", "manor_grain",
              {{"materials", nlohmann::json::array({nlohmann::json::array({"paddy", 2})})},
               {"output_count", 1}}),
      set_row("vl_tbcanteendish", "pickled_greens", {{"recipe_id", ""}}),
  });
}

// The patched tables must be in force before the menu is built, and the shipped ones must be back
// before it is rebuilt. Member order keeps both rules, so moving a member changes what later tests
// see in the menu.
class GranaryStockTest : public ::testing::Test {
 protected:
  // The menu is built in the constructor's body because config_ is set up by then, so the patched
  // rows are the ones read.
  GranaryStockTest() : config_(granary_tables()) { Canteen::init_menu(); }

  // Returns the lot's index, which store() and village.house() take to reach the building again.
  static int build(Village& v, int x, int y, const char* kind) {
    const int site = Land::index({x, y});
    v.add_house(site, kind);
    return site;
  }
  // The site must already hold a house, since the pointer is used unchecked. A failed assertion
  // here leaves only this helper, and the test itself goes on.
  static void store(Village& v, int site, const char* item, int n) {
    ASSERT_TRUE(store_batch(v, *v.house(site), item, Value::object(), n)) << item;
  }
  // The number at the end gives each resident a different name.
  static void people(Village& v, int n) {
    for (int i = 0; i < n; ++i) testing::add_resident(v, "阿" + std::to_string(i));
  }

  // Declared first so that it runs last: the menu is rebuilt once the shipped tables are back.
  struct MenuReset {
    ~MenuReset() { Canteen::init_menu(); }
  } menu_reset_;
  testing::VillageScope config_;
};

// One board holds all four goods: 5 paddy and 3 grain make 8 produce, and the 4 seeds are counted
// apart. Counting the wood as well would give 15.
TEST_F(GranaryStockTest, LocalLineCountsProduceAndSeedsOnly) {
  Village village{1};
  const int site = build(village, 6, 14, "warehouse");
  (*village.house(site))["granary"] = true;
  store(village, site, "paddy", 5);
  store(village, site, "grain", 3);
  store(village, site, "seed_rice", 4);
  store(village, site, "wood", 7);  // not produce
  const Granary::LocalStock counts = Granary::local_counts(inventory_grid(*village.house(site)));
  EXPECT_EQ(counts.seeds, 4);
  EXPECT_EQ(counts.produce, 8);
  EXPECT_EQ(Granary::local_counts(Value::object()).produce, 0) << "a missing board counts none";
}

// Each row gives the stores to build and the expected estimate. The expected days are the meals
// times the fullness of one, over the residents times the daily decay, so 5 meals for one resident
// last 5 * rice / decay.
TEST_F(GranaryStockTest, EstimateCases) {
  const double cap = 100.0 - static_cast<double>(ConfigDB::cfg().canteen_hunger_trigger);
  const double rice = Canteen::entry_for("steamed_rice")->hunger;
  const double decay = static_cast<double>(ConfigDB::cfg().canteen_hunger_decay_base);
  // The table uses the full hunger value of the rice, which holds only while that value stays
  // under the cap.
  ASSERT_LT(rice, cap);
  struct Store {
    const char* kind;
    // A null item puts up the building and leaves it empty.
    const char* item;
    int n;
  };
  const struct Case {
    const char* what;
    std::vector<Store> stores;
    int residents;
    // The paddy figure is what whole batches use up, not what is stored: 5 in the warehouse give 4
    // here, and the 2 grain from them make 6 meals.
    std::int64_t ready, held, potential, paddy;
    bool kitchen;
    double days;
  } cases[] = {
      {"5 paddy mill into 2 grain, 1 paddy stays out",
       {{"canteen", nullptr, 0}, {"warehouse", "paddy", 5}}, 2, 0, 0, 6, 4, true,
       6 * rice / (2 * decay)},
      {"rice goes to the earlier dish, mustard waits",
       {{"canteen", nullptr, 0}, {"warehouse", "grain", 3}, {"warehouse", "mustard", 3}}, 1, 0, 0,
       9, 0, true, 9 * rice / decay},
      {"canteen meals are ready, warehouse meals held",
       {{"canteen", "steamed_rice", 2}, {"warehouse", "steamed_rice", 3}}, 1, 2, 3, 0, 0, true,
       5 * rice / decay},
      {"restaurant meals count nowhere",
       {{"canteen", nullptr, 0}, {"restaurant", "steamed_rice", 6}}, 1, 0, 0, 0, 0, true, 0},
      {"no canteen: no days even with meals stored",
       {{"warehouse", "steamed_rice", 4}}, 3, 0, 4, 0, 0, false, 0},
      {"no residents: no demand, no days", {{"canteen", "steamed_rice", 4}}, 0, 4, 0, 0, 0, true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh village for each row keeps stock and residents from carrying over.
    Village village{1};
    int x = 6;
    std::map<std::string, int> sites;
    for (const Store& s : c.stores) {
      // Rows of the same kind share one building, so the grain and the mustard go into a single
      // warehouse.
      if (!sites.contains(s.kind)) {
        sites[s.kind] = build(village, x, 14, s.kind);
        x += 4;
      }
      if (s.item != nullptr) store(village, sites[s.kind], s.item, s.n);
    }
    people(village, c.residents);
    const Granary::Estimate e = Granary::estimate(village);
    EXPECT_EQ(e.ready, c.ready);
    EXPECT_EQ(e.held, c.held);
    EXPECT_EQ(e.potential, c.potential);
    EXPECT_EQ(e.paddy, c.paddy);
    EXPECT_EQ(e.kitchen, c.kitchen);
    EXPECT_EQ(e.people, c.residents);
    // With no residents this is zero, and the days expected below are then zero too, not a
    // division by zero.
    EXPECT_DOUBLE_EQ(e.demand, c.residents * decay);
    EXPECT_NEAR(e.days, c.days, 1e-9);
  }
}

TEST_F(GranaryStockTest, FullnessIsCappedPerDishAndDecaySlowsWithTheTechnology) {
  testing::VillageScope hearty(testing::all_of(
      {granary_tables(), set_row("vl_tbcanteendish", "steamed_rice", {{"hunger", 90.0}})}));
  // The fixture built its menu before this patch, so it has to be built again for the 90 hunger to
  // show.
  Canteen::init_menu();
  Village village{1};
  const int canteen = build(village, 6, 14, "canteen");
  store(village, canteen, "steamed_rice", 3);
  people(village, 2);
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const double cap = 100.0 - static_cast<double>(cfg.canteen_hunger_trigger);
  // The dish must fill more than the cap, or the capped and uncapped sums would agree and the test
  // would prove nothing.
  ASSERT_LT(cap, 90.0);
  Granary::Estimate e = Granary::estimate(village);
  // Three meals count as 3 * cap, not as 270.
  EXPECT_NEAR(e.days, 3 * cap / (2.0 * cfg.canteen_hunger_decay_base), 1e-9);
  // Were the cap 60 and the demand 60 a day, 3 meals would last 3 days, which is one meal a day.
  EXPECT_NEAR(e.daily, 3 * e.demand / (3 * cap), 1e-9) << "meals eaten per day";

  Economy::ledger(village)["tech"].push_back("granary");
  // Confirms that the entry pushed straight into the ledger is recognised before the slower decay
  // is expected.
  ASSERT_TRUE(Economy::learned(village, "granary"));
  e = Granary::estimate(village);
  EXPECT_DOUBLE_EQ(e.demand, 2.0 * cfg.canteen_hunger_decay_granary);
  EXPECT_NEAR(e.days, 3 * cap / (2.0 * cfg.canteen_hunger_decay_granary), 1e-9);
}

}  // namespace
}  // namespace vellmar
