// Camera rays: the village's view camera (aim + (20, 20, 20), orthographic size 15.91 at a
// height of 720) has its centre ray through the aim; screen points go to rays and back.
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

Camera view_camera(Vec3 aim) {
  Camera c;
  c.projection = Camera::Projection::ORTHOGRAPHIC;
  c.ortho_height = 720.0f / 45.2548f;  // 15.91 at zoom 1
  c.position = aim + Vec3{20, 20, 20};
  c.target = aim;
  c.far_plane = 200.0f;
  return c;
}

float distance_to_ray(const Ray& r, Vec3 p) {
  const Vec3 d = p - r.origin;
  return length(d - r.direction * dot(d, r.direction));
}

TEST(Camera, ViewCameraCentreRayHitsTheAim) {
  const Vec3 aim{12.5f, 0.0f, 30.25f};
  const Camera c = view_camera(aim);
  EXPECT_NEAR(c.ortho_height, 15.91f, 0.005f);
  const Ray r = screen_ray(c, {640, 360}, 1280, 720);
  EXPECT_LT(distance_to_ray(r, aim), 1e-3f);
  // The ray meets the ground (y = 0) at the aim.
  const float t = -r.origin.y / r.direction.y;
  const Vec3 ground = r.at(t);
  EXPECT_NEAR(ground.x, aim.x, 1e-3f);
  EXPECT_NEAR(ground.z, aim.z, 1e-3f);
  // Orthographic rays are parallel to the view direction.
  const Ray corner = screen_ray(c, {0, 0}, 1280, 720);
  EXPECT_NEAR(dot(corner.direction, r.direction), 1.0f, 1e-5f);
}

TEST(Camera, OneGroundUnitMovesTheImageLikeTheMap) {
  // One unit along x moves the picture HALF_X across and HALF_Y down at zoom 1, as on the map.
  const Camera c = view_camera({0, 0, 0});
  Vec2 a, b;
  ASSERT_TRUE(world_to_screen(c, {0, 0, 0}, 1280, 720, a));
  ASSERT_TRUE(world_to_screen(c, {1, 0, 0}, 1280, 720, b));
  EXPECT_NEAR(b.x - a.x, 32.0f, 0.05f);
  EXPECT_NEAR(b.y - a.y, 32.0f / std::sqrt(3.0f), 0.05f);
}

TEST(Camera, ScreenToRayAndBack) {
  Camera c;
  c.position = {3, 4, 10};
  c.target = {0, 1, 0};
  c.fov_y_degrees = 50;
  for (Vec2 p : {Vec2{10, 20}, Vec2{400, 300}, Vec2{799, 599}}) {
    const Ray r = screen_ray(c, p, 800, 600);
    Vec2 back;
    ASSERT_TRUE(world_to_screen(c, r.at(7.0f), 800, 600, back));
    EXPECT_NEAR(back.x, p.x, 0.01f);
    EXPECT_NEAR(back.y, p.y, 0.01f);
  }
  Vec2 out;
  EXPECT_FALSE(world_to_screen(c, c.position + (c.position - c.target), 800, 600, out))
      << "behind the camera";
}

}  // namespace
}  // namespace engine
