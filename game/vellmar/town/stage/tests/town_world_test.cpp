// The town's outdoor world over the real plan and ground: what every plot records and places,
// the wall and kerb runs, the solids and what stays walkable, the separate nodes, the merged
// blocks and their stability from build to build, the small-foliage and instanced stands, the
// thicket's drops, and the build spread over frames on a spread arrival.
#include "game/vellmar/town/stage/town_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

#include "engine/core/files.hpp"
#include "engine/core/resources.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/town_plan.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_ground.hpp"
#include "game/vellmar/town/stage/town_planting.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr double PI = std::numbers::pi;

bool inside(const MapRect& r, MapPoint p) {
  return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom();
}

// A stage with the town's plan and ground but nothing built, for the steps one by one.
void bare(TownStage& town) {
  town.layout = std::make_unique<TownLayout>();
  town.terrain = std::make_unique<Terrain>();
  configure_town_terrain(*town.terrain, *town.layout);
  begin_outdoors(town);
}

// Every merged node of the scenery blocks, with its mesh's bytes, in node order (the ground's
// chunks, which a spread arrival streams in over time, are left out).
std::vector<std::pair<std::string, std::vector<float>>> snapshot(const TownStage& town) {
  std::set<engine::NodeId> blocks;
  for (const auto& [block, node] : town.scenery_blocks) blocks.insert(node);
  std::vector<std::pair<std::string, std::vector<float>>> out;
  town.world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (!blocks.count(n.parent)) return;
    std::vector<float> bytes(n.transform.m, n.transform.m + 16);
    if (n.mesh) {
      for (const engine::Vec3& p : n.mesh->data().positions) bytes.insert(bytes.end(), {p.x, p.y, p.z});
      for (const engine::Color& c : n.mesh->data().colors) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    if (n.multimesh) {
      for (const engine::Mat4& m : n.multimesh->transforms()) bytes.insert(bytes.end(), m.m, m.m + 16);
      for (const engine::Color& c : n.multimesh->colors()) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    out.emplace_back(n.name, std::move(bytes));
  });
  return out;
}

std::vector<const engine::Node3D*> named(const TownStage& town, std::string_view prefix) {
  std::vector<const engine::Node3D*> out;
  town.world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.name.rfind(prefix, 0) == 0) out.push_back(&n);
  });
  return out;
}

struct TownWorld : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
  engine::ThreadPool pool{0};
  TownWorld() { village.player["training"] = "guided"; }
};

TEST_F(TownWorld, EveryBuildingPlotPinsItsSolidsAndDoorPointWhetherBakedOrNot) {
  TownStage procedural(pool), baked(pool);
  bare(procedural);
  bare(baked);
  // A stand-in pre-baked house: any single-surface mesh.
  VillageMesh kit;
  kit.box(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, VillageMesh::PLASTER);
  const Mesh cube = kit.commit();
  int walled = 0;
  for (const PlotRecord& plot : procedural.layout->plots) {
    if (plot.kind.empty()) continue;
    const std::size_t before = procedural.structures.size();
    place_building(procedural, plot, std::nullopt);
    place_building(baked, plot, cube);
    const Cell o = TownLayout::OUTWARD(plot.side);
    const TownFootprint foot(plot);
    const double T = foot.total_depth();
    const MapPoint centre{plot.door.x - o.x * (0.64 + T / 2.0), plot.door.y - o.y * (0.64 + T / 2.0)};
    const double front = foot.hall.bottom() + 0.29;
    const MapPoint expected{centre.x + o.x * front, centre.y + o.y * front};
    ASSERT_TRUE(procedural.thresholds.count(plot.id)) << plot.id;
    EXPECT_NEAR(procedural.thresholds[plot.id].x, expected.x, 1e-9) << plot.id;
    EXPECT_NEAR(procedural.thresholds[plot.id].y, expected.y, 1e-9) << plot.id;
    // The hall is solid, centred on its place, and the door point lies outside every solid of
    // the plot (it is the second door point of the prompt).
    const MapRect hall = procedural.structures[before];
    const bool along_x = o.x != 0;
    EXPECT_NEAR(hall.size.x, along_x ? foot.hall.size.y : foot.hall.size.x, 1e-9) << plot.id;
    for (std::size_t i = before; i < procedural.structures.size(); ++i) {
      EXPECT_FALSE(inside(procedural.structures[i].grown(-1e-6), expected)) << plot.id;
    }
    const bool deep = plot.kind == "home" &&
                      (along_x ? plot.area.size.x : plot.area.size.y) - T > 1.2;
    walled += deep ? 1 : 0;
  }
  EXPECT_GT(walled, 0) << "some homes are deep enough for a walled court";
  EXPECT_EQ(procedural.structures, baked.structures);
  EXPECT_EQ(procedural.thresholds, baked.thresholds);
  // The baked house went in where the procedural one would have: same place and turn.
  ASSERT_EQ(procedural.street_occlude.size(), baked.street_occlude.size());
  for (std::size_t i = 0; i < baked.street_occlude.size(); ++i) {
    EXPECT_EQ(procedural.street_occlude[i].position, baked.street_occlude[i].position);
    EXPECT_EQ(procedural.street_occlude[i].turn, baked.street_occlude[i].turn);
  }
}

TEST_F(TownWorld, CourtsWallOnlyDeepHomesAndYardsFollowTheTradeOrTheVariant) {
  TownStage town(pool);
  bare(town);
  for (const PlotRecord& plot : town.layout->plots) {
    if (plot.kind.empty()) continue;
    const Cell o = TownLayout::OUTWARD(plot.side);
    const double depth = o.x != 0 ? plot.area.size.x : plot.area.size.y;
    const double T = TownFootprint(plot).total_depth();
    const std::size_t props = town.street_detail.size();
    const std::size_t gardens = town.garden_cells.size();
    place_building(town, plot, std::nullopt);
    std::vector<const Mesh*> placed;
    for (std::size_t i = props; i < town.street_detail.size(); ++i) placed.push_back(town.street_detail[i].mesh.get());
    const bool walled = plot.kind == "home" && depth - T > 1.2;
    const bool yard = depth - T > 1.55;
    std::string kind;
    if (yard) {
      static const std::set<std::string> OWN = {"food", "timber", "cloth", "seeds", "pottery"};
      const char* by_variant[] = {"pottery", "cloth", "timber"};
      kind = OWN.count(plot.id) ? plot.id : by_variant[TownBuildings::house_variant(plot)];
    }
    SCOPED_TRACE(plot.id + " yard " + kind);
    if (plot.kind != "home") EXPECT_FALSE(walled) << "shops and civic plots have no walled court";
    // The door frame, three court walls, a bench and a vat on the four furnished homes, the yard.
    const bool furnished = walled && (plot.id == "home04" || plot.id == "home05" ||
                                      plot.id == "home09" || plot.id == "home10");
    std::size_t expected = 1 + (walled ? 3 : 0) + (furnished ? 2 : 0);
    if (kind == "seeds") {
      EXPECT_GT(town.garden_cells.size(), gardens) << "the seed shop's yard is a crop garden";
      expected += 4 * (town.garden_cells.size() - gardens);
    } else if (!kind.empty()) {
      ++expected;
      EXPECT_EQ(placed.back(), town.meshes.at("yard|" + kind).get());
    }
    EXPECT_EQ(placed.size(), expected);
  }
}

TEST_F(TownWorld, WallPiecesStayInsideTheirBlocksAndKerbStepsMeetFlush) {
  TownStage town(pool);
  bare(town);
  for (const TownLayout::WallRun& w : TownLayout::WALL_RUNS) {
    const std::size_t first = town.structures.size();
    add_wall_run(town, {w.x1, w.y1}, {w.x2, w.y2}, 0.0);
    const bool along_x = std::abs(w.x2 - w.x1) >= std::abs(w.y2 - w.y1);
    double total = 0.0;
    for (std::size_t i = first; i < town.structures.size(); ++i) {
      const MapRect& r = town.structures[i];
      const double a = along_x ? r.left() : r.top(), b = along_x ? r.right() : r.bottom();
      const double len = b - a;
      total += len;
      EXPECT_LE(len, 4.0 + 1e-9);
      EXPECT_NEAR(along_x ? r.size.y : r.size.x, 0.46, 1e-9);
      for (double line : {16.0, 32.0, 48.0, 64.0}) {
        EXPECT_FALSE(a < line - 1e-6 && b > line + 1e-6) << "a piece spans the block line " << line;
      }
    }
    EXPECT_NEAR(total, std::hypot(w.x2 - w.x1, w.y2 - w.y1), 1e-6);
  }
  add_wall_run(town, {5, 5}, {5.03, 5}, 0.0);
  EXPECT_EQ(town.street_occlude.size(), town.structures.size()) << "a run under 0.05 is skipped";

  // Kerb steps: each piece's end corners are the next piece's start corners.
  TownFrontage kit;
  for (bool west : {true, false}) {
    const std::size_t first = town.street_detail.size();
    add_embankment_run(town, 14.5, 42.6, kit, west);
    const std::size_t pieces = town.street_detail.size() - first;
    EXPECT_GE(pieces, std::size_t((42.6 - 14.5) / 0.4));
    const auto corners = [&](std::size_t i) {
      std::vector<glm::vec3> out;
      const TownProp& p = town.street_detail[i];
      EXPECT_EQ(p.position.y, 0.0) << "kerbs are built at their own heights";
      for (const MeshVertex& v : p.mesh->surfaces.front().vertices) out.push_back(glm::vec3(p.transform() * glm::vec4(v.position, 1.0f)));
      return out;
    };
    for (std::size_t i = first; i + 1 < town.street_detail.size(); ++i) {
      const auto a = corners(i), b = corners(i + 1);
      int shared = 0;
      for (const glm::vec3& p : a) {
        shared += std::any_of(b.begin(), b.end(), [&](glm::vec3 q) { return glm::length(p - q) < 1e-4f; });
      }
      EXPECT_GE(shared, 6) << "kerb pieces " << i << " and " << i + 1 << " leave a gap";
    }
  }
  TownStage none(pool);
  bare(none);
  add_embankment_run(none, 20.0, 20.0, kit, true);
  EXPECT_TRUE(none.street_detail.empty()) << "fewer than two rows draw nothing";
}

TEST(TownWorldGeometry, NearTheWallOrTheGate) {
  struct Case {
    MapPoint p;
    bool near;
  };
  const Case cases[] = {
      {{78.9, 44.0}, true},   // beside the gate's passage, within 1.1 of x = 78
      {{79.15, 44.0}, true},  // past 1.1 of the wall line, within 1.8 of the gate
      {{79.85, 44.0}, false}, {{40.0, 30.0}, false}, {{2.1, 30.0}, true},
      {{40.0, 3.1}, true},    {{40.0, 3.2}, false},  {{40.0, 61.31}, true},
      {{40.0, 61.2}, false},  {{120.0, 2.0}, true},  // the whole line, not only the built runs
  };
  for (const Case& c : cases) EXPECT_EQ(near_wall_or_gate(c.p), c.near) << c.p.x << ", " << c.p.y;
}

// One whole build over the real village, shared by the checks of its results.
struct BuiltTown : TownWorld {
  TownStage town{pool};
  BuiltTown() { town.start(village, false, false); }
};

TEST_F(BuiltTown, SolidsCoverWhatBlocksAndLeaveTheRestWalkable) {
  ASSERT_EQ(town.outdoors_build, nullptr) << "an unspread build completes in one call";
  const auto blocks = [&](MapPoint p) {
    return std::any_of(town.structures.begin(), town.structures.end(),
                       [&](const MapRect& r) { return inside(r, p); });
  };
  // Solid: the gate's towers, wall, lodge, mine posts, camp props, stalls, pavilion, planters,
  // shade tree, kitchen, wells.
  for (MapPoint p : {MapPoint{78.0, 41.42}, {78.0, 46.58}, {1.0, 30.0}, {50.0, -6.0}, {53.84, -8.0},
                     {56.16, -8.0}, {55.0, -10.8}, {51.4, -7.3}, {59.7, 29.05}, {59.1, 41.5},
                     {57.2, 29.55}, {59.2, 37.2}, {61.6, 38.2}, {62.4, 35.6}, {59.6, 39.8}}) {
    EXPECT_TRUE(blocks(p)) << p.x << ", " << p.y;
  }
  // Walkable: the gate's passage, bridges, the lanterns, the landing, the signposts, the cargo
  // boat, the irrigator.
  std::vector<MapPoint> open = {{78.0, 44.0}, {33.7, 23.15}, {66.5, 42.4}, {57.4, 30.3},
                                {52.5, 46.1}, {41.2, 42.4},  {13.3, 31.4}, {30.35, 55.2}};
  for (const CellRect& span : town.layout->bridges) open.push_back({span.position.x + 1.5, span.position.y + 1.0});
  for (const TownPlan::Waypost& w : TownPlan::WAYPOSTS) open.push_back(w.at);
  for (MapPoint p : open) EXPECT_FALSE(blocks(p)) << p.x << ", " << p.y;
  // Thresholds stay clear of the solids, and the grass keeps off both.
  for (const auto& [id, p] : town.thresholds) {
    EXPECT_FALSE(blocks(p)) << id;
    EXPECT_TRUE(town.terrain->grass_exclusions().count(town.layout->index(TownLayout::cell_from(p.x, p.y)))) << id;
  }
  EXPECT_TRUE(town.ground_cover_installed);
  for (const CellRect& g : TownLayout::GARDENS) EXPECT_TRUE(town.garden_cells.count(town.layout->index(g.position)));
}

TEST_F(BuiltTown, SeparateNodesStayApartAndBlocksHoldAtMostOneMergeOfEach) {
  // Never merged: the wheel, the flag, the plaques, the hunter, each under the outdoors root.
  for (engine::NodeId id : {town.wheel, town.market_flag, town.weekly_plaques}) {
    const engine::Node3D* n = town.world.node(id);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->parent, town.outdoors);
    EXPECT_NE(n->mesh, nullptr);
  }
  ASSERT_NE(town.gate_hunter, nullptr);
  EXPECT_FALSE(town.world.node(town.weekly_plaques)->visible) << "hidden before the board opens";
  EXPECT_TRUE(town.street_occlude.empty());
  EXPECT_TRUE(town.street_detail.empty());
  EXPECT_TRUE(town.stands.empty());
  // The wheel sits on the irrigator's mount, shifted from its base.
  const engine::Mat4 w = town.world.node(town.wheel)->transform;
  EXPECT_NEAR(w.m[13], 0.224f * 1.65f + town.terrain->bed_height({TownLayout::river_span(51).first - 0.52, 51.0}), 1e-4);

  int detail_only = 0;
  for (const auto& entry : town.scenery_blocks) {
    const engine::NodeId node = entry.second;  // a plain name: lambdas cannot take bindings
    int occlude = 0, detail = 0, foliage = 0;
    town.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent != node) return;
      occlude += n.name.rfind("StreetOcclude_", 0) == 0;
      detail += n.name.rfind("StreetDetail_", 0) == 0;
      foliage += n.name.rfind("FoliageDetail_", 0) == 0;
    });
    EXPECT_LE(occlude, 1);
    EXPECT_LE(detail, 1);
    EXPECT_LE(foliage, 1);
    detail_only += detail == 1 && occlude == 0;
  }
  EXPECT_GT(detail_only, 0) << "blocks with only detail props have no occluding mesh";
  // Every occluding block is a building the cut-away may open.
  const auto occluders = named(town, "StreetOcclude_");
  EXPECT_EQ(town.occlusion.blockers().size(), occluders.size());
  // Each casts its shadow whole, from the shadow-only node beside it (the block itself draws
  // only the faces the camera can see).
  const auto shadows = named(town, "StreetShadow_");
  EXPECT_EQ(shadows.size(), occluders.size());
  for (const engine::Node3D* n : occluders) {
    EXPECT_EQ(n->shadow, engine::ShadowCasting::OFF);
    const auto beside = std::find_if(shadows.begin(), shadows.end(), [n](const engine::Node3D* s) {
      return s->parent == n->parent;
    });
    ASSERT_NE(beside, shadows.end()) << n->name;
    EXPECT_EQ((*beside)->shadow, engine::ShadowCasting::SHADOWS_ONLY);
    EXPECT_GE((*beside)->mesh->triangles(), n->mesh->triangles());
  }
  for (const engine::Node3D* n : named(town, "StreetDetail_")) EXPECT_EQ(n->shadow, engine::ShadowCasting::OFF);
  EXPECT_FALSE(town.foliage_cutaway.bound().empty()) << "the tall trees see through near people";
}

TEST_F(BuiltTown, TheWeeklyPlaquesShowOnceTheBoardHasOpened) {
  Quests::set_count(village, "board_opening", 1);
  TownStage opened(pool);
  opened.start(village, false, false);
  EXPECT_TRUE(opened.world.node(opened.weekly_plaques)->visible);
  // Two builds give the same world, node for node and byte for byte.
  Quests::set_count(village, "board_opening", 0);
  const auto a = snapshot(town);
  TownStage again(pool);
  Village same{1};
  same.player["training"] = "guided";
  again.start(same, false, false);
  const auto b = snapshot(again);
  ASSERT_GT(a.size(), 40u) << "the merged meshes and batches of every block";
  ASSERT_EQ(a.size(), b.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  EXPECT_EQ(differ, 0u);
}

TEST_F(TownWorld, FewShadowlessStandsMergeAndAFourthMakesThemInstanced) {
  struct Case {
    int bushes;
    bool instanced;
  };
  for (const Case c : {Case{3, false}, Case{4, true}}) {
    TownStage town(pool);
    bare(town);
    const auto bush = town_mesh(town, "bush", 1, 0);
    for (int i = 0; i < c.bushes; ++i) add_stand_pose(town, bush, {3.0 + i, 4.0}, 0.0, glm::dvec3(1.0), glm::vec4(1.0f), false);
    WorkSlices work;
    batch_stands(town, work);
    ASSERT_TRUE(work.run());
    const auto merged = named(town, "FoliageDetail_0_0");
    int batches = 0;
    town.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.kind != engine::Node3D::Kind::MULTIMESH) return;
      ++batches;
      EXPECT_EQ(n.multimesh->capacity(), c.bushes);
      EXPECT_EQ(n.shadow, engine::ShadowCasting::OFF);
      ASSERT_TRUE(n.multimesh->fixed_bounds);
      EXPECT_LE(n.multimesh->fixed_bounds->min.x, 3.0f);
      EXPECT_GE(n.multimesh->fixed_bounds->max.x, 3.0f + c.bushes - 1);
    });
    EXPECT_EQ(batches, c.instanced ? 1 : 0);
    ASSERT_EQ(merged.size(), c.instanced ? 0u : 1u);
    if (!c.instanced) {
      EXPECT_EQ(merged[0]->mesh->data().positions.size(), bush->surfaces.front().vertices.size() * 3);
      EXPECT_EQ(merged[0]->shadow, engine::ShadowCasting::OFF);
    }
    EXPECT_TRUE(town.stands.empty());
  }
}

TEST_F(TownWorld, ATintedPoseKeepsAlphaAndTurnsNormalsByTheInverseTranspose) {
  TownStage town(pool);
  bare(town);
  // One upward-facing triangle glowing half, leaning 45 degrees in x.
  Mesh leaf;
  leaf.surfaces.emplace_back();
  const glm::vec3 n = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(-1, 1, 0)}) {
    leaf.surfaces.back().vertices.push_back({p, n, {0.5f, 0.8f, 1.0f, 0.5f}});
  }
  auto mesh = std::make_shared<const Mesh>(leaf);
  const glm::vec4 tint(0.5f, 1.0f, 0.25f, 1.0f);
  add_stand_pose(town, mesh, {4.0, 4.0}, 0.0, {2.0, 1.0, 1.0}, tint, false);
  add_stand_pose(town, mesh, {6.0, 4.0}, 0.0, {1.0, 1.0, 1.0}, glm::vec4(1.0f), false);
  WorkSlices work;
  batch_stands(town, work);
  ASSERT_TRUE(work.run());
  const auto merged = named(town, "FoliageDetail_0_0");
  ASSERT_EQ(merged.size(), 1u);
  const engine::MeshData& d = merged[0]->mesh->data();
  ASSERT_EQ(d.colors.size(), 6u);
  EXPECT_FLOAT_EQ(d.colors[0].r, 0.25f);
  EXPECT_FLOAT_EQ(d.colors[0].g, 0.8f);
  EXPECT_FLOAT_EQ(d.colors[0].b, 0.25f);
  EXPECT_FLOAT_EQ(d.colors[0].a, 0.5f) << "glow survives the tint";
  EXPECT_FLOAT_EQ(d.colors[3].r, 0.5f) << "an untinted pose is copied unchanged";
  // Stretched ×2 in x, the surface leans less: its normal (1, 2, 0) / √5, not (2, 1, 0).
  ASSERT_EQ(d.normals.size(), 6u);
  EXPECT_NEAR(d.normals[0].x, 1.0f / std::sqrt(5.0f), 1e-5);
  EXPECT_NEAR(d.normals[0].y, 2.0f / std::sqrt(5.0f), 1e-5);
}

TEST_F(TownWorld, TheThicketDropsPointsJitteredIntoLanesPlotsOrBareGround) {
  TownStage town(pool);
  bare(town);
  WorkSlices work;
  plant_groves_and_thicket(town, work);
  ASSERT_TRUE(work.run());
  std::size_t poses = 0;
  const auto check = [&](double x, double y) {
    const Cell c = TownLayout::cell_from(x, y);
    EXPECT_FALSE(town.layout->lanes.count(c)) << x << ", " << y;
    EXPECT_FALSE(town.layout->occupied.count(c)) << x << ", " << y;
    EXPECT_EQ(town.terrain->sample_cell(c), Land::GRASS) << x << ", " << y;
  };
  for (const TownStands::Entry& e : town.stands.entries()) {
    for (const StandPose& p : e.poses) {
      check(p.transform[3][0], p.transform[3][2]);
      ++poses;
    }
  }
  for (const TownProp& p : town.street_detail) check(p.position.x, p.position.z);
  EXPECT_GT(poses, 200u) << "groves and a thicket";
}

TEST_F(TownWorld, ASpreadArrivalBuildsInSlicesBeforeTheGroundComesIn) {
  framework::ManualClock clock;
  TownStage town(pool);
  town.frame_clock = &clock;
  town.start(village, true, false);
  ASSERT_TRUE(town.arriving());
  int frames = 0;
  while (town.outdoors_build && frames < 10000) {
    EXPECT_EQ(town.streaming->sampler(), nullptr) << "no ground is sampled before the grass knows its exclusions";
    EXPECT_FALSE(town.ground_cover_installed);
    clock.advance(1.0 / 60.0);
    town.tick(1.0 / 60.0);
    ++frames;
  }
  EXPECT_GT(frames, 1) << "the build took more than one frame";
  // Each frame's share: the slice and at most the one unit that began inside it.
  EXPECT_EQ(town.outdoors_slices.slices, frames + 1);
  EXPECT_LE(town.outdoors_slices.longest_slice_us,
            WorkSlices::SLICE_US + town.outdoors_slices.longest_unit_us);
  std::printf("spread build: %d frames, longest %lld us, longest unit %lld us\n",
              town.outdoors_slices.slices, (long long)town.outdoors_slices.longest_slice_us,
              (long long)town.outdoors_slices.longest_unit_us);
  EXPECT_TRUE(town.ground_cover_installed);
  EXPECT_FALSE(town.scenery_blocks.empty());
  for (int i = 0; i < 20000 && town.arriving(); ++i) town.tick(1.0 / 60.0);
  EXPECT_FALSE(town.arriving());
  // The same world as an unspread build.
  TownStage direct(pool);
  direct.start(village, false, false);
  EXPECT_EQ(town.structures, direct.structures);
  EXPECT_EQ(snapshot(town), snapshot(direct));
}

TEST_F(TownWorld, WhatWaitsForTheArrivalRunsOnceWhenTheTownStandsOrTheVisitCloses) {
  // The trip's fan holds until the town stands: the wait ends exactly once, at the arrival's end.
  framework::ManualClock clock;
  TownStage town(pool);
  town.frame_clock = &clock;
  town.start(village, true, false);
  ASSERT_TRUE(town.arriving());
  int ended = 0;
  town.when_arrived([&] { ++ended; });
  int frames = 0;
  for (; town.arriving() && frames < 20000; ++frames) {
    EXPECT_EQ(ended, 0) << "frame " << frames;
    clock.advance(1.0 / 60.0);
    town.tick(1.0 / 60.0);
  }
  ASSERT_FALSE(town.arriving());
  EXPECT_GT(frames, 1);
  EXPECT_EQ(ended, 1);
  town.tick(1.0 / 60.0);
  EXPECT_EQ(ended, 1) << "no second call";
  // A town already standing answers at once.
  town.when_arrived([&] { ++ended; });
  EXPECT_EQ(ended, 2);
  // A visit closed while still arriving lets its waiter go rather than hold it for ever.
  TownStage closing(pool);
  closing.frame_clock = &clock;
  closing.start(village, true, false);
  ASSERT_TRUE(closing.arriving());
  closing.when_arrived([&] { ++ended; });
  closing.close();
  EXPECT_EQ(ended, 3);
  EXPECT_FALSE(closing.arriving());
}

// Two plots' pre-baked houses in a content root of the test's own, searched first.
struct BakedHomes {
  std::vector<std::string> saved = engine::resource_roots();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("town_world_test-" + std::to_string(engine::process_id()));
  static constexpr std::array<const char*, 2> IDS{"home05", "home06"};
  BakedHomes() {
    std::filesystem::remove_all(dir);
    VillageMesh kit;
    kit.box(0.0f, 0.0f, 0.0f, 2.0f, 1.4f, 2.0f, VillageMesh::PLASTER);
    const std::string bytes = view::encode_baked_mesh(kit.commit(), view::baked_house_source());
    for (const char* id : IDS) {
      const std::filesystem::path file = dir / view::baked_house_path(id);
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << bytes;
    }
    std::vector<std::string> roots{dir.string()};
    roots.insert(roots.end(), saved.begin(), saved.end());
    engine::set_resource_roots(roots);
  }
  ~BakedHomes() {
    engine::set_resource_roots(saved);
    std::filesystem::remove_all(dir);
  }
};

TEST_F(TownWorld, ASpreadArrivalLoadsPreBakedHousesInTheBackgroundOverFrames) {
  if (!engine::ResourceLoader::shared().threaded()) GTEST_SKIP() << "no threads: read at once";
  BakedHomes homes;
  framework::ManualClock clock;
  TownStage town(pool);
  town.frame_clock = &clock;
  town.start(village, true, false);
  // The house waits for its load across frames while nothing behind it runs.
  // Only the frames that wait for no read count towards the limit: a read takes as many frames
  // as the worker's real time needs, more on a loaded machine.
  int waited = 0, frames = 0;
  while (town.outdoors_build && frames < 10000) {
    if (town.outdoors_build->waiting > 0) {
      ++waited;
      EXPECT_TRUE(town.stands.empty()) << "the planting waits for the house before it";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
      ++frames;
    }
    clock.advance(1.0 / 60.0);
    town.tick(1.0 / 60.0);
  }
  EXPECT_GE(waited, int(BakedHomes::IDS.size())) << "each baked house took a frame of its own";
  ASSERT_FALSE(town.outdoors_build) << frames << " frames";
  // The same world as the houses read at once, and not the procedural one.
  TownStage direct(pool);
  direct.start(village, false, false);
  EXPECT_EQ(town.structures, direct.structures);
  EXPECT_EQ(snapshot(town), snapshot(direct));
  engine::set_resource_roots(homes.saved);
  TownStage procedural(pool);
  procedural.start(village, false, false);
  EXPECT_NE(snapshot(town), snapshot(procedural)) << "the baked houses were used";
}

TEST_F(TownWorld, AHouseLoadingWhenTheTownGoesIsDropped) {
  if (!engine::ResourceLoader::shared().threaded()) GTEST_SKIP() << "no threads: read at once";
  BakedHomes homes;
  framework::ManualClock clock;
  {
    TownStage town(pool);
    town.frame_clock = &clock;
    town.start(village, true, false);
    while (town.outdoors_build && town.outdoors_build->waiting == 0) {
      clock.advance(1.0 / 60.0);
      town.tick(1.0 / 60.0);
    }
    ASSERT_TRUE(town.outdoors_build);
  }
  // The load's answer comes to a town that is gone (the sanitizers see any touch).
  // (Frames until it has come, however long the worker's read takes.)
  while (!clock.idle()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock.advance(1.0 / 60.0);
  }
  EXPECT_TRUE(clock.idle());
}

TEST(WorkSlices, ASpreadRunKeepsEachFrameToTheSliceAndOneUnit) {
  std::int64_t now = 0;
  WorkSlices work;
  work.now_us = [&] { return now; };
  work.spread = true;
  int ran = 0;
  for (int i = 0; i < 60; ++i) {
    work.add([&, i] {
      now += 300 + 97 * (i % 7);
      ++ran;
      if (i == 10) work.add([&] { now += 50; ++ran; });
    });
  }
  int frames = 0;
  std::int64_t worst = 0;
  while (!work.run()) {
    ++frames;
    ASSERT_LT(frames, 100);
  }
  worst = work.longest_slice_us;
  EXPECT_EQ(ran, 61) << "units added while running run too, after the others";
  EXPECT_GT(work.slices, 4);
  EXPECT_LE(worst, WorkSlices::SLICE_US + work.longest_unit_us);
  // A unit that waits for a load holds the next ones until its callback.
  WorkSlices wait;
  wait.now_us = [&] { return now; };
  wait.spread = true;
  std::function<void()> loaded;
  bool second = false;
  wait.add([&] {
    ++wait.waiting;
    loaded = [&] { --wait.waiting; };
  });
  wait.add([&] { second = true; });
  EXPECT_FALSE(wait.run());
  EXPECT_FALSE(second);
  loaded();
  EXPECT_TRUE(wait.run());
  EXPECT_TRUE(second);
}

}  // namespace
}  // namespace vellmar
