// Goods packages: each kind has its stated extent and colours.
#include "game/vellmar/models/goods/package_mesh.hpp"

#include <gtest/gtest.h>

#include <glm/common.hpp>

namespace vellmar {
namespace {

// Checks package_mesh from its vertices alone: one test compares the extent of each kind with
// figures worked out from the shapes' sizes, the other looks for the expected tint and kit
// colours. A change to a size or colour in the package helpers has to be matched here.
TEST(PackageMeshTest, BoundingBoxes) {
  // The sack's widest ring has nine points, 40 degrees apart from +x. The farthest towards -x lie
  // at 160 and 200 degrees, hence cos 20, and the farthest along z at 80 and 280, hence sin 80.
  const float sin80 = 0.98480775f, cos20 = 0.93969262f;
  struct Case {
    const char* kind;
    glm::vec3 lo, hi;
  };
  const Case cases[] = {
      {"sack", {-0.102f * cos20, 0.0f, -0.102f * sin80}, {0.102f, 0.165f, 0.102f * sin80}},
      {"timber", {-0.0735f, 0.005f, -0.135f}, {0.0955f, 0.092f, 0.151f}},
      {"bale", {-0.0925f, -0.001f, -0.11f}, {0.0925f, 0.109f, 0.11f}},
      {"crate", {-0.1005f, 0.0f, -0.11f}, {0.1005f, 0.153f, 0.11f}},
      {"", {-0.1005f, 0.0f, -0.11f}, {0.1005f, 0.153f, 0.11f}},  // unknown kinds are crates
  };
  for (const Case& c : cases) {
    Mesh mesh = package_mesh(c.kind, color_hex("b78f45"));
    // An empty mesh would leave lo and hi at their starting values, so the case stops here.
    ASSERT_FALSE(mesh.surfaces.front().vertices.empty()) << c.kind;
    EXPECT_EQ(mesh.surfaces.front().vertices.size() % 3, 0u);
    EXPECT_FALSE(mesh.surfaces.front().material.shared) << c.kind;
    EXPECT_EQ(mesh.surfaces.front().material.shader, "architecture");
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.surfaces.front().vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.lo[k], 1e-5f) << c.kind << " axis " << k;
      EXPECT_NEAR(hi[k], c.hi[k], 1e-5f) << c.kind << " axis " << k;
    }
  }
}

TEST(PackageMeshTest, ColoursFollowTheTintAndTheKit) {
  const glm::vec4 tint = color_hex("b78f45");
  auto has = [](const Mesh& m, glm::vec4 c) {
    for (const MeshVertex& v : m.surfaces.front().vertices) {
      // All four channels must agree, alpha included.
      if (glm::all(glm::lessThan(glm::abs(v.color - c), glm::vec4(1e-6f)))) return true;
    }
    return false;
  };
  Mesh crate = package_mesh("crate", tint);
  EXPECT_TRUE(has(crate, VillageMesh::WOOD));
  EXPECT_TRUE(has(crate, VillageMesh::TIMBER));
  EXPECT_TRUE(has(crate, tint));  // the label
  Mesh timber = package_mesh("timber", tint);
  EXPECT_TRUE(has(timber, tint));
  // The logs are lightened by 0.07 times their index, so index 2 gives 0.14.
  EXPECT_TRUE(has(timber, lighten(tint, 0.14f)));  // the third log
  EXPECT_TRUE(has(timber, VillageMesh::STRAW));
  EXPECT_TRUE(has(package_mesh("sack", tint), VillageMesh::TIMBER));  // the tie
  EXPECT_FALSE(has(package_mesh("bale", tint), VillageMesh::WOOD));
}

}  // namespace
}  // namespace vellmar
