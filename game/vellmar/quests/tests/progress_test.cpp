// The quest book's counters: those that measure the village are read from the game itself (a
// stored count of the same name never raises them), the others are the stored counts.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

int lot(int x, int y) { return Land::index({x, y}); }

// A building of the kind on a free cell of the village's north-east, ruined when asked.
void build(Village& v, const char* kind, int x, int y, bool ruined = false) {
  // The house is added first because the ruined flag is written into its record, which is looked
  // up by the same lot.
  v.add_house(lot(x, y), kind);
  if (ruined) (*v.house(lot(x, y)))["ruined"] = true;
}

// A piece laid on one of the player's grids as a save may hold it (the bag takes no pack by
// hand).
void carry(Village& v, const char* grid, const char* item) {
  Value& board = v.player[grid];
  // Replaces whatever pieces the grid held with this single one, so a second call on the same grid
  // would not add to the first.
  board["pieces"] = Value::array({{{"id", 1}, {"item", item}, {"x", 0}, {"y", 0}}});
}

// Each case seeds a new village, reads one counter through Quests::progress and compares it with
// the wanted value. Several cases come in pairs, one that counts and a near miss that must not.
TEST(QuestCounters, EachDerivedCounterIsReadFromTheVillage) {
  testing::VillageScope config;
  // The name is only printed on failure; the key is the counter to read, seed prepares the village
  // and want is the expected progress.
  struct Case {
    const char* name;
    const char* key;
    std::function<void(Village&)> seed;
    std::int64_t want;
  };
  const Case cases[] = {
      {"no seed yet, whatever the stored count", "seed",
       [](Village& v) { Quests::set_count(v, "seed", 5); }, 0},
      {"the chest's seed taken", "seed", [](Village& v) { Economy::award(v, "seed"); }, 1},
      {"a first sale", "first_sale", [](Village& v) { Economy::award(v, "first_sale"); }, 1},
      {"nothing planted", "planted_watered", [](Village&) {}, 0},
      {"the guide past watering", "planted_watered", [](Village& v) { v.player["guide_step"] = 4; },
       1},
      {"something harvested", "planted_watered", [](Village& v) { v.player["harvested"] = 1; }, 1},
      {"a watered crop", "planted_watered",
       [](Village& v) {
         // A crop alone is not enough: the farm counts with moisture at 0.5, and the dry case
         // below gives 0 with the same crop at 0.0.
         build(v, "farm", 20, 12);
         (*v.house(lot(20, 12)))["crop"] = "wheat";
         (*v.house(lot(20, 12)))["moisture"] = 0.5;
       },
       1},
      {"a dry crop", "planted_watered",
       [](Village& v) {
         build(v, "farm", 20, 12);
         (*v.house(lot(20, 12)))["crop"] = "wheat";
         (*v.house(lot(20, 12)))["moisture"] = 0.0;
       },
       0},
      {"the rod received", "rod", [](Village& v) { v.player["received_rod"] = true; }, 1},
      {"harvests by hand", "harvest", [](Village& v) { v.player["harvested"] = 7; }, 7},
      {"crafting experience, not the level", "craft",
       [](Village& v) { v.player["proficiency"]["craft"] = 130; }, 130},
      {"recipes bought", "recipes",
       [](Village& v) {
         // The counter is the length of the ledger's recipe list, here 2.
         Economy::ledger(v)["recipes"] = Value::array({"timber_wood", "quarry_rock"});
       },
       2},
      {"town bonds", "people",
       [](Village& v) {
         for (const char* npc : {"home01_0", "home02_0", "home03_0"}) {
           Quests::register_town_bond(v, npc);
         }
       },
       3},
      {"standing warehouses", "site_warehouse",
       [](Village& v) {
         build(v, "warehouse", 20, 12);
         // The ruined warehouse must be left out, so two buildings give 1.
         build(v, "warehouse", 24, 12, true);
       },
       1},
      {"a pestle and an irrigator", "site_waterworks",
       [](Village& v) {
         // Two different kinds feed one counter, one each, for a total of 2.
         build(v, "water_pestle", 20, 12);
         build(v, "irrigator", 24, 12);
       },
       2},
      {"packs made", "made_pack",
       [](Village& v) {
         // The counts of both pack kinds are added, 1 + 2 = 3. The cases after this one show that
         // a pack worn or lying in the bag also counts as made, while one on the hotbar does not.
         Quests::set_count(v, "made_pack_hide", 1);
         Quests::set_count(v, "made_pack_travel", 2);
       },
       3},
      {"a hide pack worn", "made_pack", [](Village& v) { v.player["pack_kind"] = "pack_hide"; }, 1},
      {"a travel pack in the bag", "made_pack", [](Village& v) { carry(v, "bag", "pack_travel"); },
       1},
      {"a pack only on the hotbar", "made_pack",
       [](Village& v) { carry(v, "hotbar", "pack_travel"); }, 0},
      {"a lodge member", "initiation", [](Village& v) { Quests::set_count(v, "hunter_member", 0); },
       10},
      {"hunts since the letter", "initiation",
       [](Village& v) {
         // Progress is the hunts made since the mark, 7 - 3 = 4. Membership, in the case before,
         // gives 10 outright even though its stored count is 0, so having the key is what matters.
         Quests::set_count(v, "hunt", 7);
         Quests::set_count(v, "hunt_start", 3);
       },
       4},
      {"fewer hunts than the mark", "initiation",
       [](Village& v) {
         // 2 - 5 would be -3; the result is held at 0 so that progress never goes negative.
         Quests::set_count(v, "hunt", 2);
         Quests::set_count(v, "hunt_start", 5);
       },
       0},
      {"the deepest floor", "depth",
       [](Village& v) {
         // The survey's own record is what counts; a stored count named depth is ignored, as the
         // next case shows.
         v.player["range_survey"] = {{"deepest", 23}};
       },
       23},
      {"no expedition yet, whatever the stored count", "depth",
       [](Village& v) { Quests::set_count(v, "depth", 40); }, 0},
      {"miners at standing mines", "miners",
       [](Village& v) {
         build(v, "mine", 20, 12);
         (*v.house(lot(20, 12)))["miners"] = {{"4", "wood_pick"}, {"5", "iron_pick"}};
         // This mine is ruined, so its miner is left out: three are assigned in all and the
         // counter gives 2.
         build(v, "mine", 24, 12, true);
         (*v.house(lot(24, 12)))["miners"] = {{"6", "wood_pick"}};
       },
       2},
      {"a raid announced", "alarm", [](Village& v) { v.player["defense"]["due"] = 12; }, 1},
      {"raids fought", "waves", [](Village& v) { v.wave = 3; }, 3},
      {"fairs attended, by season, whatever the counts", "fairs",
       [](Village& v) {
         // A season counts once when its key is there, so a count of 0 and a count of 5 each add
         // one. The fair_last key shares the prefix but is not a season, and the total stays 2.
         Quests::set_count(v, "fair_0", 0);
         Quests::set_count(v, "fair_2", 5);
         Quests::set_count(v, "fair_last", 30);
       },
       2},
      {"residents", "villagers",
       [](Village& v) {
         // Residents are counted from the village's people, one for each added here.
         testing::add_resident(v, "阿福");
         testing::add_resident(v, "阿贵");
       },
       2},
      {"paved tiles of the last road scan", "paved_tiles",
       [](Village& v) { v.land.paved_tiles = 12; }, 12},
      {"species in the guide", "species",
       [](Village& v) {
         // Species are the guide's entries, so the two river catches of crucian still add only
         // one.
         Quests::state(v)["guide"] = {{"crucian", {{"river", 2}}}, {"carp", {{"river", 1}}}};
       },
       2},
      {"an older guide's key is not the guide", "species",
       [](Village& v) {
         // Only the key "guide" is read; the same data under this key adds nothing.
         Quests::state(v)["fish_guide"] = {{"crucian", {{"river", 2}}}};
       },
       0},
      {"the best bond", "bond",
       [](Village& v) {
         // The highest bond wins, 31, rather than the sum of 43 or the last one registered by
         // rule.
         Quests::register_town_bond(v, "home01_0", 12);
         Quests::register_town_bond(v, "home02_0", 31);
       },
       31},
      {"no skill yet", "rank", [](Village&) {}, 1},
      {"a skill at level 6", "rank", [](Village& v) { v.player["proficiency"]["fish"] = 820; }, 6},
      {"a stored count kept as a whole real", "catch",
       [](Village& v) { Quests::state(v)["counts"]["catch"] = 2.0; }, 2},
      {"a counter nobody wrote", "lost_wood", [](Village&) {}, 0},
  };
  for (const Case& c : cases) {
    // A village of its own for each case, since the seeds write to the same houses, counts and
    // player fields.
    Village v(5);
    c.seed(v);
    EXPECT_EQ(Quests::progress(v, c.key), c.want) << c.name;
  }
}

TEST(QuestCounters, ChampionsInTheGuideAreTheFishKings) {
  testing::VillageScope config;
  Village v(5);
  // A reference into the book's state, so the loop below fills the village's guide directly.
  Value& guide = Quests::state(v)["guide"];
  int champions = 0;
  // Walking the configured fish table keeps the expected numbers in step with the data when fish
  // are added or removed.
  for (const VlFish& fish : ConfigDB::tables().tbFish.get_data_list()) {
    guide[fish.id] = {{"river", 1}};
    // The champion flag adds 1 when set and 0 otherwise.
    champions += fish.champion;
  }
  // With no champions in the table, the next check would compare 0 with 0 and prove nothing.
  ASSERT_GT(champions, 0);
  EXPECT_EQ(Quests::progress(v, "fish_kings"), champions);
  // Champions are species too, so this total covers the whole table and not just the ordinary
  // fish.
  EXPECT_EQ(Quests::progress(v, "species"),
            std::int64_t(ConfigDB::tables().tbFish.get_data_list().size()));
}

}  // namespace
}  // namespace vellmar
