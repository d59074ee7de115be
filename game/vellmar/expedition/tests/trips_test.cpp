// The trip rules: departure stations, gates and victories, routes and their names, the layout
// shuffle, lodes and their ores, boulder drops, pick swings, caches and a stretch's ores.
#include "game/vellmar/expedition/trips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/expedition/survey_keys.hpp"
#include "game/vellmar/expedition/tests/expedition_fixture.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::Value;
using Trips = testing::ExpeditionTest;

// Each test puts the fixture's village into a known state, calls the static Mining functions and
// compares what they return with what they leave behind in the day record, the stamina and the
// skill and quest counters. The record is one JSON object shared by all these calls, and tests
// often write its members directly through record(). A changed village.day makes the next reading
// start a fresh record, so a reference to it has to be taken after the day is set. Refusals are
// checked by taking text() before and after the call.
std::string ore(std::size_t i) { return Mining::ORES()[i]; }

// A station is floor 1 or a multiple of five. Before the day's departure the deepest floor bounds
// the list; after it, the list holds only stations between the departure and the floor reached
// today.
TEST_F(Trips, TheStationsOnOfferFollowTheDeepestFloorAndTodaysTrip) {
  const struct {
    int deepest;
    std::vector<int> stops;
  } fresh[] = {{1, {1}}, {4, {1}}, {23, {1, 5, 10, 15, 20}}};
  for (const auto& f : fresh) {
    record()["deepest"] = f.deepest;
    EXPECT_EQ(Mining::entry_stops(village), f.stops) << f.deepest;
  }
  record()["deepest"] = 120;
  const std::vector<int> all = Mining::entry_stops(village);
  // Floor 1 plus the 24 multiples of five from 5 to 120.
  EXPECT_EQ(all.size(), 25u);
  EXPECT_EQ(all.back(), 120);
  // -1 stands for a day without a departure.
  EXPECT_EQ(Mining::day_start(village), -1);
  EXPECT_FALSE(Mining::can_depart(village, 7)) << "not a station";
  EXPECT_FALSE(Mining::begin_day_trip(village, 7));

  record()["deepest"] = 23;
  ASSERT_TRUE(Mining::begin_day_trip(village, 10));
  EXPECT_EQ(Mining::day_start(village), 10);
  // With departure 10 and floor 17 reached, 10 and 15 stay open. Stations 1 and 5 lie below the
  // departure, and 20 lies above today's climb although the deepest floor of 23 would have allowed
  // it this morning.
  climb(17);
  const struct {
    int station;
    bool may;
  } after[] = {{10, true}, {15, true}, {1, false}, {5, false}, {20, false}};
  for (const auto& a : after) EXPECT_EQ(Mining::can_depart(village, a.station), a.may) << a.station;
  EXPECT_EQ(Mining::entry_stops(village), (std::vector<int>{10, 15}));
  // Beginning a trip again from a later stop succeeds but must not write to the record. If it
  // moved the departure to 15, station 10 would drop out of today's range.
  const std::string trip = text();
  EXPECT_TRUE(Mining::begin_day_trip(village, 15)) << "resuming from a stop";
  EXPECT_EQ(text(), trip) << "the departure stays";
  EXPECT_EQ(Mining::day_start(village), 10);
  // Revisiting is not tied to stations: any floor from the departure up to the one reached would
  // do by this pair, 12 being inside 10 to 17 and 18 just outside.
  EXPECT_TRUE(Mining::can_revisit(village, 12));
  EXPECT_FALSE(Mining::can_revisit(village, 18));
  // The next day starts afresh from any station up to the deepest floor, now 23.
  village.day += 1;
  EXPECT_EQ(Mining::entry_stops(village), (std::vector<int>{1, 5, 10, 15, 20}));
  EXPECT_EQ(record()["deepest"], 23);
}

TEST_F(Trips, GatesAndVictoriesOnlyOnFloorsVisitedToday) {
  // Reading the record first gets it started for the day, so the snapshot below can only differ if
  // a refused call writes to it.
  record();
  const std::string before = text();
  EXPECT_FALSE(Mining::unlock_gate(village, 1));
  EXPECT_FALSE(Mining::mark_victory(village, 1));
  EXPECT_EQ(text(), before);
  ASSERT_TRUE(Mining::begin_day_trip(village, 1));
  EXPECT_FALSE(Mining::gate_open(village, 1));
  EXPECT_TRUE(Mining::unlock_gate(village, 1));
  EXPECT_TRUE(Mining::gate_open(village, 1));
  EXPECT_FALSE(Mining::mark_victory(village, 1)) << "its enemies still stand";
  // A victory depends on the enemy bits in the floor's mark, not on a separate counter. Setting
  // the bits of slots 0 to range_enemy_min - 1 is enough for floor 1.
  for (int slot = 0; slot < ConfigDB::cfg().range_enemy_min; ++slot) {
    Mining::mark(village, 1, Mining::enemy_bit(slot));
  }
  EXPECT_TRUE(Mining::mark_victory(village, 1));
  EXPECT_TRUE(Mining::mark_victory(village, 1)) << "again on a won floor";
  // Victories are keyed by the floor number as a string, so marking the same floor twice still
  // leaves one entry.
  EXPECT_EQ(record()["victories"], Value::parse(R"({"1": true})"));
  EXPECT_FALSE(Mining::unlock_gate(village, 2)) << "not reached yet";
}

TEST_F(Trips, RoutesTheirNamesAndWhatAFloorBranchesInto) {
  EXPECT_EQ(Mining::route_name("ore"), "Ore vein");
  EXPECT_EQ(Mining::route_name("lift"), "Ropeway");
  // The start of a trail and an unknown key both give an empty name, and keys are matched by exact
  // case.
  EXPECT_EQ(Mining::route_name("start"), "");
  EXPECT_EQ(Mining::route_name("Ore"), "");
  // The locale is global state. It has to go back to English here, because other tests compare
  // English messages literally.
  engine::set_locale("zh_CN");
  EXPECT_EQ(Mining::route_name("hunt"), "猎场");
  engine::set_locale("en");
  // Before a departure the floor offers no choices; once the trip has begun it offers three.
  EXPECT_EQ(Mining::route_info(village, 1),
            Value::parse(R"({"locked": false, "route": "", "choices": [], "event_done": false})"));
  ASSERT_TRUE(Mining::begin_day_trip(village, 1));
  EXPECT_EQ(Mining::branch_at(village, 1), "") << "the foot has no room";
  const Value info = Mining::route_info(village, 1);
  EXPECT_FALSE(info["locked"].get<bool>());
  EXPECT_EQ(info["choices"].size(), 3u);
  climb(2);
  // A choice is stored under the floor it was made on and decides the room one floor higher.
  // Reaching floor 2 therefore locks floor 1, whose route is then the room found on floor 2.
  const std::string room = TrailGraph::room(record(), 2);
  EXPECT_EQ(Mining::branch_at(village, 2), room);
  EXPECT_EQ(Mining::enter_branch(village, 2), room);
  EXPECT_EQ(Mining::enter_branch(village, 3), "") << "not visited";
  EXPECT_EQ(Mining::route_info(village, 1)["locked"], true);
  EXPECT_EQ(Mining::route_info(village, 1)["route"], room);
}

TEST_F(Trips, TheLayoutShuffleStaysInTheFloorsBlockOfEight) {
  record()["deepest"] = 20;
  for (int day = 3; day < 40; ++day) {
    village.day = day;
    for (int f = 1; f <= 120; ++f) {
      const int shown = Mining::layout_depth(village, f);
      // Every tenth floor keeps its own layout whatever the day.
      if (f % 10 == 0) {
        EXPECT_EQ(shown, f);
      } else {
        // Integer division numbers the blocks from 0: floors 1-8 give 0, 9-16 give 1, 17-24 give
        // 2. Floor 17 may borrow layout 24, since 16 / 8 and 23 / 8 are both 2, but not layout 25.
        EXPECT_EQ((shown - 1) / 8, (f - 1) / 8) << "floor " << f << " day " << day;
      }
    }
  }
  // Floor 9 on an "ore" route.
  village.day = 3;
  Value& data = record();
  data["deepest"] = 20;
  data["departure"] = 5;
  data["reached"] = 9;
  data["stops"] = Value::object();
  // The entry under "8" is the choice that leads to floor 9; departure 5 and reached 9 put that
  // floor inside today's trip.
  data["routes"]["8"] = {{"route", "ore"}};
  const int nine = Mining::layout_depth(village, 9);
  EXPECT_GE(nine, 9);
  EXPECT_LE(nine, 16);
  data["legacy_map"] = true;
  EXPECT_EQ(Mining::layout_depth(village, 9), 9) << "older records keep the floors' own maps";
}

TEST_F(Trips, EachRouteMovesTheBorrowedLayoutOnByItsOwnOffset) {
  // On one day and floor the shuffle is the same for every room, so a room's answer is the
  // plain one (a "coins" room, offset 0) moved on by the room's offset within the block of eight.
  const struct {
    const char* route;
    int offset;
  } rooms[] = {{"ore", 2}, {"forest", 4}, {"supply", 6}, {"coins", 0}, {"hunt", 1}, {"lift", 0}};
  for (int day = 3; day < 11; ++day) {
    // Today's record (a new day's reading starts it afresh).
    village.day = day;
    // The reference is taken anew for each day, and the trip's members are written again because
    // the fresh record does not carry them over.
    Value& data = record();
    data["deepest"] = 20;
    data["departure"] = 5;
    data["reached"] = 13;
    data["stops"] = Value::object();
    for (const int floor : {9, 13}) {
      SCOPED_TRACE("day " + std::to_string(day) + " floor " + std::to_string(floor));
      const std::string before = std::to_string(floor - 1);
      data["routes"][before] = {{"route", "coins"}};
      // Guards the baseline: the shift worked out below is only the plain one if the room really
      // is the one with offset 0.
      ASSERT_EQ(Mining::branch_at(village, floor), "coins");
      // 1 + (floor - 1 + shift) mod 8 + 8 (the block 9-16); the shift's last bit is the day's.
      const int plain = (Mining::layout_depth(village, floor) - 1 - 8 - (floor - 1)) % 8;
      // The remainder of a negative number is negative in C++, so 8 is added before the second
      // modulo. For floor 13 showing layout 12, (12 - 1 - 8 - 12) % 8 is -1, which becomes a shift
      // of 7; put back, 1 + (12 + 7) % 8 + 8 gives 12 again.
      const int shift = (plain + 8) % 8;
      EXPECT_EQ(shift % 2, day % 2);
      for (const auto& r : rooms) {
        data["routes"][before] = {{"route", r.route}};
        // Only the route changes here, so a difference comes from the room's offset alone. With
        // shift 7 on floor 13, "supply" gives 1 + (12 + 7 + 6) % 8 + 8 = 10.
        EXPECT_EQ(Mining::layout_depth(village, floor), 1 + (floor - 1 + shift + r.offset) % 8 + 8)
            << r.route;
      }
    }
  }
}

TEST_F(Trips, LodeKindsGrowRicherWithDepthAndTheFirstTwoSlotsStayCommon) {
  for (int day = 1; day < 30; ++day) {
    village.day = day;
    // The slot is fixed rather than rolled: the same ore comes up on each of the 29 days.
    EXPECT_EQ(Mining::ore_at(village, 5, 5, 0), ore(2)) << "the first lode of floor 5";
  }
  // Kinds seen over many days, by floor and by slot group (0-1, 2 and up).
  std::map<std::pair<int, bool>, std::set<std::string>> seen;
  // There are 199 days with two common and seven deeper slots each, so every set gathers 398 or
  // 1393 rolls. That is enough for a kind missing from a set to mean that it is not on the floor's
  // list rather than bad luck.
  for (int day = 1; day < 200; ++day) {
    village.day = day;
    for (const int depth : {3, 7, 45, 90}) {
      for (int tile = 0; tile < 9; ++tile) {
        seen[{depth, tile >= 2}].insert(Mining::ore_at(village, 77, depth, tile));
      }
    }
  }
  using Kinds = std::set<std::string>;
  const auto kinds = [&](int depth, bool deep) { return seen[{depth, deep}]; };
  // The richest kind moves from ore(1) on floor 3 to ore(2) on floor 7 and ore(3) on floor 45.
  // Slots from 2 up never give ore(0), which on floor 3 leaves them a single kind.
  EXPECT_EQ(kinds(3, false), (Kinds{ore(0), ore(1)}));
  EXPECT_EQ(kinds(3, true), (Kinds{ore(1)})) << "a deep roll takes the floor's richer ore";
  EXPECT_EQ(kinds(7, false), (Kinds{ore(0), ore(1), ore(2)}));
  EXPECT_EQ(kinds(7, true), (Kinds{ore(1), ore(2)}));
  EXPECT_EQ(kinds(45, false), (Kinds{ore(0), ore(1), ore(2), ore(3)}));
  EXPECT_EQ(kinds(45, true), (Kinds{ore(1), ore(2), ore(3)}));
  EXPECT_EQ(kinds(90, true), (Kinds{ore(1), ore(2), ore(3)}));
  const struct {
    int depth, count;
  } counts[] = {{1, 5}, {19, 5}, {21, 6}, {59, 6}, {61, 7}, {10, 0}, {120, 0}};
  for (const auto& c : counts) {
    // The count steps up just after floors 20 and 60. lode_count is 0 on the tenth floors tested,
    // while special_ore_count looks at the depth band alone and still answers 5 for floor 20 and 6
    // for floor 60.
    EXPECT_EQ(Mining::lode_count(village, c.depth), c.count) << c.depth;
    if (c.count > 0) EXPECT_EQ(Mining::special_ore_count(c.depth), c.count);
  }
  EXPECT_EQ(Mining::special_ore_count(20), 5);
  EXPECT_EQ(Mining::special_ore_count(60), 6);
}

TEST_F(Trips, RocksAndLodesTakeTheirHitPointsByDepthAndOre) {
  // The base value is read instead of written down, so the checks fix only the differences between
  // depths and ores.
  const int outcrop = Mining::boulder_max_hp(1);
  EXPECT_GT(outcrop, 0);
  EXPECT_EQ(Mining::boulder_max_hp(40), outcrop);
  EXPECT_EQ(Mining::boulder_max_hp(41), outcrop + 2);
  EXPECT_EQ(Mining::lode_max_hp("ore"), outcrop + 1);
  EXPECT_EQ(Mining::lode_max_hp("copper_ore"), outcrop + 1);
  EXPECT_EQ(Mining::lode_max_hp("magnetite"), outcrop + 2);
  // Tiers of 0 and below have no power, tiers 2 and 3 share one, and power stops rising at 3
  // however high the tier.
  const struct {
    int tier, power;
  } powers[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {9, 3}};
  for (const auto& p : powers) EXPECT_EQ(Mining::power_for_tier(p.tier), p.power) << p.tier;
  EXPECT_EQ(Mining::pick_power("iron_pick"), Mining::power_for_tier(Rural::tier("iron_pick")));
}

// A floor-41 boulder whose drop roll is the given value (searched over the boulder indexes).
int boulder_with_roll(const Village& v, int roll) {
  for (int bid = 0; bid < 5000; ++bid) {
    // This must use the same seed parts and the same "boulder" label as the game's own roll, or
    // the index found would not give the wanted drop. One index in about a hundred matches, so
    // 5000 tries leave ample room; -1 means none was found, and the caller asserts against it.
    if (int(SurveyKeys::roll({v.weather_seed, v.day, 41, bid}, "boulder") % 100) == roll)
      return bid;
  }
  return -1;
}

TEST_F(Trips, ABrokenBoulderDropsByItsRollAndCountsAsFreshRock) {
  village.player["stamina"] = 100.0;
  // The rolls sit on both sides of each border: the drop changes between 5 and 6 and again between
  // 17 and 18.
  const struct {
    int roll;
    std::string drop;
  } rolls[] = {{5, ore(2)}, {6, ore(0)}, {17, ore(0)}, {18, "rock"}};
  for (const auto& r : rolls) {
    SCOPED_TRACE(r.roll);
    const int bid = boulder_with_roll(village, r.roll);
    ASSERT_GE(bid, 0);
    const std::int64_t fresh = Quests::count(village, "fresh_rock");
    const std::int64_t practice = Skills::experience(village.player, "stone");
    // The caller passes in the hit points left and gets the new number back. The iron pick takes
    // two, so 3 becomes 1; the next swing would make -1, but the answer stops at 0.
    const Value hit = Mining::strike_boulder(village, 41, bid, "iron_pick", 3);
    EXPECT_EQ(hit, Value::parse(R"({"ok": true, "broken": false, "left": 1})"));
    const Value breaks = Mining::strike_boulder(village, 41, bid, "iron_pick", 1);
    EXPECT_EQ(breaks, (Value{{"ok", true}, {"broken", true}, {"left", 0}, {"item", r.drop}}));
    // Both counters are compared with their values before the two swings, so one boulder adds one
    // fresh rock and 3 practice in total, not per swing.
    EXPECT_EQ(Quests::count(village, "fresh_rock"), fresh + 1);
    EXPECT_EQ(Skills::experience(village.player, "stone"), practice + 3);
  }
  EXPECT_FALSE(record().contains("boulders")) << "the screen records the boulder itself";
}

TEST_F(Trips, ALodeBreaksIntoItsOreAndIsMinedForTheDay) {
  village.player["stamina"] = 100.0;
  // strike_lode takes the seed from the record, so the expected ore has to be asked for with the
  // same 31.
  record()["landscape_seed"] = 31;
  const std::string kind = Mining::ore_at(village, 31, 12, 4);
  const double stamina = engine::get_real(village.player, "stamina");
  const Value broken = Mining::strike_lode(village, 12, 4, "wood_pick", 1);
  EXPECT_EQ(broken, (Value{{"ok", true}, {"broken", true}, {"left", 0}, {"item", kind}}));
  EXPECT_TRUE(Mining::cleared(village, 12, 4));
  // A broken lode gives twice the practice of a boulder.
  EXPECT_EQ(Skills::experience(village.player, "stone"), 6);
  EXPECT_DOUBLE_EQ(engine::get_real(village.player, "stamina"),
                   stamina - Skills::effort(village.player, "stone", Rural::gathering_cost(1)));
  // The effort boon scales the stamina of a swing.
  const double before = engine::get_real(village.player, "stamina");
  // The last argument multiplies the effort. The earlier calls leave it out and pay the full cost,
  // so its default acts as 1.
  Mining::strike_lode(village, 12, 5, "wood_pick", 5, 0.5);
  EXPECT_DOUBLE_EQ(
      engine::get_real(village.player, "stamina"),
      before - 0.5 * Skills::effort(village.player, "stone", Rural::gathering_cost(1)));
}

TEST_F(Trips, SwingsAreRefusedWithTheirReasons) {
  village.player["stamina"] = 100.0;
  // With bag and hotbar emptied, no carried pick can stand in for the hoe or the empty hand, so
  // those cases do reach the missing-pick refusal.
  village.player["bag"]["pieces"] = Value::array();
  village.player["hotbar"]["pieces"] = Value::array();
  Mining::mark(village, 12, 4);
  // The cases are a floor without lodes, a lode already mined, a slot past the floor's five, a
  // negative slot, and two tries at an intact lode without a pick.
  const struct {
    int depth, slot;
    const char* pick;
    const char* key;
  } cases[] = {
      {20, 0, "iron_pick", "RANGE_UI_NO_VEIN"},     {12, 4, "iron_pick", "RANGE_UI_EMPTY_VEIN"},
      {12, 12, "iron_pick", "RANGE_UI_EMPTY_VEIN"}, {12, -1, "iron_pick", "RANGE_UI_EMPTY_VEIN"},
      {12, 3, "hoe", "RANGE_UI_NEED_PICK"},         {12, 3, "", "RANGE_UI_NEED_PICK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The snapshot joins the record with the stamina, so a refusal that charged for the swing
    // would show up as well.
    const std::string before = text() + engine::canonical(village.player["stamina"]);
    EXPECT_EQ(Mining::strike_lode(village, c.depth, c.slot, c.pick, 3),
              (Value{{"ok", false}, {"message", engine::tr(c.key)}}));
    EXPECT_EQ(text() + engine::canonical(village.player["stamina"]), before);
  }
  EXPECT_EQ(Mining::strike_boulder(village, 12, 0, "", 3)["message"],
            "You need a pick to mine here.");
  // A pick carried in the bag serves when the hand holds none.
  ASSERT_TRUE(Grid::store_piece(village.player["bag"], "iron_pick", Value::object(), 1));
  EXPECT_EQ(Mining::strike_boulder(village, 12, 0, "hoe", 3)["left"], 1) << "tier 2 takes two";
}

TEST_F(Trips, ASwingRefusedForExhaustionSpendsItsStaminaAndLeavesTheLode) {
  // Half a point above the limit is less than the swing costs. The stamina stops exactly at the
  // pass-out level instead of falling below it, and the player is marked as passed out.
  village.player["stamina"] = Homestead::pass_out_stamina() + 0.5;
  const Value refused = Mining::strike_lode(village, 12, 2, "wood_pick", 1);
  EXPECT_EQ(refused, (Value{{"ok", false}, {"message", engine::tr("RANGE_UI_EXHAUSTED")}}));
  EXPECT_DOUBLE_EQ(engine::get_real(village.player, "stamina"), Homestead::pass_out_stamina());
  EXPECT_TRUE(engine::get_bool(village.player, "passed_out"));
  EXPECT_FALSE(Mining::cleared(village, 12, 2)) << "the lode keeps its hit points";
}

TEST_F(Trips, SupplyCachesHoldRationsUnlessAnOlderVersionBrokeThem) {
  // The whole record is written by hand, with floor 9 as the floor reached, so that the room there
  // can be set without climbing to it.
  village.player["range_survey"] = {{"day", 3},
                                    {"deepest", 20},
                                    {"floors", Value::object()},
                                    {"routes", Value::object()},
                                    {"gates", Value::object()},
                                    {"trail_version", 2},
                                    {"layout_seed", 1},
                                    {"departure", 5},
                                    {"reached", 9},
                                    {"stops", Value::object()}};
  record()["routes"]["8"] = {{"route", "supply"}};
  ASSERT_EQ(Mining::branch_at(village, 9), "supply");
  int rolled = 0;
  for (int day = 3; day < 40; ++day) {
    // The record's day moves together with the village's before the record is read again. If they
    // differed, that reading would start a fresh record and lose the departure and the floor
    // reached.
    village.player["range_survey"]["day"] = day;
    village.day = day;
    record()["routes"]["8"] = {{"route", "supply"}};
    EXPECT_EQ(Mining::cache_item(village, 9, 3), "ration");
    EXPECT_EQ(Mining::cache_item(village, 9, 5), "ration");
    EXPECT_NE(Mining::cache_item(village, 9, 4), "ration") << "cache 4 rolls";
    // The comparison adds 1 for each day on which cache 4 differs from the ration in cache 3.
    rolled += Mining::cache_item(village, 9, 4) != Mining::cache_item(village, 9, 3);
  }
  EXPECT_GT(rolled, 0);
  record()["legacy_map"] = true;
  // The number is a bit mask of caches: 8 is 1 << 3, so cache 3 falls back to an ordinary roll
  // while cache 5, whose bit would be 32, keeps its ration.
  record()["legacy_caches"] = {{"9", 8}};
  EXPECT_NE(Mining::cache_item(village, 9, 3), "ration") << "broken by an older version";
  EXPECT_EQ(Mining::cache_item(village, 9, 5), "ration");
}

TEST_F(Trips, CachesHoldTheFloorsFindsByDepth) {
  std::map<int, std::set<std::string>> seen;
  for (int day = 1; day < 120; ++day) {
    village.day = day;
    for (const int depth : {3, 45, 85}) {
      // Each floor gets 119 days of seven caches, 833 rolls, so even rare finds should turn up.
      // The empty string is a cache with nothing in it.
      for (int id = 0; id < 7; ++id) seen[depth].insert(Mining::cache_item(village, depth, id));
    }
  }
  using Kinds = std::set<std::string>;
  EXPECT_EQ(seen[3], (Kinds{"", "wood", "rock", "seed_wild", "wild_fruit", ore(1)}));
  EXPECT_EQ(seen[45], (Kinds{"", "wood", "rock", "seed_wild", "wild_fruit", ore(2)}));
  // Floor 85 has arrows where the higher bands have seeds, and the ore moves from ore(1) through
  // ore(2) to ore(3) over the three depths.
  EXPECT_EQ(seen[85], (Kinds{"", "wood", "rock", "reed_arrow", "wild_fruit", ore(3)}));
}

TEST_F(Trips, AStationsStretchAndTheOresLeftOnIt) {
  const struct { int start, end; } ends[] = {{1, 4}, {5, 9}, {10, 14}, {115, 119}, {120, 120}};
  // A stretch ends on the floor before the next station: 5 runs to 9, while 1 runs only to 4
  // because 5 is a station. Station 120 ends at itself, as there is no floor beyond it.
  for (const auto& e : ends) EXPECT_EQ(Mining::route_end(e.start), e.end) << e.start;
  EXPECT_TRUE(Mining::route_lodes(village, 120).empty()) << "floor 120 is a camp floor";
  std::vector<std::string> kinds;
  for (int f = 5; f <= 9; ++f) {
    // None of floors 5 to 9 is a tenth floor, so this count equals the number of lodes there. The
    // seed 0 has to agree with the one route_lodes finds in the record.
    for (int slot = 0; slot < Mining::special_ore_count(f); ++slot) {
      kinds.push_back(Mining::ore_at(village, 0, f, slot));
    }
  }
  std::vector<std::string> expected;
  // Walking the ores by index gives each kind once and in table order, whatever order the lodes
  // came in; route_lodes must return the same list.
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::find(kinds.begin(), kinds.end(), ore(i)) != kinds.end()) expected.push_back(ore(i));
  }
  EXPECT_EQ(Mining::route_lodes(village, 5), expected);
  // Mining every lode of the stretch leaves nothing.
  for (int f = 5; f <= 9; ++f) {
    // Lodes are marked by their plain slot number, unlike enemies, whose slots go through
    // enemy_bit.
    for (int slot = 0; slot < Mining::special_ore_count(f); ++slot) Mining::mark(village, f, slot);
  }
  EXPECT_TRUE(Mining::route_lodes(village, 5).empty());
}

// The day's ores, caches and layouts of one village; saved days replay them, so they must never
// change.
TEST_F(Trips, TheRollsOfAFixedVillageStayAsTheyWere) {
  std::string ores, caches, layouts;
  // These strings change with any edit to the seed parts, the labels, the order of the draws or
  // the order of the tables behind them.
  for (const int depth : {2, 5, 17, 44, 83, 119}) {
    for (int tile = 0; tile < 7; ++tile) ores += Mining::ore_at(village, 12, depth, tile) + " ";
    for (int id = 0; id < 7; ++id) caches += Mining::cache_item(village, depth, id) + " ";
    layouts += std::to_string(Mining::layout_depth(village, depth)) + " ";
  }
  EXPECT_EQ(ores,
            "copper_ore ore copper_ore copper_ore copper_ore copper_ore copper_ore "   // 2
            "tin_ore tin_ore copper_ore copper_ore copper_ore copper_ore copper_ore "  // 5
            "ore magnetite magnetite copper_ore copper_ore magnetite copper_ore "      // 17
            "tin_ore ore magnetite magnetite copper_ore copper_ore tin_ore "           // 44
            "ore tin_ore copper_ore copper_ore magnetite magnetite magnetite "         // 83
            "ore ore copper_ore magnetite magnetite copper_ore magnetite ");           // 119
  // An empty cache adds only its separator, so it shows as a doubled space. The one that ends the
  // fifth row is the first cache of floor 119, which brings the last row to seven.
  EXPECT_EQ(caches,
            "seed_wild wood wild_fruit rock rock rock rock "
            "rock copper_ore rock wood wild_fruit wood seed_wild "
            "wood copper_ore seed_wild wild_fruit copper_ore rock  "
            "wood tin_ore seed_wild wild_fruit wild_fruit wood  "
            "wood rock wood rock reed_arrow wild_fruit wild_fruit  "
            "wild_fruit magnetite rock wood reed_arrow  ");
  // Each number stays in its floor's block of eight: 17 shows 24, from 17-24, and 119 shows 114,
  // from 113-120.
  EXPECT_EQ(layouts, "5 2 24 41 88 114 ");
}

}  // namespace
}  // namespace vellmar
