// What the town's frame leaves out and what the low graphics quality changes, over the real town:
// no ground, stand or street block in view is culled from the colour pass; the lighter ground
// keeps the heights of the full one at its corners and edges and has no cracks between cells of
// different subdivision or between chunks; the quality switches while the town runs, from the
// stage and from the player's setting, and switching back gives the same ground again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/frame_plan.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_ground.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using Point = std::tuple<float, float, float>;

Point key(glm::vec3 p) { return {p.x, p.y, p.z}; }

// A wall clock that stands still: a sliced chunk is always finished in its frame.
std::int64_t still_clock() { return 0; }

struct TownDetail : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
  engine::ThreadPool pool{0};
  TownDetail() { village.player["training"] = "skip"; }

  static void look_at(TownStage& town, MapPoint at, double zoom) {
    town.zoom = zoom;
    town.position_2d = at;
    town.camera_pose(true);
    town.stream(true);
    town.tick(0.0);
  }
  // The colour pass of the town's frame (no shadows), into `plan`.
  static const engine::FramePlan& plan_of(const TownStage& town, engine::FramePlan& plan) {
    engine::PlanOptions options;
    options.shadows = false;
    engine::build_frame_plan(town.world, town.lens(), float(town.aspect()), plan, options);
    return plan;
  }
  static std::uint64_t colour_triangles(const TownStage& town) {
    engine::FramePlan plan;
    return plan_of(town, plan).color.stats.triangles;
  }
  // Each ground node's triangles (earth, paving, water) or tufts (grass), by name.
  static std::map<std::string, std::size_t> ground_nodes(const TownStage& town) {
    std::map<std::string, std::size_t> out;
    town.world.each([&](engine::NodeId, const engine::Node3D& n) {
      const auto starts = [&n](std::string_view p) { return n.name.rfind(p, 0) == 0; };
      if (n.mesh && (starts("Ground_") || starts("Paving_") || starts("Water_")))
        out[n.name] = n.mesh->triangles();
      if (n.multimesh && starts("GroundFlora_")) out[n.name] = std::size_t(n.multimesh->capacity());
    });
    return out;
  }
  // The frames of a quality switch until it is done, each showing the chunks in view at one
  // subdivision: every one of them still on its old ground mesh, or every one on a new one.
  static void run_switch(TownStage& town) {
    // A chunk's mesh is remade in place: its revision tells.
    using Shown = std::pair<const engine::Mesh*, std::uint64_t>;
    const auto shown = [](const engine::Node3D& n) {
      return Shown{n.mesh.get(), n.mesh ? n.mesh->revision() : 0};
    };
    std::map<std::string, Shown> before;
    town.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.name.rfind("Ground_", 0) == 0) before[n.name] = shown(n);
    });
    for (int frame = 0; frame < 4000 && town.quality_switching(); ++frame) {
      town.tick(1.0 / 60.0);
      std::set<bool> remade;
      town.world.each([&](engine::NodeId id, const engine::Node3D& n) {
        const auto old = before.find(n.name);
        if (old != before.end() && town.world.visible_in_tree(id))
          remade.insert(shown(n) != old->second);
      });
      EXPECT_LE(remade.size(), 1u) << "frame " << frame << " shows both grounds";
    }
    ASSERT_FALSE(town.quality_switching());
  }
  // Triangles of every ground chunk's earth, paving and water meshes, and grass batches.
  static std::pair<std::size_t, std::size_t> ground_of(const TownStage& town) {
    std::size_t triangles = 0, tufts = 0;
    town.world.each([&](engine::NodeId, const engine::Node3D& n) {
      const auto starts = [&n](std::string_view p) { return n.name.rfind(p, 0) == 0; };
      if (n.mesh && (starts("Ground_") || starts("Paving_") || starts("Water_")))
        triangles += n.mesh->triangles();
      if (n.multimesh && starts("GroundFlora_")) tufts += std::size_t(n.multimesh->capacity());
    });
    return {triangles, tufts};
  }
};

TEST_F(TownDetail, NothingInViewIsCulledFromTheColourPass) {
  TownStage town(pool);
  town.start(village, false, false);
  struct Place {
    MapPoint at;
    double zoom;
  };
  for (const Place& place : {Place{{63.5, 36.5}, 17.0}, Place{{80.0, 44.0}, 10.4},
                             Place{{33.0, 21.0}, 7.2}}) {
    look_at(town, place.at, place.zoom);
    engine::FramePlan frame;
    const engine::FramePlan& plan = plan_of(town, frame);
    // What each mesh and batch draws: its runs of indices and of copies.
    std::multimap<const engine::Mesh*, std::pair<std::uint32_t, std::uint32_t>> runs;
    // The places of the copies drawn: from a batch's own buffer or from the pass's stream.
    std::set<Point> copies;
    for (const engine::DrawItem& item : plan.color.items) {
      const auto& surface = item.mesh->data().surfaces[item.surface];
      runs.insert({item.mesh, item.index_count > 0
                                  ? std::pair{item.first_index, item.index_count}
                                  : std::pair{surface.first, surface.count}});
      for (std::uint32_t i = item.first_instance; i < item.first_instance + item.instance_count; ++i) {
        if (item.multimesh) {
          const float* m = item.multimesh->transforms()[i].m;
          copies.insert({m[12], m[13], m[14]});
        } else {
          const float* r = plan.color.instances[i].rows;
          copies.insert({r[3], r[7], r[11]});
        }
      }
    }
    const auto drawn = [&](const engine::Mesh* m, std::uint32_t index) {
      const auto [from, to] = runs.equal_range(m);
      return std::any_of(from, to, [&](const auto& r) {
        return index >= r.second.first && index < r.second.first + r.second.second;
      });
    };
    const auto seen = [&](const engine::Vec3& p) {
      return town.camera.near_view({p.x, p.y, p.z}, town.aspect(), 0.0);
    };
    std::size_t in_view = 0, whole = 0, drawn_triangles = 0;
    town.world.each([&](engine::NodeId id, const engine::Node3D& n) {
      const auto starts = [&n](std::string_view p) { return n.name.rfind(p, 0) == 0; };
      const bool ground = starts("Ground_") || starts("Paving_") || starts("Water_");
      const bool street = starts("StreetOcclude_") || starts("StreetDetail_") || starts("FoliageDetail_");
      if (!n.mesh || !(ground || street)) return;
      const engine::Node3D* up = &n;
      for (; up && up->visible; up = town.world.node(up->parent)) {}
      if (up) return;  // hidden by the stream, or its block
      (void)id;
      const engine::MeshData& d = n.mesh->data();
      whole += d.indices.size() / 3;
      for (std::uint32_t k = 0; k + 2 < d.indices.size(); k += 3) {
        const engine::Vec3 c =
            (d.positions[d.indices[k]] + d.positions[d.indices[k + 1]] + d.positions[d.indices[k + 2]]) *
            (1.0f / 3.0f);
        drawn_triangles += drawn(n.mesh.get(), k);
        if (!seen(c)) continue;
        ++in_view;
        ASSERT_TRUE(drawn(n.mesh.get(), k)) << n.name << " leaves out a triangle in view at " << c.x
                                            << ", " << c.z << " (zoom " << place.zoom << ")";
      }
    });
    EXPECT_GT(in_view, 1000u);
    EXPECT_LT(drawn_triangles, whole) << "parts out of view are left out";
    // Every stand whose origin is in view is among the copies drawn.
    std::size_t stands = 0;
    town.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (!n.multimesh || n.name.rfind("GroundFlora_", 0) == 0 || !n.multimesh->mesh) return;
      const engine::Node3D* up = town.world.node(n.parent);
      if (!up || up->parent != town.outdoors || !up->visible) return;  // a scenery block's batch
      for (const engine::Mat4& t : n.multimesh->transforms()) {
        if (!seen({t.m[12], t.m[13], t.m[14]})) continue;
        ++stands;
        EXPECT_TRUE(copies.count({t.m[12], t.m[13], t.m[14]}))
            << "a stand in view at " << t.m[12] << ", " << t.m[14];
      }
    });
    EXPECT_GT(stands, 0u);
  }
}

// The earth of a block of chunks: its vertices and its edges with the triangles using each.
struct Earth {
  std::set<Point> vertices;
  std::map<std::pair<Point, Point>, int> edges;
};

Earth earth_of(Terrain& terrain, Cell first, Cell last) {
  Earth out;
  for (int cy = first.y; cy <= last.y; ++cy) {
    for (int cx = first.x; cx <= last.x; ++cx) {
      const IndexedSurface s = terrain.sample_surfaces({cx, cy}).earth;
      for (const glm::vec3& p : s.positions) out.vertices.insert(key(p));
      for (std::size_t k = 0; k < s.indices.size(); k += 3) {
        for (int e = 0; e < 3; ++e) {
          Point a = key(s.positions[s.indices[k + e]]), b = key(s.positions[s.indices[k + (e + 1) % 3]]);
          if (b < a) std::swap(a, b);
          ++out.edges[{a, b}];
        }
      }
    }
  }
  return out;
}

TEST_F(TownDetail, TheLighterGroundKeepsTheHeightsAndHasNoCracks) {
  const TownLayout layout;
  Terrain terrain;
  configure_town_terrain(terrain, layout);
  // Chunks over the river's banks, the lanes and the square, and grass beyond the plan.
  const Cell first{1, 1}, last{3, 2};
  const int size = terrain.chunk_size;
  const float west = float(first.x * size) - 0.5f, east = float((last.x + 1) * size) - 0.5f;
  const float north = float(first.y * size) - 0.5f, south = float((last.y + 1) * size) - 0.5f;
  terrain.web_mesh = false;
  terrain.finish_rebuild();
  const Earth full = earth_of(terrain, first, last);
  terrain.web_mesh = true;
  terrain.finish_rebuild();
  const Earth light = earth_of(terrain, first, last);
  EXPECT_LT(light.edges.size(), full.edges.size());
  // Every vertex of the lighter ground lies on the full ground, at the same height; every cell
  // corner is one.
  for (const Point& p : light.vertices) EXPECT_TRUE(full.vertices.count(p)) << std::get<0>(p) << ", " << std::get<2>(p);
  for (int z = first.y * size; z <= (last.y + 1) * size; ++z) {
    for (int x = first.x * size; x <= (last.x + 1) * size; ++x) {
      const glm::vec3 corner = terrain.vertex_at({x - 0.5, z - 0.5});
      EXPECT_TRUE(light.vertices.count(key(corner))) << "the corner at " << x - 0.5 << ", " << z - 0.5;
    }
  }
  // Watertight at both levels: an edge with one triangle lies on the block's outer border, so
  // no finer cell meets a coarser one, nor a chunk its neighbour, across a gap.
  for (const Earth* e : {&full, &light}) {
    int border = 0;
    for (const auto& [edge, uses] : e->edges) {
      const auto& [a, b] = edge;
      const bool on_border =
          (std::get<0>(a) == west && std::get<0>(b) == west) || (std::get<0>(a) == east && std::get<0>(b) == east) ||
          (std::get<2>(a) == north && std::get<2>(b) == north) || (std::get<2>(a) == south && std::get<2>(b) == south);
      if (on_border) {
        ++border;
        EXPECT_EQ(uses, 1);
      } else {
        ASSERT_EQ(uses, 2) << (e == &light ? "light" : "full") << " ground cracks at " << std::get<0>(a) << ", "
                           << std::get<2>(a) << " - " << std::get<0>(b) << ", " << std::get<2>(b);
      }
    }
    EXPECT_GT(border, 0);
  }
}

TEST_F(TownDetail, TheQualitySwitchesWhileTheTownRunsAndBack) {
  TownStage town(pool);
  // The stream samples a chunk in slices cut by the wall clock, so on a loaded machine a chunk
  // takes more frames and the two towns below would stream different rings. A clock that never
  // moves lets every frame finish its chunk, on any machine: from the first, the arrival's own.
  town.work_clock_us = still_clock;
  town.start(village, false, false);
  look_at(town, {63.5, 36.5}, 13.0);
  const auto [triangles, tufts] = ground_of(town);
  const auto full = ground_nodes(town);
  ASSERT_GT(tufts, 0u);
  ASSERT_FALSE(town.fine_scenery.empty());
  const std::uint64_t high = colour_triangles(town);
  const MapPoint road{60.5, 40.5};
  const double walking = town.height_at(road);

  town.set_low_detail(true);
  EXPECT_TRUE(town.low_detail());
  // The frame that asks for it still shows the full town; the switch runs over the next frames,
  // the chunks in view going over to the lighter ground together, in one frame.
  EXPECT_TRUE(town.quality_switching());
  for (engine::NodeId id : town.fine_scenery) EXPECT_TRUE(town.world.node(id)->visible);
  EXPECT_EQ(ground_of(town), (std::pair{triangles, tufts}));
  run_switch(town);
  // Every chunk built before is built again (the frames streamed more around it meanwhile).
  const auto lighter = ground_nodes(town);
  std::size_t low_triangles = 0;
  for (const auto& [name, count] : full) {
    if (name.rfind("GroundFlora_", 0) == 0) continue;
    const auto it = lighter.find(name);
    ASSERT_NE(it, lighter.end()) << name << ": every built chunk rebuilt, none lost";
    low_triangles += it->second;
  }
  EXPECT_LT(low_triangles, triangles * 3 / 4);
  EXPECT_EQ(ground_of(town).second, 0u);
  const std::size_t chunks = town.terrain->banks.size();
  for (engine::NodeId id : town.fine_scenery) EXPECT_FALSE(town.world.node(id)->visible);
  // The stands take their lighter meshes: under two thirds of the triangles, in the same
  // bounds, with the same surfaces for the cut-away's overrides.
  ASSERT_FALSE(town.light_stands.empty());
  for (const TownStage::LightStand& s : town.light_stands) {
    EXPECT_EQ(town.world.node(s.node)->multimesh->mesh, s.light);
    EXPECT_LT(s.light->triangles() * 3, s.full->triangles() * 2);
    EXPECT_EQ(s.light->surface_count(), s.full->surface_count());
    const engine::Aabb in = s.light->bounds(), out = s.full->bounds();
    EXPECT_TRUE(in.min.x >= out.min.x && in.min.y >= out.min.y && in.max.x <= out.max.x &&
                in.max.y <= out.max.y);
  }
  EXPECT_LT(colour_triangles(town), high);
  // The walker keeps its height: the lighter mesh's corners lie on the same ground.
  EXPECT_DOUBLE_EQ(town.height_at(road), walking);
  // Chunks streamed in later come without grass, and at the lighter subdivision.
  // Until the camera has glided there and the stream has nothing left: the queue also runs dry
  // on the way whenever the frames build faster than the view moves.
  const MapPoint far_off{20.0, 40.0};
  town.position_2d = far_off;
  const auto settled = [&town, far_off] {
    return std::hypot(town.camera.focus.x - far_off.x, town.camera.focus.z - far_off.y) < 0.01 &&
           !town.streaming->task_running() && town.streaming->chunk_queue().empty() &&
           !town.streaming->streamed_bounds().empty();
  };
  for (int i = 0; i < 4000 && !settled(); ++i) town.tick(1.0 / 60.0);
  ASSERT_TRUE(settled());
  EXPECT_GT(town.terrain->banks.size(), chunks);
  EXPECT_EQ(ground_of(town).second, 0u);

  town.set_low_detail(false);
  run_switch(town);
  look_at(town, {63.5, 36.5}, 13.0);
  for (engine::NodeId id : town.fine_scenery) EXPECT_TRUE(town.world.node(id)->visible);
  for (const TownStage::LightStand& s : town.light_stands)
    EXPECT_EQ(town.world.node(s.node)->multimesh->mesh, s.full);
  TownStage again(pool);
  again.work_clock_us = still_clock;
  again.start(village, false, false);
  look_at(again, {20.0, 40.0}, 13.0);
  look_at(again, {63.5, 36.5}, 13.0);
  // Back at high, the same ground and grass as a town that never switched, chunk by chunk (the
  // switched one streamed a wider ring meanwhile).
  const auto once = ground_nodes(town), never = ground_nodes(again);
  ASSERT_FALSE(never.empty());
  for (const auto& [name, count] : never) {
    const auto it = once.find(name);
    ASSERT_NE(it, once.end()) << name;
    EXPECT_EQ(it->second, count) << name;
  }
  EXPECT_EQ(colour_triangles(town), colour_triangles(again));
}

TEST_F(TownDetail, TheTownFollowsThePlayersGraphicsQuality) {
  framework::FrameworkSettings settings{framework::MenuSettings::DEFAULTS()};
  game::set_viewport_settings(&settings);
  struct Restore {
    ~Restore() { game::set_viewport_settings(nullptr); }
  } restore;
  TownStage town(pool);
  std::unique_ptr<TownLayer> layer = town.make_layer();
  town.start(village, false, false);
  for (const char* level : {"low", "medium", "low", "high"}) {
    settings.changed.emit("graphics_quality", level);
    EXPECT_EQ(town.low_detail(), std::string_view(level) == "low") << level;
  }
}

}  // namespace
}  // namespace vellmar
