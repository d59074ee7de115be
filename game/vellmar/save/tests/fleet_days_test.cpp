// Merchant ships over whole days of the real rules: sent at dawn, moored with the crate sold,
// gone at closing or carried out through the night's sleep, and saved and loaded in every phase
// of their voyage; and ships of older saves sailing on after they are loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::tile;

std::vector<json> news(const Village& v, const char* key, std::int64_t day) {
  std::vector<json> out;
  for (const json& e : v.reports) {
    if (e.is_object() && e.value("key", "") == key && e.value("day", 0) == day) out.push_back(e);
  }
  return out;
}

// The fleet as a load gives it back: every passage checked afresh, nothing held, and the view's
// interpolation starting where the ship stands.
json as_loaded(json fleet) {
  for (json& ship : fleet) {
    ship["revision"] = -1;
    ship["held"] = false;
    ship["last_distance"] = ship["distance"];
    ship["last_yaw"] = ship["yaw"];
  }
  return fleet;
}

// Runs fixed steps until the test holds or `most` steps are spent; answers whether it held.
template <typename Test>
bool run_while_not(Village& v, Test done, int most) {
  for (int i = 0; i < most && !done(); ++i) update(v, 0.05);
  return done();
}

// Every day a ship day, a primary dock at (9, 13) with its berth at (9, 14).
class FleetDays : public testing::ConstructionTest {
 protected:
  FleetDays()
      : ConstructionTest(testing::all_of({testing::set_global("water_first_day", 1),
                                          testing::set_global("water_interval_days", 1)})) {
    village.add_house(dock, "market");
    // The merchant has been met: she stands at her stall whenever a ship lies moored.
    (*village.house(dock))["arrival_story"] = "seen";
    (*village.house(dock))["merchant_met"] = true;
    village.day = 1;
    village.clock = Calendar::DAWN;  // the small hours before it are for sleeping
    village.player["bag"] = Grid::create(12, 2);
  }

  // Saves the village, loads the save into a new one, checks the fleet came back as it was, and
  // goes on with the loaded village.
  void reload(const char* phase) {
    SCOPED_TRACE(phase);
    Village& v = sim();
    const json expected = as_loaded(v.fleet);
    auto loaded = std::make_unique<Village>(0);
    ASSERT_EQ(testing::install(*loaded, testing::through_text(testing::section_of(v))), Error::OK);
    EXPECT_EQ(loaded->fleet, expected);
    EXPECT_EQ(loaded->merchant_day, v.merchant_day);
    EXPECT_EQ(loaded->harbor_revision, -1);
    current_ = std::move(loaded);
    listen();
  }
  Village& sim() { return current_ ? *current_ : village; }
  void listen() {
    sim().ship_moored.connect([this](const ShipRecord&) { ++moorings; });
  }
  bool consign(const char* item, int n) {
    EXPECT_TRUE(Grid::store_piece(sim().player["bag"], item, json::object(), n));
    int id = -1;
    for (const json& p : sim().player["bag"]["pieces"]) {
      if (p["item"] == item) id = p["id"].get<int>();
    }
    return Consignment::transfer(sim(), Consignment::BAG, Consignment::BOX, id, Pack::AUTO_PLACE);
  }
  std::string phase() {
    return sim().fleet.empty() ? "" : sim().fleet[0]["phase"].get<std::string>();
  }
  // One day's voyage from before dawn to the ship's mooring, saved and loaded on the way.
  void sail_in(std::int64_t day) {
    ASSERT_EQ(sim().day, day);
    int steps = 0;
    double before = sim().clock;
    while (sim().fleet.empty() && steps < 1000) {
      before = sim().clock;
      update(sim(), 0.05);
      ++steps;
    }
    ASSERT_EQ(sim().fleet.size(), 1U);
    EXPECT_GE(sim().clock, Calendar::DAWN);
    EXPECT_TRUE(before < Calendar::DAWN || steps == 1) << "sent at the first step after dawn";
    EXPECT_EQ(news(sim(), "DOCK_INBOUND", day).size(), 1U);
    EXPECT_EQ(sim().fleet[0]["phase"], "inbound");
    update(sim(), 0.05);
    reload("inbound");
    const int moored_before = moorings;
    ASSERT_TRUE(run_while_not(
        sim(), [&] { return phase() == "moored"; }, 4000));
    EXPECT_EQ(moorings, moored_before + 1);
    EXPECT_EQ(news(sim(), "DOCK_SHIP_ARRIVED", day).size(), 1U);
    EXPECT_TRUE(Harbor::moored(sim(), sim().fleet[0]));
    EXPECT_TRUE(Harbor::merchant_at_dock(sim()));
    reload("moored");
  }

  const int dock = tile(9, 13);
  int moorings = 0;
  std::unique_ptr<Village> current_;
};

TEST_F(FleetDays, ThreeDaysOfShipsWithTheCrateSoldAndTheBalanceClaimed) {
  listen();
  ASSERT_TRUE(consign("wood", 3));
  const std::int64_t first_gain = 3 * Economy::sale_price(village, "wood", 1);

  // Day 1: the crate of the morning is sold at the mooring; cloth put in later waits.
  sail_in(1);
  std::vector<json> settled = news(sim(), "DOCK_SALE_SETTLED", 1);
  ASSERT_EQ(settled.size(), 1U);
  EXPECT_EQ(settled[0]["args"], json::array({first_gain, first_gain}));
  ASSERT_TRUE(consign("cloth", 2));
  EXPECT_EQ(sim().consignment["date"], 1);
  const std::int64_t cloth_gain = 2 * Economy::sale_price(sim(), "cloth", 1);
  testing::run_until(sim(), Harbor::CLOSE - 1.0 / (24.0 * 60.0));  // 21:59
  double before = sim().clock;
  for (int i = 0; i < 100 && phase() == "moored"; ++i) {
    before = sim().clock;
    update(sim(), 0.05);
  }
  EXPECT_EQ(phase(), "outbound");
  EXPECT_LT(before, Harbor::CLOSE) << "moored until 22:00";
  EXPECT_GE(sim().clock, Harbor::CLOSE) << "outbound at the first step at 22:00";
  EXPECT_FALSE(Harbor::moored(sim(), sim().fleet[0]));
  update(sim(), 0.05);
  reload("outbound");
  ASSERT_TRUE(run_while_not(
      sim(), [&] { return sim().fleet.empty(); }, 4000));
  reload("gone");
  update(sim(), 0.05);
  EXPECT_TRUE(sim().fleet.empty()) << "no second ship the same day, not even after a reload";
  ASSERT_TRUE(sleep_until_dawn(sim()));

  // Day 2: the cloth sells at day 1's prices, and the balance is claimed at the dock.
  sail_in(2);
  settled = news(sim(), "DOCK_SALE_SETTLED", 2);
  ASSERT_EQ(settled.size(), 1U);
  EXPECT_EQ(settled[0]["args"], json::array({cloth_gain, first_gain + cloth_gain}));
  EXPECT_EQ(sim().player["dock_sold"], cloth_gain);
  const std::int64_t copper = sim().copper;
  EXPECT_EQ(Consignment::claim(sim()), first_gain + cloth_gain);
  EXPECT_EQ(sim().copper, copper + first_gain + cloth_gain);
  EXPECT_EQ(sim().player["cash_today"]["dock"], first_gain + cloth_gain);
  testing::run_until(sim(), Harbor::CLOSE + 1.5 / 24.0);
  EXPECT_TRUE(sim().fleet.empty()) << "gone by half past eleven";
  ASSERT_TRUE(sleep_until_dawn(sim()));

  // Day 3: sleeping at 21:00 with the ship moored carries it out through the night.
  sail_in(3);
  EXPECT_TRUE(news(sim(), "DOCK_SALE_SETTLED", 3).empty()) << "the crate was empty";
  EXPECT_EQ(sim().consignment["collection_day"], 3);
  testing::run_until(sim(), testing::hour(21));
  EXPECT_EQ(phase(), "moored");
  ASSERT_TRUE(sleep_until_dawn(sim()));
  EXPECT_EQ(sim().day, 4);
  EXPECT_TRUE(sim().fleet.empty());
  EXPECT_EQ(moorings, 3);
}

// A ship sent late in the evening still moors (and settles the crate) before it leaves when the
// player sleeps through its voyage: the night is sailed in short slices, not in one jump.
TEST_F(FleetDays, SleepingThroughAVoyageMoorsTheShipBeforeItLeaves) {
  listen();
  village.clock = testing::hour(21);
  ASSERT_TRUE(consign("wood", 2));
  ASSERT_TRUE(sleep_until_dawn(village));
  EXPECT_EQ(moorings, 1);
  EXPECT_EQ(news(village, "DOCK_SHIP_ARRIVED", 1).size(), 1U);
  EXPECT_EQ(village.consignment["balance"], 2 * Economy::sale_price(village, "wood", 1));
  EXPECT_TRUE(village.fleet.empty());
  EXPECT_EQ(village.day, 2);
}

// Ships of saves older than the phased fleet, converted on loading, sail on by today's rules.
class OlderFleets : public testing::ConstructionTest {
 protected:
  OlderFleets() {
    village.add_house(dock, "market");
    village.day = 3;
    // The old timetable followed the river's cells from the source to the berth.
    const Harbor::RiverRoutes routes = Harbor::river_routes(village.land);
    for (const int c : routes.chain(Harbor::berth(village, dock))) cells.push_back(c);
  }
  std::unique_ptr<Village> load(double clock, double delay) {
    const json section = testing::aged(village, 44, [&](json& d) {
      d["clock"] = clock;
      d["fleet"] =
          json::array({json{{"site", dock},
                            {"path", cells},
                            {"delay", delay},
                            {"cargo", json{{"w", 8}, {"h", 2}, {"pieces", json::array()}}}}});
    });
    auto loaded = std::make_unique<Village>(0);
    EXPECT_EQ(testing::install(*loaded, section), Error::OK);
    return loaded;
  }
  double duration() const { return (double(cells.size()) - 1.0) * 0.8; }

  const int dock = tile(9, 13);
  json cells = json::array();
};

TEST_F(OlderFleets, ALegacyShipLoadedAfterClosingSeeksTheWayOutPastTheLastRow) {
  ASSERT_GT(cells.size(), 10U);
  std::unique_ptr<Village> v = load(Harbor::CLOSE + 2.0 / Calendar::DAY, 0.0);
  ASSERT_EQ(v->fleet.size(), 1U);
  EXPECT_EQ(v->fleet[0]["phase"], "outbound");
  const double distance = v->fleet[0]["distance"].get<double>();
  EXPECT_NEAR(distance, (1.0 - 2.0 / duration()) * (double(cells.size()) - 1.0), 1e-6);
  const MapPoint at = Harbor::position_at(v->fleet[0], distance);
  update(*v, 0.05);
  ASSERT_EQ(v->fleet.size(), 1U);
  const json& s = v->fleet[0];
  EXPECT_FALSE(s["held"].get<bool>());
  EXPECT_EQ(s["path"].back()[1], Land::H - 1 + Harbor::SCENIC_REACH);
  EXPECT_NEAR(s["path"][0][0].get<double>(), at.x, 1e-9);
  EXPECT_NEAR(s["path"][0][1].get<double>(), at.y, 1e-9);
  // Its new path starts at a point between cells, and is saved and loaded as it stands.
  const double x = s["path"][0][0].get<double>(), y = s["path"][0][1].get<double>();
  EXPECT_TRUE(x != std::round(x) || y != std::round(y)) << x << "," << y;
  Village again(0);
  ASSERT_EQ(testing::install(again, testing::through_text(testing::section_of(*v))), Error::OK);
  ASSERT_EQ(again.fleet.size(), 1U);
  EXPECT_EQ(again.fleet[0]["path"], s["path"]);
  ASSERT_TRUE(run_while_not(
      *v, [&] { return v->fleet.empty(); }, 4000));
}

TEST_F(OlderFleets, ALegacyShipNotYetStartedWaitsOutItsDelayHidden) {
  std::unique_ptr<Village> v = load(Harbor::DAWN + 10.0 / Calendar::DAY, 30.0);
  ASSERT_EQ(v->fleet.size(), 1U);
  EXPECT_EQ(v->fleet[0]["phase"], "inbound");
  EXPECT_NEAR(v->fleet[0]["delay"].get<double>(), 20.0, 1e-6);
  // 19.5 seconds later it still waits where its path begins.
  for (int i = 0; i < 390; ++i) update(*v, 0.05);
  EXPECT_GT(v->fleet[0]["delay"].get<double>(), 0.0);
  EXPECT_DOUBLE_EQ(v->fleet[0]["distance"].get<double>(), 0.0);
  for (int i = 0; i < 20; ++i) update(*v, 0.05);
  EXPECT_DOUBLE_EQ(v->fleet[0]["delay"].get<double>(), 0.0);
  EXPECT_GT(v->fleet[0]["distance"].get<double>(), 0.0);
  EXPECT_FALSE(v->fleet[0]["held"].get<bool>());
  ASSERT_TRUE(run_while_not(
      *v, [&] { return v->fleet[0]["phase"] == "moored"; }, 4000));
  EXPECT_EQ(v->fleet[0]["mooring"], Harbor::berth(*v, dock));
}

TEST_F(OlderFleets, AStorySkiffOfTodayMoorsAtOnceAndLeavesAtClosing) {
  village.consignment["box"]["pieces"] = json::array(
      {json{{"id", 1}, {"item", "rock"}, {"x", 0}, {"y", 0}, {"rot", 0}, {"amount", 2}}});
  village.consignment["date"] = 3;
  const int berth = Harbor::berth(village, dock);
  const json section = testing::resealed(testing::section_of(village), [&](json& d) {
    json& record = d["houses"][std::to_string(dock)];
    record["skiff_day"] = 3;
    record["skiff_cell"] = berth;
    record["skiff_yaw"] = 0.5;
    d["clock"] = 0.5;
  });
  Village loaded(0);
  ASSERT_EQ(testing::install(loaded, section), Error::OK);
  ASSERT_EQ(loaded.fleet.size(), 1U);
  EXPECT_EQ(loaded.fleet[0]["phase"], "moored");
  EXPECT_EQ(loaded.consignment["balance"], 2 * Economy::sale_price(loaded, "rock", 3));
  // Saved after the sale and loaded again the same day, it does not sell twice.
  loaded.consignment["box"]["pieces"] = json::array(
      {json{{"id", 1}, {"item", "rock"}, {"x", 0}, {"y", 0}, {"rot", 0}, {"amount", 1}}});
  loaded.consignment["date"] = 3;
  Village again(0);
  ASSERT_EQ(testing::install(again, testing::section_of(loaded)), Error::OK);
  update(again, 0.05);
  EXPECT_EQ(again.consignment["box"]["pieces"].size(), 1U);
  EXPECT_EQ(again.consignment["balance"], loaded.consignment["balance"]);
  testing::run_until(again, Harbor::CLOSE);
  ASSERT_EQ(again.fleet.size(), 1U);
  EXPECT_EQ(again.fleet[0]["phase"], "outbound");
  ASSERT_TRUE(run_while_not(
      again, [&] { return again.fleet.empty(); }, 4000));
}

}  // namespace
}  // namespace vellmar
