// Fishing rules on a small fish table: which fish bite, the weighted pool, the cast's order of
// tests, driftwood and bait, the landed catch with its journal and counters, the journal's order,
// the habitat line and the cast points.
#include "game/vellmar/player/fishing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using nlohmann::json;

// Builds one row of the fish table. The defaults describe a fish that bites in all four seasons
// from 6 to 26, where hours past 24 belong to the night after: 26 is two in the morning.
json fish(std::string id, double difficulty, json waters, json seasons = {0, 1, 2, 3},
          double from = 6, double to = 26, bool champion = false, bool downstream = false,
          bool wet = false, int max_cm = 40) {
  return {{"id", id},
          {"difficulty", difficulty},
          {"seasons", seasons},
          {"min_hour", from},
          {"max_hour", to},
          {"require_precipitation", wet},
          {"downstream_only", downstream},
          {"waters", waters},
          {"max_cm", max_cm},
          {"champion", champion}};
}

// The fixture table: two easy river fish (one a beginner's), a medium and a hard one, a sea fish,
// a downstream-only fish, a wet-weather fish, a pond fish, two champions and a night fish.
json fixture_table() {
  // The order of the rows matters, since the expected lists below name the fish in table order.
  // The difficulties also place the fish in tiers: the pool cases treat 12 and 26 as easy, 38 as
  // medium and 62 as hard.
  return json::array({
      fish("crucian", 12, {"river", "pond"}),
      fish("carp", 26, {"river"}),
      fish("perch", 38, {"river", "sea"}),
      fish("eel", 62, {"river"}, {1, 2}, 6, 26, false, false, true),
      fish("mullet", 14, {"sea"}),
      fish("mandarin_fish", 40, {"river"}, {0, 1, 2, 3}, 6, 26, false, true),
      fish("bitterling", 6, {"pond"}),
      fish("spring_koi", 85, {"river"}, {0, 1, 2, 3}, 6, 26, true),
      fish("summer_tuna", 92, {"sea"}, {0, 1, 2, 3}, 6, 26, true),
      fish("ribbonfish", 46, {"sea"}, {2, 3}, 18, 25),
  });
}

testing::Patch with_table(json table, testing::Patch more = {}) {
  // Captures by value, because the patch is kept and run after this function has returned. The
  // fish table is replaced whole, and `more` then sees every table, the fish rows included, so it
  // can still alter them.
  return [table, more](std::string_view base, json& rows) {
    if (base == "vl_tbfish") rows = table;
    if (more) more(base, rows);
  };
}

class FishingTest : public ::testing::Test {
 protected:
  FishingTest() {
    testing::load_shipped_translations();
    engine::set_locale("zh_CN");
    village.day = 1;      // spring
    village.clock = 0.5;  // noon
    // Row 30 is in the downstream half of a river 48 high. The full-bag test also relies on this
    // position when it looks for the pile at (5, 30).
    village.player["x"] = 5.0;
    village.player["y"] = 30.0;
    give_rod(1);
  }
  // A rod alone in hotbar slot 0, selected.
  Value& give_rod(int level, int bait = 0, std::string float_kind = "") {
    Value& hotbar = village.player["hotbar"];
    // Drops whatever the hotbar held, including an earlier rod, so calling this again replaces the
    // rod and makes a reference from the previous call useless.
    hotbar["pieces"] = Value::array();
    EXPECT_TRUE(Grid::place(hotbar, "fishing_rod", 900, {0, 0}));
    Value& rod = *Grid::at_cell(hotbar, {0, 0});
    // A level of 1 is not written down, so tests with the default rod also cover a rod without a
    // `rod_level`, which must count as level 1.
    if (level != 1) rod["rod_level"] = level;
    if (bait > 0) rod["bait"] = bait;
    if (!float_kind.empty()) rod["float"] = float_kind;
    village.player["hotbar_slot"] = 0;
    return rod;
  }
  void set_level(int level) {
    // Sets the experience to exactly the amount at which the level begins: level 4 takes the
    // fourth threshold, at index 3. Level 1 and below is zero experience.
    village.player["proficiency"]["fish"] =
        level <= 1 ? 0 : Skills::thresholds("fish")[std::size_t(level - 1)];
  }
  Value cast(const std::vector<std::string>& biting, std::int64_t tile = 7, bool sea = false) {
    // Refilled before each cast, so loops of several hundred casts do not run out. Tests about low
    // stamina have to call `cast_from_bank` themselves.
    village.player["stamina"] = 100.0;
    return Fishing::cast_from_bank(village, tile, biting, sea);
  }
  std::int64_t counter(std::string_view key) const { return Quests::count(village, key); }

  // Declared before the village so that the small fish table is already in place when the village
  // is built, and stays until it is gone.
  testing::VillageScope config_{with_table(fixture_table())};
  Village village{1};
};

TEST_F(FishingTest, FishBiteByWaterSeasonHourWeatherAndRiverHalf) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Fishing::compatible_fish(village, {3, 30}),
            (V{"crucian", "carp", "perch", "mandarin_fish", "spring_koi"}))
      << "spring noon, dry: no eel (summer and autumn, wet), downstream fish at y 30";
  EXPECT_EQ(Fishing::compatible_fish(village, {3, 23}),
            (V{"crucian", "carp", "perch", "spring_koi"}))
      << "y 23 is upstream of 48 / 2";
  // Half of 40 is 20, so row 23 now lies downstream and the answer equals that of row 30 on the
  // river 48 high.
  EXPECT_EQ(Fishing::compatible_fish(village, {3, 23}, false, 40),
            Fishing::compatible_fish(village, {3, 30}))
      << "a river 40 high turns downstream at 20";
  EXPECT_EQ(Fishing::compatible_fish(village, {0, 0}, true), (V{"perch", "mullet", "summer_tuna"}));
  EXPECT_EQ(Fishing::compatible_fish(village, {0, 0}, false, 48, true),
            (V{"crucian", "bitterling"}))
      << "a pond ignores the downstream rule and keeps pond fish only";
  // With seasons of 28 days, day 57 is the first day of the third one, numbered 2.
  village.day = 2 * 28 + 1;    // autumn
  // A time after midnight is counted on from the evening before, so 00:30 becomes 24.5 and falls
  // within the ribbonfish's 18 to 25.
  village.clock = 0.5 / 24.0;  // 00:30, hour 24.5 on the timeline
  EXPECT_EQ(Fishing::compatible_fish(village, {0, 0}, true),
            (V{"perch", "mullet", "summer_tuna", "ribbonfish"}));
  // At 25.5 the ribbonfish is past its 25, while the fish that bite until 26 are still there.
  village.clock = 1.5 / 24.0;  // hour 25.5: past the night fish's 25 and the others' 26 - no
  EXPECT_EQ(Fishing::compatible_fish(village, {0, 0}, true), (V{"perch", "mullet", "summer_tuna"}));
  {
    // A nested scope lowers the threshold to -1 for this block, so that the weather counts as wet.
    // The day is still in autumn, one of the eel's two seasons.
    testing::VillageScope wet{
        with_table(fixture_table(), testing::set_global("fish_precipitation_threshold", -1.0))};
    village.clock = 0.5;
    const V biting = Fishing::compatible_fish(village, {3, 30});
    EXPECT_NE(std::find(biting.begin(), biting.end(), "eel"), biting.end()) << "wet weather";
  }
}

TEST_F(FishingTest, PoolsWeighFishByRodAndSkill) {
  const std::vector<std::string> all = {"crucian", "carp", "perch", "eel", "spring_koi"};
  using V = std::vector<std::string>;
  struct Case {
    std::vector<std::string> fish;
    int rod, skill;
    V pool;
    const char* why;
  };
  // The pool is a list with repeats, and a fish's share is how often it appears: six crucian and
  // one carp give the carp one chance in seven. Without an easy fish a training rod takes the
  // easiest and those up to 10 above it: perch at 38 allows up to 48, which shuts out the eel at
  // 62.
  const std::vector<Case> cases = {
      {all,
       1,
       1,
       {"crucian", "crucian", "crucian", "crucian", "crucian", "crucian", "carp"},
       "training rod: easy fish only, the beginner's fish six times for a beginner"},
      {all,
       1,
       3,
       {"crucian", "crucian", "crucian", "carp"},
       "three times past the beginner levels"},
      {{"perch", "eel", "spring_koi"}, 1, 1, {"perch"}, "no easy fish: the easiest and 10 above"},
      {{"eel", "spring_koi"}, 0, 1, {"eel"}, "rod level 0 counts as a training rod"},
      {all, 2, 4, {"crucian", "crucian", "carp", "carp", "perch", "perch"}, "hard fish locked"},
      {all, 2, 5, {"crucian", "crucian", "carp", "carp", "perch", "perch", "eel"}, "hard unlocked"},
      {{"eel"}, 2, 1, {"eel"}, "only hard fish: they enter"},
      {{"perch", "crucian"}, 2, 1, {"crucian", "crucian", "perch", "perch"}, "tier by tier"},
      {all, 3, 9, {"crucian", "carp", "perch", "eel"}, "level 3 below level 10: no champion"},
      {all, 3, 10, {"crucian", "carp", "perch", "eel", "spring_koi"}, "every fish once"},
      {{"spring_koi"}, 2, 10, {}, "a champion needs rod 3"},
      {{"spring_koi"}, 3, 9, {}, "and level 10"},
  };
  // Order is compared as well as number, because the cast picks its fish by position in this list.
  for (const Case& c : cases)
    EXPECT_EQ(Fishing::weighted_pool(c.fish, c.rod, c.skill), c.pool) << c.why;
}

TEST_F(FishingTest, ACastSpendsStaminaCountsAndDrawsFromThePool) {
  village.player["stamina"] = 100.0;
  const Value offer = Fishing::cast_from_bank(village, 7, {"crucian", "carp", "perch"});
  ASSERT_FALSE(offer.contains("error")) << offer.dump();
  EXPECT_LT(engine::get_real(village.player, "stamina"), 100.0);
  EXPECT_EQ(engine::get_int(village.player, "fishing_casts"), 1);
  // The roll is a hash of the weather seed, the day, the tile and the number of the cast. The last
  // value is 1, so the counter is raised before the roll is made. Nothing else enters it, which
  // makes each draw repeatable.
  const std::uint32_t roll =
      engine::stable_hash_of({Value(village.weather_seed), Value(village.day), Value(7), Value(1)});
  EXPECT_EQ(offer["roll"].get<std::int64_t>(), std::int64_t(roll));
  const auto pool = Fishing::weighted_pool({"crucian", "carp", "perch"}, 1, 1);
  // Computes the pool for rod 1 and skill 1 separately and applies the same remainder, so both the
  // pool and the way it is indexed are checked.
  EXPECT_EQ(offer["item"], pool[roll % pool.size()]);
  EXPECT_EQ(offer["rod_level"], 1);
  EXPECT_EQ(offer["float"], "");
  EXPECT_EQ(offer["sea"], false);
  // The remainder by 5 gives five possible delays, from 3.0 up to 3.0 + 4 x 1.2 = 7.8.
  EXPECT_DOUBLE_EQ(offer["delay"].get<double>(), 3.0 + double(roll % 5) * 1.2);
  // A training rod caps the speed and slows it further for a beginner.
  EXPECT_LE(offer["speed"].get<double>(), 0.6 * 0.75 + 1e-9);
}

TEST_F(FishingTest, TheFirstAndBaitedCastsNeverBringDriftwoodOthersSometimesDo) {
  int wood = 0;
  const Value first = cast({"crucian"});
  EXPECT_EQ(first["item"], "crucian");
  // The tile changes with every cast, and so does the cast counter, so the 200 rolls differ. One
  // in eight would be 25 pieces of wood, well inside the bounds of 1 to 59.
  for (int i = 0; i < 200; ++i) wood += cast({"crucian"}, i)["item"] == "wood";
  EXPECT_GT(wood, 0) << "one cast in eight, roughly";
  EXPECT_LT(wood, 60);
  Value& rod = give_rod(2, 300);
  const std::int64_t revision = village.inventory_revision;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(cast({"crucian"}, i)["item"], "crucian");
  // Each of the 200 casts used one bait, leaving 100 of 300, and each raised the inventory
  // revision by one.
  EXPECT_EQ(engine::get_int(*Grid::at_cell(village.player["hotbar"], {0, 0}), "bait"), 100);
  EXPECT_EQ(village.inventory_revision, revision + 200);
  (void)rod;
  // A baited cast bites sooner.
  village.player["fishing_casts"] = 0;
  // With the counter back at 0 this is a first cast again, and it still has bait. The usual delay
  // is shortened to 0.6 of its length: 3.0 becomes 1.8, 7.8 becomes 4.68.
  const Value baited = cast({"crucian"}, 3);
  const std::int64_t roll = baited["roll"].get<std::int64_t>();
  EXPECT_DOUBLE_EQ(baited["delay"].get<double>(), (3.0 + double(roll % 5) * 1.2) * 0.6);
}

TEST_F(FishingTest, ATrainingRodWithAnEasyFishBitingNeverDrawsMediumOrHard) {
  set_level(4);
  std::set<std::string> drawn;
  for (int i = 0; i < 300; ++i) drawn.insert(cast({"perch", "crucian", "eel", "carp"}, i)["item"]);
  // Driftwood replaces the fish whatever the pool holds, so it is taken out before the drawn fish
  // are compared.
  drawn.erase("wood");
  EXPECT_EQ(drawn, (std::set<std::string>{"crucian", "carp"}));
}

TEST_F(FishingTest, CastErrorsComeInTheOrderOfTheSteps) {
  engine::set_locale("zh_CN");
  village.player["hotbar"]["pieces"] = Value::array();
  EXPECT_EQ(cast({"crucian"})["error"], "先在快捷栏选中钓竿。");
  EXPECT_EQ(engine::get_real(village.player, "stamina"), 100.0) << "nothing spent without a rod";
  give_rod(1);
  // The steps run in the order rod, stamina, fish, counter: without a rod nothing is spent, while
  // without a biting fish the stamina is gone but the cast is not counted.
  EXPECT_EQ(cast({})["error"], "此时没有鱼咬钩。");
  EXPECT_LT(engine::get_real(village.player, "stamina"), 100.0) << "the stamina stays spent";
  EXPECT_EQ(engine::get_int(village.player, "fishing_casts"), 0);
  // Only champions biting, rod 2 or level 9: the stamina and the counter are taken first.
  give_rod(2);
  set_level(10);
  // The fish do bite here, so the counter has already risen when the pool turns out to be empty
  // because rod 2 takes no champion.
  EXPECT_EQ(cast({"spring_koi", "summer_tuna"})["error"], engine::tr("FISH_CHAMPION_RULE"));
  EXPECT_EQ(engine::get_int(village.player, "fishing_casts"), 1);
  give_rod(3);
  set_level(9);
  village.player["stamina"] = 100.0;
  EXPECT_EQ(Fishing::cast_from_bank(village, 1, {"spring_koi"})["error"],
            engine::tr("FISH_CHAMPION_RULE"));
  EXPECT_LT(engine::get_real(village.player, "stamina"), 100.0);
  EXPECT_EQ(engine::get_int(village.player, "fishing_casts"), 2);
  set_level(10);
  EXPECT_EQ(cast({"spring_koi"})["item"], "spring_koi");
  // A cast that makes the player pass out spends the stamina and fails.
  village.player["stamina"] = -14.9;
  // Called directly because `cast` would first refill the stamina to 100 and the player could not
  // pass out.
  EXPECT_EQ(Fishing::cast_from_bank(village, 1, {"crucian"})["error"], "体力耗尽，无法抛竿。");
  EXPECT_LE(engine::get_real(village.player, "stamina"), -14.9);
}

TEST_F(FishingTest, AVillageTileMustBeWaterWithinReach) {
  int water = -1;
  for (int i = 0; i < Land::W * Land::H && water < 0; ++i)
    if (village.land.ground[std::size_t(i)] == Land::WATER) water = i;
  ASSERT_GE(water, 0);
  // Looks for the first cell after the water, in index order, that is not water itself.
  int dry = water;
  while (village.land.ground[std::size_t(dry)] == Land::WATER) ++dry;
  EXPECT_EQ(Fishing::prepare(village, -1)["error"], "选中钓竿，点击附近的河面。");
  EXPECT_EQ(Fishing::prepare(village, Land::W * Land::H)["error"], "选中钓竿，点击附近的河面。");
  EXPECT_EQ(Fishing::prepare(village, dry)["error"], "选中钓竿，点击附近的河面。");
  const Cell c = Land::cell(water);
  // Half a unit beyond the reach. The accepted position below stands exactly 3.0 away, so the
  // limit itself still counts as near.
  village.player["x"] = c.x + 3.5;
  village.player["y"] = double(c.y);
  EXPECT_EQ(Fishing::prepare(village, water)["error"], "请走到离河面更近的岸边。");
  village.player["x"] = c.x + 3.0;
  village.player["stamina"] = 100.0;
  const Value offer = Fishing::prepare(village, water);
  EXPECT_FALSE(offer.contains("error")) << offer.dump();
}

TEST_F(FishingTest, LandingGivesTheFishStarsJournalCountersAndExperience) {
  Value offer = cast({"carp"});
  ASSERT_EQ(offer["item"], "carp");
  // The level is raised after the cast, so the 0.25 x 2 that it adds to the stars shows that the
  // level is read when the fish is landed.
  set_level(3);
  const std::int64_t xp = Skills::experience(village.player, "fish");
  const std::string message = Fishing::land_catch(village, offer, 0.7);
  // Stars: floor(0.7 x 3 + 0.25 x 2) = 2.
  EXPECT_EQ(Grid::count(village.player["bag"], "carp"), 1);
  bool starred = false;
  for (const Value& p : village.player["bag"]["pieces"])
    starred = starred || (p["item"] == "carp" && engine::get_int(p, "stars") == 2);
  EXPECT_TRUE(starred);
  // Four points for the fish and two for each of its two stars, eight in all.
  EXPECT_EQ(Skills::experience(village.player, "fish"), xp + 4 + 2 * 2);
  EXPECT_EQ(Quests::state(village)["guide"]["carp"]["river"], 1);
  for (const char* key : {"catch", "fresh_carp", "river", "river_carp"})
    EXPECT_EQ(counter(key), 1) << key;
  EXPECT_GT(counter("length_cm_carp"), 0);
  EXPECT_NE(message.find("★★"), std::string::npos) << message;
  EXPECT_NE(message.find(" cm"), std::string::npos);
  EXPECT_NE(message.find(engine::tr("FISH_DISCOVERED")), std::string::npos);
  // A sea cast from a mountain pool records the ridge counter and the sea region.
  offer["sea"] = true;
  offer["mountain_pool"] = true;
  Fishing::land_catch(village, offer, 0.0);
  EXPECT_EQ(Quests::state(village)["guide"]["carp"]["sea"], 1);
  EXPECT_EQ(counter("sea_carp"), 1);
  EXPECT_EQ(counter("ridge_fish"), 1);
}

TEST_F(FishingTest, LengthsRunFrom35PercentToTheLargestAndOnlyLongerIsABest) {
  // Rolls whose size roll is 1 and 0.
  std::int64_t full = -1, none = -1;
  // The size comes from a hash of the roll, the fish and the word "length", reduced to 0 to 1000.
  // The search finds a roll for either end of that range, so the smallest and the largest carp can
  // be landed at will.
  for (std::int64_t r = 0; r < 200000 && (full < 0 || none < 0); ++r) {
    const std::uint32_t s = engine::stable_hash_of({Value(r), Value("carp"), Value("length")});
    if (s % 1001u == 1000u && full < 0) full = r;
    if (s % 1001u == 0u && none < 0) none = r;
  }
  ASSERT_GE(full, 0);
  ASSERT_GE(none, 0);
  const Value big = {{"item", "carp"}, {"roll", full}, {"sea", false}};
  const Value small = {{"item", "carp"}, {"roll", none}, {"sea", false}};
  // The two leading spaces belong to the text searched for, so a longer number that merely ends in
  // 14 does not match. The smallest length is 0.35 x 40 = 14.
  EXPECT_NE(Fishing::land_catch(village, small, 0.0).find("  14 cm"), std::string::npos)
      << "35 % of 40";
  EXPECT_EQ(counter("length_cm_carp"), 14);
  const std::string same = Fishing::land_catch(village, small, 0.0);
  EXPECT_EQ(same.find(engine::tr("FISH_DISCOVERED")), std::string::npos);
  EXPECT_EQ(same.find(engine::tr("FISH_PERSONAL_BEST")), std::string::npos) << "equal: no best";
  const std::string best = Fishing::land_catch(village, big, 1.0);
  EXPECT_NE(best.find("  40 cm  " + engine::tr("FISH_PERSONAL_BEST")), std::string::npos) << best;
  const std::string shorter = Fishing::land_catch(village, small, 0.5);
  EXPECT_EQ(shorter.find(engine::tr("FISH_PERSONAL_BEST")), std::string::npos);
  // After lengths of 14, 14, 40 and 14 the counter reads 40: it holds the largest length and does
  // not add them up.
  EXPECT_EQ(counter("length_cm_carp"), 40);
}

TEST_F(FishingTest, DriftwoodGivesWoodAloneAndAFullBagLaysTheCatchDownForTheManor) {
  const std::int64_t xp = Skills::experience(village.player, "fish");
  const std::int64_t wood = Grid::count(village.player["bag"], "wood");
  EXPECT_EQ(Fishing::land_catch(village, {{"item", "wood"}, {"roll", 5}}, 1.0),
            engine::tr("FISH_DRIFTWOOD"));
  EXPECT_EQ(Grid::count(village.player["bag"], "wood"), wood + 1);
  EXPECT_EQ(Skills::experience(village.player, "fish"), xp);
  EXPECT_FALSE(Quests::state(village)["guide"].contains("wood"));
  EXPECT_EQ(counter("catch"), 0);
  // A bag with no room: the catch goes onto the ground at the player's tile, for the manor.
  village.player["bag"]["w"] = 1;
  village.player["bag"]["h"] = 1;
  village.player["bag"]["pieces"] = Value::array();
  ASSERT_TRUE(Grid::place(village.player["bag"], "rock", 1, {0, 0}));
  const std::size_t piles = village.ground_piles.size();
  Fishing::land_catch(village, {{"item", "carp"}, {"roll", 5}}, 1.0);
  ASSERT_EQ(village.ground_piles.size(), piles + 1);
  const Value& pile = village.ground_piles.back();
  EXPECT_EQ(pile["item"], "carp");
  EXPECT_EQ(engine::get_int(pile, "destination"), village.manor_site);
  EXPECT_EQ(engine::get_int(pile, "cell"), Land::index({5, 30}));
  EXPECT_EQ(counter("catch"), 1) << "the journal and counters still count it";
}

TEST_F(FishingTest, TheJournalCountsTheDownstreamBankAndOrdersItsGroups) {
  // Never offered upstream, yet available and catchable, since the journal asks at y 48.
  for (int y = 0; y < 24; ++y) {
    // Rows 0 to 23 are the upstream half of a river 48 high, so the downstream fish must be
    // missing from each of them.
    const auto biting = Fishing::compatible_fish(village, {3, y});
    EXPECT_EQ(std::find(biting.begin(), biting.end(), "mandarin_fish"), biting.end()) << y;
  }
  give_rod(2);
  EXPECT_TRUE(Fishing::can_catch(village, "mandarin_fish"));
  EXPECT_FALSE(Fishing::can_catch(village, "spring_koi")) << "a champion needs rod 3, level 10";
  // The bitterling lives in ponds alone, so it could not be found by asking about the river and
  // the sea.
  EXPECT_TRUE(Fishing::can_catch(village, "bitterling")) << "each of the fish's waters counts";
  village.player["hotbar"]["pieces"] = Value::array();
  EXPECT_FALSE(Fishing::can_catch(village, "crucian")) << "no rod";
  EXPECT_EQ(Fishing::best_rod(village), 0);
  give_rod(3);
  EXPECT_EQ(Fishing::best_rod(village), 3);

  Quests::state(village)["guide"]["carp"] = {{"river", 1}};
  Quests::state(village)["guide"]["ribbonfish"] = {{"sea", 1}};
  const Value order = Fishing::journal_order(village);
  // The river's answer is followed by the sea's without removing repeats, so the perch, which
  // lives in both, appears twice. Pond fish are not asked for. The champions are listed although
  // the player's level is too low to land them.
  EXPECT_EQ(order["available"], json({"crucian", "carp", "perch", "mandarin_fish", "spring_koi",
                                      "perch", "mullet", "summer_tuna"}));
  // 0: available, unseen (champions first, in reverse); 1: available, seen; 2: in season but not
  // available (pond fish never are); 3: likewise and seen (none); 4: out of season.
  EXPECT_EQ(order["ids"], json({"summer_tuna", "spring_koi", "crucian", "perch", "mullet",
                                "mandarin_fish", "carp", "bitterling", "eel", "ribbonfish"}))
      << order.dump();
}

TEST_F(FishingTest, HabitatLinesNameWatersSeasonsHoursAndWeather) {
  engine::set_locale("zh_CN");
  // Replaces the fixture's fish for this test, so the names below refer to these three rows.
  testing::VillageScope rows{
      with_table(json::array({fish("night", 30, {"river", "sea"}, {2, 3}, 18, 25),
                              fish("day", 30, {"river", "pond"}, {0}, 4, 27, false, true, true),
                              fish("noon", 30, {"sea"}, {1}, 11.5, 14.9)}))};
  const std::string sep = engine::tr("UI_LIST_SEPARATOR");
  // An end of 25 is shown on the clock as 01:00, with nothing to mark the next day.
  EXPECT_EQ(Fishing::habitat("night"),
            engine::tr("FISH_RIVERBANK") + sep + engine::tr("FISH_FORT_COAST") + "    " +
                Calendar::season_name(2) + sep + Calendar::season_name(3) + "    18:00–01:00");
  // The span from 4 to 27 covers 23 hours and is written as all day. Being a downstream fish
  // replaces the riverbank's name and does not add to it.
  EXPECT_EQ(Fishing::habitat("day"), engine::tr("FISH_DOWNSTREAM") + sep + engine::tr("FISH_POND") +
                                         "    " + Calendar::season_name(0) + "    " +
                                         engine::tr("FISH_ALL_DAY") + "    " +
                                         engine::tr("FISH_PRECIPITATION"));
  // Fractions of an hour are cut off, not rounded: 11.5 shows as 11:00 and 14.9 as 14:00.
  EXPECT_NE(Fishing::habitat("noon").find("11:00–14:00"), std::string::npos);
  EXPECT_EQ(Fishing::habitat("none"), "");
  EXPECT_TRUE(Fishing::sea_only("noon"));
  EXPECT_FALSE(Fishing::sea_only("night"));
  EXPECT_FALSE(Fishing::is_champion("night"));
  EXPECT_EQ(Fishing::DIFFICULTY().size(), 3u);
}

TEST_F(FishingTest, CastPointsTryTurnsAndDistancesInOrder) {
  const double reach = Fishing::REACH();
  std::vector<std::pair<double, double>> tried;
  // The test answers false each time, so all candidates are tried and recorded: 16 directions with
  // 4 distances each, 64 in all. The heading has length 2 but the distances stay fractions of the
  // reach, so only its direction matters.
  const auto none = Fishing::facing_cast_point({1, 0, 1}, {0, 2}, 0.5, [&](Fishing::CastPoint p) {
    tried.emplace_back(p.x, p.z);
    return false;
  });
  ASSERT_EQ(tried.size(), 64u);
  EXPECT_NEAR(tried[0].second, 1 + 0.8 * reach, 1e-9);
  EXPECT_NEAR(tried[1].second, 1 + 0.5 * reach, 1e-9);
  EXPECT_NEAR(tried[3].second, 1 + 0.25 * reach, 1e-9);
  // Step 1 turns by +22.5°: (0, 1) goes to (-sin, cos).
  EXPECT_NEAR(tried[4].first, 1 - std::sin(std::numbers::pi / 8) * 0.8 * reach, 1e-9);
  // Entries 0 to 3 are straight ahead, 4 to 7 turn to one side and 8 to 11 by the same angle to
  // the other. The turns widen in this way until entry 60 begins the last one, straight back.
  EXPECT_NEAR(tried[8].first, 1 + std::sin(std::numbers::pi / 8) * 0.8 * reach, 1e-9);
  EXPECT_NEAR(tried[60].second, 1 - 0.8 * reach, 1e-9) << "last straight back";
  // When no candidate passes, the answer is the first one tried, straight ahead at 0.8 of the
  // reach.
  EXPECT_NEAR(none.z, 1 + 0.8 * reach, 1e-9);
  EXPECT_EQ(none.y, 0.5);
  // The first wet one wins; a zero heading looks along +z.
  const auto wet = Fishing::facing_cast_point({0, 0, 0}, {0, 0}, 0.0,
                                              [](Fishing::CastPoint p) { return p.x > 0.5; });
  EXPECT_GT(wet.x, 0.5);
  EXPECT_NEAR(std::hypot(wet.x, wet.z), 0.8 * reach, 1e-9);
  // Over a terrain: water east of x 2 in its own space, which sits 10 to the east.
  Fishing::CastTerrain terrain;
  terrain.origin = {10, 1, 0};
  terrain.bed_height = [](MapPoint p, bool) { return p.x > 2.0 ? -0.4 : 0.0; };
  // The caster at 11 is at x 1 in the terrain's own space. The water test runs in that space,
  // while the answer is given in the outer one: 11 plus the distance, and a height of 1 - 0.18,
  // the water surface above the terrain's origin.
  const auto p = Fishing::terrain_cast_point({11, 1, 0}, {1, 0}, terrain);
  EXPECT_NEAR(p.y, 1 - 0.18, 1e-9);
  EXPECT_NEAR(p.x, 11 + 0.8 * reach, 1e-9);
}

TEST_F(FishingTest, AScreenCastMeetsTheWaterPlaneWithinReachOverWater) {
  Fishing::CastTerrain terrain;
  terrain.origin = {0, 0, 0};
  terrain.bed_height = [](MapPoint p, bool wet) { return wet && p.x >= 4.0 ? -0.4 : 0.1; };
  // A camera looking straight down: the screen point is the ground point.
  const Fishing::CastCamera down = [](MapPoint s) {
    return Fishing::CastRay{{s.x, 10, s.y}, {0, -1, 0}};
  };
  // The point is over water but 4 away from the caster, which is too far. The offer still carries
  // the point beside the error.
  const Value far = Fishing::cast_at_surface(village, terrain, down, {9, 30}, {5, 0, 30});
  EXPECT_EQ(far["error"], engine::tr("FISH_NEAR_WATER"));
  EXPECT_EQ(far["water"], json({9.0, -0.18, 30.0}));
  // Only 2 away and so within reach, but west of x 4 the bed lies above the water surface.
  EXPECT_EQ(Fishing::cast_at_surface(village, terrain, down, {3, 30}, {5, 0, 30})["error"],
            engine::tr("FISH_NEAR_WATER"))
      << "dry ground";
  village.player["stamina"] = 100.0;
  const Value offer = Fishing::cast_at_surface(village, terrain, down, {6.4, 30.2}, {5, 0, 30});
  ASSERT_FALSE(offer.contains("error")) << offer.dump();
  EXPECT_EQ(offer["water"], json({6.4, -0.18, 30.2}));
  // A cast at the surface has no tile number, so the hash of the cell pair [6, 30] stands in for
  // it. The last value is 1 because the two refused attempts above did not count as casts.
  const std::uint32_t roll = engine::stable_hash_of(
      {Value(village.weather_seed), Value(village.day),
       Value(std::int64_t(engine::stable_hash(json::array({6, 30})))), Value(1)});
  EXPECT_EQ(offer["roll"].get<std::int64_t>(), std::int64_t(roll)) << "the cell's hash is the tile";
}

}  // namespace
}  // namespace vellmar
