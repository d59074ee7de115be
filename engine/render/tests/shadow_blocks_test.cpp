// Shadow blocks in the frame plan: casters that stand still are drawn per patch in one call with
// exactly the triangles they had, a caster that moves leaves its block at once, a large block is
// merged over several builds, and each world drawn with the plan keeps its own.
#include "engine/render/shadow_blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/frame_plan.hpp"
#include "engine/render/primitives.hpp"

namespace engine {
namespace {

using Triangle = std::array<float, 9>;

// Every triangle a pass draws, in world space.
std::vector<Triangle> triangles(const PassPlan& pass) {
  std::vector<Triangle> out;
  for (const DrawItem& item : pass.items) {
    const MeshData& d = item.mesh->data();
    const MeshSurface& s = d.surfaces[item.surface];
    for (std::uint32_t i = 0; i < item.instance_count; ++i) {
      Mat4 instance;
      if (item.multimesh) {
        instance = item.multimesh->transforms()[i];
      } else {
        const float* rows = pass.instances[item.first_instance + i].rows;
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 4; ++c) instance.m[c * 4 + r] = rows[r * 4 + c];
      }
      const Mat4 at = multiply(item.node_transform, instance);
      for (std::uint32_t k = 0; k < s.count; k += 3) {
        Triangle t;
        for (int v = 0; v < 3; ++v) {
          const std::uint32_t e = s.first + k + std::uint32_t(v);
          const Vec3 p = transform_point(at, d.positions[d.indices.empty() ? e : d.indices[e]]);
          t[v * 3] = p.x, t[v * 3 + 1] = p.y, t[v * 3 + 2] = p.z;
        }
        out.push_back(t);
      }
    }
  }
  return out;
}

// Whether both draw the same triangles, each within a rounding error of its match.
bool same_triangles(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
  if (a.size() != b.size()) return false;
  std::vector<bool> taken(b.size(), false);
  for (const Triangle& t : a) {
    bool found = false;
    for (std::size_t j = 0; j < b.size() && !found; ++j) {
      if (taken[j]) continue;
      bool near = true;
      for (int k = 0; k < 9 && near; ++k) near = std::fabs(t[k] - b[j][k]) < 1e-4f;
      if (near) taken[j] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

// A sunlit patch of ground seen from above, with boxes and a batch of posts of different meshes
// standing on it, all within one patch.
struct Yard {
  World world;
  Camera camera;
  NodeId mover = 0;
  Yard() {
    camera.projection = Camera::Projection::ORTHOGRAPHIC;
    camera.position = {4, 10, 4};
    camera.target = {4, 0, 4};
    camera.up = {0, 0, -1};
    camera.ortho_height = 12;
    camera.far_plane = 30;
    Node3D ground;
    ground.kind = Node3D::Kind::MESH;
    ground.mesh = Mesh::make(box_mesh({12, 0.2f, 12}));
    ground.transform = translation({4, -0.1f, 4});
    ground.shadow = ShadowCasting::OFF;
    world.add(ground);
    for (int i = 0; i < 6; ++i) {
      Node3D box;
      box.kind = Node3D::Kind::MESH;
      box.mesh = Mesh::make(box_mesh({0.5f + 0.1f * float(i), 1, 0.5f}));
      box.transform = multiply(translation({float(i), 0.5f, float(i % 3)}),
                               rotation(0.3f * float(i), {0, 1, 0}));
      const NodeId id = world.add(box);
      if (i == 2) mover = id;
    }
    auto posts =
        std::make_shared<MultiMesh>(Mesh::make(cylinder_mesh(0.1f, 0.1f, 1.5f, 8, true)), 3);
    for (int i = 0; i < 3; ++i) posts->set_transform(i, translation({1.0f + 2 * i, 0.75f, 6}));
    Node3D batch;
    batch.kind = Node3D::Kind::MULTIMESH;
    batch.multimesh = posts;
    world.add(batch);
    DirectionalLight sun;
    sun.shadows = true;
    sun.direction = {-0.3f, -1, -0.2f};
    world.lights = {sun};
  }
  void build(FramePlan& plan, int times = 1) {
    for (int i = 0; i < times; ++i) build_frame_plan(world, camera, 1.0f, plan);
  }
};

TEST(ShadowBlocks, StillCastersDrawAsOneBlockWithTheTrianglesTheyHad) {
  Yard yard;
  FramePlan plan;
  yard.build(plan);
  const PassPlan& shadow = plan.shadows[0].pass;
  EXPECT_EQ(shadow.stats.draw_calls, 7) << "six box meshes and the batch, before they settle";
  const std::vector<Triangle> apart = triangles(shadow);
  yard.build(plan, ShadowBlocks::SETTLE_BUILDS + 2);
  EXPECT_EQ(shadow.stats.draw_calls, 1) << "one patch, one cull mode";
  EXPECT_TRUE(same_triangles(triangles(shadow), apart));
  EXPECT_EQ(plan.color.stats.draw_calls, 8) << "the colour pass draws as before";
}

TEST(ShadowBlocks, ACasterThatMovesLeavesItsBlockAtOnce) {
  Yard yard;
  FramePlan plan;
  yard.build(plan, ShadowBlocks::SETTLE_BUILDS + 2);
  ASSERT_EQ(plan.shadows[0].pass.stats.draw_calls, 1);
  Node3D* box = yard.world.node(yard.mover);
  box->transform = translation({3, 0.5f, 3});
  yard.build(plan);
  const std::vector<Triangle> merged_then = triangles(plan.shadows[0].pass);
  // What the same frame draws with nothing merged: a fresh plan.
  FramePlan fresh;
  yard.build(fresh);
  EXPECT_TRUE(same_triangles(merged_then, triangles(fresh.shadows[0].pass)))
      << "no shadow left where it stood";
  // Moving now and then, it waits longer each time before it joins again.
  yard.build(plan, ShadowBlocks::SETTLE_BUILDS + 2);
  EXPECT_EQ(plan.shadows[0].pass.stats.draw_calls, 2) << "the block and the box on its own";
  yard.build(plan, ShadowBlocks::SETTLE_BUILDS + 2);
  EXPECT_EQ(plan.shadows[0].pass.stats.draw_calls, 1);
  EXPECT_TRUE(same_triangles(triangles(plan.shadows[0].pass), merged_then));
}

TEST(ShadowBlocks, ALargeBlockIsMergedOverSeveralBuilds) {
  Yard yard;
  // About three builds' worth of vertices in one patch.
  const int segments = 64;
  auto dome = Mesh::make(sphere_mesh(0.2f, segments, segments / 2));
  const int copies = int(3 * ShadowBlocks::VERTEX_BUDGET / dome->data().positions.size());
  auto batch = std::make_shared<MultiMesh>(dome, copies);
  for (int i = 0; i < copies; ++i)
    batch->set_transform(i, translation({0.5f + 0.02f * float(i % 300), 2, 7}));
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = batch;
  yard.world.add(n);
  FramePlan plan;
  yard.build(plan, ShadowBlocks::SETTLE_BUILDS + 1);
  EXPECT_GT(plan.shadows[0].pass.stats.draw_calls, 1) << "still being merged: drawn apart";
  yard.build(plan, 4);
  EXPECT_EQ(plan.shadows[0].pass.stats.draw_calls, 1);
}

TEST(ShadowBlocks, EachWorldHasItsOwnBlocks) {
  Yard first, second;
  FramePlan plan;
  first.build(plan, ShadowBlocks::SETTLE_BUILDS + 2);
  ASSERT_EQ(plan.shadows[0].pass.stats.draw_calls, 1);
  second.build(plan);
  EXPECT_EQ(plan.shadows[0].pass.stats.draw_calls, 7);
  first.build(plan);
  EXPECT_EQ(plan.shadows[0].pass.stats.draw_calls, 1) << "the first world keeps its blocks";
}

}  // namespace
}  // namespace engine
