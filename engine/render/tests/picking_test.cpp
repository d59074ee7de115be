// Pick bodies: layers and masks, tags, a body on a moving node, back faces on request, the
// nearest hit; and segments against triangle meshes.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/world.hpp"

namespace engine {
namespace {

struct Case {
  const char* name;
  std::uint32_t mask;
  std::string tag;
  bool back_faces;
  std::uint32_t want;  // body id, 0 for none
};

TEST(Picking, Table) {
  World w;
  const NodeId carrier = w.add({});
  // Along the ray (from z = 10 towards -z): a box on layer 1 at z 5, a merchant skiff on layer 16
  // at z 0, a wall of one triangle at z -5 facing away from the ray (its back shows).
  PickBody near_box;
  near_box.id = 1;
  near_box.offset = {0, 0, 5};
  w.picking.add(near_box);
  PickBody skiff;
  skiff.id = 2;
  skiff.layer = 16;
  skiff.tags = {"merchant"};
  skiff.box_size = {1.51f, 0.39f, 0.54f};
  skiff.node = carrier;
  w.picking.add(skiff);
  PickBody wall;
  wall.id = 3;
  wall.layer = 4;
  wall.shape = PickBody::Shape::TRIANGLES;
  // Counter-clockwise seen from -z: its front faces away from a ray coming from +z.
  wall.triangles = TriangleMesh::from(std::vector<Vec3>{{-2, -2, -5}, {0, 2, -5}, {2, -2, -5}});
  w.picking.add(wall);

  const Case cases[] = {
      {"nearest of all", 0xFFFFFFFF, "", false, 1},
      {"mask skips layer 1", ~1u, "", false, 2},
      {"tag picks the skiff", 0xFFFFFFFF, "merchant", false, 2},
      {"unknown tag", 0xFFFFFFFF, "fisher", false, 0},
      {"back face missed", 4, "", false, 0},
      {"back face on request", 4, "", true, 3},
      {"no layer", 32, "", true, 0},
  };
  for (const Case& c : cases) {
    PickQuery q;
    q.ray = {{0, 0, 10}, {0, 0, -1}};
    q.mask = c.mask;
    q.tag = c.tag;
    q.back_faces = c.back_faces;
    const auto hit = w.pick(q);
    EXPECT_EQ(hit ? hit->id : 0u, c.want) << c.name;
  }

  // The skiff moves with its node: a ray through its old place misses, one through the new hits.
  w.set_transform(carrier, translation({4, 0, 0}));
  PickQuery q;
  q.ray = {{0, 0, 10}, {0, 0, -1}};
  q.mask = 16;
  EXPECT_FALSE(w.pick(q));
  q.ray.origin = {4, 0, 10};
  const auto moved = w.pick(q);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->id, 2u);
  EXPECT_NEAR(moved->distance, 10 - 0.27f, 1e-4f);
  EXPECT_NEAR(moved->normal.z, 1.0f, 1e-5f);
  // Too short a ray reaches nothing.
  q.max_distance = 5;
  EXPECT_FALSE(w.pick(q));
  // Removing the node removes its bodies.
  w.remove(carrier);
  q.max_distance = 100;
  EXPECT_FALSE(w.pick(q));
}

TEST(Picking, TriangleMeshesOfRotatedAndClockwiseMeshes) {
  World w;
  Node3D n;
  n.transform = multiply(translation({0, 0, -3}), rotation(1.5707963f, {0, 1, 0}));
  const NodeId id = w.add(n);
  MeshData box = box_mesh({2, 2, 2});
  PickBody b;
  b.id = 7;
  b.node = id;
  b.shape = PickBody::Shape::TRIANGLES;
  b.triangles = TriangleMesh::from(box);
  w.picking.add(b);
  PickQuery q;
  q.ray = {{0, 0, 5}, {0, 0, -1}};
  auto hit = w.pick(q);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
  EXPECT_FALSE(hit->back_face);

  // A clockwise copy keeps its outside as the front.
  for (std::size_t i = 0; i + 2 < box.indices.size(); i += 3)
    std::swap(box.indices[i + 1], box.indices[i + 2]);
  box.winding = Winding::CLOCKWISE;
  auto tm = TriangleMesh::from(box);
  const Ray r{{0, 0, 5}, {0, 0, -1}};
  bool back = true;
  EXPECT_NEAR(ray_triangle(r, tm->corners[24], tm->corners[25], tm->corners[26], false, &back),
              4.0f, 1e-4f);  // the +z face is the fifth (indices 24..29)
  EXPECT_FALSE(back);
}

TEST(Picking, SegmentsAgainstTriangleMeshes) {
  const auto quad = TriangleMesh::from(quad_mesh(2, 2));
  const Mat4 at = translation({0, 1, 0});
  float t = 0;
  EXPECT_TRUE(segment_hits(*quad, at, {0, 1, 3}, {0, 1, -1}, &t));
  EXPECT_NEAR(t, 0.75f, 1e-5f);
  EXPECT_TRUE(segment_hits(*quad, at, {0, 1, -1}, {0, 1, 3})) << "either face";
  EXPECT_FALSE(segment_hits(*quad, at, {0, 1, 3}, {0, 1, 1})) << "stops short";
  EXPECT_FALSE(segment_hits(*quad, at, {0, 3, 3}, {0, 3, -3})) << "passes above";
}

}  // namespace
}  // namespace engine
