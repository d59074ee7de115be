// Careers through the running rules: shorter personal crafting and hand work, better wood prices,
// choices that survive a save, and saves whose skills or bag are bad are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/hash.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

// A smithy at (10, 30) with the steel hoe's recipe (3 s here) and a kiln at (6, 30) with the
// charcoal batch bought.
class CareerTest : public testing::StockTest {
 protected:
  // The recipe's time is patched through the base class, before the buildings are placed. Three
  // seconds make a bonus of a tenth easy to follow: 2.7 s.
  CareerTest()
      : StockTest(testing::set_row("vl_tbrecipe", "pack_steel_hoe", {{"craft_seconds", 3.0}})) {
    village.clock = testing::hour(9);
    village.player["stamina"] = 100.0;
    build(10, 30, "smith");
    build(6, 30, "kiln");
    for (const char* id : {"pack_steel_hoe", "kiln_charcoal"}) {
      village.player["economy"]["recipes"].push_back(id);
    }
  }
  // Puts the player on the exact cell of a tile, for work that is begun at a station.
  void stand_at(int tile) {
    const Cell c = Land::cell(tile);
    village.player["x"] = c.x;
    village.player["y"] = c.y;
  }
  // Craft at level 5 with its first path chosen (kind 0: shorter work).
  void craftsman() {
    // A level is the number of thresholds reached, so the fifth one, at index 4, is the least
    // experience that gives level 5.
    village.player["proficiency"]["craft"] = Skills::thresholds("craft")[4];
    village.player["quests"]["mail"]["craft5"] = "...";
    // A failing ASSERT returns only from this helper, so the calling test would still run on.
    ASSERT_TRUE(Skills::choose(village, "craft", 5, 0));
  }
};

TEST_F(CareerTest, TheCraftPathShortensPersonalJobsAndHandBatches) {
  craftsman();
  // The hoe uses one steel and one wood; three wood remain when the kiln batch begins.
  stack(village.player["bag"], "steel", 1);
  stack(village.player["bag"], "wood", 4);
  village.player["x"] = 10.0;
  village.player["y"] = 32.0;
  const Result job = Craft::begin(village, at(10, 30), "steel_hoe");
  ASSERT_TRUE(job.ok) << job.key;
  // 3 s x (1 - 0.1) = 2.7 s. The number is fixed here and so relies on a configured bonus of 0.1,
  // whereas the kiln check below reads the bonus from the configuration.
  EXPECT_NEAR(engine::get_real(village.player["craft_job"], "duration"), 2.7, 1e-9);
  // The clock sums steps of 0.05 s, so the last step may land a hair short of 2.7 s.
  int steps = 0;
  // The limit of 100 steps ends the loop if the job never finishes; 2.7 / 0.05 is 54 steps.
  while (engine::has(village.player, "craft_job") && steps < 100) {
    update(village, 0.05);
    ++steps;
  }
  EXPECT_GE(steps, 54);
  EXPECT_LE(steps, 55);

  const int kiln = at(6, 30);
  // The kiln has its own station tile, so the player leaves the smithy before the hand batch.
  stand_at(Economy::station(village, kiln));
  const VlRecipe* charcoal = ConfigDB::tables().tbRecipe.get_item("kiln_charcoal");
  ASSERT_NE(charcoal, nullptr);
  const Result batch = Economy::begin_manual(village, kiln, "charcoal");
  ASSERT_TRUE(batch.ok) << batch.key;
  // Hand work is shortened by the same factor as a personal job, applied to the recipe's own
  // hand_seconds.
  EXPECT_NEAR(engine::get_real(village.player["hand_batch"], "duration"),
              charcoal->hand_seconds * (1 - ConfigDB::cfg().career_base_bonus), 1e-9);
}

TEST_F(CareerTest, TheWoodTradersPathSellsWoodHigher) {
  // Taken before the path is chosen but for the same day, so both prices share one daily roll.
  const std::int64_t plain = Economy::sale_price(village, "wood", village.day);
  village.player["proficiency"]["wood"] = Skills::thresholds("wood")[4];
  village.player["quests"]["mail"]["wood5"] = "...";
  // Kind 1 is the sales path, where the craft helper takes kind 0 for effort.
  ASSERT_TRUE(Skills::choose(village, "wood", 5, 1));
  // The daily price follows from a hash of item and day: the remainder 0 to 20 gives 90 to 110
  // percent of the table price, so a remainder of 15 means 105 percent.
  const std::uint32_t roll =
      engine::stable_hash_of({Value(std::string("wood")), Value(village.day)});
  const double worth = static_cast<double>(ConfigDB::tables().tbItem.get_item("wood")->price *
                                           (90 + static_cast<std::int64_t>(roll % 21U))) /
                       100.0;
  EXPECT_EQ(plain, std::max<std::int64_t>(1, std::llround(worth)));
  // The bonus applies to the unrounded worth. With a worth of 4.4 and a bonus of 0.1 the price is
  // 4.84, rounded to 5; raising the already rounded 4 would give 4.4 and stay at 4.
  EXPECT_EQ(Economy::sale_price(village, "wood", village.day),
            std::max<std::int64_t>(1, std::llround(worth * (1 + ConfigDB::cfg().career_base_bonus))));
  // A new village has chosen no path, so equal prices show that the wood bonus does not reach
  // other goods.
  EXPECT_EQ(Economy::sale_price(village, "rock", village.day),
            Economy::sale_price(Village(1), "rock", village.day))
      << "stone has no career here";
}

TEST_F(CareerTest, ChoicesSurviveASaveAndStillApply) {
  craftsman();
  village.player["quests"]["mail"]["mastery"] = "...";
  // No fishing experience is set here: this choice rests on the mastery letter put in the mail
  // just before.
  ASSERT_TRUE(Skills::choose(village, "fish", 5, 0));
  Pack::hold(village.player["bag"]);  // a stamp is never saved
  // Goes through text and back, so the test covers what a written save keeps and not just the
  // record in memory.
  Snapshot::DecodedSectionRecord decoded =
      Snapshot::decode_section(testing::through_text(testing::section_of(village)));
  ASSERT_EQ(decoded.error, engine::Error::OK);
  Village loaded(1);
  ASSERT_TRUE(Migration::restore_sim(loaded, decoded, "vellmar"));
  EXPECT_EQ(loaded.player["proficiency"], village.player["proficiency"]);
  // A path is stored under skill and level, with the chosen kind as its value.
  EXPECT_EQ(loaded.player["quests"]["paths"], (Value{{"craft5", 0}, {"fish5", 0}}));
  EXPECT_EQ(loaded.player["quests"]["specialty"], "tide");
  EXPECT_FALSE(loaded.player["bag"].contains(std::string(Pack::RECORD_STAMP)));
  EXPECT_EQ(Skills::level(loaded.player, "craft"), 5);
  // The bonus is worked out from the loaded player, so it proves that the restored choices take
  // effect.
  EXPECT_DOUBLE_EQ(Skills::bonus(loaded.player, "craft", 0), ConfigDB::cfg().career_base_bonus);
  EXPECT_DOUBLE_EQ(Skills::bonus(loaded.player, "fish", 0), ConfigDB::cfg().career_base_bonus);
  // A choice is final: after loading, the other kind is still refused.
  EXPECT_FALSE(Skills::choose(loaded, "craft", 5, 1)) << "still chosen";
}

TEST_F(CareerTest, SavesWithBadSkillsOrABagThatDoesNotFitAreRefused) {
  const Value section = testing::section_of(village);
  // The section decodes before any edit, so each refusal below comes from the edit alone.
  ASSERT_EQ(testing::decode_code(section), engine::Error::OK);
  // Experience stops at the last threshold, so one point more cannot be earned in play.
  const std::int64_t cap = Skills::thresholds("farm").back();
  struct Case {
    const char* what;
    std::function<void(Value&)> edit;
  };
  // The last two cases break the tie between pack_kind and bag from either side: a bag made for
  // another pack, and a bag left while no pack is worn.
  for (const Case& c : std::vector<Case>{
           {"an unknown skill", [](Value& d) { d["player"]["proficiency"]["sailing"] = 3; }},
           {"past the cap", [&](Value& d) { d["player"]["proficiency"]["farm"] = cap + 1; }},
           {"a bag of another pack",
            [](Value& d) { d["player"]["bag"] = Grid::pocket("pack_travel"); }},
           {"no bag without a pack", [](Value& d) { d["player"]["pack_kind"] = ""; }},
       }) {
    // `section` is const and each case starts from it, so the edits do not add up.
    EXPECT_EQ(testing::decode_code(testing::resealed(section, c.edit)),
              engine::Error::ERR_INVALID_DATA)
        << c.what;
  }
}

}  // namespace
}  // namespace vellmar
