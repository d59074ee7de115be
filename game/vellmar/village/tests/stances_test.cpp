// Work stances: footholds beside a tile, bench stances, facing and the station slots.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {
namespace {

using testing::at;

// Bare land comes first, so the village is made on it too.
class StanceTest : private testing::NoSpots, public testing::StockTest {
 protected:
  // Dry grass everywhere, without bridges or resource spots, so only the buildings shape the
  // footholds.
  StanceTest() {
    village.land.ground.fill(Land::GRASS);
    village.land.bridges.clear();
    village.land.register_rails({}, {});
    village.land.reconnect();
    village.land.refresh();
  }
  // Asserts that the tile's whole cell is open dry ground, so no foothold is refused there.
  void open_ground(int tile) {
    const Cell c = Land::cell(tile);
    for (double dx : {-0.45, 0.0, 0.45}) {
      for (double dy : {-0.45, 0.0, 0.45}) {
        const MapPoint p{c.x + dx, c.y + dy};
        ASSERT_GE(village.land.bank_height(p), -0.05) << c.x << "," << c.y;
        ASSERT_FALSE(village.land.hits_rail(p, Land::PEDESTRIAN_RADIUS));
      }
    }
  }
};

// Calls the foothold rule for slots 0, 1, ... and answers the distinct places before they repeat.
template <typename F>
std::vector<MapPoint> places(F stance) {
  std::vector<MapPoint> out{stance(0)};
  for (int k = 1; k < 20; ++k) {
    const MapPoint p = stance(k);
    if (p == out.front()) break;
    out.push_back(p);
  }
  return out;
}

void expect_near(MapPoint got, MapPoint want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

TEST_F(StanceTest, FootholdsInOpenGround) {
  build(1, 30, "home");  // no bench stance
  build(6, 30, "mine");
  const int home_front = at(1, 31);
  const int mine_front = at(6, 31);
  const int pile_tile = at(3, 34);
  for (int t : {home_front, mine_front, pile_tile}) open_ground(t);
  Village& v = village;
  struct Case {
    const char* what;
    std::vector<MapPoint> got;
    std::size_t count;
    int probe;      // a slot past the count ...
    MapPoint want;  // ... and the place it wraps to
  };
  auto shared = [&](int site, int tile) {
    return [&v, site, tile](int k) { return Work::shared_stance(v, site, tile, k, 20); };
  };
  const std::vector<Case> cases = {
      {"delivery", places(shared(at(1, 30), home_front)), 7, 9, {0, 0.35}},
      {"guard",
       places([&](int k) { return Work::guard_stance(v, at(1, 30), home_front, k); }),
       6,
       7,
       {-0.34, -0.2}},
      {"mine delivery", places(shared(at(6, 30), mine_front)), 3, 4, {0.38, 0.2}},
      {"pile ring", places(shared(-1, pile_tile)), 6, 4, {0.38, -0.38}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.size(), c.count) << c.what;
    if (c.got.size() == c.count) {
      expect_near(c.got[static_cast<std::size_t>(c.probe) % c.count], c.want, c.what);
    }
  }
  // The delivery places in order, then the probes through the real slot arguments.
  const std::vector<MapPoint> delivery = {{-0.38, 0.2},  {0.38, 0.2}, {0, 0.35}, {-0.38, -0.38},
                                          {0.38, -0.38}, {0, -0.36},  {0, 0}};
  for (std::size_t k = 0; k < delivery.size(); ++k) {
    expect_near(cases[0].got[k], delivery[k], "delivery order");
  }
  expect_near(Work::shared_stance(v, at(1, 30), home_front, 9, 10), {0, 0.35}, "slot 9");
  expect_near(Work::guard_stance(v, at(1, 30), home_front, 7), {-0.34, -0.2}, "guard 7");
  expect_near(Work::shared_stance(v, at(6, 30), mine_front, 4, 5), {0.38, 0.2}, "mine 4");
  const std::vector<MapPoint> ring = {{-0.37, 0.19},  {0.37, 0.19},  {0, -0.38},
                                      {-0.38, -0.38}, {0.38, -0.38}, {0, 0.36}};
  for (std::size_t k = 0; k < ring.size(); ++k) expect_near(cases[3].got[k], ring[k], "ring");
  // The count folds the slot first: slot 4 of 3 sharers is the second place.
  expect_near(Work::shared_stance(v, at(1, 30), home_front, 4), {0.38, 0.2}, "folded");
}

TEST_F(StanceTest, OutwardFollowsTheTileSide) {
  build(10, 30, "home");
  const int west = at(9, 30);
  open_ground(west);
  // West of the plot the outward direction is (-1, 0) and "across" is (0, 1).
  expect_near(Work::shared_stance(village, at(10, 30), west, 0), {-0.2, -0.38}, "west");
  // A tile at the plot's centre counts as its front.
  expect_near(Work::shared_stance(village, at(10, 30), at(10, 30), 0), {-0.38, 0.2}, "centre");
}

TEST_F(StanceTest, BenchStancesAndFacing) {
  const int smith = at(2, 36);
  build(2, 36, "smith")["rotated"] = true;
  village.land.register_lots(village.houses);
  const MapPoint plot = Work::lot_center(village, smith, "smith");
  expect_near(plot, {2.5, 36.5}, "plot centre");
  // A tile whose front distance (x for a rotated lot) is above 0.45 takes the turned stance.
  const int tile = at(3, 36);
  const MapPoint off = Work::station_offset_for_tile(village, smith, "smith", tile);
  expect_near({3 + off.x - plot.x, 36 + off.y - plot.y}, {0.68, -0.22}, "rotated stance");
  // The bench turns the same way, and the yaw faces it.
  expect_near(Work::bench_world(village, smith), {2.5 + 0.32, 36.5 - 0.22}, "bench");
  const MapPoint from{3 + off.x, 36 + off.y};
  const MapPoint bench = Work::bench_world(village, smith);
  EXPECT_NEAR(Work::station_yaw(village, smith, from),
              std::atan2(bench.x - from.x, bench.y - from.y), 1e-12);
  struct Yaw {
    MapPoint target;
    MapPoint from;
    double yaw;
  };
  for (const Yaw& y : std::vector<Yaw>{{{4, 5}, {4, 5}, std::numbers::pi},
                                       {{4, 5.005}, {4, 5}, std::numbers::pi},
                                       {{4, 6}, {4, 5}, 0.0},
                                       {{5, 5}, {4, 5}, std::numbers::pi / 2},
                                       {{4, 4}, {4, 5}, std::numbers::pi}}) {
    EXPECT_NEAR(Work::look_yaw(y.target, y.from), y.yaw, 1e-12);
  }
  // Behind the plot the worker steps to the lot's edge on the tile's side.
  const MapPoint edge = Work::station_offset_for_tile(village, smith, "smith", at(2, 34));
  expect_near(edge, {0, 0.4}, "edge step");
}

TEST_F(StanceTest, StationSlotsPerLevelAndClaims) {
  struct Case {
    int level;
    std::size_t slots;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {2, 2}, {5, 3}}) {
    Village v(1);
    v.add_house(at(2, 30), "smith");
    (*v.house(at(2, 30)))["level"] = c.level;
    v.appearance_revision += 1;
    Work::refresh(v);
    EXPECT_EQ(v.stations[Village::site_key(at(2, 30))].size(), c.slots) << c.level;
  }
  build(2, 30, "smith");
  build(8, 30, "home");  // no product: no slots
  Work::refresh(village);
  ASSERT_TRUE(village.stations.contains(Village::site_key(at(2, 30))));
  EXPECT_FALSE(village.stations.contains(Village::site_key(at(8, 30))));
  const engine::Value slot = village.stations[Village::site_key(at(2, 30))][0];
  const int tile = static_cast<int>(slot["tile"].get<std::int64_t>());
  const MapPoint off{slot["offset"][0].get<double>(), slot["offset"][1].get<double>()};

  testing::add_resident(village, "甲");
  testing::add_resident(village, "乙");
  ResidentRecord& holder = village.people[0];
  ResidentRecord& other = village.people[1];
  holder["work_site"] = at(2, 30);
  holder["work_slot"] = 0;
  holder["act"] = 3.0;
  EXPECT_TRUE(Work::claimed(village, other, tile, {off.x + 0.3, off.y}));
  EXPECT_FALSE(Work::claimed(village, other, tile, {off.x + 0.5, off.y}));
  EXPECT_FALSE(Work::claimed(village, holder, tile, off));  // its own place
  other["job"] = 7;
  other["stage"] = at(20, 20);
  EXPECT_TRUE(Work::claimed(village, holder, at(20, 20), {}));
  Work::release(holder);
  EXPECT_FALSE(holder.contains("work_site"));
  EXPECT_EQ(engine::get_real(holder, "act"), 0.0);
  EXPECT_FALSE(Work::claimed(village, other, tile, off));
  // A second refresh without changes keeps the table.
  village.stations["marker"] = 1;
  Work::refresh(village);
  EXPECT_TRUE(village.stations.contains("marker"));
}

}  // namespace
}  // namespace vellmar
