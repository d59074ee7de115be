// The saved fleet on load: which saved ships are accepted, how older ships are brought to the
// current form, the story skiff moored again, and old docks on dry land moved to the river.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "framework/tests/test_support.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::aged;
using testing::install;
using testing::resealed;
using testing::section_of;
using testing::tile;

// Without pieces the hold is an empty grid of the given size, still with its pieces array.
json hold(int w, int h, json pieces = json::array()) {
  return {{"w", w}, {"h", h}, {"pieces", std::move(pieces)}};
}
// The piece lies in row 0; a caller that needs another row sets y afterwards.
json rock(int id, int x, int amount = 1) {
  return {{"id", id}, {"item", "rock"}, {"x", x}, {"y", 0}, {"rot", 0}, {"amount", amount}};
}

// The old straight voyage down column 9, rows 0 to 10: eleven cells, 8 seconds on the timetable.
json timetable_path() {
  // The old form lists cell indices, while today's ships hold [x, y] pairs. Eleven cells make ten
  // steps, so 8 seconds means 0.8 seconds a step, or 1.25 steps a second; the distances expected
  // further down follow from this.
  json cells = json::array();
  for (int y = 0; y <= 10; ++y) cells.push_back(tile(9, y));
  return cells;
}

bool logged(const Village& v, const char* key) {
  for (const json& entry : v.reports) {
    // The object check comes first because value() throws on anything that is not an object. The
    // day of the entry is not looked at.
    if (entry.is_object() && entry.value("key", "") == key) return true;
  }
  return false;
}

// A village with a dock at (9, 13), whose berth is the river cell (9, 14) below it, and one rock
// in the consignment crate since day 3.
class HarborRestoreTest : public testing::ConstructionTest {
 protected:
  HarborRestoreTest() {
    village.add_house(dock, "market");
    village.day = 3;
    // The rock shows whether a load sold the crate: it is either still here or turned into a
    // balance.
    village.consignment["box"]["pieces"] = json::array({rock(1, 0)});
    village.consignment["date"] = 3;
  }

  // Distance counts path points, so the default three points, (9, 0) to (9, 2), allow 0 to 2, and
  // 1.0 stands at (9, 1). The mooring is the real berth (9, 14) although this short path ends
  // before it.
  json moving_ship(int points = 3) const {
    json path = json::array();
    for (int y = 0; y < points; ++y) path.push_back(json::array({9, y}));
    return {{"site", dock}, {"path", path}, {"phase", "inbound"}, {"distance", 1.0},
            {"yaw", 0.0},   {"delay", 0.0}, {"mooring", berth},   {"voyage_day", 3}};
  }
  // Has no phase, distance or mooring; loading has to work these out from the clock, the path and
  // the delay.
  json timetabled_ship(double delay = 0.0) const {
    return {{"site", dock}, {"path", timetable_path()}, {"delay", delay}, {"cargo", hold(8, 2)}};
  }

  // These initialisers run before the constructor's body, which already builds the market at dock.
  const int dock = tile(9, 13);
  const int berth = tile(9, 14);
};

TEST_F(HarborRestoreTest, SavedFleetRulesByVersion) {
  // Takes the ship by value, so each row edits its own copy and the shared records stay as they
  // are.
  auto with = [&](json ship, const char* key, json value) {
    ship[key] = std::move(value);
    return ship;
  };
  const json moving = moving_ship();
  const json legacy = timetabled_ship();
  // Used at version 45, where cargo alone would be a reason to refuse; without it, the row tests
  // the timetabled form itself.
  json no_cargo = legacy;
  no_cargo.erase("cargo");
  // The slot form of cargo: always eight entries, with an empty object for a free slot.
  const json eight_slots =
      json::array({json::object(), json{{"item", "rock"}, {"amount", 3}}, json::object(),
                   json::object(), json::object(), json::object(), json::object(), json::object()});
  json nine = json::array();
  for (int i = 0; i < 9; ++i) nine.push_back(rock(i + 1, i % 8));
  // Puts the ninth rock at x 0, y 1, since 8 % 8 is 0 and 8 / 8 is 1. All nine then fit the 8 by 2
  // grid without overlapping, so the row is refused for the number of pieces and not for their
  // places.
  for (int i = 0; i < 9; ++i) nine[i]["y"] = i / 8;
  json seven = eight_slots;
  // Drops a free slot, so the rock is still there and just the count is wrong.
  seven.erase(0);
  json unpriced = eight_slots;
  unpriced[1]["item"] = "moonstone";
  struct Case {
    const char* name;
    std::int64_t version;
    json ship;
    bool valid;
  };
  // Most rows change one thing in a ship that is valid elsewhere in the table. The same cargo is
  // tried on both sides of a version limit: 8 by 6 holds and slots pass at 5 and fail at 6, a 6 by
  // 3 hold passes at 6 and fails at 44, and cargo is required at 44 but refused from 45. Distance
  // 2.5 fails because the three-point path ends at 2.
  const Case cases[] = {
      {"a moving ship of today's form", 58, moving, true},
      {"a moving ship past its path's end", 58, with(moving, "distance", 2.5), false},
      {"a moving ship before its path's start", 58, with(moving, "distance", -0.5), false},
      {"a path point that is not a pair", 58,
       with(moving, "path", json::array({json::array({9, 0, 1})})), false},
      {"a mooring off the land", 58, with(moving, "mooring", Land::CELL_COUNT), false},
      {"a ship of a building that is no dock", 58, with(moving, "site", tile(1, 1)), false},
      {"a timetabled ship from 45", 45, no_cargo, false},
      {"cargo from 45", 45, with(moving, "cargo", hold(8, 2)), false},
      {"reserve holds from 45", 45, with(moving, "reserve_holds", json::array()), false},
      {"a phase and an 8 by 2 hold at 44", 44,
       with(moving, "cargo", hold(8, 2, json::array({rock(1, 0)}))), true},
      {"no cargo at 44", 44, moving, false},
      {"a 6 by 3 hold at 44", 44, with(moving, "cargo", hold(6, 3)), false},
      {"a 6 by 3 hold at 6", 6, with(legacy, "cargo", hold(6, 3)), true},
      {"an 8 by 6 hold at 5", 5, with(legacy, "cargo", hold(8, 6)), true},
      {"an 8 by 6 hold at 6", 6, with(legacy, "cargo", hold(8, 6)), false},
      {"eight slots at 5", 5, with(legacy, "cargo", eight_slots), true},
      {"eight slots at 6", 6, with(legacy, "cargo", eight_slots), false},
      {"seven slots at 5", 5, with(legacy, "cargo", seven), false},
      {"a slot of an unknown item", 5, with(legacy, "cargo", unpriced), false},
      {"a hold piece of two units", 44,
       with(legacy, "cargo", hold(8, 2, json::array({rock(1, 0, 2)}))), false},
      {"a hold of nine pieces", 44, with(legacy, "cargo", hold(8, 2, nine)), false},
      {"an empty reserve hold", 44, with(legacy, "reserve_holds", json::array({hold(8, 2)})),
       false},
      {"a loaded reserve hold", 44,
       with(legacy, "reserve_holds", json::array({hold(8, 2, json::array({rock(1, 0)}))})), true},
      {"a timetabled path off the land", 44,
       with(legacy, "path", json::array({tile(9, 0), Land::CELL_COUNT})), false},
  };
  // Houses come from a written section, so the dock record has its saved shape; the check needs it
  // to tell a ship of a dock from a ship of some other place.
  const json houses = section_of(village)["data"]["houses"];
  for (const Case& c : cases) {
    // Nothing but houses and fleet is given, so no other field can decide the result.
    const json data = {{"houses", houses}, {"fleet", json::array({c.ship})}};
    EXPECT_EQ(Harbor::valid_save(data, c.version), c.valid) << c.name;
  }
  // A save without a fleet is accepted, but a fleet that is there must be an array, not an object.
  EXPECT_TRUE(Harbor::valid_save(json{{"houses", houses}}, 58)) << "no fleet at all";
  EXPECT_FALSE(Harbor::valid_save(json{{"houses", houses}, {"fleet", json::object()}}, 58));
}

TEST_F(HarborRestoreTest, Version44ShipLoadsWithoutItsCargoAndCargoFrom45IsRefused) {
  json ship = moving_ship();
  ship["cargo"] = hold(8, 2, json::array({rock(1, 0)}));
  ship["reserve_holds"] = json::array({hold(8, 2, json::array({rock(1, 3)}))});
  auto add_ship = [&](json& d) { d["fleet"] = json::array({ship}); };
  Village loaded(0);
  // Set to a value other than -1, so that the -1 expected below shows that loading resets it.
  loaded.harbor_revision = 12;
  ASSERT_EQ(install(loaded, aged(village, 44, add_ship)), Error::OK);
  ASSERT_EQ(loaded.fleet.size(), 1U);
  const json& s = loaded.fleet[0];
  EXPECT_FALSE(s.contains("cargo"));
  EXPECT_FALSE(s.contains("reserve_holds"));
  EXPECT_EQ(s["phase"], "inbound");
  // The saved ship has none of the next four fields; loading adds them. The last distance and yaw
  // equal the current ones, so the view does not slide the ship in from somewhere else.
  EXPECT_EQ(s["revision"], -1);
  EXPECT_EQ(s["held"], false);
  EXPECT_DOUBLE_EQ(s["last_distance"].get<double>(), 1.0);
  EXPECT_DOUBLE_EQ(s["last_yaw"].get<double>(), 0.0);
  EXPECT_EQ(loaded.harbor_revision, -1);
  EXPECT_TRUE(testing::saves_as_current(loaded));
  // The very same ship at 45 is refused outright rather than stripped of its cargo.
  EXPECT_EQ(testing::decode_code(aged(village, 45, add_ship)), Error::ERR_INVALID_DATA);
}

TEST_F(HarborRestoreTest, TimetabledShipsTakeTheirPlaceFromTheClock) {
  struct Case {
    const char* name;
    bool after_close;  // the clock counts from closing time instead of dawn
    double seconds;
    double delay;
    const char* phase;  // nullptr: the ship is gone
    double distance;
    double delay_left;
  };
  // Worked at 1.25 steps a second over ten steps. After 4 seconds the ship is at 4 * 1.25 = 5;
  // after 20 the 8-second voyage is over and it lies at 10. With a delay of 30, 10 seconds leave
  // 20 to wait at distance 0. After closing it runs back from the end: 2 seconds give 10 - 2.5 =
  // 7.5, and 9 seconds are more than the way out takes.
  const Case cases[] = {
      {"voyage finished before closing", false, 20.0, 0.0, "moored", 10.0, 0.0},
      {"halfway down the river", false, 4.0, 0.0, "inbound", 5.0, 0.0},
      {"voyage not begun", false, 10.0, 30.0, "inbound", 0.0, 20.0},
      {"after closing with time to spare", true, 2.0, 0.0, "outbound", 7.5, 0.0},
      {"after closing with the way out over", true, 9.0, 0.0, nullptr, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is a fraction of a day, so seconds are divided by the length of the day.
    const double clock = (c.after_close ? Harbor::CLOSE : Harbor::DAWN) + c.seconds / Calendar::DAY;
    const json section = aged(village, 44, [&](json& d) {
      d["clock"] = clock;
      d["fleet"] = json::array({timetabled_ship(c.delay)});
    });
    Village loaded(0);
    ASSERT_EQ(install(loaded, section), Error::OK);
    // Has to come before the checks on fleet[0], since this row leaves no ship to read.
    if (c.phase == nullptr) {
      EXPECT_TRUE(loaded.fleet.empty());
      continue;
    }
    ASSERT_EQ(loaded.fleet.size(), 1U);
    const json& s = loaded.fleet[0];
    EXPECT_EQ(s["phase"], c.phase);
    EXPECT_NEAR(s["distance"].get<double>(), c.distance, 1e-6);
    EXPECT_NEAR(s["delay"].get<double>(), c.delay_left, 1e-6);
    // A converted ship moors at the last cell of its own path, here (9, 10), not at the dock's
    // berth (9, 14).
    EXPECT_EQ(s["mooring"], tile(9, 10));
    EXPECT_EQ(s["voyage_day"], 3);
    ASSERT_EQ(s["path"].size(), 11U);
    EXPECT_EQ(s["path"][0], json::array({9, 0}));
    EXPECT_EQ(s["path"][10], json::array({9, 10}));
    // Heading down the grid (+y): minus a quarter turn.
    EXPECT_NEAR(s["yaw"].get<double>(), -std::numbers::pi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(s["last_yaw"].get<double>(), s["yaw"].get<double>());
    EXPECT_DOUBLE_EQ(s["last_distance"].get<double>(), s["distance"].get<double>());
    EXPECT_FALSE(s.contains("cargo"));
    // No ship moored on loading, so the crate is not sold.
    EXPECT_EQ(loaded.consignment["box"]["pieces"].size(), 1U);
    // This also covers the row whose ship comes back moored: taking that phase from the timetable
    // does not settle the crate.
    EXPECT_EQ(loaded.consignment["balance"], 0);
    EXPECT_FALSE(logged(loaded, "DOCK_SHIP_ARRIVED"));
    EXPECT_TRUE(testing::saves_as_current(loaded));
  }
}

// The oldest cargo forms still load: eight slots and an 8 by 6 hold at version 5, a 6 by 3 hold
// at version 6. Each ship loses its cargo and takes its place on the river from the clock.
TEST_F(HarborRestoreTest, ShipsOfVersionsFiveAndSixLoadInTodaysForm) {
  testing::old_layout(village);
  json slots = json::array({json{{"item", "rock"}, {"amount", 3}}});
  // Seven free slots after the rock make up the eight that the slot form requires.
  for (int i = 1; i < 8; ++i) slots.push_back(json::object());
  struct Case {
    const char* name;
    std::int64_t version;
    json cargo;
  };
  for (const Case& c : {Case{"eight slots at 5", 5, slots},
                        Case{"an 8 by 6 hold at 5", 5, hold(8, 6, json::array({rock(1, 0)}))},
                        Case{"a 6 by 3 hold at 6", 6, hold(6, 3, json::array({rock(1, 2)}))}}) {
    SCOPED_TRACE(c.name);
    const json section = aged(village, c.version, [&](json& d) {
      d["clock"] = Harbor::DAWN + 4.0 / Calendar::DAY;  // halfway down an 8-second voyage
      json ship = timetabled_ship();
      // Replaces the 8 by 2 hold that timetabled_ship gives, which is not the form under test
      // here.
      ship["cargo"] = c.cargo;
      d["fleet"] = json::array({ship});
    });
    Village loaded(0);
    ASSERT_EQ(install(loaded, section), Error::OK);
    ASSERT_EQ(loaded.fleet.size(), 1U);
    const json& ship = loaded.fleet[0];
    EXPECT_EQ(ship["site"], dock);
    EXPECT_EQ(ship["phase"], "inbound");
    // 4 seconds at 1.25 steps a second; the form of the cargo has no influence on the place.
    EXPECT_NEAR(ship["distance"].get<double>(), 5.0, 1e-6);
    EXPECT_FALSE(ship.contains("cargo"));
    EXPECT_TRUE(testing::saves_as_current(loaded));
  }
}

TEST_F(HarborRestoreTest, StorySkiffOfTodayMooredAgainDuringHarbourHours) {
  struct Case {
    const char* name;
    std::int64_t skiff_day;
    double clock;
    bool ship_on_river;
    bool collected_today;
    bool moors;
    bool sells;
  };
  const double noon = 0.5;
  // The skiff moors when its day is the village's day 3, the clock lies within harbour hours and
  // no ship is in the fleet. Closing time itself is already too late. A sale needs one thing more:
  // that the crate was not collected today, so the second row moors without selling.
  const Case cases[] = {
      {"today in harbour hours", 3, noon, false, false, true, true},
      {"today, crate already collected", 3, noon, false, true, true, false},
      {"another day", 2, noon, false, false, false, false},
      {"today after closing", 3, Harbor::CLOSE, false, false, false, false},
      {"today before dawn", 3, Harbor::DAWN - 0.01, false, false, false, false},
      {"today with a ship on the river", 3, noon, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json section = resealed(section_of(village), [&](json& d) {
      json& record = d["houses"][std::to_string(dock)];
      record["skiff_day"] = c.skiff_day;
      record["skiff_cell"] = berth;
      record["skiff_yaw"] = 1.25;
      d["clock"] = c.clock;
      if (c.ship_on_river) d["fleet"] = json::array({moving_ship()});
      // Marks day 3 as already collected, which holds back the sale but not the mooring.
      if (c.collected_today) d["consignment"]["collection_day"] = 3;
    });
    Village loaded(0);
    ASSERT_EQ(install(loaded, section), Error::OK);
    const json& record = *loaded.house(dock);
    // The three skiff fields are gone after loading in all rows, also where no ship was made from
    // them.
    EXPECT_FALSE(record.contains("skiff_day"));
    EXPECT_FALSE(record.contains("skiff_cell"));
    EXPECT_FALSE(record.contains("skiff_yaw"));
    EXPECT_EQ(record["arrival_story"], "pending");
    // With a ship already on the river the count stays at one: that ship is kept and the skiff
    // adds none.
    EXPECT_EQ(loaded.fleet.size(), c.moors || c.ship_on_river ? 1U : 0U);
    EXPECT_EQ(loaded.merchant_day, c.moors ? 3 : 0);
    EXPECT_EQ(logged(loaded, "DOCK_SHIP_ARRIVED"), c.moors);
    if (c.moors) {
      const json& s = loaded.fleet[0];
      EXPECT_EQ(s["phase"], "moored");
      EXPECT_EQ(s["site"], dock);
      EXPECT_EQ(s["mooring"], berth);
      // The path is the berth alone, so 0 is the one distance the ship can have.
      EXPECT_EQ(s["path"], json::array({json::array({9, 14})}));
      EXPECT_DOUBLE_EQ(s["yaw"].get<double>(), 1.25);
      EXPECT_DOUBLE_EQ(s["distance"].get<double>(), 0.0);
      EXPECT_EQ(s["voyage_day"], 3);
      // Holds for both mooring rows: in one the load sets it, in the other the save already had
      // it.
      EXPECT_EQ(loaded.consignment["collection_day"], 3);
    }
    const std::int64_t price = Economy::sale_price(loaded, "rock", 3);
    // With a price of 0, a sold crate and an unsold one would give the same balance, and the
    // checks below would prove nothing.
    ASSERT_GT(price, 0);
    EXPECT_EQ(loaded.consignment["box"]["pieces"].size(), c.sells ? 0U : 1U);
    EXPECT_EQ(loaded.consignment["balance"], c.sells ? price : 0);
    // A sale clears the crate's date to 0 along with its pieces; without a sale the date stays at
    // 3.
    EXPECT_EQ(loaded.consignment["date"], c.sells ? 0 : 3);
    EXPECT_EQ(engine::get_int(loaded.player, "dock_sold"), c.sells ? price : 0);
    EXPECT_EQ(logged(loaded, "DOCK_SALE_SETTLED"), c.sells);
    EXPECT_TRUE(testing::saves_as_current(loaded));
  }
}

TEST_F(HarborRestoreTest, OldDocksOnDryLandMoveToTheNearestBank) {
  // The old dock stood on the path at (2, 7). The nearest lot whose two cells are free, with
  // water beside it, is (4, 6): no side of it faces the river, but its second cell (5, 6) has
  // the river at (6, 6) beside it. It comes ahead of (4, 8) at the same distance; (4, 7) is
  // nearer but its water, (6, 7), is bridged.
  Village old(1);
  old.add_house(Snapshot::LEGACY_DOCK, "market");
  old.add_house(dock, "market");
  ResidentRecord porter = old.actor(old.take_serial(), "porter", -1);
  porter["depot"] = Snapshot::LEGACY_DOCK;
  old.people.push_back(porter);
  // The second resident works at the dock that stays, to show that a depot is rewritten just where
  // its dock moved.
  ResidentRecord clerk = old.actor(old.take_serial(), "clerk", -1);
  clerk["depot"] = dock;
  old.people.push_back(clerk);
  const int dry_anchor = tile(14, 20);  // nearest bank (11, 20), beside the river at (10, 20)
  const json section = aged(old, 44, [&](json& d) {
    // Without the saved primary dock, loading has to choose one itself; MARKET is expected to be
    // the moved dock although a second one stands at (9, 13).
    d.erase("primary_dock");
    // A market still being built on dry land, already started and with a single cell. Loading must
    // move it to the bank, give it both cells and set it back to not started.
    d["orders"] = json::array({json{{"id", 50},
                                    {"kind", "market"},
                                    {"anchor", dry_anchor},
                                    {"cells", json::array({dry_anchor})},
                                    {"work", 1.0},
                                    {"duration", 20.0},
                                    {"dock_turn", 0},
                                    {"started", true}}});
    // The old building site is the one blocked cell, so the empty list expected below shows that
    // it was released.
    d["blocked"] = json::array({dry_anchor});
    json stranded = timetabled_ship();
    stranded["site"] = Snapshot::LEGACY_DOCK;
    // The order matters: the stranded ship is entry 1 counted from zero, which is the #1 in the
    // expected log line.
    d["fleet"] = json::array({timetabled_ship(), stranded});
  });
  Village loaded(0);
  // Must exist before install runs, or the line about the moved dock would not be caught.
  framework::testing::LogCapture log;
  ASSERT_EQ(install(loaded, section), Error::OK);
  const int bank = tile(4, 6);
  EXPECT_EQ(loaded.house(Snapshot::LEGACY_DOCK), nullptr);
  ASSERT_NE(loaded.house(bank), nullptr);
  EXPECT_EQ((*loaded.house(bank))["kind"], "market");
  EXPECT_EQ((*loaded.house(bank))["dock_turn"], 0);
  EXPECT_EQ(loaded.footprint(bank, "market"), (std::vector<int>{bank, tile(5, 6)}));
  EXPECT_EQ(Harbor::berth(loaded, bank), tile(6, 6));
  EXPECT_EQ(loaded.MARKET, bank);
  EXPECT_TRUE(loaded.land.dock_sizes.contains(bank));
  EXPECT_EQ(loaded.people[0]["depot"], bank);
  EXPECT_EQ(loaded.people[1]["depot"], dock);
  ASSERT_NE(loaded.house(dock), nullptr);  // a dock with water stays
  const json& order = loaded.orders[0];
  EXPECT_EQ(order["anchor"], tile(11, 20));
  EXPECT_EQ(order["dock_turn"], 3);  // it faces the river to its west, the lot down the bank
  EXPECT_EQ(order["cells"], json::array({tile(11, 20), tile(11, 21)}));
  EXPECT_EQ(order["started"], false);
  EXPECT_TRUE(loaded.land.blocked.empty());
  // The wet dock's timetabled ship is converted; the moved dock's ship had nowhere to go.
  ASSERT_EQ(loaded.fleet.size(), 1U);
  EXPECT_EQ(loaded.fleet[0]["site"], dock);
  EXPECT_TRUE(loaded.fleet[0].contains("phase"));
  EXPECT_FALSE(loaded.fleet[0].contains("cargo"));
  EXPECT_TRUE(testing::saves_as_current(loaded));
  // The dropped ship is not lost in silence: the log names the dock and the saved entry.
  const std::string expected = "HARBOR_DOCK_MOVED dock " + std::to_string(Snapshot::LEGACY_DOCK) +
                               " moved to " + std::to_string(bank) + ", ships dropped: #1";
  // Whole lines are compared and exactly one must match, so a change to the wording of the
  // message, or logging it twice, fails here.
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), expected), 1)
      << ::testing::PrintToString(log.lines);
}

TEST(HarborGeometry, PositionAndTangentAlongASpline) {
  // Positions count points along the path: 0 is (0, 0), 1 is the corner (2, 0) and 2 is the end
  // (2, 2).
  const json ship = {{"path", json::array({{0, 0}, {2, 0}, {2, 2}})}};
  const MapPoint start = Harbor::position_at(ship, 0.0);
  EXPECT_DOUBLE_EQ(start.x, 0.0);
  EXPECT_DOUBLE_EQ(start.y, 0.0);
  const MapPoint end = Harbor::position_at(ship, 7.0);  // past the end: the last point
  EXPECT_DOUBLE_EQ(end.x, 2.0);
  EXPECT_DOUBLE_EQ(end.y, 2.0);
  // Halfway through the first span, with the point (-2, 0) mirrored before the start, the curve
  // runs ahead of the straight line's midpoint and dips away from the corner it is heading for.
  const MapPoint mid = Harbor::position_at(ship, 0.5);
  // These are the Catmull-Rom weights at the middle of a span, (-a + 9b + 9c - d) / 16, for (-2,
  // 0), (0, 0), (2, 0) and (2, 2): x is (2 + 0 + 18 - 2) / 16 = 1.125 and y is -2 / 16 = -0.125.
  EXPECT_NEAR(mid.x, 1.125, 1e-12);
  EXPECT_NEAR(mid.y, -0.125, 1e-12);
  // At the corner the ship turns from +x to +y: the tangent points along both.
  const MapPoint corner = Harbor::position_tangent(ship, 1.0);
  EXPECT_GT(corner.x, 0.0);
  EXPECT_GT(corner.y, 0.0);
  const MapPoint last = Harbor::position_tangent(ship, 2.0);
  // The last span runs from (2, 0) to (2, 2), so at its end the ship heads along +y with next to
  // no x part.
  EXPECT_NEAR(last.x, 0.0, 1e-3);
  EXPECT_GT(last.y, 0.0);
  // A path of one point, as a story skiff gets on loading, has no direction; the tangent is zero,
  // not an error.
  const MapPoint lone =
      Harbor::position_tangent(json{{"path", json::array({json::array({4, 4})})}}, 0.0);
  EXPECT_EQ(lone, (MapPoint{0.0, 0.0}));
}

TEST_F(HarborRestoreTest, AShipIsMooredOnlyAtItsBerthOnItsDayBeforeClosing) {
  json ship = moving_ship();
  ship["phase"] = "moored";
  village.clock = 0.5;
  // The unchanged ship must count as moored, or the refusals below would prove nothing. It does so
  // at distance 1.0, so the place along the path is not part of the test.
  EXPECT_TRUE(Harbor::moored(village, ship));
  struct Case {
    const char* name;
    // A std::function, because some changes capture: the closing row alters the village's clock
    // and leaves the ship alone.
    std::function<void(json&)> change;
  };
  const Case cases[] = {
      {"under way", [](json& s) { s["phase"] = "inbound"; }},
      {"yesterday's voyage", [](json& s) { s["voyage_day"] = 2; }},
      {"moored on dry land", [&](json& s) { s["mooring"] = tile(2, 2); }},
      {"no dock there", [](json& s) { s["site"] = tile(1, 1); }},
      {"after closing", [&](json&) { village.clock = Harbor::CLOSE; }},
  };
  for (const Case& c : cases) {
    json changed = ship;
    c.change(changed);
    EXPECT_FALSE(Harbor::moored(village, changed)) << c.name;
    // Undoes the closing row's change, so that a row added after it starts at noon again.
    village.clock = 0.5;
  }
}

}  // namespace
}  // namespace vellmar
