// Equipment meshes: exact geometry of the emitters and the sizes of every builder.
#include "game/vellmar/models/equipment/equip_mesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace vellmar {
namespace {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

void expect_near(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Every face is wound counter-clockwise from the side its normals point to. Faces are taken as
// the pairs of triangles every quad is made of (a lathed band's smooth normals lean past one of
// its triangles where the band is nearly flat, as at the armour's collar, but not past the band).
void expect_seen_from_normals(const MeshData& m, const char* what) {
  ASSERT_EQ(m.positions.size() % 3, 0u) << what;
  int wrong = 0;
  for (std::size_t i = 0; i < m.positions.size(); i += 3) {
    const std::size_t group = i / 6 * 6, end = std::min(group + 6, m.positions.size());
    Vec3 sum{};
    for (std::size_t k = group; k < end; ++k) sum = sum + m.normals[k];
    const Vec3 n =
        engine::cross(m.positions[i + 1] - m.positions[i], m.positions[i + 2] - m.positions[i]);
    if (engine::length(n) < 1e-9f) continue;
    if (engine::dot(n, sum) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(EquipMeshTest, VertexFormatAndColours) {
  MeshData m = EquipMesh::build_blade(3, "blade");
  ASSERT_FALSE(m.positions.empty());
  EXPECT_EQ(m.normals.size(), m.positions.size());
  EXPECT_EQ(m.colors.size(), m.positions.size());
  EXPECT_EQ(m.uvs.size(), m.positions.size());
  EXPECT_EQ(m.uv2s.size(), m.positions.size());
  ASSERT_EQ(m.custom.size(), m.positions.size());
  EXPECT_EQ(m.custom.front(), (Color{3, 3, 1, 6}));
  EXPECT_EQ(m.uvs.back().x, 0.0f);
  EXPECT_TRUE(engine::validate_mesh(m).empty());
  // The grip's colour #6b4632 is stored in linear light.
  const Color lin = EquipMesh::linear(Color::rgb8(0x6b4632));
  EXPECT_NEAR(lin.r, 0.147027f, 1e-5f);
  EXPECT_EQ(m.colors.front(), lin);
  // Material: vertex colours, one-sided, the given values.
  auto w = EquipMesh::weapon_material();
  EXPECT_EQ(w->albedo_source, engine::AlbedoSource::VERTEX_COLOR);
  EXPECT_EQ(w->cull, engine::CullMode::BACK);
  EXPECT_FLOAT_EQ(w->metallic, 0.24f);
  EXPECT_FLOAT_EQ(w->roughness, 0.5f);
}

TEST(EquipMeshTest, LathedTube) {
  const Color red = Color::rgb8(0xc04030), blue = Color::rgb8(0x3040c0);
  MeshData one;
  EquipMesh::_emit_ring_strip(one, {}, {{0.2f, 0.1f, 0.5f}}, 8, {red}, 0);
  EXPECT_TRUE(one.positions.empty()) << "a single ring is no tube";

  MeshData two;
  EquipMesh::_emit_ring_strip(two, {1, 0, 0}, {{0.2f, 0.1f, 0.0f}, {0.3f, 0.2f, 0.4f, 0.05f}}, 8,
                              {red, blue}, 0, 0.0f, 0.0f);
  ASSERT_EQ(two.positions.size(), 8u * 6u);
  expect_seen_from_normals(two, "tube");
  for (std::size_t i = 0; i < two.positions.size(); ++i) {
    const Vec3 p = two.positions[i], n = two.normals[i];
    const bool upper = std::abs(p.y - 0.4f) < 1e-6f;
    const float rx = upper ? 0.3f : 0.2f, rz = upper ? 0.2f : 0.1f, shift = upper ? 0.05f : 0.0f;
    const float cx = (p.x - 1.0f) / rx, cz = (p.z - shift) / rz;
    EXPECT_NEAR(cx * cx + cz * cz, 1.0f, 1e-5f);
    // Both end rings use the slope 0.12.
    const Vec3 want = engine::normalize({cx / rx, 0.12f, cz / rz});
    expect_near(n, want);
    // Stripe 0 keeps exactly the ring colours.
    EXPECT_EQ(two.colors[i], EquipMesh::linear(upper ? blue : red));
  }
  // Point s = 0 lies at the front.
  expect_near(two.positions[0], {1.0f, 0.0f, 0.1f});

  // With stripe, even columns are brighter and odd ones darker, before conversion.
  MeshData striped;
  EquipMesh::_emit_ring_strip(striped, {}, {{0.2f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.1f}}, 4,
                              {Color::rgb8(0x808080)}, 0, 0.0f, 1.0f);
  EXPECT_EQ(striped.colors[0], EquipMesh::linear(Color{128 / 255.0f * 1.08f, 128 / 255.0f * 1.08f,
                                                       128 / 255.0f * 1.08f, 1.0f}));
  EXPECT_EQ(striped.colors[6], EquipMesh::linear(Color{128 / 255.0f * 0.94f, 128 / 255.0f * 0.94f,
                                                       128 / 255.0f * 0.94f, 1.0f}));
}

TEST(EquipMeshTest, CylinderBoxAndFaces) {
  MeshData short_cyl;
  EquipMesh::_emit_cyl(short_cyl, {0, 0, 0}, {0, 0.0004f, 0}, 0.1f, 0.1f, engine::WHITE, 0);
  EXPECT_TRUE(short_cyl.positions.empty());
  MeshData cyl;
  EquipMesh::_emit_cyl(cyl, {0, 0, 0}, {0.3f, 0, 0}, 0.1f, 0.05f, engine::WHITE, 0);
  EXPECT_FALSE(cyl.positions.empty());
  expect_seen_from_normals(cyl, "cylinder");
  const engine::Aabb cb = engine::mesh_bounds(cyl);
  EXPECT_NEAR(cb.min.x, 0.0f, 1e-5f);
  EXPECT_NEAR(cb.max.x, 0.3f, 1e-5f);
  EXPECT_NEAR(cb.max.y, 0.1f, 1e-3f);

  // A box turned (0.1, 0, -0.18): z first, then x, then y.
  MeshData box;
  const Vec3 size{0.048f, 0.024f, 0.185f}, at{0.125f, 0.942f, 0.072f};
  EquipMesh::_emit_box(box, size, at, {0.1f, 0.0f, -0.18f}, engine::WHITE, 0);
  expect_seen_from_normals(box, "box");
  const glm::mat4 want = glm::translate(glm::mat4(1), {at.x, at.y, at.z}) *
                         glm::rotate(glm::mat4(1), 0.1f, {1, 0, 0}) *
                         glm::rotate(glm::mat4(1), -0.18f, {0, 0, 1});
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f})
      for (float sz : {-0.5f, 0.5f}) {
        const glm::vec4 c = want * glm::vec4(sx * size.x, sy * size.y, sz * size.z, 1);
        bool found = false;
        for (Vec3 p : box.positions) found |= engine::length(p - Vec3{c.x, c.y, c.z}) < 1e-5f;
        EXPECT_TRUE(found) << sx << " " << sy << " " << sz;
      }

  MeshData flat;
  EquipMesh::_emit_quad(flat, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, engine::WHITE, 0);
  expect_near(flat.normals[0], {0, 1, 0});  // degenerate: straight up
  MeshData tri;
  EquipMesh::_emit_tri_out(tri, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.2f, 0.5f, 0.2f}, engine::WHITE,
                           0);
  expect_near(tri.normals[0], {0, -1, 0});  // seen from below, away from the point inside
}

TEST(EquipMeshTest, BuildersAndTheirSizes) {
  // The plain colours for kinds it does not know.
  EXPECT_EQ(EquipMesh::build_blade(0, "obsidian_blade").colors,
            EquipMesh::build_blade(0, "blade").colors);
  EXPECT_NE(EquipMesh::build_blade(0, "steel_blade").colors,
            EquipMesh::build_blade(0, "blade").colors);

  // The string runs between the nocks.
  const MeshData bow = EquipMesh::build_bow(0, {});
  const Color string = EquipMesh::linear(Color::rgb8(0xe4dac0));
  engine::Aabb s;
  for (std::size_t i = 0; i < bow.positions.size(); ++i)
    if (bow.colors[i] == string) s.add(bow.positions[i]);
  EXPECT_NEAR(s.min.y, -0.511f, 1e-5f);
  EXPECT_NEAR(s.max.y, 0.511f, 1e-5f);
  EXPECT_NEAR((s.min.z + s.max.z) * 0.5f, -0.15f, 1e-5f);

  struct Case {
    const char* what;
    MeshData mesh;
    std::size_t vertices;
    Vec3 lo, hi;
  };
  const Case cases[] = {
      {"armor",
       EquipMesh::build_armor(),
       5856,
       {-0.276f, 0.5095f, -0.108f},
       {0.276f, 0.982f, 0.3f}},
      {"blade",
       EquipMesh::build_blade(),
       1035,
       {-0.066f, -0.2769f, -0.058f},
       {0.066f, 0.907f, 0.122f}},
      {"sword",
       EquipMesh::build_sword(),
       744,
       {-0.032f, -0.285f, -0.1055f},
       {0.032f, 0.83f, 0.1055f}},
      {"bow",
       EquipMesh::build_bow(),
       1656,
       {-0.024f, -0.5231f, -0.1676f},
       {0.024f, 0.5231f, 0.024f}},
      {"pouch",
       EquipMesh::build_pouch(),
       1272,
       {-0.112f, -0.236f, -0.096f},
       {0.112f, -0.002f, 0.096f}},
  };
  for (const Case& c : cases) {
    expect_seen_from_normals(c.mesh, c.what);
    const engine::Aabb b = engine::mesh_bounds(c.mesh);
    EXPECT_EQ(c.mesh.positions.size(), c.vertices) << c.what;
    expect_near(b.min, c.lo, 1e-4f);
    expect_near(b.max, c.hi, 1e-4f);
  }
}

}  // namespace
}  // namespace vellmar
