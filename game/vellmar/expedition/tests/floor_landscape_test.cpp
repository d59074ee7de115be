// A laid floor: its sites and ponds, its ground and relief, its walkable cells and the collision,
// sight and passage tests; the pictures of a few floors checked in beside the tests.
#include "game/vellmar/expedition/floors/range_landscape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/tests/floor_map_dump.hpp"
#include "game/vellmar/land/land.hpp"

namespace vellmar {
namespace {

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string kinds_of(const std::vector<FloorSiteRecord>& sites) {
  std::string out;
  for (const FloorSiteRecord& s : sites) out += s.kind;
  return out;
}

// --- Sites and ponds ----------------------------------------------------------------------------

TEST(FloorSites, TableEntriesAndCampLandmarks) {
  EXPECT_EQ(kinds_of(FloorSites::sites(3)), "flf");
  EXPECT_EQ(kinds_of(FloorSites::sites(14)), "s");
  EXPECT_EQ(kinds_of(FloorSites::sites(41)), "wlf");
  EXPECT_EQ(kinds_of(FloorSites::sites(120)), "r");
  struct Case {
    int depth;
    char kind;
    MapPoint p;
  };
  for (const Case& c : {Case{10, 'h', {5.9, 0.0}}, Case{40, 'r', {-5.9, 2.3}},
                        Case{100, 'r', {-5.9, -2.3}}, Case{30, 'h', {5.9, 2.3 * std::sin(std::numbers::pi / 3)}}}) {
    const auto sites = FloorSites::sites(c.depth);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].kind, c.kind) << c.depth;
    EXPECT_NEAR(sites[0].p.x, c.p.x, 1e-9) << c.depth;
    EXPECT_NEAR(sites[0].p.y, c.p.y, 1e-9) << c.depth;
    EXPECT_FALSE(sites[0].vertical);
  }
}

TEST(FloorSites, DesignPlacesCoreRuinAndCovers) {
  struct Case {
    int depth;
    std::string kinds;  // core, ruin, covers as placed
  };
  RangeLandscape floor;
  for (const Case& c : {Case{14, "hs"}, Case{21, "rH"}, Case{41, "hs"}}) {
    SCOPED_TRACE(c.depth);
    floor.lay(c.depth);
    const auto& map = *floor.map_data;
    ASSERT_GE(floor.sites.size(), c.kinds.size());
    EXPECT_EQ(kinds_of(floor.sites).substr(0, c.kinds.size()), c.kinds);
    EXPECT_EQ(floor.sites[0].p, map.core);
    EXPECT_EQ(floor.sites[0].vertical, c.depth % 2 == 0);
    EXPECT_EQ(floor.sites[1].p, map.mid_a);
    EXPECT_FALSE(floor.sites[1].vertical);
  }
  floor.lay(14);
  EXPECT_EQ(kinds_of(floor.sites), "hs");  // no covers
  // Floor 3: a hill and its covers f, l, f on the chokes the map kept, in order.
  floor.lay(3);
  const auto& chokes = floor.map_data->chokes;
  const std::string covers = std::string("flf").substr(0, std::min<std::size_t>(3, chokes.size()));
  EXPECT_EQ(kinds_of(floor.sites), "h" + covers);
  for (std::size_t i = 1; i < floor.sites.size(); ++i) {
    EXPECT_EQ(floor.sites[i].p, chokes[i - 1]);
    EXPECT_EQ(floor.sites[i].vertical, (3 + int(i)) % 2 == 0);
  }
}

TEST(FloorSites, ADroppedChokeTakesItsCoverAlong) {
  RangeLandscape floor;
  auto map = std::make_shared<MapGen::FloorMapRecord>(*MapGen::build(1, 0, false));
  map->mid_a = {0, 0};
  map->mid_b = {20, 20};
  map->chokes = {{3, 0}, {10, 0}, {-10, 0}};  // the first lies within 5.2 of the ruin
  floor.map_data = map;
  const std::vector<FloorSiteRecord> entries = {{{}, 'H'}, {{}, 'f'}, {{}, 'l'}, {{}, 'w'}};
  const auto sites = floor._design_sites_from_ca(5, 0, entries);
  ASSERT_EQ(kinds_of(sites), "hHlw");  // f lost with its choke; l on the second choke
  EXPECT_EQ(sites[2].p, (MapPoint{10, 0}));
  EXPECT_EQ(sites[3].p, (MapPoint{-10, 0}));
  EXPECT_FALSE(sites[2].vertical);  // 5 + 2 is odd
  EXPECT_TRUE(sites[3].vertical);
}

TEST(FloorPonds, ReedFloorsFindBankedPonds) {
  RangeLandscape floor;
  for (int depth = 61; depth < 80; ++depth) {
    if (depth % 10 == 0) continue;
    SCOPED_TRACE(depth);
    floor.lay(depth);
    EXPECT_LE(floor.pools.size(), floor.map_data->pools.size());
    for (std::size_t i = 0; i < floor.pools.size(); ++i) {
      const MapPoint p = floor.pools[i];
      EXPECT_GE(MapGen::sample_dist(*floor.map_data, p), 3.8);
      EXPECT_GE(dist(p, floor.entry_point), 6.0);
      for (const FloorSiteRecord& s : floor.sites) EXPECT_GE(dist(p, s.p), 6.0);
      for (std::size_t j = 0; j < i; ++j) EXPECT_GE(dist(p, floor.pools[j]), 7.0);
      // Its water is in the ground, and off the walk.
      const int x = int(p.x + OFFSET.x), z = int(p.y + OFFSET.y);
      EXPECT_EQ(floor.ground.kinds[std::size_t(z * MAP_W + x)], Land::WATER);
      EXPECT_FALSE(floor.is_trail({int(p.x), int(p.y)}));
    }
  }
  floor.lay(41);
  EXPECT_TRUE(floor.pools.empty());
  // An anchor in a narrow valley: nothing 3.8 from rock within twelve rings.
  auto narrow = std::make_shared<MapGen::FloorMapRecord>(*MapGen::build(61, 3, true));
  std::fill(narrow->wall_dist.begin(), narrow->wall_dist.end(), 2.5f);
  floor.map_data = narrow;
  floor.sites.clear();
  floor.pools.clear();
  EXPECT_FALSE(floor._pond_with_bank({0, 0}).has_value());
}

// --- Ground and relief --------------------------------------------------------------------------

TEST(FloorRelief, MoundsFollowTheirAxis) {
  FloorRelief relief;
  relief.sculpt({{{0, 0}, 'h', true, 0}});
  const MapPoint c = OFFSET;
  EXPECT_FLOAT_EQ(relief.rise(c), 1.75f);
  // A vertical hill is 2.8 across in x and 4.6 along y.
  EXPECT_EQ(relief.rise({c.x + 3, c.y}), 0.0);
  EXPECT_GT(relief.rise({c.x, c.y + 4}), 0.0);
  relief.sculpt({{{0, 0}, 'h', false, 0}, {{0, 0}, 'r', false, 0}});
  EXPECT_FLOAT_EQ(relief.rise(c), 1.75f);  // the higher of two mounds
  EXPECT_GT(relief.rise({c.x + 4, c.y}), 0.0);
  EXPECT_EQ(relief.rise({c.x, c.y + 3}), 0.0);
  // Past the last blendable cell the relief is 0.
  std::fill(relief.relief.begin(), relief.relief.end(), 1.0f);
  EXPECT_EQ(relief.rise({95.2, 10}), 0.0);
  EXPECT_EQ(relief.rise({-0.1, 10}), 0.0);
  EXPECT_FLOAT_EQ(float(relief.rise({94.9, 10})), 1.0f);
  EXPECT_GT(relief.slope_at({47.5, 0}), 0.0);  // the edge mixes in the zeros
  EXPECT_EQ(relief.slope_at({0, 0}), 0.0);
  // Smoothing keeps a flat field and does nothing before sculpting.
  relief.smooth_relief(3);
  EXPECT_FLOAT_EQ(relief.at(0, 0), 1.0f);
  FloorRelief none;
  none.smooth_relief();
  EXPECT_TRUE(none.relief.empty());
  EXPECT_EQ(none.rise({10, 10}), 0.0);
}

TEST(FloorRelief, CoastFloorsHaveSeaAndBeach) {
  RangeLandscape floor;
  floor.lay(61);
  for (int z = 0; z < MAP_W; ++z) {
    for (int x = 0; x < MAP_W; ++x) {
      const MapPoint p{x - OFFSET.x, z - OFFSET.y};
      const double shore = floor.shore_x(p.y);
      const int kind = floor.ground.kinds[std::size_t(z * MAP_W + x)];
      if (p.x > shore) {
        ASSERT_EQ(kind, Land::WATER) << x << "," << z;
      } else if (p.x > shore - 2) {
        ASSERT_EQ(kind, Land::EARTH) << x << "," << z;
      }
    }
  }
  EXPECT_DOUBLE_EQ(shore_x(0, 61), 21.5 + 1.4 * std::sin(0.31 * 61) + 0.7);
}

TEST(FloorRelief, CampFloorsHaveAPlazaLaneAndRim) {
  RangeLandscape floor;
  floor.lay(10);
  const auto kind = [&](double x, double y) {
    return floor.ground.kinds[std::size_t((y + OFFSET.y) * MAP_W + x + OFFSET.x)];
  };
  EXPECT_EQ(kind(0, 0), Land::EARTH);
  EXPECT_EQ(kind(3, 0), Land::EARTH);
  EXPECT_EQ(kind(1, -4), Land::EARTH);  // the lane
  EXPECT_EQ(kind(0, 5), Land::EARTH);
  EXPECT_EQ(kind(2, -4), Land::GRASS);
  EXPECT_EQ(kind(0, -5), Land::GRASS);
  // The rim rises from 6.8; three smoothing passes spread it three cells inward at most (the
  // camp's hill stands east of the plaza).
  for (double x : {-3.0, -2.5, -2.0}) EXPECT_EQ(floor.elevation({x, 0}), 0.0) << x;
  EXPECT_GT(floor.elevation({5.9, 0}), 1.0);
  EXPECT_GT(floor.elevation({0, 8}), 0.0);
  EXPECT_GT(floor.elevation({-9, -9}), floor.elevation({9, 9}));  // highest to the north-west
  EXPECT_EQ(floor.trail_count(), 109);
  EXPECT_EQ(floor.entry_point, RangeLandscape::CAMP_ENTRY);
  EXPECT_EQ(floor.exit_point, RangeLandscape::CAMP_EXIT);
  EXPECT_TRUE(floor.map_data->empty());
}

TEST(FloorRelief, RuinsAndRaiderCampsLieOnEarth) {
  RangeLandscape floor;
  floor.lay(41);  // a raider camp with a small ruin at the first hall
  const auto kind = [&](MapPoint p) {
    return floor.ground.kinds[std::size_t(std::lround(p.y + OFFSET.y) * MAP_W +
                                          std::lround(p.x + OFFSET.x))];
  };
  EXPECT_EQ(kind(floor.map_data->mid_b), Land::EARTH);
  EXPECT_EQ(kind({floor.map_data->mid_b.x + 3, floor.map_data->mid_b.y}), Land::EARTH);
  EXPECT_EQ(kind(floor.map_data->mid_a), Land::EARTH);
  // A large ruin's door path runs south of it.
  FloorGroundPlan plan;
  const std::vector<FloorSiteRecord> sites = {{{0, 0}, 'H', false, 0}};
  plan.sites = &sites;
  EXPECT_TRUE(trail_ground(plan, {0, 3.5}));
  EXPECT_FALSE(trail_ground(plan, {0, -3.5}));
  EXPECT_TRUE(trail_ground(plan, {-1.69, -1.36}));   // the footprint's lower corner
  EXPECT_FALSE(trail_ground(plan, {1.7, 0}));
}

// --- Walkable cells and collision ---------------------------------------------------------------

// A floor of hand-set walkable cells.
RangeLandscape cells(std::initializer_list<Cell> open) {
  RangeLandscape floor;
  for (const Cell c : open) floor.set_trail(c, true);
  return floor;
}

TEST(FloorCollision, FenceAndBarriers) {
  RangeLandscape floor = cells({{0, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1}});
  // East of (0, 0) is no trail: 0.25 toward it a body of 0.23 fits, 0.3 touches the square.
  EXPECT_FALSE(floor.outside_fence({0.25, 0}, 0.23));
  EXPECT_TRUE(floor.outside_fence({0.3, 0}, 0.23));
  EXPECT_FALSE(floor.outside_fence({-0.5, 0}, 0.23));  // between two trail cells
  EXPECT_TRUE(floor.outside_fence({3, 3}, 0.0));
  floor.barrier({-1, 0}, {-1, 1}, 0.3, "stone_hit");
  EXPECT_EQ(floor.cover.back().impact, "stone_hit");
  EXPECT_FALSE(floor.blocked({-0.7, 0.5}, 0.0));  // on the surface: not inside
  EXPECT_TRUE(floor.blocked({-0.71, 0.5}, 0.0));
  EXPECT_TRUE(floor.blocked({-0.5, 0.5}, 0.23));
  EXPECT_EQ(RangeLandscape::closest({0, 3}, floor.cover.back()), (MapPoint{-1, 1}));
  EXPECT_EQ(RangeLandscape::closest({5, 5}, BarrierRecord{{1, 1}, {1, 1}, 0.2}), (MapPoint{1, 1}));
}

TEST(FloorCollision, SightLines) {
  RangeLandscape floor;
  for (int x = -5; x <= 5; ++x)
    for (int y = -5; y <= 5; ++y) floor.set_trail({x, y}, true);
  floor.barrier({0, 0}, {0, 0}, 0.5);
  // A line grazing the post at exactly its radius is clear; nearer is not.
  EXPECT_FALSE(floor.occludes({-3, 0.5}, {3, 0.5}));
  EXPECT_TRUE(floor.occludes({-3, 0.49}, {3, 0.49}));
  // Out past the railing.
  EXPECT_TRUE(floor.occludes({-3, 2}, {8, 2}));
  // From a point to itself: whether the point is blocked.
  for (const MapPoint a : {MapPoint{0.2, 0}, MapPoint{2, 2}, MapPoint{7, 0}}) {
    EXPECT_EQ(floor.occludes(a, a), floor.blocked(a, 0.0)) << a.x;
  }
  // A line shorter than 0.32 is tested once, at its end: a start past the railing is not seen.
  EXPECT_FALSE(floor.occludes({5.7, 3}, {5.4, 3}));
  EXPECT_TRUE(floor.occludes({5.4, 3}, {5.7, 3}));
}

TEST(FloorCollision, DoorwaysOfLargeRuins) {
  RangeLandscape floor;
  floor.sites = {{{2, 2}, 'H', false, 0}, {{-8, 0}, 's', false, 0}};
  EXPECT_TRUE(floor.in_doorway({2, 3}));
  EXPECT_TRUE(floor.in_doorway({2.9, 4.5}));
  EXPECT_FALSE(floor.in_doorway({2, 2.4}));  // behind the door line
  EXPECT_FALSE(floor.in_doorway({2, 4.6}));
  EXPECT_FALSE(floor.in_doorway({-8, 1}));  // a small ruin has no doorway zone
}

TEST(FloorPassage, CoverSitesMayNotCloseTheWay) {
  // A corridor three cells wide from the entrance (0, 8) to the gate (0, -8).
  RangeLandscape floor;
  for (int y = -8; y <= 8; ++y)
    for (int x = -1; x <= 1; ++x) floor.set_trail({x, y}, true);
  floor.entry_point = {0, 8};
  floor.exit_point = {0, -8};
  EXPECT_TRUE(floor._passage_open());
  // Across the corridor it closes the way; along it there is room: the site is turned.
  FloorSiteRecord fence{{0, 0}, 'f', false, 0};
  EXPECT_TRUE(floor._fit_trail_barrier(fence));
  EXPECT_TRUE(fence.vertical);
  EXPECT_TRUE(floor.cover.empty());
  floor._trail_barrier(fence);
  EXPECT_EQ(floor.cover.back().a, (MapPoint{0, -1.72}));
  EXPECT_EQ(floor.cover.back().r, 0.29);
  EXPECT_EQ(floor.cover.back().impact, "wood_hit");
  floor.cover.clear();
  // One cell wide, both axes close it: refused, and back on its first axis.
  RangeLandscape lane;
  for (int y = -8; y <= 8; ++y) lane.set_trail({0, y}, true);
  lane.entry_point = {0, 8};
  lane.exit_point = {0, -8};
  FloorSiteRecord wall{{0, 0}, 'w', false, 0};
  EXPECT_FALSE(lane._fit_trail_barrier(wall));
  EXPECT_FALSE(wall.vertical);
  EXPECT_TRUE(lane.cover.empty());
  lane._trail_barrier(wall);
  EXPECT_EQ(lane.cover.back().impact, "stone_hit");
}

// --- The real floors ----------------------------------------------------------------------------

TEST(FloorLandscape, EveryFloorIsLaidWalkableFromEntranceToGate) {
  RangeLandscape floor;
  for (int depth = 1; depth <= 120; ++depth) {
    SCOPED_TRACE(depth);
    floor.lay(depth);
    EXPECT_EQ(floor.floor_number, depth);
    EXPECT_TRUE(floor._passage_open());
    EXPECT_FALSE(floor.blocked(floor.entry_point, RangeLandscape::BODY_RADIUS));
    EXPECT_EQ(floor.camp_point, Encounters::camp(depth) > 0 ? floor.map_data->mid_b : MapPoint{});
    // Walkable cells: the open cells of the map less pond water.
    if (depth % 10 != 0) {
      EXPECT_LE(floor.trail_count(), floor.map_data->open_cells());
    }
    // The roster the floor entry would ask for on the floor as laid.
    EXPECT_EQ(Encounters::roster(depth, floor.trail_count()).empty(), depth % 10 == 0);
    // Cover sites fit or are refused; none is left half-placed.
    for (FloorSiteRecord site : floor.sites) {
      if (!FloorSites::is_cover(site.kind)) continue;
      floor._fit_trail_barrier(site);
    }
    EXPECT_TRUE(floor.cover.empty());
  }
}

#ifdef EXPEDITION_FLOOR_PICTURES
TEST(FloorLandscape, PicturesOfFloorsAreAsCheckedIn) {
  RangeLandscape floor;
  for (const int depth : {1, 9, 21, 41, 61, 65, 101}) {
    floor.lay(depth);
    const std::string got = testing::floor_picture(floor);
    const std::filesystem::path file = std::filesystem::path(EXPEDITION_FLOOR_PICTURES) /
                                       ("floor_" + std::to_string(depth) + ".txt");
    std::ifstream in(file);
    std::stringstream want;
    want << in.rdbuf();
    if (std::getenv("VELLMAR_WRITE_FLOOR_PICTURES")) {
      std::ofstream(file) << got;
      continue;
    }
    EXPECT_EQ(got, want.str()) << file;
  }
}
#endif

}  // namespace
}  // namespace vellmar
