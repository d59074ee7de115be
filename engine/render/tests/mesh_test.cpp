// Meshes: validation refuses bad input, primitives have the triangles their segments say, bounds,
// tangents, in-place updates and surfaces.
#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"

namespace engine {
namespace {

// Checks mesh data at two levels: raw MeshData through free functions, and the Mesh that make
// builds from valid data and that can then be updated in place. Each bad-input case starts from a
// fresh copy of one good box and breaks one thing, so a refusal can be laid to that change. The
// box's 12 triangles, 36 indices, are the basis for the surface ranges used in the tests.
TEST(Mesh, ValidationRefusesBadInput) {
  MeshData ok = box_mesh({1, 2, 3});
  EXPECT_EQ(validate_mesh(ok), "");
  MeshData d = ok;
  d.indices[4] = 9999;
  EXPECT_NE(validate_mesh(d).find("index"), std::string::npos);
  d = ok;
  d.normals.pop_back();
  EXPECT_NE(validate_mesh(d), "");
  d = ok;
  d.uvs.push_back({});
  EXPECT_NE(validate_mesh(d), "");
  d = ok;
  d.indices.pop_back();
  EXPECT_NE(validate_mesh(d), "") << "not whole triangles";
  d = ok;
  // 30 + 9 is 39, past the box's 36 indices; both numbers are multiples of 3, so only the range is
  // wrong.
  d.surfaces.push_back({30, 9, nullptr});
  EXPECT_NE(validate_mesh(d), "") << "a surface past the end";
  d = ok;
  d.blend_shapes.push_back({"smile", {{0, 0, 0}}, {}});
  EXPECT_NE(validate_mesh(d), "");
  EXPECT_NE(validate_mesh(MeshData{}), "");
  std::string why;
  EXPECT_EQ(Mesh::make(MeshData{}, &why), nullptr);
  EXPECT_EQ(why, "no positions");
}

TEST(Mesh, PrimitivesAndBounds) {
  EXPECT_EQ(triangle_count(box_mesh({1, 1, 1})), 12u);
  // 8 side quads give 16 triangles, and two caps of 8 give another 16.
  EXPECT_EQ(triangle_count(cylinder_mesh(1, 1, 2, 8)), 8u * 2 + 8 * 2);
  EXPECT_EQ(triangle_count(cylinder_mesh(1, 1, 0, 8)), 8u) << "a disc";
  EXPECT_EQ(triangle_count(torus_mesh(1, 0.25f, 12, 6)), 12u * 6 * 2);
  // The count includes the flat triangles at the poles, which the winding check below skips.
  EXPECT_EQ(triangle_count(sphere_mesh(1, 10, 5)), 10u * 5 * 2);
  const Aabb b = mesh_bounds(box_mesh({2, 4, 6}));
  EXPECT_FLOAT_EQ(b.min.y, -2);
  EXPECT_FLOAT_EQ(b.max.z, 3);
  const Aabb s = mesh_bounds(sphere_mesh(2, 16, 8));
  EXPECT_NEAR(s.max.y, 2, 1e-5f);
  const Aabb e = mesh_bounds(ellipsoid_mesh(0.1f, 0.3f, 12, 6));
  EXPECT_NEAR(e.max.y - e.min.y, 0.3f, 1e-5f) << "an ellipsoid is as tall as asked";
  EXPECT_NEAR(e.max.x, 0.1f, 1e-5f);
  const MeshData prism = prism_mesh({0.4f, 0.2f, 0.1f});
  EXPECT_EQ(triangle_count(prism), 8u);
  const Aabb p = mesh_bounds(prism);
  EXPECT_FLOAT_EQ(p.min.x, -0.2f);
  EXPECT_FLOAT_EQ(p.max.y, 0.1f);
  EXPECT_FLOAT_EQ(p.max.z, 0.05f);
  // Counter-clockwise from outside: every triangle's normal points away from the centre.
  for (const MeshData& m : {box_mesh({1, 1, 1}), sphere_mesh(1, 8, 6), torus_mesh(1, 0.3f, 8, 6),
                            cylinder_mesh(1, 0.5f, 1, 8), ellipsoid_mesh(1, 0.5f, 7, 3),
                            prism_mesh({1, 2, 0.5f})}) {
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vec3 a = m.positions[m.indices[i]], b2 = m.positions[m.indices[i + 1]],
                 c = m.positions[m.indices[i + 2]];
      const Vec3 n = cross(b2 - a, c - a);
      // A flat triangle has a zero cross product, so its dot product would be 0 and fail the
      // strict comparison.
      if (length(n) < 1e-6f) continue;  // the sphere's poles
      // Compares with the first corner's stored normal, so winding and normals must agree, even on
      // the torus's inner side.
      EXPECT_GT(dot(n, m.normals[m.indices[i]]), 0.0f);
    }
  }
}

TEST(Mesh, TangentsUpdatesAndSurfaces) {
  MeshData q = quad_mesh(1, 1);
  ASSERT_TRUE(generate_tangents(q));
  EXPECT_NEAR(q.tangents[0].r, 1.0f, 1e-5f);
  MeshData no_uv = box_mesh({1, 1, 1});
  no_uv.uvs.clear();
  EXPECT_FALSE(generate_tangents(no_uv));

  auto mesh = Mesh::make(box_mesh({1, 1, 1}));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->surface_count(), 1u);
  const auto rev = mesh->revision();
  std::vector<Vec3> moved = mesh->data().positions;
  for (Vec3& p : moved) p = p * 2.0f;
  EXPECT_TRUE(mesh->update_positions(moved));
  EXPECT_GT(mesh->revision(), rev);
  // The half-width 0.5 doubled, so the bounds follow the new positions.
  EXPECT_FLOAT_EQ(mesh->bounds().max.x, 1.0f);
  moved.pop_back();
  EXPECT_FALSE(mesh->update_positions(moved));
  EXPECT_FALSE(mesh->update_colors({WHITE}));

  MeshData two = box_mesh({1, 1, 1});
  auto roof = std::make_shared<Material>();
  // First index and count: 0 to 17 and 18 to 35 cover all 36 indices without overlap.
  two.surfaces = {{0, 18, nullptr}, {18, 18, roof}};
  auto split = Mesh::make(two);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->surface_count(), 2u);
  EXPECT_EQ(split->data().surfaces[1].material, roof);
}

}  // namespace
}  // namespace engine
