// Days on the mountain written by the rules, saved and loaded again: whatever a day of
// departures, climbs, choices, gates, victories, boons, bits, digs, boulders and drops leaves in
// the record, and a day that changes in the middle of a trip, the save's check accepts after the
// text round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

const std::vector<std::string> DROPS = {"fang", "bristle", "wild_fruit", "shed_antler",
                                        "wood", "rock",    "reed_arrow", "copper_ore"};

// A player on the mountain doing what the screen may do, drawn from one generator.
struct Climber {
  Village& v;
  engine::Rng& rng;

  int pick(int lo, int hi) { return int(rng.range_int(lo, hi)); }
  double spot() { return rng.range_real(-40.0, 40.0); }
  Value drop(const std::string& item) { return {{"item", item}, {"x", spot()}, {"z", spot()}}; }
  // A floor visited today, or 0 before the day's departure.
  int here() {
    const Value& data = Mining::survey(v);
    if (!data.contains("departure")) return 0;
    return pick(int(engine::get_int(data, "departure")), int(engine::get_int(data, "reached")));
  }

  void act() {
    Value& data = Mining::survey(v);
    const int floor = here();
    switch (pick(0, 11)) {
      case 0: {  // depart (or resume) from a station on offer
        const std::vector<int> stops = Mining::entry_stops(v);
        if (!stops.empty())
          Mining::begin_day_trip(v, stops[std::size_t(pick(0, int(stops.size()) - 1))]);
        break;
      }
      case 1:
      case 2: {  // open the gate of the floor reached, choose, climb
        if (floor == 0) break;
        const int top = int(engine::get_int(data, "reached"));
        Mining::unlock_gate(v, top);
        const std::vector<std::string> options = TrailGraph::options(data, top);
        if (!options.empty()) {
          Mining::choose_route(v, top, options[std::size_t(pick(0, int(options.size()) - 1))]);
        }
        Mining::record_arrival(v, top + 1);
        break;
      }
      case 3: {  // enemies down, their drops, and the victory when earned
        if (floor == 0 || floor % 10 == 0) break;
        for (int slot = 0; slot < pick(1, 5); ++slot) {
          Mining::mark(v, floor, Mining::enemy_bit(slot));
          if (pick(0, 1)) {
            Mining::survey(v)["loot"][std::to_string(floor) + "/" + std::to_string(slot)] =
                drop(DROPS[std::size_t(pick(0, int(DROPS.size()) - 1))]);
          }
        }
        if (pick(0, 1)) Mining::mark(v, floor, Mining::enemy_bit(Mining::BOSS_SLOT));
        if (pick(0, 2)) Mining::unlock_gate(v, floor);
        Mining::mark_victory(v, floor);
        break;
      }
      case 4: {  // a boon from the chest of a won floor
        if (floor == 0) break;
        const std::vector<std::string> cards = TrailBoons::offers(data, floor);
        if (cards.size() == 3) TrailBoons::claim(data, floor, cards[std::size_t(pick(0, 2))]);
        break;
      }
      case 5: {  // a lode mined, its ore left lying or picked up
        if (floor == 0 || floor % 10 == 0) break;
        const int slot = pick(0, Mining::ORE_COUNT - 1);
        v.player["stamina"] = 100.0;
        const Value hit = Mining::strike_lode(v, floor, slot, "iron_pick", 1);
        if (engine::get_bool(hit, "broken") && pick(0, 1)) {
          Mining::survey(v)["loot"][std::to_string(floor) + "/ore_" + std::to_string(slot)] =
              drop(engine::get_text(hit, "item"));
        }
        break;
      }
      case 6: {  // a container broken, perhaps emptied
        if (floor == 0) break;
        const int box = pick(0, 6);
        Mining::mark(v, floor, Mining::CONTAINER_BIT + box);
        if (pick(0, 1)) Mining::mark(v, floor, Mining::COLLECTED_BIT + box);
        break;
      }
      case 7: {  // a forage find, including the last bit of the mask
        if (floor == 0) break;
        Mining::mark(v, floor, Mining::FORAGE_BIT + pick(0, 2));
        break;
      }
      case 8: {  // a dug cell
        if (floor == 0) break;
        const std::string key = std::to_string(floor) + "/" + std::to_string(pick(-28, 28)) + "/" +
                                std::to_string(pick(-28, 28));
        Mining::survey(v)["digs"][key] = pick(0, 1) == 1;
        break;
      }
      case 9: {  // a boulder broken, its drop lying or taken
        if (floor == 0) break;
        v.player["stamina"] = 100.0;
        const Value hit = Mining::strike_boulder(v, floor, pick(0, 30), "iron_pick", 1);
        if (!engine::get_bool(hit, "broken")) break;
        const std::string key = std::to_string(floor) + "/" + std::to_string(pick(-28, 28)) + "/" +
                                std::to_string(pick(-28, 28));
        Mining::survey(v)["boulders"][key] =
            pick(0, 1) ? drop(engine::get_text(hit, "item")) : Value::object();
        break;
      }
      case 10: {  // a drop picked up
        Value* loot = engine::find(data, "loot");
        if (loot != nullptr && !loot->empty()) loot->erase(loot->begin());
        break;
      }
      default:  // looking at the map and the route of a floor
        Mining::map_rows(v, floor, floor - 2, floor + 3);
        Mining::route_info(v, floor);
    }
  }
};

TEST(SurveyDays, EveryDayTheRulesWriteLoadsAgain) {
  testing::VillageScope config;
  Village v(1);
  v.weather_seed = 20240601;
  engine::Rng rng(77);
  Climber climber{v, rng};
  int trips = 0, won = 0;
  for (int day = 0; day < 500; ++day) {
    v.day += 1 + (day % 17 == 0 ? 3 : 0);
    const int steps = climber.pick(0, 120);
    for (int s = 0; s < steps; ++s) {
      climber.act();
      // Now and then the day turns in the middle of a trip.
      if (s == steps / 2 && day % 9 == 4) v.day += 1;
    }
    const Value& data = Mining::survey(v);
    trips += data.contains("departure");
    won += data.contains("victories");
    ASSERT_TRUE(Mining::valid_survey(data)) << "day " << day << " " << engine::canonical(data);
    Village loaded(0);
    ASSERT_EQ(testing::install(loaded, testing::through_text(testing::section_of(v))),
              engine::Error::OK)
        << "day " << day << " " << engine::canonical(data);
    EXPECT_EQ(engine::canonical(loaded.player["range_survey"]), engine::canonical(data));
  }
  EXPECT_GT(trips, 200);
  EXPECT_GT(won, 20);
}

TEST(SurveyDays, TheLastBitOfAFloorMaskSurvivesTheSave) {
  testing::VillageScope config;
  Village v(1);
  Mining::survey(v)["deepest"] = 9;
  Mining::mark(v, 9, 51);
  Mining::mark(v, 9, 0);
  Village loaded(0);
  ASSERT_EQ(testing::install(loaded, testing::through_text(testing::section_of(v))),
            engine::Error::OK);
  EXPECT_TRUE(Mining::cleared(loaded, 9, 51));
  EXPECT_TRUE(Mining::cleared(loaded, 9, 0));
  EXPECT_EQ(engine::to_int(loaded.player["range_survey"]["floors"]["9"]),
            (std::int64_t{1} << 51) | 1);
}

}  // namespace
}  // namespace vellmar
