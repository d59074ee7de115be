// The mesh kit: boxes and rounded forms face outward, honour the origin and stay finite.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "game/vellmar/models/village_mesh.hpp"

namespace vellmar {
namespace {

// Every triangle's emitted winding and normal agree, and the normal points away from `inside`.
void expect_outward(const std::vector<MeshVertex>& v, glm::vec3 inside, const char* what) {
  // The loop reads three vertices at a time, so a leftover one would send it past the end.
  ASSERT_EQ(v.size() % 3, 0u) << what;
  for (std::size_t i = 0; i < v.size(); i += 3) {
    glm::vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    glm::vec3 centroid = (a + b + c) / 3.0f;
    // The operands are swapped from the usual order so that a clockwise triangle gives an outward
    // vector: a at the origin, b up and c to the right, seen from +z, yield +z.
    glm::vec3 wound = glm::cross(c - a, b - a);  // clockwise front faces
    for (int k = 0; k < 3; ++k) {
      glm::vec3 n = v[i + k].normal;
      EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << what;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
      // Each normal is compared with the way from the inner point to the triangle's centroid, so
      // `inside` must lie behind all the faces.
      EXPECT_GT(glm::dot(n, centroid - inside), 0.0f) << what << " triangle " << i / 3;
    }
    // Zero has to pass: a cone's upper points coincide, which leaves one triangle of each side
    // without area.
    EXPECT_GE(glm::dot(wound, v[i].normal), 0.0f) << what << " triangle " << i / 3;
  }
}

TEST(MeshKitTest, BoxHasFourSidesAndATopFacingOut) {
  VillageMesh kit;
  kit.origin = {1, 0, -2};
  // The arguments are centre x, base y, centre z, then width, height and depth. With the origin
  // added, x runs 1 + 0.5 - 0.2 = 1.3 to 1.7, y 0.1 to 0.3 and z -2.3 to -1.7.
  kit.box(0.5f, 0.1f, 0.0f, 0.4f, 0.2f, 0.6f, VillageMesh::WOOD);
  ASSERT_EQ(kit.surface.size(), 5u * 6u);
  expect_outward(kit.surface, glm::vec3(1.5f, 0.2f, -2.0f), "box");
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : kit.surface) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_GT(v.normal.y, -0.5f);  // no bottom face
    EXPECT_EQ(v.color, VillageMesh::WOOD);
  }
  EXPECT_NEAR(lo.x, 1.3f, 1e-6f);
  EXPECT_NEAR(hi.x, 1.7f, 1e-6f);
  EXPECT_NEAR(lo.y, 0.1f, 1e-6f);
  EXPECT_NEAR(hi.y, 0.3f, 1e-6f);
  EXPECT_NEAR(lo.z, -2.3f, 1e-6f);
  EXPECT_NEAR(hi.z, -1.7f, 1e-6f);
}

TEST(MeshKitTest, RoundFormSidesCapsAndLean) {
  struct Case {
    const char* name;
    float h, r, top;
    int sides;
    std::size_t vertices;
  };
  // A side costs six vertices and a cap three more per side: 8 sides with a cap give 72, the
  // capless cone 36 and the disc of 9 sides 81.
  const Case cases[] = {
      {"frustum with a cap", 0.3f, 0.2f, 0.1f, 8, 8 * 6 + 8 * 3},
      {"cone has no cap", 0.3f, 0.2f, 0.0f, 6, 6 * 6},
      {"flat disc keeps finite normals", 0.0f, 0.2f, 0.1f, 9, 9 * 6 + 9 * 3},
  };
  for (const Case& c : cases) {
    VillageMesh kit;
    kit.round_form({0, 0.5f, 0}, c.h, c.r, c.top, VillageMesh::STRAW, c.sides);
    EXPECT_EQ(kit.surface.size(), c.vertices) << c.name;
    // The inner point is 0.3 of the height up, less 0.01. For the disc of height 0 that puts it
    // just under the surface, so upward normals still count as outward.
    expect_outward(kit.surface, glm::vec3(0, 0.5f + c.h * 0.3f, 0) - glm::vec3(0, 0.01f, 0),
                   c.name);
  }
  // Smooth sides: the normal of a ring direction tilts by (r - top) / h.
  VillageMesh kit;
  // The slope is (0.3 - 0.1) / 0.5 = 0.4, so the normal at angle 0 is (1, 0.4, 0) scaled to length
  // one, about (0.93, 0.37, 0).
  kit.round_form({0, 0, 0}, 0.5f, 0.3f, 0.1f, VillageMesh::STRAW, 4);
  glm::vec3 expected = glm::normalize(glm::vec3(1.0f, 0.4f, 0.0f));
  // This and the lean checks rely on the order of emission: index 1 is the upper point and index 2
  // the lower one.
  EXPECT_NEAR(kit.surface[2].normal.x, expected.x, 1e-5f);  // lower a of the first segment
  EXPECT_NEAR(kit.surface[2].normal.y, expected.y, 1e-5f);
  // The lean moves the top ring only.
  VillageMesh leaning;
  leaning.round_form({0, 0, 0}, 1.0f, 0.1f, 0.1f, VillageMesh::STRAW, 4, {0.5f, -0.25f});
  // Radius 0.1 plus the lean of 0.5 gives 0.6 above, while the lower ring stays at 0.1.
  EXPECT_NEAR(leaning.surface[1].position.x, 0.6f, 1e-5f);  // upper a: angle 0
  EXPECT_NEAR(leaning.surface[1].position.z, -0.25f, 1e-5f);
  EXPECT_NEAR(leaning.surface[2].position.x, 0.1f, 1e-5f);  // lower a
}

TEST(MeshKitTest, CommitHandsOverTheSurface) {
  VillageMesh kit;
  kit.box(0, 0, 0, 1, 1, 1, VillageMesh::TIMBER);
  Mesh mesh = kit.commit();
  EXPECT_EQ(mesh.vertices.size(), 30u);
  EXPECT_EQ(mesh.shader, "architecture");
  // The surface must be left empty, or the next piece built with the same kit would carry this box
  // along.
  EXPECT_TRUE(kit.surface.empty());
}

TEST(MeshKitTest, Colours) {
  EXPECT_EQ(color_hex("#674738"), VillageMesh::TIMBER);
  EXPECT_NEAR(VillageMesh::WOOD.r, 0xac / 255.0f, 1e-6f);
  // Three letters are refused though each is a hex digit, and in the next case the length is right
  // but one character is not; both return the fallback.
  EXPECT_EQ(color_hex("bad", glm::vec4(0.5f)), glm::vec4(0.5f));
  EXPECT_EQ(color_hex("12345g", glm::vec4(0.5f)), glm::vec4(0.5f));
  // Each channel moves half the way to 1, so 0.2 becomes 0.6 and 1.0 stays, while alpha is left
  // alone.
  glm::vec4 c = lighten(glm::vec4(0.2f, 0.4f, 1.0f, 0.3f), 0.5f);
  EXPECT_NEAR(c.r, 0.6f, 1e-6f);
  EXPECT_NEAR(c.g, 0.7f, 1e-6f);
  EXPECT_NEAR(c.b, 1.0f, 1e-6f);
  EXPECT_NEAR(c.a, 0.3f, 1e-6f);
}

}  // namespace
}  // namespace vellmar
