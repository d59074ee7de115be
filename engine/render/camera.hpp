// Cameras and the few matrix helpers the 3D side needs (plain floats in, GL matrices out).
#pragma once

#include <cstdint>

#include "engine/render/math3d.hpp"
#include "engine/render/types.hpp"

namespace engine {

struct Camera {
  enum class Projection { ORTHOGRAPHIC, PERSPECTIVE };
  Projection projection = Projection::PERSPECTIVE;
  Vec3 position{0.0f, 0.0f, 5.0f};
  Vec3 target{0.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  float fov_y_degrees = 60.0f;  // PERSPECTIVE: vertical field of view
  float ortho_height = 10.0f;   // ORTHOGRAPHIC: world units seen from bottom to top
  float near_plane = 0.1f;
  float far_plane = 100.0f;
  // Render layers this camera sees (1 models, 2 ground, 4 water, 8 overlays, ...).
  std::uint32_t cull_mask = 0xFFFFFFFFu;
};

Mat4 view_matrix(const Camera& camera);
// `aspect` is width / height of the viewport.
Mat4 projection_matrix(const Camera& camera, float aspect);

// The ray through a pixel of a width x height viewport (top-left origin, pixel centres at .5).
// Orthographic rays start on the near plane and all run along the view direction.
Ray screen_ray(const Camera& camera, Vec2 pixel, float width, float height);
// Where a world point lands in the viewport (top-left origin); false when it is behind the
// camera or outside the depth range.
bool world_to_screen(const Camera& camera, Vec3 point, float width, float height, Vec2& out);
// The unit vector the camera looks along, and its right and up axes.
Vec3 camera_forward(const Camera& camera);
Vec3 camera_right(const Camera& camera);
Vec3 camera_up(const Camera& camera);

Mat4 multiply(const Mat4& a, const Mat4& b);  // a * b: b applies first
Mat4 translation(Vec3 offset);
Mat4 rotation(float radians, Vec3 axis);
Mat4 scaling(Vec3 factors);

}  // namespace engine
