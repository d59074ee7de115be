// The floor build over the real floor rules and a real 3D world (the terrain kept by the stage
// stand-in): camp floors and their furniture, coast boats and the scatter's shore line, the
// station cart's spot, covers refused or turned by the passage test, raider camps and their
// fire, ruins' walls and door, mesh sharing, batching, and a floor built twice alike.
#include "game/vellmar/models/view/range/range_landscape_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/models/scenery/landscape_props.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace vellmar::view {
namespace {

struct Trip {
  RangeLandscape land;
  engine::World world;
  ModelMaterials materials;
  RecordingTerrainStage stage;
  RangeLandscapeBuild build{land, world, materials, stage};
  engine::NodeId root = 0;

  // Frees the last floor's root and builds `depth` under a fresh one, as the screen does.
  void enter(int depth, std::uint64_t seed = 7) {
    if (root) world.remove(root);
    engine::Node3D n;
    n.name = "Floor";
    root = world.add(n);
    engine::Rng generator(seed);
    build.surround(root, std::clamp((depth - 1) / 20, 0, 5), generator, 1, depth % 10 == 0, depth);
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& p : build.placed) out.push_back(p.kind);
    return out;
  }
  const RangeLandscapeBuild::Placed* find(std::string_view kind) const {
    for (const auto& p : build.placed) {
      if (p.kind == kind) return &p;
    }
    return nullptr;
  }
  engine::Vec3 at(engine::NodeId id) const { return engine::translation_of(world.global_transform(id)); }
  int instances(engine::NodeId id) const { return world.node(id)->multimesh->capacity(); }
};

bool same(MapPoint a, MapPoint b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }

// The walkable cells' outer edges (a cell side whose neighbour is not walkable).
int outer_edges(const RangeLandscape& land) {
  int edges = 0;
  for (const Cell c : land.trail_cells()) {
    for (const Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      if (!land.is_trail({c.x + d.x, c.y + d.y})) ++edges;
    }
  }
  return edges;
}

TEST(RangeLandscapeBuild, CampFloorsHaveTheirHillFurnitureAndGate) {
  Trip trip;
  trip.enter(10);
  const RangeLandscape& land = trip.land;
  EXPECT_TRUE(land.map_data->empty());
  ASSERT_EQ(land.sites.size(), 1u);
  EXPECT_EQ(land.sites[0].kind, 'h');
  EXPECT_TRUE(same(land.sites[0].p, {5.9, 0.0}));
  EXPECT_EQ(land.trail_count(), 109);
  EXPECT_TRUE(same(land.elevator_cart, RangeLandscape::CART));

  // The furniture comes after the hill's three plants and the ring, in table order.
  std::vector<std::string> kinds = trip.kinds();
  const std::vector<std::string> furniture = {"rickshaw_cart", "supply_cart", "weapon_rack",
                                              "ore_heap",      "trail_gate",  "mining_outpost"};
  ASSERT_EQ(kinds.size(), 3u + RangeLandscapeBuild::RING_PROPS + furniture.size());
  EXPECT_EQ(std::vector<std::string>(kinds.end() - 6, kinds.end()), furniture);
  EXPECT_TRUE(same(trip.find("trail_gate")->p, RangeLandscape::CAMP_EXIT));
  EXPECT_TRUE(same(trip.find("rickshaw_cart")->p, RangeLandscape::CART));

  // Barriers: the hill's, then the outpost's two, the cart, the supply cart, the rack, the heap.
  const struct {
    MapPoint a, b;
    double r;
    const char* impact;
  } barriers[] = {{{4.25, 0.0}, {7.55, 0.0}, 1.24, "soil_hit"},
                  {{-4.08, -2.92}, {-3.51, -2.92}, 0.46, "wood_hit"},
                  {{-4.23, -2.45}, {-3.46, -2.45}, 0.18, "wood_hit"},
                  {{-1.9, 1.84}, {-1.9, 2.15}, 0.3, "wood_hit"},
                  {{2.6, 1.66}, {2.6, 1.95}, 0.32, "wood_hit"},
                  {{2.45, -2.0}, {3.15, -2.0}, 0.11, "wood_hit"},
                  {{-1.85, -2.4}, {-1.75, -2.4}, 0.3, "stone_hit"}};
  ASSERT_EQ(land.cover.size(), std::size(barriers));
  for (std::size_t i = 0; i < std::size(barriers); ++i) {
    const BarrierRecord& got = land.cover[i];
    const bool hill_vertical = land.sites[0].vertical;
    MapPoint a = barriers[i].a, b = barriers[i].b;
    if (i == 0 && hill_vertical) a = {5.9, -1.65}, b = {5.9, 1.65};
    EXPECT_TRUE(same(got.a, a) && same(got.b, b)) << i;
    EXPECT_DOUBLE_EQ(got.r, barriers[i].r) << i;
    EXPECT_EQ(got.impact, barriers[i].impact) << i;
  }
  EXPECT_EQ(trip.build.camp_hearth, 0u) << "a rest camp has no raider fire";

  // The top of the mountain has no way further up.
  trip.enter(120);
  EXPECT_EQ(trip.find("trail_gate"), nullptr);
  EXPECT_NE(trip.find("mining_outpost"), nullptr);
}

TEST(RangeLandscapeBuild, RailingIsTwoBatchesRoundTheWalkableCells) {
  Trip trip;
  trip.enter(10);
  // The octagon is one closed outline: as many posts as edges, two rails an edge.
  const int edges = outer_edges(trip.land);
  EXPECT_EQ(trip.instances(trip.build.railing_posts), edges);
  EXPECT_EQ(trip.instances(trip.build.railing_rails), 2 * edges);
  // A rail is 0.031 thick and spans one cell side.
  const engine::Mat4& rail = trip.world.node(trip.build.railing_rails)->multimesh->transforms()[0];
  EXPECT_NEAR(engine::length({rail.m[0], rail.m[1], rail.m[2]}), 1.0f, 0.05f);
  EXPECT_NEAR(engine::length({rail.m[4], rail.m[5], rail.m[6]}), 0.031f, 1e-4f);
}

TEST(RangeLandscapeBuild, CoastBoatRidesTheSeaAndTheScatterStaysAshore) {
  Trip trip;
  int coasts = 0;
  for (const int depth : {61, 65, 69}) {
    if (!Encounters::coast(depth)) continue;
    ++coasts;
    trip.enter(depth);
    const auto* boat = trip.find("cargo_boat");
    ASSERT_NE(boat, nullptr) << depth;
    const engine::Vec3 at = trip.at(boat->node);
    EXPECT_GE(at.z, -4.0f);
    EXPECT_LE(at.z, 4.0f);
    EXPECT_NEAR(at.x, trip.land.shore_x(at.z) + 2.8, 1e-4);
    EXPECT_NEAR(at.y, -0.16f, 1e-5f);
    bool first = true;
    for (const auto& p : trip.build.placed) {
      if (first && p.kind != "cargo_boat") continue;  // the scatter follows the boat
      if (p.kind == "cargo_boat" || p.kind == "raider_camp" || p.kind == "seized_beams") {
        first = false;
        continue;
      }
      // Scattered points are jittered by up to 0.16 from the grid point that passed the test.
      if (p.kind == "rickshaw_cart") continue;
      EXPECT_LE(p.p.x, trip.land.shore_x(std::round(p.p.y / 2.0) * 2.0) - 1.5 + 0.17)
          << depth << " " << p.kind;
    }
  }
  EXPECT_GT(coasts, 0);
}

TEST(RangeLandscapeBuild, StationCartKeepsClearOfRockOrStandsBehindTheEntrance) {
  Trip trip;
  std::set<int> cases;
  for (int depth = 5; depth < 120; depth += 5) {
    if (depth % 10 == 0) continue;
    trip.enter(depth);
    const RangeLandscape& land = trip.land;
    const MapPoint e = land.entry_point;
    const MapPoint west{e.x - 2.2, e.y - 1.1}, east{e.x + 2.2, e.y - 1.1}, behind{e.x, e.y - 2.2};
    const bool west_clear = MapGen::sample_dist(*land.map_data, west) >= 1.3;
    const bool east_clear = MapGen::sample_dist(*land.map_data, east) >= 1.3;
    const MapPoint expected = west_clear ? west : east_clear ? east : behind;
    cases.insert(west_clear ? 0 : east_clear ? 1 : 2);
    EXPECT_TRUE(same(land.elevator_cart, expected)) << depth;
    const auto* cart = trip.find("rickshaw_cart");
    ASSERT_NE(cart, nullptr) << depth;
    EXPECT_TRUE(same(cart->p, expected)) << depth;
    const bool barred = std::any_of(land.cover.begin(), land.cover.end(), [&](const BarrierRecord& b) {
      return same(b.a, {expected.x - 0.12, expected.y}) && same(b.b, {expected.x + 0.12, expected.y}) &&
             b.r == 0.28;
    });
    EXPECT_TRUE(barred) << depth;
  }
  EXPECT_TRUE(cases.count(0)) << "no station floor put its cart west of the entrance";
  trip.enter(7);
  EXPECT_EQ(trip.find("rickshaw_cart"), nullptr) << "only station floors keep a cart";
}

TEST(RangeLandscapeBuild, StationCartSpotAgainstRock) {
  // A map of open floor with rock pressed against the spots beside an entrance at (0, 20).
  const MapPoint entry{0.0, 20.0};
  const MapPoint west{-2.2, 18.9}, east{2.2, 18.9}, behind{0.0, 17.8};
  const struct {
    bool west_rock, east_rock;
    MapPoint cart;
  } cases[] = {{false, false, west}, {true, false, east}, {false, true, west}, {true, true, behind}};
  for (const auto& c : cases) {
    MapGen::FloorMapRecord map;
    map.size = MapGen::SIZE, map.half = MapGen::HALF;
    map.grid.assign(std::size_t(MapGen::SIZE * MapGen::SIZE), 0);
    map.wall_dist.assign(map.grid.size(), 4.0f);
    const auto press = [&](MapPoint p) {
      for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 2; ++dx) {
          const int gx = int(std::floor(p.x)) + dx + MapGen::HALF, gy = int(std::floor(p.y)) + dy + MapGen::HALF;
          map.wall_dist[std::size_t(gy * MapGen::SIZE + gx)] = 0.6f;
        }
      }
    };
    if (c.west_rock) press(west);
    if (c.east_rock) press(east);
    EXPECT_TRUE(same(RangeLandscapeBuild::station_cart(map, entry), c.cart))
        << c.west_rock << c.east_rock;
  }
}

TEST(RangeLandscapeBuild, CoversThatWouldCloseTheWayAreTurnedOrLeftOut) {
  // A floor cut down to one corridor down from the entrance and across to the gate, with a
  // cover across its straight run: a corridor one cell wide is closed on either axis, one three
  // cells wide only across it.
  const struct {
    int half_width;
    bool built;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    Trip trip;
    trip.enter(3);
    RangeLandscape& land = trip.land;
    const Cell from{int(std::lround(land.entry_point.x)), int(std::lround(land.entry_point.y))};
    const Cell to{int(std::lround(land.exit_point.x)), int(std::lround(land.exit_point.y))};
    ASSERT_GT(from.y - to.y, 8);
    for (const Cell cell : land.trail_cells()) land.set_trail(cell, false);
    for (int y = to.y; y <= from.y; ++y) {
      for (int dx = -c.half_width; dx <= c.half_width; ++dx) land.set_trail({from.x + dx, y}, true);
    }
    for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x) {
      for (int dy = -c.half_width; dy <= c.half_width; ++dy) land.set_trail({x, to.y + dy}, true);
    }
    land.cover.clear();
    ASSERT_TRUE(land._passage_open());
    const MapPoint at{double(from.x), (from.y + to.y) / 2.0 + 2.0};
    land.sites = {{at, 'f', false, 0}};
    const std::size_t models = trip.build.placed.size();
    trip.build.raise_covers(trip.root, {0});
    EXPECT_EQ(land.sites.size(), c.built ? 1u : 0u) << c.half_width;
    EXPECT_EQ(trip.build.placed.size(), models + (c.built ? 1 : 0)) << c.half_width;
    EXPECT_TRUE(land._passage_open()) << c.half_width;
    if (!c.built) {
      EXPECT_TRUE(land.cover.empty()) << "a refused cover leaves no barrier";
      continue;
    }
    EXPECT_TRUE(land.sites[0].vertical) << "turned along the corridor";
    ASSERT_EQ(land.cover.size(), 1u);
    EXPECT_TRUE(same(land.cover[0].a, {at.x, at.y - 1.72}));
    const engine::Mat4& m = trip.world.node(trip.build.placed.back().node)->transform;
    EXPECT_NEAR(std::abs(m.m[2]), 1.0f, 1e-4f) << "the model's x axis turned onto the floor's y";
    EXPECT_NEAR(engine::length({m.m[4], m.m[5], m.m[6]}), 0.48f, 1e-4f) << "a fence's height";
  }
}

TEST(RangeLandscapeBuild, RaiderCampsLightTheirFire) {
  Trip trip;
  const struct {
    int depth;
    int tier;
    double radius;
  } camps[] = {{41, 1, 0.22}, {51, 2, 0.38}};
  for (const auto& c : camps) {
    ASSERT_EQ(Encounters::camp(c.depth), c.tier) << c.depth;
    trip.enter(c.depth);
    const RangeLandscape& land = trip.land;
    const MapPoint camp = land.camp_point;
    ASSERT_NE(trip.build.camp_hearth, 0u);
    const engine::Vec3 fire = trip.at(trip.build.camp_hearth);
    const glm::vec3 site = camp_fire_site(c.tier);
    EXPECT_NEAR(fire.x, camp.x + 0.49 * site.x, 1e-4) << c.depth;
    EXPECT_NEAR(fire.z, camp.y + 0.49 * site.z, 1e-4) << c.depth;
    const double aside = std::hypot(fire.x - camp.x, fire.z - camp.y);
    if (c.tier == 1) {
      EXPECT_NEAR(aside, 0.0, 1e-6) << "the bare fire is the camp's centre";
    } else {
      EXPECT_GT(aside, 0.5) << "the tent camp's hearth stands aside";
    }
    const bool barred = std::any_of(land.cover.begin(), land.cover.end(), [&](const BarrierRecord& b) {
      return same(b.a, {camp.x - 0.29, camp.y}) && same(b.b, {camp.x + 0.29, camp.y}) && b.r == c.radius;
    });
    EXPECT_TRUE(barred) << c.depth;
    // Five burning emitters, pre-run, under the hearth; one small warm light above it.
    int emitters = 0;
    trip.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent != trip.build.camp_hearth || n.kind != engine::Node3D::Kind::PARTICLES) return;
      ++emitters;
      EXPECT_TRUE(n.burst->emitter().continuous);
      EXPECT_GT(n.burst->alive_count(), 0);
      EXPECT_EQ(n.shadow, engine::ShadowCasting::OFF);
    });
    EXPECT_EQ(emitters, 5) << c.depth;
    ASSERT_EQ(trip.world.point_lights.size(), 1u) << "the last floor's light is gone";
    const engine::PointLight& light = trip.world.point_lights[0];
    EXPECT_NEAR(light.position.x, fire.x, 1e-4);
    EXPECT_NEAR(light.position.y, fire.y + 0.49 * 0.13, 1e-4);
    EXPECT_NEAR(light.energy, 0.48f, 1e-6f);
  }
  trip.enter(44);
  EXPECT_TRUE(trip.world.point_lights.empty()) << "a floor without a camp has no fire";
  EXPECT_EQ(trip.build.camp_hearth, 0u);
}

TEST(RangeLandscapeBuild, RuinsAreSolidOrOpenThroughTheirDoor) {
  Trip trip;
  for (const char kind : {'s', 'H'}) {
    int depth = 1;
    for (; depth < 120; ++depth) {
      if (depth % 10 == 0) continue;
      RangeLandscape laid;
      laid.lay(depth);
      if (std::any_of(laid.sites.begin(), laid.sites.end(), [&](const auto& s) { return s.kind == kind; }))
        break;
    }
    ASSERT_LT(depth, 120) << kind;
    trip.enter(depth);
    const FloorSiteRecord* ruin = nullptr;
    for (const auto& s : trip.land.sites) {
      if (s.kind == kind) ruin = &s;
    }
    ASSERT_NE(ruin, nullptr);
    const auto* model = trip.find(std::string("trail_") + kind);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->variant, ruin->biome + 6 * (depth % 3));
    EXPECT_NE(trip.find("scorched_sill"), nullptr);
    const MapPoint half = {FloorSites::shelter_size(ruin->biome, kind == 'H').x * 0.25,
                           FloorSites::shelter_size(ruin->biome, kind == 'H').y * 0.25};
    const MapPoint p = ruin->p;
    // Only the ruin's own barriers count here.
    RangeLandscape walls;
    walls.cover.clear();
    for (const auto& b : trip.land.cover) {
      if (std::hypot(b.a.x - p.x, b.a.y - p.y) < 4.0) walls.cover.push_back(b);
    }
    const auto hits = [&](MapPoint q) {
      return std::any_of(walls.cover.begin(), walls.cover.end(), [&](const BarrierRecord& b) {
        const MapPoint c = RangeLandscape::closest(q, b);
        return std::hypot(q.x - c.x, q.y - c.y) < b.r + 0.05;
      });
    };
    if (kind == 's') {
      EXPECT_TRUE(hits(p)) << "a small ruin is solid";
    } else {
      EXPECT_FALSE(hits({p.x, p.y + half.y})) << "the door";
      EXPECT_FALSE(hits(p)) << "inside";
      EXPECT_TRUE(hits({p.x, p.y - half.y})) << "the north wall";
      EXPECT_TRUE(hits({p.x + 0.5 * (half.x + 0.86), p.y + half.y})) << "the south wall's piece";
    }
  }
}

TEST(RangeLandscapeBuild, MeshesAreSharedAndOnlyCrowdsOfLowPropsBatched) {
  Trip trip;
  trip.enter(3);
  // One mesh per kind and variant: every placed node of a key shows the cached mesh.
  std::map<std::string, const engine::Mesh*> seen;
  for (const auto& p : trip.build.placed) {
    if (!p.node) continue;
    const std::string key = p.kind + std::to_string(p.variant);
    const engine::Mesh* mesh = trip.world.node(p.node)->mesh.get();
    ASSERT_NE(mesh, nullptr) << key;
    EXPECT_EQ(mesh, trip.build.scenery.at(key).get()) << key;
  }
  EXPECT_EQ(trip.build.meshes_made, int(trip.build.scenery.size()));
  ASSERT_FALSE(trip.build.batches.empty());
  // Batches hold two or more, and no two unbatched low props of one mesh share a region.
  for (const engine::NodeId b : trip.build.batches) EXPECT_GE(trip.instances(b), 2);
  std::map<std::tuple<int, int, std::string>, int> lone;
  for (const auto& p : trip.build.placed) {
    if (!p.scattered || !p.node || !RangeLandscapeBuild::low_prop(p.kind)) continue;
    const engine::Vec3 at = trip.at(p.node);
    ++lone[{int(std::floor(at.x / 12)), int(std::floor(at.z / 12)), p.kind + std::to_string(p.variant)}];
  }
  EXPECT_FALSE(lone.empty()) << "some region holds a single prop of its mesh";
  for (const auto& [key, count] : lone) EXPECT_EQ(count, 1) << std::get<2>(key);
  // Trees and bamboo stay single and see-through; low props never are.
  for (const engine::NodeId id : trip.build.cutaway.bound()) {
    for (const auto& p : trip.build.placed) {
      if (p.node == id) {
        EXPECT_FALSE(RangeLandscapeBuild::low_prop(p.kind)) << p.kind;
      }
    }
  }
  // Building the same floor again makes no new mesh: the cache lives for the trip.
  const int made = trip.build.meshes_made;
  trip.enter(3);
  EXPECT_EQ(trip.build.meshes_made, made);
}

TEST(RangeLandscapeBuild, AFloorBuiltTwiceIsTheSame) {
  const auto record = [](Trip& trip) {
    std::vector<std::tuple<std::string, double, double, bool>> out;
    for (const auto& p : trip.build.placed) out.emplace_back(p.kind, p.p.x, p.p.y, p.node != 0);
    for (const auto& b : trip.land.cover) out.emplace_back(b.impact, b.a.x + b.b.y, b.r, true);
    for (const engine::NodeId id : trip.build.batches) {
      for (const engine::Mat4& m : trip.world.node(id)->multimesh->transforms())
        out.emplace_back("batch", m.m[12], m.m[14], true);
    }
    return out;
  };
  Trip a, b;
  a.enter(27, 99);
  b.enter(13, 5);  // another floor first: caches must not change what a floor looks like
  b.enter(27, 99);
  EXPECT_EQ(record(a), record(b));
  Trip c;
  c.enter(27, 100);
  EXPECT_NE(record(a), record(c)) << "the generator drives the scatter";
}

}  // namespace
}  // namespace vellmar::view
