// Chunk meshing: subdivisions, crack-free stitching, water at the waterline, flagstones on dry
// ground, and the boundary fence.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>
#include <map>
#include <utility>

#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/terrain_fixture.hpp"

namespace vellmar {
namespace {

using testing::GrassLand;

using EdgeKey = std::pair<std::array<float, 2>, std::array<float, 2>>;

// Every edge of the ground mesh, by its two end points on the plane, with its use count.
std::map<EdgeKey, int> edge_uses(const IndexedSurface& mesh) {
  std::map<EdgeKey, int> uses;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 a = mesh.positions[mesh.indices[t + k]];
      const glm::vec3 b = mesh.positions[mesh.indices[t + (k + 1) % 3]];
      std::array<float, 2> p{a.x, a.z}, q{b.x, b.z};
      if (q < p) std::swap(p, q);
      ++uses[{p, q}];
    }
  }
  return uses;
}

// Edges used by one triangle only that do not lie on the chunk's outline: cracks.
int cracks(const IndexedSurface& mesh, Cell chunk, int size) {
  const float x0 = chunk.x * size - 0.5f, x1 = x0 + size, z0 = chunk.y * size - 0.5f,
              z1 = z0 + size;
  int open = 0;
  for (const auto& [edge, count] : edge_uses(mesh)) {
    const auto [p, q] = edge;
    const bool outline = (p[0] == q[0] && (p[0] == x0 || p[0] == x1)) ||
                         (p[1] == q[1] && (p[1] == z0 || p[1] == z1));
    if (count != 2 && !outline) ++open;
  }
  return open;
}

TEST(TerrainMesh, SubdivisionFollowsWaterRoadsAndPlots) {
  for (bool web : {false, true}) {
    GrassLand g;
    g.terrain.web_mesh = web;
    g.fill({10, 10}, 3, Land::WATER);
    g.set({20, 20}, Land::STONE);
    g.terrain.update_fields({{Land::index({25, 30}), 64}});
    struct Case {
      Cell cell;
      int divisions, web_divisions;
    };
    const Case cases[] = {
        {{15, 20}, 1, 1},   // plain grass
        {{13, 11}, 8, 4},   // beside water
        {{11, 11}, 8, 4},   // water
        {{21, 21}, 4, 2},   // beside a road
        {{20, 20}, 4, 2},   // the road
        {{25, 30}, 16, 8},  // a plot
        {{-3, 30}, 1, 1},   // outside, away from water
    };
    for (const Case& k : cases) {
      EXPECT_EQ(g.terrain.tile_divisions(k.cell), web ? k.web_divisions : k.divisions)
          << k.cell.x << "," << k.cell.y << (web ? " web" : "");
    }
  }
}

TEST(TerrainMesh, FinerNeighboursLeaveNoCrack) {
  // A straight bank, a road and a plot beside plain grass, on the desktop and on the web.
  for (bool web : {false, true}) {
    GrassLand g;
    g.terrain.web_mesh = web;
    for (int z = 0; z < 12; ++z) g.land.ground[Land::index({3, z})] = Land::WATER;
    g.set({8, 5}, Land::STONE);
    g.terrain.update_fields(
        {{Land::index({6, 9}), 64}, {Land::index({10, 2}) + Land::CELL_COUNT, 64}});
    const ChunkSurfaces s = g.terrain.sample_surfaces({0, 0});
    EXPECT_EQ(cracks(s.earth, {0, 0}, 12), 0) << (web ? "web" : "desktop");
    // The grass cell east of the bank fans its west side into the bank's parts.
    const int n = g.terrain.tile_divisions({4, 5}), bank = g.terrain.tile_divisions({3, 5});
    ASSERT_GT(bank, 1);
    EXPECT_EQ(n, web ? 4 : 8);  // it is beside water itself
    const int plain = g.terrain.tile_divisions({5, 5});
    EXPECT_EQ(plain, 1);
    EXPECT_LT(plain, n);
  }
}

TEST(TerrainMesh, WaterLiesOnTheWaterlineAndOnlyWhereThereIsWater) {
  GrassLand g;
  g.fill({3, 3}, 3, Land::WATER);
  g.fill({3, 7}, 2, Land::DRY);  // a dry channel next to the water: the bed decides, not the cut
  const ChunkSurfaces wet = g.terrain.sample_surfaces({0, 0});
  ASSERT_TRUE(wet.has_water);
  EXPECT_GT(g.terrain.wet_vertices, 0);
  for (std::size_t i = 0; i < wet.water.positions.size(); ++i) {
    EXPECT_EQ(wet.water.positions[i].y, static_cast<float>(Terrain::WATERLINE));
    EXPECT_GE(wet.water.uvs[i].x, -1e-6f);             // depth
    EXPECT_LE(wet.water.positions[i].z, 6.5f + 0.5f);  // none over the dry channel
    EXPECT_EQ(wet.water.normals[i], glm::vec3(0.0f, 1.0f, 0.0f));
  }
  const ChunkSurfaces dry = g.terrain.sample_surfaces({1, 1});
  EXPECT_FALSE(dry.has_water);
  EXPECT_EQ(g.terrain.wet_vertices, 0);
  g.terrain.update_chunk({1, 1});
  g.terrain.update_chunk({0, 0});
  EXPECT_FALSE(g.stage.waters.contains({1, 1}));
  EXPECT_TRUE(g.stage.waters.contains({0, 0}));
}

TEST(TerrainMesh, GrassSurfaceIsTheDrawnTriangle) {
  GrassLand g;
  g.fill({5, 5}, 2, Land::WATER);
  const ChunkSurfaces s = g.terrain.sample_surfaces({0, 0});
  const Cell cell{7, 6};  // a bank cell
  for (double fx : {0.13, 0.41, 0.77}) {
    for (double fz : {0.09, 0.52, 0.93}) {
      const MapPoint p{cell.x - 0.5 + fx, cell.y - 0.5 + fz};
      const glm::vec4 surface = g.terrain.grass_surface(p, cell);
      bool found = false;
      for (std::size_t t = 0; t + 2 < s.earth.indices.size() && !found; t += 3) {
        const glm::vec3 a = s.earth.positions[s.earth.indices[t]],
                        b = s.earth.positions[s.earth.indices[t + 1]],
                        c = s.earth.positions[s.earth.indices[t + 2]];
        const double d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-12) continue;
        const double l0 = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.y - c.z)) / d;
        const double l1 = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.y - c.z)) / d;
        const double l2 = 1.0 - l0 - l1;
        if (l0 < -1e-9 || l1 < -1e-9 || l2 < -1e-9) continue;
        found = true;
        EXPECT_NEAR(surface.w, l0 * a.y + l1 * b.y + l2 * c.y, 1e-5) << fx << "," << fz;
      }
      EXPECT_TRUE(found);
    }
  }
}

TEST(TerrainMesh, FlagstonesStayOnDryGround) {
  GrassLand g;
  g.fill({9, 10}, 3, Land::WATER);
  g.set({12, 11}, Land::STONE);  // paving at the water's edge
  g.set({20, 11}, Land::STONE);  // paving on dry land
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
  // A dry flag: eight edges, a top and two bevel triangles each.
  TriangleList flag;
  g.terrain.add_flag(flag, {19.6, 10.6}, {19.9, 10.9}, 0.02, 0.02, grey);
  EXPECT_EQ(flag.size(), 8u * 3u * 3u);
  // Wholly on the drowned bed: nothing.
  flag.clear();
  g.terrain.add_flag(flag, {10.2, 11.2}, {10.5, 11.5}, 0.02, 0.02, grey);
  EXPECT_TRUE(flag.empty());
  // Across the water's edge: clipped, every ground point dry.
  flag.clear();
  g.terrain.add_flag(flag, {11.2, 10.8}, {12.2, 11.2}, 0.02, 0.02, grey);
  ASSERT_FALSE(flag.empty());
  for (const TerrainVertex& v : flag)
    EXPECT_GE(g.terrain.bed_height({v.position.x, v.position.z}), -0.01);
  double west = 99.0;
  for (const TerrainVertex& v : flag) west = std::min<double>(west, v.position.x);
  EXPECT_GT(west, 11.2 + 1e-3);  // the wet end was cut away
  TriangleList edge, inland;
  g.terrain.pave_cell(edge, {12, 11});
  g.terrain.pave_cell(inland, {20, 11});
  EXPECT_LT(edge.size(), inland.size());
  for (const TerrainVertex& v : inland) {
    EXPECT_NEAR(glm::length(glm::vec3(v.tangent)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::vec3(v.tangent), v.normal), 0.0f, 1e-4f);
    EXPECT_EQ(v.uv, glm::vec2(v.position.x, v.position.z) * 1.36f);
  }
  // The same cell paves the same way every time.
  TriangleList again;
  g.terrain.pave_cell(again, {20, 11});
  EXPECT_EQ(again, inland);
}

// Under a camera that never turns, a flag keeps its top and the bevels turned toward it, and
// drops the rest (always behind the stone); a light square flag is two triangles.
TEST(TerrainMesh, FlagstonesDropOnlyTheBevelsTurnedAwayFromAFixedCamera) {
  GrassLand g;
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
  TriangleList all;
  g.terrain.add_flag(all, {19.6, 10.6}, {19.9, 10.9}, 0.02, 0.02, grey);
  ASSERT_EQ(all.size(), 8u * 3u * 3u);
  const glm::vec3 centre{19.75f, 0.0f, 10.75f};
  // The face's normal turned out of the stone (tops: up).
  const auto outward = [&](const TerrainVertex* v) {
    glm::vec3 n = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
    const glm::vec3 mid = (v[0].position + v[1].position + v[2].position) / 3.0f;
    const glm::vec3 away{mid.x - centre.x, 0.0f, mid.z - centre.z};
    const bool top = std::abs(glm::normalize(n).y) > 0.9f;
    if (top ? n.y < 0.0f : glm::dot(n, away) < 0.0f) n = -n;
    return glm::normalize(n);
  };
  for (const glm::vec3 view : {glm::normalize(glm::vec3(1.0f, 1.0f, 1.0f)), glm::normalize(glm::vec3(-1.0f, 1.2f, 0.3f))}) {
    g.terrain.fixed_view = view;
    TriangleList seen;
    g.terrain.add_flag(seen, {19.6, 10.6}, {19.9, 10.9}, 0.02, 0.02, grey);
    std::size_t tops = 0, kept_bevels = 0, toward = 0;
    for (std::size_t k = 0; k + 2 < all.size(); k += 3) {
      const glm::vec3 n = outward(&all[k]);
      if (n.y > 0.9f) ++tops;
      else if (glm::dot(n, view) > 0.0f) ++toward;
    }
    for (std::size_t k = 0; k + 2 < seen.size(); k += 3) {
      const glm::vec3 n = outward(&seen[k]);
      if (n.y > 0.9f) continue;
      ++kept_bevels;
      EXPECT_GT(glm::dot(n, view), 0.0f) << "a kept bevel faces the camera";
    }
    EXPECT_EQ(seen.size() / 3, tops + kept_bevels);
    EXPECT_EQ(tops, 8u);
    EXPECT_EQ(kept_bevels, toward) << "every bevel turned toward the camera stays";
    EXPECT_LT(seen.size(), all.size());
  }
  g.terrain.fixed_view.reset();
  g.terrain.light_paving = true;
  TriangleList light;
  g.terrain.add_flag(light, {19.6, 10.6}, {19.9, 10.9}, 0.02, 0.02, grey);
  ASSERT_EQ(light.size(), 2u * 3u);
  for (const TerrainVertex& v : light) EXPECT_GT(v.normal.y, 0.9f) << "a flat top, facing up";
}

// Whether the fence mesh has a post at about `p` on the plane.
bool post_at(const Mesh& fence, MapPoint p) {
  for (const MeshSurface& s : fence.surfaces) {
    for (const MeshVertex& v : s.vertices) {
      if (std::abs(v.position.x - p.x) < 0.06 && std::abs(v.position.z - p.y) < 0.06) return true;
    }
  }
  return false;
}

TEST(TerrainMesh, BoundaryFenceStopsAtTheExitsAndUnbridgedWater) {
  Land land;  // a new village: the river enters at the north edge
  Terrain t;
  t.land = &land;
  // Each point is where the posts of two neighbouring spans meet (0.02 either side of it), so
  // a post there means a span on one of those two cells.
  const Mesh north = t.build_boundary({0, 0});
  EXPECT_TRUE(post_at(north, {-0.5, 3.5}));   // west sides of (0, 3) and (0, 4)
  EXPECT_TRUE(post_at(north, {1.5, -0.5}));   // north sides of (1, 0) and (2, 0)
  EXPECT_FALSE(post_at(north, {-0.5, 7.5}));  // the town path
  ASSERT_EQ(land.ground[Land::index({5, 0})], Land::WATER);
  ASSERT_EQ(land.ground[Land::index({6, 0})], Land::WATER);
  EXPECT_FALSE(post_at(north, {5.5, -0.5}));  // the unbridged river
  land.bridges.push_back(Land::index({5, 0}));
  land.refresh();
  EXPECT_TRUE(post_at(t.build_boundary({0, 0}), {5.5, -0.5}));  // bridged, it has one
  const Mesh south = t.build_boundary({0, 3});
  EXPECT_FALSE(post_at(south, {3.5, 47.5}));  // the coast mouth
  EXPECT_TRUE(post_at(south, {1.5, 47.5}));
  EXPECT_TRUE(t.build_boundary({1, 1}).surfaces.empty());  // inside the map: no spans
}

// The beacon tower's shelter reaches over the south edge beside the coast mouth; the fence
// leaves its footprint (its roof's outline, as the tower's mesh builds it) free.
TEST(TerrainMesh, BoundaryFenceLeavesTheBeaconShelterFree) {
  const coastal_beacon::Footprint roof = coastal_beacon::shelter_footprint();
  // The tower's vertices behind its brick body are the shelter's: all inside the footprint,
  // which fits them closely on the three sides that stand free.
  glm::vec2 lo{1e9f}, hi{-1e9f};
  for (const MeshSurface& s : coastal_beacon::tower().surfaces) {
    for (const MeshVertex& v : s.vertices) {
      if (v.position.z > -0.95f) continue;
      const glm::vec2 p{v.position.x + coastal_beacon::POSITION.x,
                        v.position.z + coastal_beacon::POSITION.z};
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  EXPECT_GE(lo.x, roof.min.x);
  EXPECT_GE(lo.y, roof.min.y);
  EXPECT_LE(hi.x, roof.max.x);
  EXPECT_LE(hi.y, roof.max.y);
  EXPECT_LT(lo.x - roof.min.x, 0.04f);
  EXPECT_LT(lo.y - roof.min.y, 0.04f);
  EXPECT_LT(roof.max.x - hi.x, 0.04f);
  ASSERT_LT(roof.min.y, 47.5f) << "the shelter reaches over the map's south edge";

  Land land;
  Terrain t;
  t.land = &land;
  int near = 0;
  for (int cx = 0; cx * t.chunk_size < Land::W; ++cx) {
    for (int cz = 0; cz * t.chunk_size < Land::H; ++cz) {
      for (const MeshSurface& s : t.build_boundary({cx, cz}).surfaces) {
        for (std::size_t i = 0; i + 2 < s.vertices.size(); i += 3) {
          glm::vec2 a{1e9f}, b{-1e9f};
          for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 p = s.vertices[i + k].position;
            a = glm::min(a, glm::vec2{p.x, p.z});
            b = glm::max(b, glm::vec2{p.x, p.z});
          }
          EXPECT_FALSE(roof.overlaps(a, b)) << "a fence face at " << a.x << ", " << a.y;
          if (std::abs(a.y - 47.5f) < 0.1f && a.x > roof.min.x - 1.5f && b.x < roof.max.x + 1.5f)
            ++near;
        }
      }
    }
  }
  EXPECT_GT(near, 0) << "the fence still runs up to the shelter on either side";
}

}  // namespace
}  // namespace vellmar
