// The fort gate's geometry: battlements by length, what each level adds, the platforms, the
// curved roof's points, and a mesh that is whole and the same every time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"

namespace vellmar {
namespace {

constexpr int BOX_VERTICES = 5 * 2 * 3;  // five faces of two triangles

std::vector<MeshVertex> gate(int level, std::span<const double> decks = Defense::DEVICE_X) {
  VillageMesh kit;
  kit.start();
  Gate::build(kit, level, decks);
  return kit.surface;
}

// Vertices of one colour inside a box of the scene.
int count_in(const std::vector<MeshVertex>& v, glm::vec4 color, glm::vec3 lo, glm::vec3 hi) {
  int n = 0;
  for (const MeshVertex& m : v) {
    n += testing::same_color(m.color, color) && glm::all(glm::greaterThanEqual(m.position, lo)) &&
         glm::all(glm::lessThanEqual(m.position, hi));
  }
  return n;
}

TEST(FortGate, BattlementsCountByTheirLength) {
  for (const auto& [length, count] : std::array{std::pair{9.48f, 18}, std::pair{2.52f, 5},
                                                std::pair{0.1f, 1}}) {
    VillageMesh kit;
    kit.start();
    Gate::merlons(kit, length, 1.0f, 0.0f);
    EXPECT_EQ(int(kit.surface.size()), count * 2 * BOX_VERTICES) << length;
  }
}

TEST(FortGate, EachLevelAddsItsWorks) {
  const auto l1 = gate(1), l2 = gate(2), l3 = gate(3);
  // Walls: thicker from level 2 (their cores in mortar, centred on the gate's line).
  const auto wall_depth = [](const std::vector<MeshVertex>& v) {
    float lo = 1e9f, hi = -1e9f;
    for (const MeshVertex& m : v) {
      if (!testing::same_color(m.color, Gate::MORTAR) || m.position.x < Gate::GATE.x + 8.0f)
        continue;
      lo = std::min(lo, m.position.z), hi = std::max(hi, m.position.z);
    }
    return hi - lo;
  };
  EXPECT_NEAR(wall_depth(l1), 1.16f, 1e-4f);
  EXPECT_NEAR(wall_depth(l2), 1.6f, 1e-4f);
  // Bastions stand at x +-6.34 from level 2 only: their iron plates are the only iron there.
  const glm::vec3 g = Gate::GATE;
  const auto plates = [&](const std::vector<MeshVertex>& v) {
    return count_in(v, Gate::IRON, g + glm::vec3(5.0f, 0.5f, 0.9f), g + glm::vec3(7.5f, 1.2f, 1.5f));
  };
  EXPECT_EQ(plates(l1), 0);
  EXPECT_EQ(plates(l2), 3 * BOX_VERTICES);
  EXPECT_EQ(plates(l3), 3 * BOX_VERTICES);
  // Buttresses on the seaward face from level 2.
  const glm::vec4 buttress = darken(Gate::WALL, 0.06f);
  EXPECT_EQ(testing::count_color(l1, buttress), 0);
  EXPECT_EQ(testing::count_color(l2, buttress), 2 * 4 * BOX_VERTICES);
  // Slate over the inner arch between 1.2 and 1.62 high: its roof at levels 1 and 2; at level
  // 3 the watchtower's lower storey stands there instead, its roof higher up.
  const auto inner_roof = [&](const std::vector<MeshVertex>& v) {
    return count_in(v, Gate::SLATE, g + glm::vec3(-1.2f, 1.2f, -3.2f), g + glm::vec3(1.2f, 1.62f, -1.9f));
  };
  EXPECT_GT(inner_roof(l1), 0);
  EXPECT_GT(inner_roof(l2), 0);
  EXPECT_EQ(inner_roof(l3), 0);
  // Level 3 grows: halls, watchtower and barbican.
  EXPECT_GT(l3.size(), l2.size());
  EXPECT_GT(l2.size(), l1.size());
  EXPECT_EQ(gate(7).size(), l3.size()) << "levels clamp to 3";
}

TEST(FortGate, PlatformsStandOnlyWhereDecksAre) {
  const auto none = gate(2, {}), three = gate(2);
  const std::array<double, 1> one{6.45};
  const auto single = gate(2, one);
  const std::size_t per = single.size() - none.size();
  EXPECT_GT(per, 0u);
  EXPECT_EQ(three.size() - none.size(), 3 * per);
  // The platform is laid where the two meshes part; its coping slab centres on its deck at
  // z -4.25 (absolute, not from the gate).
  std::size_t from = 0;
  while (from < none.size() && std::memcmp(&none[from], &single[from], sizeof(MeshVertex)) == 0)
    ++from;
  float lo = 1e9f, hi = -1e9f, zlo = 1e9f, zhi = -1e9f;
  for (std::size_t i = from; i < from + per; ++i) {
    lo = std::min(lo, single[i].position.x), hi = std::max(hi, single[i].position.x);
    zlo = std::min(zlo, single[i].position.z), zhi = std::max(zhi, single[i].position.z);
  }
  EXPECT_NEAR((lo + hi) / 2.0f, 6.45f, 1e-3f);
  EXPECT_NEAR((zlo + zhi) / 2.0f, -4.25f, 0.05f);
  EXPECT_NEAR(hi - lo, 1.48f, 1e-3f);
}

TEST(FortGate, RoofPointsAtRidgeEavesAndCentre) {
  const float w = 2.0f, d = 1.0f, y = 1.0f, rise = 0.5f;
  struct Case {
    float u, t, face;
    glm::vec3 want;
  };
  const Case cases[] = {
      {1, 0, 1, {0.65f, 1.5f, 0.0f}},    // ridge end: the ridge spans 65 % of the width
      {-1, 0, -1, {-0.65f, 1.5f, 0.0f}},
      {0, 0, 1, {0.0f, 1.5f, 0.0f}},     // centre of the ridge
      {1, 1, 1, {1.0f, 1.17f, 0.5f}},    // eave corner swept up by min(0.43 rise, 0.17)
      {0, 1, -1, {0.0f, 1.0f, -0.5f}},   // middle of an eave: just the eave height
  };
  for (const Case& c : cases) {
    const glm::vec3 p = Gate::roof_point(c.u, c.t, c.face, w, d, y, rise);
    EXPECT_NEAR(glm::distance(p, c.want), 0.0f, 1e-5f) << c.u << " " << c.t << " " << c.face;
    const glm::vec3 q = Gate::roof_point(c.u, c.t, c.face, w, d, y, rise, true);
    EXPECT_NEAR(glm::distance(q, glm::vec3(c.want.z, c.want.y, c.want.x)), 0.0f, 1e-5f);
  }
}

TEST(FortGate, FacingCoversItsWidthInRunningBond) {
  VillageMesh kit;
  kit.start();
  Gate::stonework(kit, {0, 0, 0}, {1, 0, 0}, 3.0f, 1.0f, 0.69f, 2);
  // Each stone is three quads; course 0 starts with a whole stone, course 1 with half of one.
  float first_end[2] = {1e9f, 1e9f}, last_end[2] = {0, 0};
  for (std::size_t i = 0; i < kit.surface.size(); i += 18) {
    const glm::vec3 p = kit.surface[i].position;
    const int course = p.y > 0.5f ? 1 : 0;
    float x1 = 0.0f;
    for (std::size_t k = i; k < i + 18; ++k) x1 = std::max(x1, kit.surface[k].position.x);
    first_end[course] = std::min(first_end[course], x1);
    last_end[course] = std::max(last_end[course], x1);
  }
  EXPECT_NEAR(first_end[0], 0.008f + 0.69f - 0.016f, 0.08f);
  EXPECT_LT(first_end[1], 0.45f) << "odd courses start with a half stone";
  for (int r = 0; r < 2; ++r) EXPECT_NEAR(last_end[r], 3.0f - 0.008f, 0.01f) << "no stone runs past the end";
  // Facing stands out of the wall toward direction x up (+z here).
  for (const MeshVertex& m : kit.surface) EXPECT_GE(m.position.z, -1e-6f);
}

TEST(FortGate, MeshIsWholeAndTheSameEveryTime) {
  for (int level = 1; level <= 3; ++level) {
    const auto a = gate(level), b = gate(level);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size() % 3, 0u);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(MeshVertex)), 0);
    for (const MeshVertex& m : a) {
      ASSERT_TRUE(std::isfinite(m.position.x) && std::isfinite(m.position.y) &&
                  std::isfinite(m.position.z) && std::isfinite(m.normal.x));
      ASSERT_NEAR(glm::length(m.normal), 1.0f, 1e-3f);
    }
  }
  VillageMesh kit;
  kit.start();
  kit.origin = {1, 2, 3};
  Gate::build(kit, 1, Defense::DEVICE_X);
  EXPECT_NE(kit.origin, glm::vec3(1, 2, 3)) << "the builder leaves the origin where it last put it";
}

}  // namespace
}  // namespace vellmar
