// Which objects can be heard, and where a listener sits under a camera.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include "fake_scene.hpp"

using game::NodeKind;
using soundtest::FakeScene;

TEST(AudibleScene, FollowsTreeVisibilityAndOffscreenViews) {
  FakeScene s;
  auto hud = s.add(NodeKind::CANVAS);
  auto label = s.add(NodeKind::CANVAS, hud);
  auto plain_under_label = s.add(NodeKind::PLAIN, label);
  auto holder = s.add(NodeKind::CANVAS, hud);
  auto view = s.add(NodeKind::VIEW, holder);
  // prop hangs in an offscreen view that holder puts on screen, so hearing it depends on the view
  // rendering and on holder being visible, besides prop's own state. The last two cases below
  // break one of these each.
  s[view].offscreen = true;
  s[view].holder = holder;
  auto prop = s.add(NodeKind::SPATIAL, view);
  auto loose = s.add(NodeKind::PLAIN);

  EXPECT_TRUE(game::audible_scene(s, game::NO_OBJECT));
  EXPECT_TRUE(game::audible_scene(s, label));
  EXPECT_TRUE(game::audible_scene(s, plain_under_label));
  EXPECT_TRUE(game::audible_scene(s, prop));
  EXPECT_EQ(game::view_of(s, prop), view);
  EXPECT_EQ(game::view_of(s, label), FakeScene::ROOT);
  EXPECT_EQ(game::view_of(s, game::NO_OBJECT), FakeScene::ROOT);

  struct Case {
    const char* what;
    std::function<void()> change;
    game::ObjectId id;
  } cases[] = {
      {"hidden ancestor of the first canvas", [&] { s[hud].visible = false; }, plain_under_label},
      {"hidden 3D object", [&] { s[prop].visible = false; }, prop},
      {"out of the tree", [&] { s[loose].in_tree = false; }, loose},
      {"queued for deletion", [&] { s[loose].queued = true; }, loose},
      {"freed", [&] { s.free(loose); }, loose},
      {"view not rendering", [&] { s[view].rendering = false; }, prop},
      {"holder hidden", [&] { s[holder].visible = false; }, prop},
  };
  for (auto& c : cases) {
    // The lambdas hold s by reference, so each case alters the one scene. Copying it back keeps
    // every case down to a single broken condition, and the ids taken above stay usable even after
    // the case that frees loose.
    FakeScene saved = s;
    c.change();
    EXPECT_FALSE(game::audible_scene(s, c.id)) << c.what;
    s = saved;
  }
}

TEST(ListenTransform, SitsOnTheViewAxisShortOfTheGround) {
  struct Case {
    float pitch_deg;  // downward tilt
    float height;
    float far;
    // Distance moved along the view axis: the ray to the ground at y = 0, height / sin(pitch),
    // less 1.8, kept between 0 and far. At 45 degrees and height 10 the ray is 14.14 long, giving
    // 12.34; with far 5 that becomes 5. Straight down from height 1 it would be -0.8, hence 0.
    float want_move;
  } cases[] = {
      {45.0f, 10.0f, 100.0f, 10.0f * std::sqrt(2.0f) - 1.8f},
      {90.0f, 10.0f, 100.0f, 8.2f},
      {45.0f, 10.0f, 5.0f, 5.0f},     // clamped at the far distance
      {90.0f, 1.0f, 100.0f, 0.0f},    // never behind the camera
      {4.0f, 10.0f, 100.0f, 0.0f},    // barely looking down: stays
      {-30.0f, 10.0f, 100.0f, 0.0f},  // looking up: stays
  };
  for (auto& c : cases) {
    float a = glm::radians(c.pitch_deg);
    game::CameraInfo cam;
    cam.far = c.far;
    cam.pose.origin = {3, c.height, 4};
    // Rotation about x: the camera's -z axis tilts down by `a`.
    cam.pose.basis[1] = {0, std::cos(a), -std::sin(a)};
    // The columns are the camera's axes, so -z is (0, -sin a, -cos a): level at 0 degrees,
    // straight down at 90.
    cam.pose.basis[2] = {0, std::sin(a), std::cos(a)};
    engine::SoundPose p = game::listen_transform(cam);
    glm::vec3 moved = p.origin - cam.pose.origin;
    EXPECT_NEAR(glm::length(moved), c.want_move, 1e-4) << c.pitch_deg << " " << c.height;
    EXPECT_EQ(p.basis, cam.pose.basis);
  }
}
