// The manor sets: every kind the same mesh on every build with its surfaces and materials, the
// room's pane alone on its own surface, the quilt's edges and shoulders, the litter's rails,
// the lamp's wick, the tables of the use table, and backdrops turned toward the stage.
#include "game/vellmar/models/story_sets/manor_sets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/story_sets/audience_palette.hpp"

namespace vellmar {
namespace {

using testing::same_color;

// The first surface's vertices of a set kind.
std::vector<MeshVertex> set_vertices(std::string_view kind) {
  return ManorSets().build(kind).surfaces.at(0).vertices;
}

bool same_vertices(const MeshSurface& a, const MeshSurface& b) {
  if (a.vertices.size() != b.vertices.size()) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const MeshVertex &p = a.vertices[i], &q = b.vertices[i];
    if (p.position != q.position || p.normal != q.normal || p.color != q.color) return false;
  }
  return true;
}

TEST(ManorSets, EveryKindGivesTheSameMeshOnEveryBuildWithItsSurfacesAndMaterial) {
  for (std::string_view kind : ManorSets::KINDS) {
    SCOPED_TRACE(std::string(kind));
    const Mesh first = ManorSets().build(kind);
    // A builder that built something else before gives the same mesh too.
    ManorSets used;
    used.build("woods");
    const Mesh again = used.build(kind);
    ASSERT_EQ(first.surfaces.size(), kind == "room" ? 2u : 1u);
    ASSERT_EQ(again.surfaces.size(), first.surfaces.size());
    for (std::size_t s = 0; s < first.surfaces.size(); ++s) {
      EXPECT_TRUE(same_vertices(first.surfaces[s], again.surfaces[s])) << "surface " << s;
      EXPECT_GT(first.surfaces[s].vertices.size(), 0u);
      EXPECT_EQ(first.surfaces[s].vertices.size() % 3, 0u);
    }
    const bool glow = kind == "audience_glow";
    for (const MeshSurface& s : first.surfaces) {
      // A material of the build's own, never the kit's shared one: the room lighting changes it.
      EXPECT_EQ(s.material.shader, glow ? "lantern_glow" : "architecture");
      EXPECT_FALSE(s.material.shared);
      EXPECT_TRUE(s.material.both_faces);
      for (const MeshVertex& v : s.vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                    std::isfinite(v.position.z));
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Nothing of a shaded set glows under the architecture shader but the chamber's
        // burning lantern paper.
        if (!glow && v.color.a != 1.0f) {
          ASSERT_EQ(kind, "audience");
          ASSERT_TRUE(same_color(v.color, audience_palette::HANGING_PAPER) ||
                      same_color(v.color, audience_palette::FLOOR_PAPER));
        }
      }
    }
    EXPECT_TRUE(first.surfaces[0].material == again.surfaces[0].material);
  }
}

TEST(ManorSets, AKindItDoesNotKnowHasNoGeometry) {
  for (const char* kind : {"", "Room", "palace_hall", "room ", "lantern_glows"}) {
    const Mesh m = ManorSets().build(kind);
    EXPECT_EQ(m.triangle_count(), 0u) << kind;
  }
}

TEST(ManorSets, TheRoomsSecondSurfaceIsTheWindowPaneAlone) {
  const Mesh room = ManorSets().build("room");
  ASSERT_EQ(room.surfaces.size(), 2u);
  const std::vector<MeshVertex>& pane = room.surfaces[1].vertices;
  ASSERT_EQ(pane.size(), 30u);  // one box: four sides and a top
  for (const MeshVertex& v : pane) {
    EXPECT_TRUE(same_color(v.color, ManorSets::PAPER));
    EXPECT_NEAR(std::abs(v.position.x), 0.6f, 1e-6f);
    EXPECT_TRUE(std::abs(v.position.y - 0.44f) < 1e-6f || std::abs(v.position.y - 1.04f) < 1e-6f);
    EXPECT_NEAR(std::abs(v.position.z + 1.285f), 0.0175f, 1e-6f);
  }
  EXPECT_TRUE(room.surfaces[0].material == room.surfaces[1].material);
}

TEST(ManorSets, TheQuiltDroopsAtItsSidesAndFootAndRisesMostAtTheShoulders) {
  constexpr float BASE = 0.332f;
  // Its two side edges: no rise and no fold, 0.061 below the base, 0.122 below at the feet.
  for (double u : {0.0, 1.0}) {
    for (int k = 0; k <= 16; ++k) {
      const double v = k / 16.0;
      const float y = ManorSets::quilt_point(u, v).y;
      if (v <= 0.88) {
        EXPECT_NEAR(y, BASE - 0.061f, 1e-6f) << u << ", " << v;
      } else {
        EXPECT_LT(y, BASE - 0.061f);
        EXPECT_GE(y, BASE - 0.122f - 1e-6f);
      }
    }
    EXPECT_NEAR(ManorSets::quilt_point(u, 1.0).y, BASE - 0.122f, 1e-6f);
    EXPECT_NEAR(ManorSets::quilt_point(u, 0.5).x, u == 0.0 ? -1.666f : -0.936f, 1e-6f);
  }
  // Down its centre line it stands highest at the shoulders, and higher over the hips than the
  // feet.
  double best_v = -1.0;
  float best = -1.0f;
  for (int k = 0; k <= 64; ++k) {
    const float y = ManorSets::quilt_point(0.5, k / 64.0).y;
    if (y > best) best = y, best_v = k / 64.0;
  }
  EXPECT_NEAR(best_v, 0.14, 0.03);
  EXPECT_GT(ManorSets::quilt_point(0.5, 0.54).y, ManorSets::quilt_point(0.5, 0.88).y);

  // The birth dressing opens with the quilt: 16 by 16 cells on those points, trim rows 1 and 14.
  const std::vector<MeshVertex> v = set_vertices("apothecary");
  ASSERT_GE(v.size(), 16u * 16u * 6u);
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const std::size_t at = std::size_t(row * 16 + col) * 6;
      // The first corner of each cell is its (u, v); every face looks up.
      const glm::vec3 corner = ManorSets::quilt_point(col / 16.0, row / 16.0);
      EXPECT_EQ(v[at].position, corner);
      EXPECT_GT(v[at].normal.y, 0.0f);
      const glm::vec4 want = row == 1 || row == 14 ? ManorSets::SILK : ManorSets::JADE;
      EXPECT_TRUE(same_color(v[at].color, want)) << row << ", " << col;
    }
  }
}

TEST(ManorSets, TheLittersRailsRunTheirLengthAtRailX) {
  const glm::vec4 bamboo = color_hex("a39a56");
  const std::vector<MeshVertex> v = set_vertices("litter");
  for (float side : {-1.0f, 1.0f}) {
    float z0 = 1.0f, z1 = -1.0f;
    int on_rail = 0;
    for (const MeshVertex& m : v) {
      if (!same_color(m.color, bamboo)) continue;
      const glm::vec2 off(m.position.x - side * ManorSets::RAIL_X, m.position.y);
      if (glm::length(off) > 0.0121f) continue;  // a cross bar's end, not the rail
      ++on_rail;
      z0 = std::min(z0, m.position.z), z1 = std::max(z1, m.position.z);
    }
    EXPECT_GT(on_rail, 0);
    EXPECT_NEAR(z0, -0.6f, 1e-6f);
    EXPECT_NEAR(z1, 0.6f, 1e-6f);
  }
  EXPECT_LT(ManorSets::HANDLE_Z, 0.6f);  // the bearers grip the rails, not the air
}

TEST(ManorSets, TheWickHolderLeansUpToTheWick) {
  const std::vector<MeshVertex> v = set_vertices("oil_lamp");
  const glm::vec4 holder = color_hex("b4a383"), wick = color_hex("413525");
  glm::vec3 top_sum(0.0f);
  int top = 0;
  float wick_bottom = 1.0f;
  for (const MeshVertex& m : v) {
    if (same_color(m.color, holder) && std::abs(m.position.y - ManorSets::WICK.y) < 1e-6f) {
      top_sum += m.position;
      ++top;
    }
    if (same_color(m.color, wick)) wick_bottom = std::min(wick_bottom, m.position.y);
  }
  ASSERT_GT(top, 0);
  const glm::vec3 centre = top_sum / float(top);
  EXPECT_NEAR(centre.x, ManorSets::WICK.x, 2e-3f);
  EXPECT_NEAR(centre.z, ManorSets::WICK.z, 2e-3f);
  EXPECT_NEAR(wick_bottom, ManorSets::WICK.y, 1e-6f);
}

TEST(ManorSets, ATableStandsOnTheFloorWithItsTopAtItsHeight) {
  struct Use {
    const char* name;
    float x, z, w, d, h;
  };
  const Use USES[] = {{"bed", -1.3f, -0.78f, 0.75f, 1.02f, 0.235f},
                      {"desk", 0.04f, -0.96f, 0.93f, 0.44f, 0.36f},
                      {"chair", 0.04f, -0.49f, 0.28f, 0.25f, 0.18f},
                      {"workbench", 1.32f, -1.08f, 0.75f, 0.34f, 0.38f},
                      {"basin table", -0.68f, -0.58f, 0.39f, 0.3f, 0.31f},
                      {"cradle", -0.73f, -0.96f, 0.3f, 0.43f, 0.286f}};
  for (const Use& u : USES) {
    SCOPED_TRACE(u.name);
    ManorSets kit;
    kit.table(u.x, u.z, u.w, u.d, u.h);
    glm::vec3 lo(1e9f), hi(-1e9f);
    int top = 0;
    for (const MeshVertex& m : kit.surface) {
      lo = glm::min(lo, m.position), hi = glm::max(hi, m.position);
      top += same_color(m.color, VillageMesh::WOOD) && m.normal.y > 0.99f &&
             std::abs(m.position.y - u.h) < 1e-6f;
    }
    EXPECT_NEAR(lo.y, 0.0f, 1e-6f);
    EXPECT_NEAR(hi.y, u.h, 1e-6f);
    EXPECT_NEAR(lo.x, u.x - u.w / 2, 1e-6f);
    EXPECT_NEAR(hi.x, u.x + u.w / 2, 1e-6f);
    EXPECT_NEAR(lo.z, u.z - u.d / 2, 1e-6f);
    EXPECT_NEAR(hi.z, u.z + u.d / 2, 1e-6f);
    EXPECT_EQ(top, 6);  // the top board's upper face
  }
}

TEST(ManorSets, TheBackdropsSlopesFaceTheStage) {
  // The woods' inner hill slopes look into the clearing, their backs away from it.
  const glm::vec4 inner = color_hex("839981"), outer = darken(color_hex("839981"), 0.1f);
  int checked = 0;
  for (const MeshVertex& m : set_vertices("woods")) {
    const glm::vec3 radial = glm::normalize(glm::vec3(m.position.x, 0.0f, m.position.z));
    if (same_color(m.color, inner)) {
      EXPECT_LT(glm::dot(m.normal, radial), 0.0f);
      ++checked;
    } else if (same_color(m.color, outer)) {
      EXPECT_GT(glm::dot(m.normal, radial), 0.0f);
    }
  }
  EXPECT_EQ(checked, 56 * 6);
  // The river's banks look up and across the water.
  for (const char* hex : {"677e60", "647c66"}) {
    int slopes = 0;
    for (const MeshVertex& m : set_vertices("river")) {
      if (!same_color(m.color, color_hex(hex))) continue;
      ++slopes;
      EXPECT_GT(m.normal.y, 0.0f);
      EXPECT_LT(m.normal.z * m.position.z, 0.0f);
    }
    EXPECT_EQ(slopes, 2 * 6) << hex;
  }
}

}  // namespace
}  // namespace vellmar
