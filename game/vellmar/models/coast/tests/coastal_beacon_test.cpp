// The beacon tower's mesh and its smoke column's placement data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"

namespace vellmar {
namespace {

namespace beacon = coastal_beacon;

TEST(CoastalBeacon, SmokePlacementIsFixedAndPinned) {
  const auto a = beacon::smoke_instances(), b = beacon::smoke_instances();
  EXPECT_EQ(a, b) << "every column is placed alike: the seed is fixed";
  for (int i = 0; i < beacon::PARCELS; ++i) {
    for (int lobe = 0; lobe < beacon::LOBES; ++lobe) {
      const glm::vec4 c = a[std::size_t(3 * i + lobe)];
      EXPECT_EQ(c.x, a[std::size_t(3 * i)].x) << "a parcel's lobes share its phase";
      EXPECT_FLOAT_EQ(c.w, 0.5f * float(lobe));
      EXPECT_NEAR(c.x, float(i) / 13.0f, 0.19f / 13.0f + 1e-6f);
      EXPECT_GE(c.y, 0.0f);
      EXPECT_LT(c.y, 1.0f);
      EXPECT_GE(c.z, 0.0f);
      EXPECT_LT(c.z, 1.0f);
    }
  }
  // The draw order (jitter, angle, size per parcel) pinned by the first two parcels.
  const float pinned[2][3] = {{0.00980749074f, 0.191891596f, 0.944696307f},
                              {0.087899223f, 0.580776989f, 0.90015769f}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(a[std::size_t(3 * i)].x, pinned[i][0], 1e-6f) << i;
    EXPECT_NEAR(a[std::size_t(3 * i)].y, pinned[i][1], 1e-6f) << i;
    EXPECT_NEAR(a[std::size_t(3 * i)].z, pinned[i][2], 1e-6f) << i;
  }
}

TEST(CoastalBeacon, TowerTapersWithBrickBondAndStair) {
  const Mesh tower = beacon::tower();
  ASSERT_EQ(tower.surfaces.size(), 1u);
  const std::vector<MeshVertex>& v = tower.surfaces[0].vertices;
  // Bricks: every course four sides; even courses four whole, odd three whole and two halves.
  static const glm::vec4 SHADES[4] = {color_hex("888d82"), color_hex("999a8a"),
                                      color_hex("a5a593"), color_hex("929989")};
  int bricks = 0;
  for (const glm::vec4& s : SHADES) bricks += testing::count_color(v, s);
  EXPECT_EQ(bricks, (4 * 4 * 4 + 3 * 5 * 4) * 30);  // four sides a course, 30 vertices a brick
  // The top course is narrower than the bottom one: 0.88 - 0.034 c.
  const glm::vec4 core = color_hex("696e65");
  float bottom = 0.0f, top = 0.0f;
  for (const MeshVertex& m : v) {
    if (!testing::same_color(m.color, core)) continue;
    if (m.position.y < 0.1f) bottom = std::max(bottom, m.position.x);
    if (m.position.y > 1.1f) top = std::max(top, m.position.x);
  }
  EXPECT_NEAR(bottom, 0.88f, 1e-5f);
  EXPECT_NEAR(top, 0.88f - 0.034f * 6.0f, 1e-5f);
  // The stair climbs from 0.18 at its foot to the platform's 1.26 at the tower.
  EXPECT_NEAR(*testing::ray_down(v, -0.33f, 3.0f, 1.71f), 0.18f, 1e-5f);
  EXPECT_NEAR(*testing::ray_down(v, -0.33f, 3.0f, 0.81f), 1.26f, 1e-5f);
  for (const MeshVertex& m : v) ASSERT_TRUE(std::isfinite(m.position.x + m.position.y + m.position.z));
}

}  // namespace
}  // namespace vellmar
