// Rural item rules: gathering costs by tier, tool kinds, food values and weapons.
#include "game/vellmar/data/rural.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/generated/code/vl_item.hpp"
#include "game/vellmar/testing/item_rows.hpp"

namespace vellmar {
namespace {

using testing::rows_of;

// Checks the rules that Rural derives from item rows and item ids. SetUp() loads ten small rows
// through Rural::init() before each test, and the tests then query the static functions and
// tables. The rows are chosen so that an id and its tier or flags sometimes disagree.
class RuralTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Rural::init(
        rows_of<VlTbItem>("tbItem", {{{"id", "hoe"}},
                                     {{"id", "steel_hoe"}, {"tool_tier", 3}},
                                     {{"id", "iron_pick"}, {"tool_tier", 2}},
                                     {{"id", "toy_pick"}},
                                     {{"id", "wood_axe"}, {"tool_tier", 1}},
                                     {{"id", "axe_handle"}, {"tool_tier", 1}},
                                     {{"id", "sword"}, {"is_weapon", true}},
                                     {{"id", "ration"}, {"stamina_restore", 12}, {"hp_restore", 3}},
                                     {{"id", "herb"}, {"hp_restore", 5}},
                                     {{"id", "wood"}}}));
  }
};

TEST_F(RuralTest, GatheringCostByTier) {
  // The expected costs follow 6 - tier, held between 2 and 5: tier 3 costs 3, tier -1 stays at 5
  // and tier 7 stays at 2.
  const std::pair<int, double> cases[] = {{-1, 5}, {0, 5}, {1, 5}, {2, 4}, {3, 3}, {4, 2}, {7, 2}};
  for (auto [tier, cost] : cases) EXPECT_EQ(Rural::gathering_cost(tier), cost) << tier;
}

TEST_F(RuralTest, ToolKindsAndTiers) {
  struct Case {
    const char* item;
    int tier;
    bool hoe, pick, axe, weapon;
  };
  // A hoe needs only its name, even without a row (unknown_hoe), but "shoe" shows that ending in
  // those letters is not enough. A pick also needs a tier, so toy_pick at tier 0 is none, and
  // axe_handle has a tier but the wrong ending.
  const Case cases[] = {
      {"hoe", 0, true, false, false, false},       {"steel_hoe", 3, true, false, false, false},
      {"iron_pick", 2, false, true, false, false}, {"toy_pick", 0, false, false, false, false},
      {"wood_axe", 1, false, false, true, false},  {"axe_handle", 1, false, false, false, false},
      {"sword", 0, false, false, false, true},     {"unknown_hoe", 0, true, false, false, false},
      {"shoe", 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rural::tier(c.item), c.tier) << c.item;
    EXPECT_EQ(Rural::is_hoe(c.item), c.hoe) << c.item;
    EXPECT_EQ(Rural::is_pick(c.item), c.pick) << c.item;
    EXPECT_EQ(Rural::is_axe(c.item), c.axe) << c.item;
    EXPECT_EQ(Rural::is_weapon(c.item), c.weapon) << c.item;
  }
}

TEST_F(RuralTest, FoodIsWhatRestoresSomething) {
  // Of the ten rows only ration and herb restore anything, so the other eight must leave no entry.
  EXPECT_EQ(Rural::FOOD_ENERGY.size(), 2u);
  EXPECT_EQ(Rural::FOOD_ENERGY.at("ration"), (Rural::Food{12, 3}));
  EXPECT_EQ(Rural::FOOD_ENERGY.at("herb"), (Rural::Food{0, 5}));
  EXPECT_EQ(Rural::EQUIPMENT.count("hoe"), 0u);
}

}  // namespace
}  // namespace vellmar
