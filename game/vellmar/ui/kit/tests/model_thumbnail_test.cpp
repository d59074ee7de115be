// The model thumbnail's framing in the screen plane, its camera for wide and tall models, and a
// stage set up without a display, which draws nothing and waits for nothing.
#include "game/vellmar/ui/kit/model_thumbnail.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

using engine::ui::Rect2;
using engine::ui::vec2;

// An axis-aligned box of triangles (only its corners matter to the framing).
Mesh box(glm::vec3 lo, glm::vec3 hi) {
  Mesh m;
  MeshSurface s;
  for (int i = 0; i < 8; ++i)
    s.vertices.push_back(
        {{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}, {0, 1, 0}, {1, 1, 1, 1}});
  m.surfaces.push_back(std::move(s));
  return m;
}

TEST(ModelThumbnail, FramingIsTheRectangleOfTheVerticesInTheScreenPlane) {
  EXPECT_NEAR(glm::length(ModelThumbnail::right()), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(ModelThumbnail::up()), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(ModelThumbnail::right(), ModelThumbnail::up()), 0.0f, 1e-6f);
  const Mesh cube = box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  const Rect2 r = ModelThumbnail::framing({&cube});
  // Across: x - z over the corners, /sqrt 2; up: -x + 2y - z, /sqrt 6.
  EXPECT_NEAR(r.size.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(r.size.y, 4.0f / std::sqrt(6.0f), 1e-5f);
  EXPECT_NEAR(r.center().x, 0.0f, 1e-5f);
  EXPECT_NEAR(r.center().y, 0.0f, 1e-5f);
  // Two meshes framed together: the rectangle holds both.
  const Mesh tower = box({2.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 1.0f});
  const Rect2 both = ModelThumbnail::framing({&cube, &tower});
  const Rect2 alone = ModelThumbnail::framing({&tower});
  EXPECT_NEAR(both.position.x, r.position.x, 1e-5f);
  EXPECT_NEAR(both.end().x, alone.end().x, 1e-5f);
  EXPECT_NEAR(both.end().y, alone.end().y, 1e-5f);
  EXPECT_NEAR(both.position.y, std::min(r.position.y, alone.position.y), 1e-5f);
  EXPECT_EQ(ModelThumbnail::framing({}).size, vec2(0.0f));
}

// A model wider than the stage's 450 : 264 is fitted by its width, a taller one by its height,
// each with a 12 % margin; the camera looks at the centre from (8, 8, 8) further on.
TEST(ModelThumbnail, TheCameraFitsTheBindingSide) {
  const float aspect = 450.0f / 264.0f;
  EXPECT_NEAR(ModelThumbnail::camera_size({{0, 0}, {10, 2}}), 10 / aspect * 1.12f, 1e-5f);
  EXPECT_NEAR(ModelThumbnail::camera_size({{0, 0}, {2, 5}}), 5 * 1.12f, 1e-5f);
  ModelThumbnail t;
  const Mesh cube = box({0, 0, 0}, {1, 1, 1});
  const Rect2 bounds = ModelThumbnail::framing({&cube});
  t.setup(cube, bounds);
  EXPECT_EQ(t.camera.projection, engine::Camera::Projection::ORTHOGRAPHIC);
  EXPECT_NEAR(t.camera.ortho_height, ModelThumbnail::camera_size(bounds), 1e-6f);
  // The cube's centre lies on the line of sight.
  const glm::vec3 target{t.camera.target.x, t.camera.target.y, t.camera.target.z};
  const glm::vec3 off = glm::vec3(0.5f) - target;
  EXPECT_NEAR(glm::dot(off, ModelThumbnail::right()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(off, ModelThumbnail::up()), 0.0f, 1e-5f);
  EXPECT_NEAR(t.camera.position.x - t.camera.target.x, 8.0f, 1e-6f);
  EXPECT_NEAR(t.camera.position.y - t.camera.target.y, 8.0f, 1e-6f);
  EXPECT_NEAR(t.camera.position.z - t.camera.target.z, 8.0f, 1e-6f);
}

TEST(ModelThumbnail, TheStageIsTransparentWithItsOwnWorldAndOneSample) {
  ModelThumbnail t;
  t.platform = framework::HostPlatform::DESKTOP;
  engine::RenderTargetSettings s = t.target_settings();
  EXPECT_EQ(s.width, 450);
  EXPECT_EQ(s.height, 264);
  EXPECT_TRUE(s.transparent);
  EXPECT_EQ(s.msaa, 2);
  t.platform = framework::HostPlatform::ANDROID;
  EXPECT_EQ(t.target_settings().msaa, 0);
  EXPECT_TRUE(t.stage.environment.transparent_background);
  ASSERT_EQ(t.stage.lights.size(), 1u);
  EXPECT_TRUE(t.stage.lights[0].shadows) << "the studio's sun";
  EXPECT_EQ(t.picture_update, game::WorldPicture::Update::WHEN_ASKED);
  EXPECT_EQ(t.custom_minimum_size(), vec2(168, 145));
  EXPECT_EQ(t.mouse_filter(), engine::ui::MouseFilter::IGNORE);
}

// Without a display the thumbnail asks for its picture and never gets one: nothing is drawn and
// nothing waits for it.
struct ThumbnailPage : testing::KitTest {};

TEST_F(ThumbnailPage, WithoutADisplayNothingIsDrawn) {
  game::reset_display();
  auto* t = add(std::make_unique<ModelThumbnail>());
  t->set_size({225, 132});
  const Mesh cube = box({0, 0, 0}, {1, 1, 1});
  t->setup(cube, ModelThumbnail::framing({&cube}));
  frame();
  draw();
  EXPECT_EQ(t->target(), 0u);
  EXPECT_EQ(t->pictures_drawn(), 0u);
  EXPECT_EQ(t->picture_rect().size, vec2(225, 132)) << "the stage's proportions";
  t->set_size({450, 400});
  EXPECT_EQ(t->picture_rect().position, vec2(0, (400 - 264) / 2.0f));
}

}  // namespace
}  // namespace vellmar
