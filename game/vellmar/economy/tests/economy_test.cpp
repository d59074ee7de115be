// The economy ledger: town and selling prices, quality stars, recipe titles and purchases.
#include "game/vellmar/economy/economy.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using testing::all_of;
using testing::set_global;
using testing::set_row;
using testing::VillageScope;

// Checks prices, recipe titles and purchases against patched tables that give three test items
// simple base prices and one shop its own markup. The fixture keeps the patch in place for the
// life of the village and puts the locale back afterwards. Purchases are judged by the result key
// together with copper, ledger or bag, so a refusal must leave the money alone. The helper here
// dereferences the table's answer, so the id passed to it must exist.
const VlRecipe& recipe(std::string_view id) { return *ConfigDB::tables().tbRecipe.get_item(id); }

class EconomyTest : public ::testing::Test {
 protected:
  // Two stars get the multiplier 3.0 and the other grades 1.0, so both ways of pricing a star show
  // up.
  EconomyTest()
      : config_(all_of({set_row("vl_tbitem", "test_ten", {{"price", 10}}),
                        set_row("vl_tbitem", "test_one", {{"price", 1}}),
                        set_row("vl_tbitem", "test_five", {{"price", 5}}),
                        set_row("vl_tbtownshop", "test_shop", {{"markup", 1.2}}),
                        set_global("quality_multipliers", {1.0, 1.0, 3.0, 1.0})})) {
    testing::load_shipped_translations();
  }
  // The locale lives outside the fixture; without this the "fr" set by the title test would reach
  // later tests.
  ~EconomyTest() override { engine::set_locale(engine::DEFAULT_LOCALE); }
  // Declared before village, so the patch is in place when the village is built and is removed
  // after it is destroyed.
  VillageScope config_;
  Village village{1};
};

TEST_F(EconomyTest, TownPriceIsTheMarkupRoundedUpButAlwaysAboveBase) {
  // A shop without a row still gets a price; 14.5 on a base of 10 is a markup of 1.45.
  EXPECT_EQ(Economy::town_price(village, "test_ten", "no_such_shop"), 15);  // 14.5 rounded up
  EXPECT_EQ(Economy::town_price(village, "test_one", "test_shop"), 2);      // the base + 1 floor
  // 10 × 1.2 is already whole and must not be pushed up to 13.
  EXPECT_EQ(Economy::town_price(village, "test_ten", "test_shop"), 12);     // 12.0 stays 12
}

TEST_F(EconomyTest, SalePriceHoldsForADayAndWobblesWithinTenPercent) {
  std::set<std::int64_t> seen;
  for (std::int64_t day = 1; day <= 40; ++day) {
    const std::int64_t price = Economy::sale_price(village, "test_ten", day);
    // Asking twice on one day gives one price, so the wobble hangs on the day and not on the
    // number of calls.
    EXPECT_EQ(price, Economy::sale_price(village, "test_ten", day));
    EXPECT_GE(price, 9);
    EXPECT_LE(price, 11);
    seen.insert(price);
  }
  // Between 9 and 11 there are just three whole prices, so three different ones means each was
  // reached.
  EXPECT_EQ(seen.size(), 3u) << "the wobble reaches 90 % and 110 % within forty days";
  // Writing "trade" straight into the ledger's tech list skips its conditions. From then on the
  // price must not fall below the base of 10.
  Economy::ledger(village)["tech"].push_back("trade");
  for (std::int64_t day = 1; day <= 40; ++day) {
    EXPECT_GE(Economy::sale_price(village, "test_ten", day), 10) << day;
  }
}

TEST_F(EconomyTest, StarsAddAtLeastOneCopperEachOrTheirMultiplier) {
  for (std::int64_t day = 1; day <= 10; ++day) {
    const std::int64_t ordinary = Economy::sale_price(village, "test_five", day);
    // With an ordinary price of 5, one star gives 6 because its multiplier of 1.0 adds nothing,
    // two stars give 15 from the multiplier, and three stars give 8, one copper for each star.
    EXPECT_EQ(Economy::sale_price(village, "test_five", day, 1), ordinary + 1);
    EXPECT_EQ(Economy::sale_price(village, "test_five", day, 2), 3 * ordinary);
    EXPECT_EQ(Economy::sale_price(village, "test_five", day, 3), ordinary + 3);
  }
}

TEST_F(EconomyTest, RecipeTitlesInBothLanguages) {
  struct Case {
    const char* recipe;
    const char* zh;
    const char* en;
  };
  // The first two recipes have titles of their own; in the others %s stands for the name of what
  // the recipe makes.
  const Case cases[] = {
      {"kiln_iron", "炼铁技艺", "Iron Smelting"},
      {"pack_fang_arrow", "兽牙箭制法", "Fang Arrow Fletching"},
      {"meal_bean_stew", "%s食谱", "%s Recipe"},
      {"armory_helm", "%s营造图样", "%s Blueprint"},
      {"workshop_cap", "%s缝制图样", "%s Pattern"},
      {"smith_hoe", "%s锻造图样", "%s Forging Plan"},
  };
  for (const Case& c : cases) {
    for (const auto& [locale, pattern] : {std::pair{"zh_CN", c.zh}, std::pair{"en_GB", c.en}}) {
      engine::set_locale(locale);
      // Read after the locale is set, so the name is in the same language as the pattern.
      const std::string name = Economy::result_name(recipe(c.recipe).output);
      std::string expected = pattern;
      if (const auto at = expected.find("%s"); at != std::string::npos) {
        expected.replace(at, 2, name);
        EXPECT_NE(name, recipe(c.recipe).output) << "a display name, not the id";
      }
      EXPECT_EQ(Economy::recipe_title(&recipe(c.recipe)), expected) << c.recipe << " " << locale;
    }
  }
  engine::set_locale("fr");
  // For "fr" the title comes back in Chinese.
  EXPECT_EQ(Economy::recipe_title(&recipe("kiln_iron")), "炼铁技艺");
  EXPECT_EQ(Economy::recipe_title(nullptr), "");
}

TEST_F(EconomyTest, BuyRecipeRefusalsPayNothing) {
  struct Case {
    const char* recipe;
    const char* shop;
    std::int64_t day;
    std::int64_t copper;
    const char* key;
  };
  // 99999 copper rules out a shortage, so those refusals come from the shop's other rules; only
  // the last case is short of coins. The two rod cases differ only in the day and get different
  // answers.
  const Case cases[] = {
      {"kiln_iron", "smith", 1, 99999, "TRADE_RECIPE_COUNTER"},
      {"manor_fishing_rod", "fish", 1, 99999, "TRADE_ROD_TOMORROW"},
      {"manor_fishing_rod", "fish", 2, 99999, "TRADE_ROD_FIRST"},
      {"kiln_bronze", "pottery", 1, 99999, "TRADE_ORE_LESSON"},
      {"kiln_iron", "pottery", 1, 5, "TRADE_SHORT_COINS"},
  };
  for (const Case& c : cases) {
    // A fresh village for each case keeps its ledger and copper apart from the others.
    Village v(1);
    v.day = c.day;
    v.copper = c.copper;
    const Result r = Economy::buy_recipe(v, c.shop, recipe(c.recipe));
    EXPECT_FALSE(r.ok) << c.recipe;
    EXPECT_EQ(r.key, c.key) << c.recipe;
    EXPECT_EQ(v.copper, c.copper);
    EXPECT_TRUE(Economy::ledger(v)["recipes"].empty());
  }
  village.copper = 500;
  const std::int64_t price = Economy::recipe_price(village, recipe("kiln_iron"));
  EXPECT_GE(price, ConfigDB::cfg().recipe_min_price);
  const Result bought = Economy::buy_recipe(village, "pottery", recipe("kiln_iron"));
  EXPECT_TRUE(bought.ok);
  EXPECT_EQ(bought.key, "TRADE_RECIPE_LEARNED");
  EXPECT_EQ(village.copper, 500 - price);
  // Spending is booked as a negative amount in the day's cash record.
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "cost"), -price);
  EXPECT_TRUE(Economy::knows(village, "kiln", "iron"));
  // A second purchase of a known recipe is refused and must not charge again.
  EXPECT_EQ(Economy::buy_recipe(village, "pottery", recipe("kiln_iron")).key, "TRADE_RECIPE_KNOWN");
  EXPECT_EQ(village.copper, 500 - price);
}

TEST_F(EconomyTest, BuyItemPaysOnlyForWhatFitsTheBag) {
  village.copper = 30;
  // The last argument is the price: 0 counts as not for sale, and 31 is one more than the village
  // has.
  EXPECT_EQ(Economy::buy_item(village, "wood", 0).key, "TRADE_UNAVAILABLE");
  EXPECT_EQ(Economy::buy_item(village, "wood", 31).key, "TRADE_SHORT_COINS");
  // The price is affordable, so this refusal comes from the bag, and the copper stays at 30.
  EXPECT_EQ(Economy::buy_item(village, "pack_cloth", 10).key, "TRADE_BAG_FULL");
  EXPECT_EQ(village.copper, 30);
  const Result r = Economy::buy_item(village, "wood", 10);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.key, "TRADE_ITEM_BOUGHT");
  EXPECT_EQ(village.copper, 20);
  EXPECT_EQ(Grid::count(village.player["bag"], "wood"), 1);
}

TEST_F(EconomyTest, LedgerAwardsOnceAndSalesGoToToday) {
  village.day = 3;
  Economy::award(village, "first_sale");
  village.day = 4;
  Economy::award(village, "first_sale");
  // The second award on day 4 does not move the date of the first.
  EXPECT_EQ(Economy::ledger(village)["achieved"]["first_sale"]["day"], 3);
  Economy::record_sale(village, 7);
  Economy::record_sale(village, 5);
  // Sales of one day add up under the day number written as text: 7 + 5 = 12.
  EXPECT_EQ(Economy::ledger(village)["sales"]["4"], 12);
  // "trade" asks for a market as well as the first sale.
  EXPECT_FALSE(Economy::learned(village, "trade"));
  Economy::award(village, "built_market");
  EXPECT_TRUE(Economy::learned(village, "trade"));
}

}  // namespace
}  // namespace vellmar
