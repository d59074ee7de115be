// Draw-list merging and shadow-caster culling: instance batches that draw alike share one draw
// and draw exactly what they drew apart; casters whose shadow cannot be seen leave the shadow
// passes, and those whose shadow reaches the view from outside it stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/render/frame_plan.hpp"
#include "engine/render/primitives.hpp"

namespace engine {
namespace {

// One drawn mesh copy: what it is drawn with, where it lands and its colour.
using Drawn = std::tuple<const Mesh*, const Material*, std::array<float, 16>, float>;

std::array<float, 16> placed(const Mat4& node, const float rows[12]) {
  Mat4 m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m.m[c * 4 + r] = rows[r * 4 + c];
  const Mat4 world = multiply(node, m);
  std::array<float, 16> out;
  std::copy(world.m, world.m + 16, out.begin());
  return out;
}

std::vector<Drawn> drawn(const PassPlan& pass) {
  std::vector<Drawn> out;
  for (const DrawItem& item : pass.items) {
    for (std::uint32_t i = 0; i < item.instance_count; ++i) {
      InstanceRecord rec;
      if (item.multimesh) {
        write_rows(item.multimesh->transforms()[i], rec.rows);
        rec.color = item.multimesh->colors()[i];
      } else {
        rec = pass.instances[item.first_instance + i];
      }
      out.emplace_back(item.mesh, item.material, placed(item.node_transform, rec.rows),
                       rec.color.r);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

NodeId add_batch(World& w, std::shared_ptr<Mesh> mesh, std::shared_ptr<const Material> m,
                 std::vector<Vec3> at, NodeId parent = 0) {
  auto batch = std::make_shared<MultiMesh>(std::move(mesh), int(at.size()));
  batch->material = std::move(m);
  for (int i = 0; i < int(at.size()); ++i) {
    batch->set_transform(i, translation(at[std::size_t(i)]));
    batch->set_color(i, Color{0.1f * float(i), 1, 1, 1});
  }
  Node3D n;
  n.kind = Node3D::Kind::MULTIMESH;
  n.multimesh = batch;
  n.parent = parent;
  return w.add(std::move(n));
}

TEST(FramePlanMerge, BatchesThatDrawAlikeShareADrawOfWhatTheyDrewApart) {
  World w;
  auto box = Mesh::make(box_mesh({0.5f, 0.5f, 0.5f}));
  auto wood = std::make_shared<Material>(), stone = std::make_shared<Material>();
  auto glass = std::make_shared<Material>();
  glass->blend = BlendMode::ALPHA;
  std::vector<NodeId> nodes;
  nodes.push_back(add_batch(w, box, wood, {{-2, 0, 0}, {-1, 0, 0}, {0, 1, 0}}));
  nodes.push_back(add_batch(w, box, wood, {{1, 0, 0}, {2, 0, 0}}));
  // Two of four drawn: the others must not reach the stream.
  const NodeId part = add_batch(w, box, wood, {{0, -1, 0}, {1, -1, 0}, {5, 5, 0}, {6, 6, 0}});
  w.node(part)->multimesh->set_visible_count(2);
  nodes.push_back(part);
  nodes.push_back(add_batch(w, box, wood, {{200, 0, 0}}));  // out of view: culled as a whole
  nodes.push_back(add_batch(w, box, stone, {{0, 2, 0}}));   // another material
  Node3D moved;
  moved.transform = translation({0, 0, -3});
  const NodeId holder = w.add(moved);
  nodes.push_back(add_batch(w, box, wood, {{0, 0, 0}, {1, 1, 0}}, holder));  // another basis
  nodes.push_back(add_batch(w, box, glass, {{0, 0, -1}}));
  nodes.push_back(add_batch(w, box, glass, {{0, 0, 1}}));
  Node3D plain;
  plain.kind = Node3D::Kind::MESH;
  plain.mesh = box;
  plain.material_override = wood;
  plain.transform = translation({-1, -1, 0});
  nodes.push_back(w.add(plain));

  Camera camera;
  camera.position = {0, 0, 10};
  FramePlan plan;
  build_frame_plan(w, camera, 1.5f, plan);
  const std::vector<Drawn> together = drawn(plan.color);

  // Each node drawn alone, the others hidden.
  std::vector<Drawn> apart;
  for (NodeId id : nodes) {
    for (NodeId other : nodes) w.node(other)->visible = other == id;
    build_frame_plan(w, camera, 1.5f, plan);
    const std::vector<Drawn> one = drawn(plan.color);
    apart.insert(apart.end(), one.begin(), one.end());
  }
  std::sort(apart.begin(), apart.end());
  EXPECT_EQ(together.size(), 3u + 2u + 2u + 1u + 2u + 2u + 1u);
  EXPECT_EQ(together, apart) << "the same copies, in the same places, with the same colours";

  for (NodeId id : nodes) w.node(id)->visible = true;
  build_frame_plan(w, camera, 1.5f, plan);
  const auto& items = plan.color.items;
  ASSERT_EQ(items.size(), 4u)
      << "wood in one draw, wood under the moved node, stone, the glass one behind the other";
  const auto wood_draw = std::find_if(items.begin(), items.end(), [&](const DrawItem& i) {
    return i.material == wood.get() && !i.multimesh;
  });
  ASSERT_NE(wood_draw, items.end());
  EXPECT_EQ(wood_draw->instance_count, 3u + 2u + 2u + 1u) << "three batches and the plain node";
  const auto glass_draw = std::find_if(items.begin(), items.end(),
                                       [&](const DrawItem& i) { return i.material == glass.get(); });
  ASSERT_NE(glass_draw, items.end());
  EXPECT_EQ(glass_draw->instance_count, 2u)
      << "transparent batches one behind the other share a draw, far to near";
  ASSERT_FALSE(glass_draw->multimesh);
  EXPECT_EQ(plan.color.instances[glass_draw->first_instance].rows[11], -1.0f) << "far first";
  EXPECT_EQ(plan.color.instances[glass_draw->first_instance + 1].rows[11], 1.0f);
  EXPECT_EQ(plan.color.stats.objects, 8) << "every visible node and batch counted once";
}

// A camera looking straight down on a 4 x 4 ground and a light slanting towards +x: shadows fall
// towards +x and downwards.
struct ShadowScene {
  World world;
  Camera camera;
  NodeId ground_id = 0;
  ShadowScene() {
    camera.projection = Camera::Projection::ORTHOGRAPHIC;
    camera.position = {0, 10, 0};
    camera.up = {0, 0, -1};
    camera.ortho_height = 4;
    camera.near_plane = 1;
    camera.far_plane = 20;
    Node3D ground;
    ground.kind = Node3D::Kind::MESH;
    ground.mesh = Mesh::make(box_mesh({4, 0.2f, 4}));
    ground.transform = translation({0, -0.1f, 0});
    ground.shadow = ShadowCasting::OFF;
    ground_id = world.add(ground);
    DirectionalLight sun;
    sun.shadows = true;
    sun.direction = {1, -1, 0};
    world.lights = {sun};
  }
  NodeId caster(Vec3 at) {
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.mesh = Mesh::make(box_mesh({1, 1, 1}));
    n.transform = translation(at);
    n.shadow = ShadowCasting::SHADOWS_ONLY;
    return world.add(n);
  }
};

TEST(FramePlanShadows, OnlyCastersWhoseShadowCanBeSeenAreDrawn) {
  struct Case {
    Vec3 at;
    bool casts;
    const char* why;
  };
  const Case cases[] = {
      {{0, 1, 0}, true, "above the ground in view"},
      {{-3, 1.5f, 0}, true, "outside the view, its shadow falls into it"},
      {{-10, 11, 0}, true, "high between the light and the view"},
      {{3.5f, 1.5f, 0}, false, "beside the view, its shadow falls away from it"},
      {{-8, 1.5f, 0}, false, "its shadow goes under the ground before it reaches the view"},
      {{0, -3, 0}, false, "under the ground"},
  };
  for (const Case& c : cases) {
    ShadowScene s;
    s.caster(c.at);
    FramePlan plan;
    build_frame_plan(s.world, s.camera, 1.0f, plan);
    ASSERT_EQ(plan.shadow_count, 1);
    EXPECT_EQ(plan.shadows[0].pass.stats.instances, c.casts ? 1 : 0) << c.why;
    // Each lies inside the light's box (or between it and the light): the box alone would
    // have drawn them all.
    const Vec3 p = project_point(plan.shadows[0].light_view_projection, c.at);
    EXPECT_TRUE(std::fabs(p.x) <= 1 && std::fabs(p.y) <= 1 && p.z <= 1) << c.why;
  }
}

TEST(FramePlanShadows, TheFiltersReachAndAnEmptyViewAreAllowedFor) {
  ShadowScene s;
  FramePlan plan;
  build_frame_plan(s.world, s.camera, 1.0f, plan);
  const float texel = plan.shadows[0].texel_world;
  ASSERT_GT(texel, 0.0f);
  // Just past the view's edge, on the side its shadow leaves by: the shadow filter of the
  // ground at the edge still reads the texels it covers.
  s.caster({2.5f + 2 * texel, 0.5f, 0});
  build_frame_plan(s.world, s.camera, 1.0f, plan);
  EXPECT_EQ(plan.shadows[0].pass.stats.instances, 1);
  // Nothing in view takes shadows: nothing is drawn into the map.
  s.world.node(s.ground_id)->visible = false;
  build_frame_plan(s.world, s.camera, 1.0f, plan);
  EXPECT_EQ(plan.shadows[0].pass.stats.instances, 0);
}

}  // namespace
}  // namespace engine
