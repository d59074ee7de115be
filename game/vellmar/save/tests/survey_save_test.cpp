// The mountain's day record in the village save: a record the rules wrote loads again, a damaged
// one refuses the whole section and installs nothing, and the older mines' records still load.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;

// The player climbs from the foot to floor 6 today and wins floor 3.
void climb(Village& v) {
  // Each floor takes three calls in this order: open its gate, take the first route offered there,
  // record the arrival one floor up. The last pass, f = 5, arrives at floor 6.
  Mining::survey(v);
  Mining::begin_day_trip(v, 1);
  for (int f = 1; f < 6; ++f) {
    Mining::unlock_gate(v, f);
    Mining::choose_route(v, f, Mining::route_info(v, f)["choices"][0].get<std::string>());
    Mining::record_arrival(v, f + 1);
  }
  // Every enemy slot below range_enemy_min on floor 3 is marked before its victory is recorded.
  // Floor 4 gets no such marks, and the damage list relies on that for its victory on a held
  // floor.
  for (int slot = 0; slot < ConfigDB::cfg().range_enemy_min; ++slot) {
    Mining::mark(v, 3, Mining::enemy_bit(slot));
  }
  Mining::mark_victory(v, 3);
}

TEST(SurveySave, ADamagedDayRecordRefusesTheSectionAndInstallsNothing) {
  testing::VillageScope config;
  Village v(5);
  climb(v);
  Village target(0);
  // The undamaged section has to install first. Without this, the refusals below could come from
  // the record climb writes instead of from the edits.
  ASSERT_EQ(testing::install(target, testing::through_text(testing::section_of(v))), Error::OK);
  EXPECT_EQ(engine::canonical(target.player["range_survey"]),
            engine::canonical(v.player["range_survey"]));
  const struct {
    const char* name;
    // Changes the range_survey object in place; each entry breaks one rule and leaves the rest as
    // climb wrote it.
    std::function<void(json&)> edit;
  } damage[] = {
      {"an emptied container never broken", [](json& r) { r["floors"]["2"] = 1LL << 27; }},
      {"a mask of 53 bits", [](json& r) { r["floors"]["2"] = 1LL << 52; }},
      {"a drop of a lode still standing",
       [](json& r) {
         r["loot"] = {{"2/ore_1", {{"item", "ore"}, {"x", 0}, {"z", 0}}}};
       }},
      {"a dug cell with a leading zero",
       [](json& r) {
         // The key is a path whose middle part is written 05 instead of 5, so only the spelling of
         // the number is at fault.
         r["digs"] = {{"2/05/1", true}};
       }},
      {"a victory on a floor still held", [](json& r) { r["victories"]["4"] = true; }},
      {"an unknown format", [](json& r) { r["trail_version"] = 3; }},
      {"a route not offered", [](json& r) { r["routes"]["3"]["route"] = "lift"; }},
      {"a fractional landscape seed", [](json& r) { r["landscape_seed"] = 2.5; }},
  };
  for (const auto& d : damage) {
    SCOPED_TRACE(d.name);
    // The section is taken from v afresh for each case, so one edit never carries over into the
    // next.
    const json section =
        testing::resealed(testing::through_text(testing::section_of(v)),
                          [&](json& data) { d.edit(data["player"]["range_survey"]); });
    EXPECT_EQ(testing::decode_code(section), Error::ERR_INVALID_DATA);
    Village untouched(0);
    // The player is kept as canonical text, so the comparison after the refused install covers the
    // whole player object, not just the survey.
    const std::string before = engine::canonical(untouched.player);
    EXPECT_EQ(testing::install(untouched, section), Error::ERR_INVALID_DATA);
    EXPECT_EQ(engine::canonical(untouched.player), before);
  }
}

TEST(SurveySave, AnOlderMinesRecordOfTodayMovesAndIsBroughtUpToDate) {
  testing::VillageScope config;
  Village live(5);
  // The site number 300 comes back below as the landscape seed of the moved record.
  live.add_house(300, "mine");
  // A record of a version with chapters instead of the route graph, of the save's own day.
  const json chapters = {{"day", live.day},
                         {"deepest", 12},
                         {"floors", {{"7", 1 << 12}}},
                         {"departure", 5},
                         {"stops", json::object()},
                         {"routes", {{"5", {{"route", "forest"}, {"event", true}}}}}};
  const json section =
      testing::aged(live, 35, [&](json& d) { d["houses"]["300"]["survey"] = chapters; });
  Village loaded(0);
  ASSERT_EQ(testing::install(loaded, section), Error::OK);
  const json& moved = loaded.player["range_survey"];
  EXPECT_EQ(moved["landscape_seed"], 300);
  EXPECT_FALSE(loaded.house(300)->contains("survey"));
  const json& today = Mining::survey(loaded);
  // Floor 7 is the only one the old record lists, although its deepest is 12.
  EXPECT_EQ(today["legacy_last"], 7);
  EXPECT_EQ(Mining::branch_at(loaded, 7), "forest");
  EXPECT_TRUE(Mining::valid_survey(today));
  EXPECT_TRUE(testing::saves_as_current(loaded));
  // A mine's record that breaks a rule refuses the older save as well.
  json bad = chapters;
  // Only the route name differs from the record accepted above, so the refusal can be put down to
  // it.
  bad["routes"]["5"]["route"] = "coins";
  EXPECT_EQ(testing::decode_code(
                testing::aged(live, 35, [&](json& d) { d["houses"]["300"]["survey"] = bad; })),
            Error::ERR_INVALID_DATA);
}

}  // namespace
}  // namespace vellmar
