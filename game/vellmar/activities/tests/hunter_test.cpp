// The hunter: when he counts as met, the lodge's door, its bounties, the barter at his stand and
// his look.
#include "game/vellmar/activities/hunter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Each test gets a village of its own, and the constructor empties both grids, so the counts and
// free cells a test looks at come only from what it stacked itself.
class HunterTest : public testing::ConstructionTest {
 protected:
  HunterTest() {
    bag()["pieces"] = Value::array();
    belt()["pieces"] = Value::array();
  }
  Value& bag() { return village.player["bag"]; }
  Value& belt() { return village.player["hotbar"]; }
  // Sets the counter instead of adding to it: 15 followed by 16 stands for 16 kills, not 31.
  void count(const char* key, std::int64_t n) { Quests::set_count(village, key, n); }
  // Puts n pieces as one new stack into a free cell. A failed ASSERT leaves only this helper: the
  // calling test is marked as failed but goes on.
  static void stack(Value& grid, const char* item, int n) {
    ASSERT_TRUE(
        Grid::put_at(grid, item, Value::object(), n, Grid::empty_cell(grid), Grid::next_id(grid)));
  }
  // A missing cash_today record reads as 0, nothing booked yet.
  std::int64_t other_today() const {
    const Value* today = engine::find(village.player, "cash_today");
    return today != nullptr ? engine::get_int(*today, "other") : 0;
  }
  // The lodge's letter, as the quests send it once the mountain's fifth floor is reached.
  void invite() {
    ASSERT_TRUE(
        Quests::letter(village, "initiation", "Lodge", "Lin Mao", "Come and sign.", "story"));
  }
};

TEST_F(HunterTest, MetByHisVisitTheMountainOrAHunt) {
  const std::vector<std::pair<const char*, std::function<void(Village&)>>> ways = {
      {"visit", [](Village& v) { Quests::set_count(v, "mountain_visit", 1); }},
      {"sword", [](Village& v) { Quests::set_count(v, "hunter_sword", 1); }},
      {"deep floor",
       [](Village& v) {
         v.player["range_survey"] = {{"deepest", 2}};
       }},
      {"a hunt", [](Village& v) { Quests::set_count(v, "hunt", 1); }},
  };
  EXPECT_FALSE(Hunter::unlocked(village));
  village.player["range_survey"] = {{"deepest", 1}};
  EXPECT_FALSE(Hunter::unlocked(village)) << "the first floor alone does not count";
  for (const auto& [name, way] : ways) {
    // A new village for each way: in a shared one the first way would already make him met, and
    // the later ones would prove nothing.
    Village v{1};
    way(v);
    EXPECT_TRUE(Hunter::unlocked(v)) << name;
  }
}

TEST_F(HunterTest, TheLodgeOpensToItsLetterOrAMember) {
  EXPECT_FALSE(Hunter::lodge_open(village));
  invite();
  EXPECT_TRUE(Hunter::lodge_open(village));
  // This village got no letter, so membership alone must open the door.
  Village member{1};
  Quests::set_count(member, "hunter_member", 1);
  EXPECT_TRUE(Hunter::lodge_open(member));
}

TEST_F(HunterTest, ABountyIsPaidOnceToAMemberWhoHuntedEnough) {
  count("hunter_member", 1);
  count("hunt_0", 15);
  const std::int64_t copper = village.copper;
  EXPECT_EQ(Hunter::bounty_kills(village, 0), 15);
  EXPECT_FALSE(Hunter::claim_bounty(village, 0));
  // The goal of kind 0 is 16: with 15 kills the claim was refused, with 16 it pays 120 copper.
  count("hunt_0", 16);
  EXPECT_TRUE(Hunter::claim_bounty(village, 0));
  EXPECT_EQ(village.copper, copper + 120);
  EXPECT_EQ(other_today(), 120) << "booked as other income";
  EXPECT_TRUE(Hunter::bounty_claimed(village, 0));
  EXPECT_FALSE(Hunter::claim_bounty(village, 0)) << "once";
  EXPECT_EQ(village.copper, copper + 120);
  count("hunt_0", 20);
  EXPECT_EQ(Hunter::bounty_kills(village, 0), 16) << "kills past the goal show the goal";

  // Each kind has its own goal and pay; kinds outside 0 to 3 have none.
  count("hunt_3", 10);
  EXPECT_TRUE(Hunter::claim_bounty(village, 3));
  // The sum of both bounties: 120 for kind 0 and 80 for kind 3.
  EXPECT_EQ(village.copper, copper + 200);
  // Far more kills than the goals met above, so the refusal comes from the kind and not from too
  // few kills.
  count("hunt_4", 99);
  EXPECT_FALSE(Hunter::claim_bounty(village, 4));
  EXPECT_FALSE(Hunter::claim_bounty(village, -1));
  EXPECT_EQ(Hunter::bounty_kills(village, 4), 0);
}

TEST_F(HunterTest, AnInvitedPlayerWhoHasNotSignedCannotClaim) {
  invite();
  count("hunt_1", 12);
  const std::int64_t copper = village.copper;
  EXPECT_TRUE(Hunter::lodge_open(village));
  // The letter opens the lodge, but a claim also asks for hunter_member. The refusal must leave
  // the bounty unclaimed, or it would be lost to him once he signs.
  EXPECT_FALSE(Hunter::claim_bounty(village, 1));
  EXPECT_EQ(village.copper, copper);
  EXPECT_FALSE(Hunter::bounty_claimed(village, 1));
}

TEST_F(HunterTest, TheBarterTakesTheBagFirstThenTheHotbar) {
  count("mountain_visit", 1);
  // A bow costs 5 fangs and 3 bristles. The fangs lie 3 in the bag and 2 in the hotbar, so neither
  // grid can pay alone and the trade has to draw on both.
  stack(bag(), "fang", 3);
  stack(belt(), "fang", 2);
  stack(bag(), "bristle", 3);
  stack(belt(), "wood", 4);
  const std::int64_t revision = village.inventory_revision;
  EXPECT_TRUE(Hunter::trade(village, "bow"));
  EXPECT_EQ(Grid::count(bag(), "fang") + Grid::count(belt(), "fang"), 0);
  EXPECT_EQ(Grid::count(bag(), "bristle"), 0);
  EXPECT_EQ(Grid::count(bag(), "bow"), 1);
  EXPECT_EQ(Grid::count(belt(), "wood"), 4);
  EXPECT_GT(village.inventory_revision, revision);
  EXPECT_FALSE(Hunter::trade(village, "bow")) << "the materials are spent";
}

TEST_F(HunterTest, ABarterThatCannotFinishChangesNothing) {
  // Exactly the price of a bow, so the first refusal can only come from his not having been met.
  stack(bag(), "fang", 5);
  stack(bag(), "bristle", 3);
  EXPECT_FALSE(Hunter::trade(village, "bow")) << "he has not been met";
  count("mountain_visit", 1);
  EXPECT_FALSE(Hunter::trade(village, "sword")) << "not on his list";
  // A bag so full that even the freed cells are taken: one stack per cell, the fangs and
  // bristles among them only partly spent.
  bag()["pieces"] = Value::array();
  // Paying 5 of 8 fangs and 3 of 4 bristles would leave stacks of 3 and 1. Both keep their cells,
  // so no room for the bow appears.
  stack(bag(), "fang", 8);
  stack(bag(), "bristle", 4);
  while (Grid::empty_cell(bag()).x >= 0) stack(bag(), "rock", 30);
  // Whole copies are compared, not counts, so a stack that was moved, split or put back elsewhere
  // would show too.
  const Value before_bag = bag(), before_belt = belt();
  const std::int64_t revision = village.inventory_revision;
  EXPECT_FALSE(Hunter::trade(village, "bow"));
  EXPECT_EQ(bag(), before_bag);
  EXPECT_EQ(belt(), before_belt);
  EXPECT_EQ(village.inventory_revision, revision);
  // Short of one material: nothing is taken either.
  bag()["pieces"] = Value::array();
  // What he does have is spread over both grids, so a trade that took from one before finding the
  // shortage would be seen here.
  stack(bag(), "copper_ore", 6);
  stack(bag(), "rock", 6);
  stack(belt(), "reed_arrow", 4);
  stack(belt(), "shed_antler", 2);
  const Value short_bag = bag(), short_belt = belt();
  EXPECT_FALSE(Hunter::trade(village, "steel_blade"));
  EXPECT_EQ(bag(), short_bag);
  EXPECT_EQ(belt(), short_belt);
}

TEST(HunterLook, AManInTheLongGownUnderAStrawHat) {
  testing::VillageScope scope;
  const Value look = Hunter::look();
  // A look that normalize returns unchanged has nothing left for it to fill in or correct.
  EXPECT_EQ(look, Appearance::normalize(look)) << "a complete look";
  EXPECT_EQ(look["sex"], "M");
  EXPECT_EQ(look["outfit"], "Outfit_M02");
  EXPECT_EQ(look["palette"], 2);
  EXPECT_EQ(look["skin_color"], "b78362");
  EXPECT_EQ(look["hair_color"], "776b61");
  EXPECT_EQ(look["brow_color"], "594b40");
  EXPECT_EQ(look["headwear"], Appearance::head_model("straw"));
}

}  // namespace
}  // namespace vellmar
