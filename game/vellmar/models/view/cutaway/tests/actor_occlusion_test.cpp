// The cut-away on a small fixture: a wall or a house, an isometric camera and people at set
// points; and the see-through foliage's binding and circles.
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"

#include <gtest/gtest.h>

#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"

namespace vellmar::view {
namespace {

engine::Camera iso_camera(engine::Vec3 shift = {}) {
  engine::Camera c;
  c.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  c.position = engine::Vec3{10.0f, 10.0f, 10.0f} + shift;
  c.target = shift;
  c.ortho_height = 10.0f;
  c.near_plane = 1.0f;
  c.far_plane = 60.0f;
  return c;
}

class CutawayTest : public ::testing::Test {
 protected:
  CutawayTest() : occlusion(world) {
    paint = std::make_shared<engine::Material>();
    right = engine::camera_right(camera);
    up = engine::camera_up(camera);
    back = -engine::camera_forward(camera);
  }
  // A wall square to the camera, two units nearer than the origin, from `bottom` to `top` along
  // the camera's up axis and one unit either side.
  engine::NodeId wall(float top, float bottom = -1.0f) {
    const engine::Vec3 o = back * 2.0f;
    engine::MeshData d;
    const engine::Vec3 a = o + right * -1.0f + up * bottom, b = o + right * 1.0f + up * bottom;
    const engine::Vec3 c = o + right * 1.0f + up * top, e = o + right * -1.0f + up * top;
    d.positions = {a, b, c, a, c, e};
    return model(engine::Mesh::make(std::move(d)));
  }
  engine::NodeId model(std::shared_ptr<engine::Mesh> mesh) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = std::move(mesh);
    n.material_override = paint;
    return world.add(std::move(n));
  }
  engine::NodeId person(engine::Vec3 at) {
    engine::Node3D n;
    n.transform = engine::translation(at);
    return world.add(std::move(n));
  }
  void frame(const std::vector<engine::NodeId>& people, engine::NodeId player = 0) {
    occlusion.update(camera, 1280.0f, 720.0f, people, 0.0, player);
  }
  bool cut(engine::NodeId m) const { return world.node(m)->material_override != paint; }
  engine::World world;
  ActorOcclusion occlusion;
  engine::Camera camera = iso_camera();
  std::shared_ptr<engine::Material> paint;
  engine::Vec3 right, up, back;
};

TEST_F(CutawayTest, OnlyAPersonReallyHiddenOpensTheWall) {
  // The wall's top edge against the five body points: the torso at 0, the head at 0.125, the
  // shoulders at 0.045 and the hips at -0.115 above the centre.
  struct Case {
    float top;
    bool opens;
  } cases[] = {{0.2f, true}, {0.06f, true}, {-0.1f, true}, {-0.13f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    const engine::NodeId w = wall(c.top);
    occlusion.register_blocker(w);
    frame({person({0.0f, 0.0f, 0.0f})});
    EXPECT_EQ(cut(w), c.opens);
    occlusion.unregister(w);
    world.remove(w);
  }
  // A wall that hides the head alone opens too.
  const engine::NodeId head_only = wall(0.2f, 0.1f);
  occlusion.register_blocker(head_only);
  frame({person({0.0f, 0.0f, 0.0f})});
  EXPECT_TRUE(cut(head_only));
}

TEST_F(CutawayTest, APersonInFrontNeverCutsTheHouse) {
  const engine::NodeId house = model(engine::Mesh::make(engine::box_mesh({2.0f, 2.0f, 2.0f})));
  occlusion.register_blocker(house);
  frame({person({2.5f, 0.3f, 2.5f}), person({0.0f, 1.2f, 2.4f})});
  EXPECT_FALSE(cut(house));
  EXPECT_TRUE(occlusion.active().empty());
  // Behind it, the same house opens, around that person alone.
  frame({person({2.5f, 0.3f, 2.5f}), person({-1.6f, 0.0f, -1.6f})});
  EXPECT_TRUE(cut(house));
  EXPECT_EQ(occlusion.blockers().at(house).circles.size(), 1u);
}

TEST_F(CutawayTest, PassesFollowTheirInputsAndTheIndexFollowsTheCameraTurn) {
  const engine::NodeId w = wall(0.2f);
  occlusion.register_blocker(w);
  const std::vector<engine::NodeId> people{person({0.0f, 0.0f, 0.0f})};
  frame(people);
  ASSERT_EQ(occlusion.passes(), 1);
  ASSERT_EQ(occlusion.index_builds(), 1);
  // An unchanged frame does no pass.
  frame(people);
  EXPECT_EQ(occlusion.passes(), 1);
  // A camera moved without turning: new circles, the same index.
  const float before = occlusion.blockers().at(w).circles.at(0).x;
  camera = iso_camera({0.5f, 0.0f, -0.5f});
  frame(people);
  EXPECT_EQ(occlusion.passes(), 2);
  EXPECT_EQ(occlusion.index_builds(), 1);
  EXPECT_NE(occlusion.blockers().at(w).circles.at(0).x, before);
  // Turned: the index is built again.
  camera.position = {12.0f, 10.0f, 7.0f};
  frame(people);
  EXPECT_EQ(occlusion.index_builds(), 2);
  // Lighting and leaving blockers force passes too.
  occlusion.update(camera, 1280.0f, 720.0f, people, 0.5);
  EXPECT_EQ(occlusion.passes(), 4);
}

TEST_F(CutawayTest, TheShadowStaysWholeAndUnregisterGivesTheLookBack) {
  const engine::NodeId w = wall(0.2f);
  engine::Node3D lamp;
  lamp.kind = engine::Node3D::Kind::MESH;
  lamp.parent = w;
  lamp.mesh = engine::Mesh::make(engine::box_mesh({0.1f, 0.1f, 0.1f}));
  auto glow = std::make_shared<engine::Material>();
  glow->albedo = engine::Color::rgb8(0xF1C987);
  lamp.material_override = glow;
  lamp.shadow = engine::ShadowCasting::OFF;
  lamp.transform = engine::translation(back * 2.0f + up * 3.0f);
  const engine::NodeId l = world.add(std::move(lamp));
  occlusion.register_blocker(w, l);
  const engine::NodeId player = person({0.0f, 0.0f, 0.0f});
  frame({}, player);
  ASSERT_TRUE(cut(w));
  const ActorOcclusion::Blocker& b = occlusion.blockers().at(w);
  // The model casts no shadow of its own while cut; its proxy, in the old look, casts it.
  EXPECT_EQ(world.node(w)->shadow, engine::ShadowCasting::OFF);
  const engine::Node3D* proxy = world.node(b.model_proxy);
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(proxy->visible);
  EXPECT_EQ(proxy->shadow, engine::ShadowCasting::SHADOWS_ONLY);
  EXPECT_EQ(proxy->material_override, paint);
  EXPECT_EQ(b.lamp_proxy, 0u);  // the lamp casts none to keep
  // The player's opening is wider and brings the veil as the second pass.
  EXPECT_FLOAT_EQ(b.circles.at(0).radius, ActorOcclusion::PLAYER_RADIUS * 72.0f);
  ASSERT_NE(b.material->next_pass, nullptr);
  EXPECT_EQ(world.node(l)->material_override, b.lamp_material);
  EXPECT_FLOAT_EQ(b.lamp_material->params.at("lamp_color").v[0], glow->albedo.r);
  // Gone: its own material and shadow come back.
  occlusion.unregister(w);
  EXPECT_EQ(world.node(w)->material_override, paint);
  EXPECT_EQ(world.node(w)->shadow, engine::ShadowCasting::ON);
  EXPECT_EQ(world.node(l)->material_override, glow);
  EXPECT_TRUE(occlusion.active().empty());
}

TEST_F(CutawayTest, AnOpeningWithoutThePlayerVeilHasNoWashPass) {
  const engine::NodeId w = wall(0.2f);
  occlusion.player_veil = false;
  occlusion.register_blocker(w);
  frame({}, person({0.0f, 0.0f, 0.0f}));
  ASSERT_TRUE(cut(w));
  const ActorOcclusion::Blocker& b = occlusion.blockers().at(w);
  EXPECT_FLOAT_EQ(b.circles.at(0).radius, ActorOcclusion::PLAYER_RADIUS * 72.0f);
  ASSERT_NE(b.material, nullptr);
  EXPECT_EQ(b.material->next_pass, nullptr);
  EXPECT_EQ(b.veil, nullptr);
}

TEST_F(CutawayTest, TheCircleTextureIsAtMost256Wide) {
  const engine::NodeId w = wall(0.9f);
  occlusion.register_blocker(w);
  struct Case {
    int people, width, height;
  } cases[] = {{1, 1, 1}, {3, 4, 1}, {256, 256, 1}, {300, 256, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.people);
    std::vector<engine::NodeId> people;
    for (int i = 0; i < c.people; ++i)
      people.push_back(person(right * (-0.8f + 1.6f * float(i) / 300.0f)));
    frame(people);
    const CircleTexture& t = *occlusion.blockers().at(w).texture;
    EXPECT_EQ(t.width(), c.width);
    EXPECT_EQ(t.height(), c.height);
    EXPECT_EQ(t.texels().size(), std::size_t(c.width * c.height * 4));
    EXPECT_EQ(occlusion.blockers().at(w).material->params.at("actor_count").v[0], float(c.people));
    for (engine::NodeId p : people) world.remove(p);
  }
}

TEST(FoliageCutaway, TallFoliageSharesOneSeeThroughCopy) {
  engine::World world;
  auto leaves = std::make_shared<engine::Material>();
  leaves->mode = engine::ShadingMode::SHADER;
  auto walls = std::make_shared<engine::Material>();
  walls->mode = engine::ShadingMode::SHADER;
  FoliageCutaway foliage;
  foliage.recognise(leaves, "seasonal_foliage");
  foliage.recognise(walls, "architecture");
  std::vector<std::string> adopted;
  foliage.adopt = [&](const std::shared_ptr<engine::Material>&, const std::string& shader) {
    adopted.push_back(shader);
  };
  const auto plant = [&](float height, const std::shared_ptr<engine::Material>& m) {
    engine::MeshData d = engine::box_mesh({0.5f, height, 0.5f});
    d.surfaces = {{0, std::uint32_t(d.indices.size()), m}};
    auto mesh = engine::Mesh::make(std::move(d));
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = mesh;
    return std::pair{world.add(std::move(n)), mesh};
  };
  const auto [bush, bush_mesh] = plant(0.6f, leaves);
  const auto [tree, tree_mesh] = plant(1.6f, leaves);
  const auto [other, other_mesh] = plant(1.8f, leaves);
  const auto [tower, tower_mesh] = plant(3.0f, walls);
  EXPECT_FALSE(foliage.bind(world, bush, bush_mesh));
  EXPECT_TRUE(world.node(bush)->surface_overrides.empty());
  EXPECT_TRUE(foliage.bind(world, tree, tree_mesh));
  EXPECT_TRUE(foliage.bind(world, other, other_mesh));
  EXPECT_FALSE(foliage.bind(world, tower, tower_mesh));  // architecture only where asked
  EXPECT_EQ(world.node(tree)->surface_overrides.at(0), world.node(other)->surface_overrides.at(0));
  EXPECT_EQ(adopted, std::vector<std::string>{"seasonal_foliage_cutaway"});
  // A short bush counts by its height in the world.
  EXPECT_TRUE(foliage.bind(world, bush, bush_mesh, 2.0f));
  foliage.include_architecture = true;
  EXPECT_TRUE(foliage.bind(world, tower, tower_mesh));

  // Circles: off-screen people dropped, one row, sent again only when they change.
  const engine::Camera camera = iso_camera();
  foliage.update(camera, 1280.0f, 720.0f, {{0.0f, 0.0f, 0.0f}, {40.0f, 0.0f, -40.0f}, {1, 0, 1}});
  ASSERT_EQ(foliage.circles().size(), 2u);
  EXPECT_EQ(foliage.texture().width(), 2);
  EXPECT_EQ(foliage.texture().height(), 1);
  EXPECT_NEAR(foliage.circles()[0].radius, FoliageCutaway::RADIUS * 72.0f, 0.01f);
  const auto copy = foliage.copy_of(leaves.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->params.at("actor_count").v[0], 2.0f);
  const int sends = foliage.sends();
  foliage.update(camera, 1280.0f, 720.0f, {{0.0f, 0.0f, 0.0f}, {40.0f, 0.0f, -40.0f}, {1, 0, 1}});
  EXPECT_EQ(foliage.sends(), sends);
}

}  // namespace
}  // namespace vellmar::view
