// The audience chamber: the drape's arched opening and the strips drawn aside beside it, every
// lantern heart just inside its paper and every ember on its ash, the cranes on the carpet side
// facing outward, and the pieces placed in the chamber where the prologue expects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <vector>

#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/story_sets/audience_palette.hpp"

namespace vellmar {
namespace {

using testing::same_color;

// The first surface's vertices of a set kind.
std::vector<MeshVertex> set_vertices(std::string_view kind) {
  return ManorSets().build(kind).surfaces.at(0).vertices;
}

std::vector<MeshVertex> piece(void (*add)(ManorSets&)) {
  ManorSets kit;
  kit.start();
  add(kit);
  return kit.surface;
}

// Whether `part` appears in `whole` as one run of vertices, in its order.
bool contains_run(const std::vector<MeshVertex>& whole, const std::vector<MeshVertex>& part) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end(),
                     [](const MeshVertex& a, const MeshVertex& b) {
                       return a.position == b.position && a.color == b.color;
                     }) != whole.end();
}

TEST(AudienceChamber, TheDrapeLeavesAnArchedOpeningAndDrawsItsNeighboursAside) {
  const std::vector<MeshVertex> v = piece([](ManorSets& k) { k.audience_drape(); });
  for (int i = 0; i < 41; ++i) {
    SCOPED_TRACE(i);
    const float x = float(i - 20) * 0.082f, p = std::cos(0.96f * float(i));
    // The strip's silk is its own shade of the pleat.
    const glm::vec4 silk = lighten(ManorSets::SILK, 0.1f * p);
    float lo = 9.0f, x0 = 9.0f, x1 = -9.0f;
    for (const MeshVertex& m : v) {
      if (!same_color(m.color, silk)) continue;
      lo = std::min(lo, m.position.y);
      x0 = std::min(x0, m.position.x), x1 = std::max(x1, m.position.x);
    }
    ASSERT_LT(lo, 9.0f);
    const float centre = (x0 + x1) / 2;
    if (i >= 17 && i <= 24) {
      // Over the opening: short strips ending between 1.16 at its sides and 1.24 at its middle.
      EXPECT_GE(lo, 1.159f);
      EXPECT_LE(lo, 1.24f);
      EXPECT_NEAR(centre, x, 1e-5f);
    } else {
      EXPECT_NEAR(lo, 0.07f + 0.016f * std::abs(p), 1e-5f);
      // Drawn away from the opening by at most 0.036, never into it.
      const float shift = (centre - x) * (x > 0.04f ? 1.0f : -1.0f);
      EXPECT_GE(shift, -1e-6f);
      EXPECT_LE(shift, 0.036f + 1e-5f);
      EXPECT_TRUE(x1 <= -0.3f || x0 >= 0.38f) << x0 << " .. " << x1;
      if (i == 16 || i == 25) {
        EXPECT_GT(shift, 0.03f);  // pulled hardest at the opening's edges
      }
      if (i <= 11 || i >= 30) {
        EXPECT_NEAR(shift, 0.0f, 1e-6f);  // and not at all 0.38 away
      }
    }
  }
}

// The lowest and highest height of the vertices of a colour near (x, z), and the widest
// horizontal reach from there at each of those heights.
struct Ring {
  float bottom = 9.0f, top = -9.0f, bottom_radius = 0.0f, top_radius = 0.0f;
};
Ring ring_of(const std::vector<MeshVertex>& v, glm::vec4 color, float x, float z) {
  Ring r;
  std::vector<const MeshVertex*> mine;
  for (const MeshVertex& m : v) {
    if (!same_color(m.color, color) || std::hypot(m.position.x - x, m.position.z - z) > 0.3f) continue;
    mine.push_back(&m);
    r.bottom = std::min(r.bottom, m.position.y), r.top = std::max(r.top, m.position.y);
  }
  for (const MeshVertex* m : mine) {
    const float reach = std::hypot(m->position.x - x, m->position.z - z);
    if (std::abs(m->position.y - r.bottom) < 1e-5f) r.bottom_radius = std::max(r.bottom_radius, reach);
    if (std::abs(m->position.y - r.top) < 1e-5f) r.top_radius = std::max(r.top_radius, reach);
  }
  return r;
}

// A heart inside its paper cannot be seen through it: the paper itself reads as lit, glowing in its
// own colour.
TEST(AudienceChamber, EveryLanternHeartLiesJustInsideItsLitPaperAndEveryEmberOnItsAsh) {
  const std::vector<MeshVertex> hall = set_vertices("audience");
  const std::vector<MeshVertex> glow = set_vertices("audience_glow");
  const struct {
    const char *paper, *heart;
    float x, z;
  } LANTERNS[] = {{"f0c670", "ffe294", 1.16f, -0.76f}, {"f2ca78", "ffe08e", 1.42f, -1.24f}};
  for (float side : {-1.0f, 1.0f}) {
    for (const auto& l : LANTERNS) {
      SCOPED_TRACE(::testing::Message() << l.paper << " side " << side);
      EXPECT_EQ(testing::count_color(hall, color_hex(l.paper)), 0) << "no paper left unlit";
      const Ring paper = ring_of(hall, glow_color(color_hex(l.paper), 0.85f), side * l.x, l.z);
      const Ring heart = ring_of(glow, color_hex(l.heart), side * l.x, l.z);
      ASSERT_LT(paper.bottom, paper.top);
      ASSERT_LT(heart.bottom, heart.top);
      EXPECT_NEAR(heart.bottom - paper.bottom, 0.005f, 1e-5f);
      EXPECT_NEAR(paper.top - heart.top, 0.005f, 1e-5f);
      for (float inset : {paper.bottom_radius - heart.bottom_radius, paper.top_radius - heart.top_radius}) {
        EXPECT_GE(inset, 0.004f - 1e-5f);
        EXPECT_LE(inset, 0.007f + 1e-5f);
      }
    }
    const Ring ash = ring_of(hall, color_hex("46392c"), side * 0.92f, -0.5f);
    const Ring ember = ring_of(glow, color_hex("ea7634"), side * 0.92f, -0.5f);
    EXPECT_NEAR(ember.bottom - ash.top, 0.003f, 1e-5f);
    EXPECT_LT(ember.bottom_radius, ash.top_radius);
  }
}

TEST(AudienceChamber, BothCranesStandOnTheCarpetSideFacingOutward) {
  const std::vector<MeshVertex> hall = set_vertices("audience");
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    const glm::vec3 at(side * 0.92f, 0.015f, -0.5f);
    ManorSets kit;
    kit.start();
    kit.audience_bronze_censer(at, side);
    EXPECT_EQ(kit.origin, glm::vec3(0.0f)) << "the piece puts the origin back";
    // The chamber holds this very censer at its anchor.
    EXPECT_TRUE(contains_run(hall, kit.surface));
    // The crane: what stands above its base, beyond the censer's reach.
    const float foot = at.y + 0.052f;
    const glm::vec4 bronze = color_hex("464236");
    glm::vec3 base_sum(0.0f);
    int on_base = 0;
    std::vector<glm::vec3> crane;
    for (const MeshVertex& m : kit.surface) {
      const float from_censer = std::hypot(m.position.x - at.x, m.position.z - at.z);
      if (from_censer < 0.23f || m.position.y < foot - 1e-5f) continue;
      if (m.position.y < foot + 1e-5f) {
        // The feet: the shanks' lowest rings, either side of the base point.
        if (same_color(m.color, bronze)) base_sum += m.position, ++on_base;
      } else {
        crane.push_back(m.position);
      }
    }
    ASSERT_GT(on_base, 0);
    ASSERT_GT(crane.size(), 100u);
    const glm::vec3 base = base_sum / float(on_base);
    EXPECT_LT(std::abs(base.x), std::abs(at.x)) << "on the censer's side toward the carpet";
    // The farthest reach of the head and beak gives the way it faces.
    glm::vec2 tip(0.0f);
    for (const glm::vec3& p : crane) {
      const glm::vec2 off(p.x - base.x, p.z - base.z);
      if (p.y > foot + 0.3f * 0.88f && glm::length(off) > glm::length(tip)) tip = off;
    }
    EXPECT_NEAR(std::atan2(tip.x, tip.y), 1.05f * side, 0.03f);
    EXPECT_GT(tip.x * side, 0.0f) << "away from the other crane";
  }
}

TEST(AudienceChamber, ThePiecesStandWhereThePrologueExpectsThem) {
  const std::vector<MeshVertex> hall = set_vertices("audience");
  for (float side : {-1.0f, 1.0f}) {
    ManorSets hanging, floor;
    hanging.start();
    hanging.origin = glm::vec3(0.5f, 0.0f, 0.0f);  // a piece adds to whatever origin is set
    hanging.audience_hanging_lantern({side * 1.16f - 0.5f, 1.18f, -0.76f});
    EXPECT_EQ(hanging.origin, glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(contains_run(hall, hanging.surface));
    floor.start();
    floor.audience_floor_lantern({side * 1.42f, 0.36f, -1.24f});
    EXPECT_TRUE(contains_run(hall, floor.surface));
  }
  // The cushion before the drape, the throne's seat behind it.
  const Ring cushion = ring_of(hall, color_hex("ab392d"), -0.24f, 0.75f);
  EXPECT_NEAR(cushion.top, 0.074f, 1e-5f);
  float seat_top = 0.0f;
  for (const MeshVertex& m : hall) {
    if (same_color(m.color, lighten(ManorSets::SILK, 0.08f)) && std::abs(m.position.x + 0.31f) < 0.28f &&
        std::abs(m.position.z + 1.37f) < 0.18f)
      seat_top = std::max(seat_top, m.position.y);
  }
  EXPECT_NEAR(seat_top, 0.27f + 0.035f, 1e-5f);
}

}  // namespace
}  // namespace vellmar
