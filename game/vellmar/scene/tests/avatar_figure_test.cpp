// The player's posed figure in the running village: none in a headless scene, which still plays;
// once a renderer draws the view, the actor stands in for the crowd's body and swings its tool.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

// Where a bone of the figure stands in the view's space.
engine::Vec3 bone_point(ActorBody& body, std::string_view name) {
  Actor& a = body.actor();
  const int b = a.animator()->skeleton().find(name);
  const engine::Mat4 at = engine::multiply(a.world()->global_transform(a.skeleton_node()),
                                           engine::to_matrix(a.animator()->pose().global(b)));
  return engine::translation_of(at);
}

struct AvatarFigureTest : SceneTest {
  VillageView* view() const { return dynamic_cast<VillageView*>(scene->view3d); }
  // On open ground beside the manor, outside.
  void stand_outside() {
    const MapPoint gate = Land::lot_point(sim().manor_site);
    place_player(gate.x + 1.5, gate.y + 3.0);
    sim().player["inside_manor"] = false;
  }
};

TEST_F(AvatarFigureTest, AHeadlessSceneRunsWithTheCrowdsBodyAndNoActor) {
  mount();
  stand_outside();
  for (int i = 0; i < 10; ++i) frame(1.0 / 30);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->avatar(), nullptr);
  // The avatar keeps the work clips' time without a figure.
  ASSERT_NE(scene->pioneer.body, nullptr);
  EXPECT_EQ(dynamic_cast<ActorBody*>(scene->pioneer.body), nullptr);
  EXPECT_GT(scene->pioneer.body->clip_length("work/BuildHammer"), 0.0);
  EXPECT_TRUE(view()->crowd.holds(view()->player_anchor()));
  // The avatar still walks without a figure.
  const MapPoint before = scene->pioneer.point();
  walk = {1.0f, 0.0f};
  for (int i = 0; i < 10; ++i) frame(1.0 / 30);
  EXPECT_GT(std::hypot(scene->pioneer.point().x - before.x, scene->pioneer.point().y - before.y),
            0.05);
}

TEST_F(AvatarFigureTest, OnceDrawnTheActorStandsInForTheCrowdAndItsSwingMovesTheRightHand) {
  OffscreenGl gl;
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  engine::Renderer& renderer = gl.renderer();
  {
    mount();
    stand_outside();
    frame(1.0 / 30);
    ASSERT_TRUE(view()->crowd.holds(view()->player_anchor()));
    view()->render_picture(renderer);
    frame(1.0 / 30);
    ActorBody* body = view()->avatar();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(scene->pioneer.body, body);
    // One body only: the crowd let the player's go; the anchor keeps its place and shadow.
    EXPECT_FALSE(view()->crowd.holds(view()->player_anchor()));
    int shadows = 0;
    view()->world3d.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == view()->player_anchor() && n.name == "GroundShadow")
        shadows += n.kind == engine::Node3D::Kind::MESH && n.mesh ? 1 : 0;
    });
    EXPECT_EQ(shadows, 1);
    const MapPoint p = scene->pioneer.point();
    EXPECT_NEAR(body->actor().position.x, p.x, 1e-4);
    EXPECT_NEAR(body->actor().position.z, p.y, 1e-4);
    EXPECT_TRUE(view()->world3d.visible_in_tree(body->actor().root()));

    // The axe swing: the right hand travels from its start to the contact, the axe in it.
    ASSERT_GT(scene->pioneer.perform("SwordSlash", 2.2, "wood_axe"), 0.0);
    frame(0.0);
    const engine::Vec3 start = bone_point(*body, "RightHand");
    EXPECT_EQ(body->tool(), "wood_axe");
    ASSERT_NE(body->tool_node(), 0u);
    const double strike = body->marker_time("work/SwordSlash", "Strike");
    ASSERT_GT(strike, 0.0);
    for (int i = 0; i < 30 && body->clip_position() < strike; ++i) frame(1.0 / 60);
    EXPECT_NEAR(body->clip_position(), strike, 2.2 / 60 + 1e-6);
    const engine::Vec3 contact = bone_point(*body, "RightHand");
    EXPECT_EQ(body->current_clip(), "work/SwordSlash");
    EXPECT_GT(
        engine::length(engine::Vec3{contact.x - start.x, contact.y - start.y, contact.z - start.z}),
        0.05);
    const engine::Vec3 axe =
        engine::translation_of(view()->world3d.global_transform(body->tool_node()));
    EXPECT_NEAR(axe.x, contact.x, 1e-3);
    EXPECT_NEAR(axe.y, contact.y, 1e-3);
    EXPECT_NEAR(axe.z, contact.z, 1e-3);

    // Going into the manor hides the figure with its anchor.
    sim().player["inside_manor"] = true;
    frame(1.0 / 30);
    EXPECT_FALSE(view()->world3d.visible_in_tree(body->actor().root()));
    tree.root()->remove_child(scene->parent());
  }
}

}  // namespace
}  // namespace vellmar::testing
