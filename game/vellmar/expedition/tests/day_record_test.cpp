// The day record: the first access, the daily reset, records from before routes, the floor bits,
// the victory test and the load-time check of every rule it keeps.
#include "game/vellmar/expedition/day_record.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/tests/expedition_fixture.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {
namespace {

using engine::Value;
using DayRecord = testing::ExpeditionTest;

// The expected layout seed is the fixture's `weather_seed`, 4242, and the day is its village day,
// 3. A village with no record starts at deepest floor 1 with empty maps.
TEST_F(DayRecord, TheFirstAccessMakesAFreshRecordOfToday) {
  EXPECT_EQ(record(), Value::parse(R"({"day": 3, "deepest": 1, "landscape_seed": 0,
      "layout_seed": 4242, "floors": {}, "routes": {}, "gates": {}, "trail_version": 2})"));
  // Comparing addresses proves that the call returns a reference into the player's data, so edits
  // made through `record()` in the tests below are stored.
  EXPECT_EQ(&record(), &village.player["range_survey"]) << "the stored record itself";
}

TEST_F(DayRecord, AnotherDaysRecordIsReplacedKeepingTheDeepestFloorAndTheLandscapeSeed) {
  // Today is day 3, so 2 is a past day and 9 a future one. Any other day resets the record, not
  // just an earlier one.
  for (const int day : {2, 9}) {
    SCOPED_TRACE(day);
    village.player["range_survey"] = {{"day", day},
                                      {"deepest", 23.0},
                                      {"landscape_seed", 300},
                                      {"layout_seed", 7},
                                      {"floors", {{"4", 3}}},
                                      {"routes", Value::object()},
                                      {"gates", {{"4", true}}},
                                      {"departure", 1},
                                      {"reached", 4},
                                      {"stops", Value::object()},
                                      {"trail_version", 2},
                                      {"legacy_map", true}};
    // Trip state (`departure`, `reached`, `stops`) and `legacy_map` must be gone, while floors and
    // gates are emptied. The old layout seed 7 gives way to 4242, whereas landscape seed 300
    // survives the reset.
    EXPECT_EQ(record(), Value::parse(R"({"day": 3, "deepest": 23, "landscape_seed": 300,
        "layout_seed": 4242, "floors": {}, "routes": {}, "gates": {}, "trail_version": 2})"));
  }
  // Today's record comes back as it is.
  record()["departure"] = 1;
  record()["reached"] = 1;
  record()["stops"] = Value::object();
  // `text()` reads the stored value without going through `Mining::survey`, so this snapshot is
  // taken before the call under test and shows whether that call rewrites anything.
  const std::string today = text();
  Mining::survey(village);
  EXPECT_EQ(text(), today);
}

// A record of today without routes is upgraded in place instead of reset. Caches that were broken
// but not emptied are carried over as a bit mask per floor.
TEST_F(DayRecord, ARecordFromBeforeRoutesKeepsItsMapsAndItsUnemptiedSupplyCaches) {
  constexpr std::int64_t broken3 = 1LL << (Mining::CONTAINER_BIT + 3);
  constexpr std::int64_t broken5 = 1LL << (Mining::CONTAINER_BIT + 5);
  constexpr std::int64_t emptied5 = 1LL << (Mining::COLLECTED_BIT + 5);
  village.player["range_survey"] = {
      {"day", 3},
      {"deepest", 9},
      {"floors", {{"4", broken3 | broken5 | emptied5}, {"6", broken5 | emptied5}, {"7", 5}}}};
  const Value& data = record();
  EXPECT_TRUE(engine::get_bool(data, "legacy_map"));
  // Floor 4 has containers 3 and 5 broken and 5 emptied, which leaves 1 << 3 = 8. Floor 6 has
  // nothing left over, and floor 7's value 5 sets just bits 0 and 2, so neither gets an entry.
  EXPECT_EQ(data["legacy_caches"], Value::parse(R"({"4": 8})")) << "cache 3 broken, not emptied";
  EXPECT_EQ(data["routes"], Value::object());
  EXPECT_EQ(data["trail_version"], 2);
  EXPECT_TRUE(Mining::valid_survey(data));
  village.player["range_survey"] = {{"day", 3}, {"deepest", 9}, {"floors", {{"6", broken5}}}};
  // The emptied bit must be in place before the next `record()` call, because that call does the
  // upgrade.
  village.player["range_survey"]["floors"]["6"] = broken5 | emptied5;
  EXPECT_FALSE(record().contains("legacy_caches")) << "nothing pending, no key";
}

TEST_F(DayRecord, FloorBitsAndEnemySlots) {
  EXPECT_FALSE(Mining::cleared(village, 12, 0));
  Mining::mark(village, 12, Mining::FORAGE_BIT);
  EXPECT_EQ(record()["floors"]["12"], std::int64_t{1} << 49);
  EXPECT_TRUE(Mining::cleared(village, 12, 49));
  EXPECT_FALSE(Mining::cleared(village, 12, 48));
  // Enemy bits come in two runs: slots 0 to 7 use 12 + slot and slots 8 to 22 use 26 + slot, so
  // slot 8 gives 34. Slots outside 0 to 22 give -1, which must not be used as a shift count.
  const struct {
    int slot, bit;
  } slots[] = {{0, 12}, {7, 19}, {8, 34}, {10, 36}, {22, 48}, {23, -1}, {-1, -1}};
  for (const auto& s : slots) EXPECT_EQ(Mining::enemy_bit(s.slot), s.bit) << s.slot;
  EXPECT_EQ(Mining::enemy_bit(Mining::BOSS_SLOT), 36);
}

// A record of a day that climbed from the foot to floor 11 and won floors 3 and 7 (infested),
// with one boon, and bits, digs, boulders and drops on the ground.
class SurveyCheck : public testing::ExpeditionTest {
 protected:
  // Builds one valid record that touches many rules at once, so that a test can break a single
  // detail. The order matters: the trip must begin before the climb, and the enemies must be
  // marked down before a victory is claimed.
  SurveyCheck() {
    Mining::begin_day_trip(village, 1);
    // The climb opens gates 1 to 10 and stops at floor 11, whose own gate stays shut. The case of
    // a victory without its gate relies on that.
    climb(11);
    // Floors 10 and 11 get their enemies marked down too, so a victory added there later is
    // refused for being on a camp floor or for lacking a gate, not for enemies still standing.
    for (const int floor : {3, 7, 10, 11}) {
      for (int slot = 0; slot < ConfigDB::cfg().range_enemy_min; ++slot) {
        Mining::mark(village, floor, Mining::enemy_bit(slot));
      }
    }
    // Floor 7 is infested, so the first enemies alone do not win it; `mark_victory` below also
    // needs the boss bit.
    Mining::mark(village, 7, Mining::enemy_bit(Mining::BOSS_SLOT));
    EXPECT_TRUE(Mining::mark_victory(village, 3));
    EXPECT_TRUE(Mining::mark_victory(village, 7));
    Value& data = record();
    // Bit 2 backs the loot `5/ore_2` below. Container 1 is both broken and emptied, since an
    // emptied bit without its broken bit is refused.
    data["floors"]["5"] =
        (1 << 2) | (1 << (Mining::CONTAINER_BIT + 1)) | (1 << (Mining::COLLECTED_BIT + 1));
    // The cell -28/28 sits on the edge of the accepted range; a dig at x 29 is refused below.
    data["digs"] = {{"5/-28/28", true}, {"2/0/3", false}};
    // A boulder entry may be an empty map, but one that holds a drop needs its coordinates:
    // removing `z` makes the record invalid.
    data["boulders"] = {{"5/1/-2", {{"item", "rock"}, {"x", 1.2}, {"z", -2.4}}},
                        {"6/0/0", Value::object()}};
    // `7/1` names floor 7 and enemy slot 1, whose bit was marked above. Its x of -40 is still
    // accepted, while -40.5 is refused.
    data["loot"] = {{"5/ore_2", {{"item", Mining::ORES()[3]}, {"x", 3}, {"z", 4}}},
                    {"7/1", {{"item", "fang"}, {"x", -40}, {"z", 0.5}}}};
    data["boons"] = {{"3", "stride"}};
  }
};

TEST_F(SurveyCheck, EveryBrokenRuleRefusesTheRecord) {
  // Without this check every case below could pass for the wrong reason, because a record that is
  // already invalid is refused whatever the edit does.
  ASSERT_TRUE(Mining::valid_survey(record())) << text();
  const std::int64_t three = Mining::CONTAINER_BIT + 3;
  const struct {
    const char* name;
    std::function<void(Value&)> edit;
  } cases[] = {
      {"not a map", [](Value& d) { d = Value::array(); }},
      {"day 0", [](Value& d) { d["day"] = 0; }},
      {"a fractional day", [](Value& d) { d["day"] = 3.5; }},
      {"deepest 121", [](Value& d) { d["deepest"] = 121; }},
      {"deepest below the floor reached", [](Value& d) { d["deepest"] = 10; }},
      {"deepest beyond 2^53", [](Value& d) { d["deepest"] = 9007199254740993.0; }},
      {"no floors", [](Value& d) { d.erase("floors"); }},
      {"routes a list", [](Value& d) { d["routes"] = Value::array(); }},
      {"legacy_map a number", [](Value& d) { d["legacy_map"] = 1; }},
      {"layout seed a text", [](Value& d) { d["layout_seed"] = "4242"; }},
      {"an emptied container that was not broken",
       [=](Value& d) { d["floors"]["4"] = std::int64_t{1} << (three + 7); }},
      {"a mask of 2^52", [](Value& d) { d["floors"]["4"] = std::int64_t{1} << 52; }},
      {"a negative mask", [](Value& d) { d["floors"]["4"] = -1; }},
      {"a floor key with a leading zero", [](Value& d) { d["floors"]["04"] = 0; }},
      {"a floor above the deepest", [](Value& d) { d["floors"]["12"] = 0; }},
      {"loot of a lode whose bit is clear",
       [](Value& d) {
         // Floor 5's mask has lode bit 2 set but not bit 3, so nothing there can have dropped
         // this.
         d["loot"]["5/ore_3"] = {{"item", "ore"}, {"x", 0}, {"z", 0}};
       }},
      {"loot of an enemy whose bit is clear",
       [](Value& d) {
         // Slot 1 is bit 13, which is clear in floor 5's mask; the same slot on floor 7 is set and
         // its loot is accepted.
         d["loot"]["5/1"] = {{"item", "fang"}, {"x", 0}, {"z", 0}};
       }},
      {"loot of slot 23", [](Value& d) { d["loot"]["7/23"] = d["loot"]["7/1"]; }},
      {"loot of an unknown item", [](Value& d) { d["loot"]["7/1"]["item"] = "gold"; }},
      {"loot lying too far", [](Value& d) { d["loot"]["7/1"]["x"] = -40.5; }},
      {"a dig whose cell has a leading zero", [](Value& d) { d["digs"]["5/01/2"] = true; }},
      {"a dig at x 29", [](Value& d) { d["digs"]["5/29/0"] = true; }},
      {"a dig with a plus sign", [](Value& d) { d["digs"]["5/+1/0"] = true; }},
      {"a dig of two parts", [](Value& d) { d["digs"]["5/1"] = true; }},
      {"a dig that is not a truth", [](Value& d) { d["digs"]["5/1/1"] = 1; }},
      {"a boulder dropping wood", [](Value& d) { d["boulders"]["5/1/-2"]["item"] = "wood"; }},
      {"a boulder drop without z", [](Value& d) { d["boulders"]["5/1/-2"].erase("z"); }},
      {"a victory on a camp floor", [](Value& d) { d["victories"]["10"] = true; }},
      {"a victory without its gate", [](Value& d) { d["victories"]["11"] = true; }},
      {"a victory that is not true", [](Value& d) { d["victories"]["3"] = 1; }},
      {"a victory without enemies down", [](Value& d) { d["floors"]["3"] = 0; }},
      {"an infested floor's victory without the boss",
       [](Value& d) { d["floors"]["7"] = d["floors"]["7"].get<std::int64_t>() & ~(1LL << 36); }},
      {"a boon on a floor not won",
       [](Value& d) {
         d["boons"] = {{"4", "stride"}};
       }},
      {"an unknown boon",
       [](Value& d) {
         d["boons"] = {{"3", "luck"}};
       }},
      {"dodge on two floors",
       [](Value& d) {
         // Both floors are won, so what is refused here is the repeated boon and not a missing
         // victory.
         d["boons"] = {{"3", "dodge"}, {"7", "dodge"}};
       }},
      {"trail version 3", [](Value& d) { d["trail_version"] = 3; }},
      {"a route without its gate", [](Value& d) { d["gates"].erase("6"); }},
      {"a route the graph does not offer", [](Value& d) { d["routes"]["2"]["route"] = "lift"; }},
      {"reached above the deepest", [](Value& d) { d["reached"] = 12; }},
      {"a gate above the floor reached", [](Value& d) { d["gates"]["12"] = true; }},
      {"a station climbed to but not stopped at", [](Value& d) { d["stops"].erase("5"); }},
      {"a stop at the foot", [](Value& d) { d["stops"]["1"] = true; }},
      {"older caches without an older map",
       [](Value& d) {
         d["legacy_caches"] = {{"5", 8}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits its own copy, so one broken rule cannot leak into the next case.
    Value data = record();
    c.edit(data);
    EXPECT_FALSE(Mining::valid_survey(data));
  }
}

TEST_F(SurveyCheck, WholeRealsPassAndOlderCachesNeedTheirBrokenSupplyContainers) {
  Value data = record();
  data["day"] = 3.0;
  data["deepest"] = 11.0;
  // Masks may arrive as reals as well, as long as they hold whole numbers; day 3.5 is refused
  // above.
  data["floors"]["5"] = data["floors"]["5"].get<double>();
  EXPECT_TRUE(Mining::valid_survey(data));
  data["legacy_map"] = true;
  data["floors"]["6"] = std::int64_t{1} << (Mining::CONTAINER_BIT + 5);
  // 32 is 1 << 5, matching the broken bit of container 5 set on floor 6 just above.
  data["legacy_caches"] = {{"6", 32}};
  EXPECT_TRUE(Mining::valid_survey(data));
  data["legacy_caches"]["6"] = 8;  // cache 3 was never broken there
  EXPECT_FALSE(Mining::valid_survey(data));
  // An empty mask is refused as well: a floor with nothing pending must have no entry, which is
  // how the upgrade of older records leaves it.
  data["legacy_caches"]["6"] = 0;
  EXPECT_FALSE(Mining::valid_survey(data));
}

TEST_F(DayRecord, AVictoryNeedsTheGateTheFirstEnemiesAndOnAnInfestedFloorTheBoss) {
  // The check reads just gates and floors here, so a bare map is enough. Floor 4 is left without a
  // gate, 14 is infested and 20 is a camp floor.
  Value data = {{"gates", {{"3", true}, {"14", true}, {"20", true}}}, {"floors", Value::object()}};
  const std::int64_t needed = ConfigDB::cfg().range_enemy_min;
  std::int64_t mask = 0;
  // Slot 10 shares bit 36 with the boss, so the count steps over it. With a minimum of 2 the mask
  // is bits 12 and 13, or 12288.
  for (int i = 0; i < needed; ++i) mask |= std::int64_t{1} << Mining::enemy_bit(i < 10 ? i : i + 1);
  // All four floors get the same mask, so their differing results come from the gate and the kind
  // of floor alone.
  for (const char* floor : {"3", "14", "20", "4"}) data["floors"][floor] = mask;
  EXPECT_TRUE(Mining::_victory_evidence(data, 3));
  EXPECT_FALSE(Mining::_victory_evidence(data, 4)) << "no gate";
  EXPECT_FALSE(Mining::_victory_evidence(data, 20)) << "a camp floor";
  EXPECT_FALSE(Mining::_victory_evidence(data, 14)) << "infested, boss standing";
  data["floors"]["14"] = mask | (std::int64_t{1} << 36);
  EXPECT_TRUE(Mining::_victory_evidence(data, 14));
  // `mask & (mask - 1)` clears the lowest set bit, here slot 0's: 12288 becomes 8192.
  data["floors"]["3"] = mask & (mask - 1);
  EXPECT_FALSE(Mining::_victory_evidence(data, 3)) << "one enemy left";
}

TEST(ShippedOres, EveryOreALodeMayDropIsALootItemTheCheckAccepts) {
  // This test has no fixture, so the scope supplies the configuration and must outlive the calls
  // below.
  testing::VillageScope config;
  // Stops the test before the loop would index past the end of a shorter list.
  ASSERT_GE(Mining::ORES().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(Mining::loot_item(Mining::ORES()[i])) << i;
}

}  // namespace
}  // namespace vellmar
