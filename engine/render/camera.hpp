// Cameras and the few matrix helpers the 3D side needs (plain floats in, GL matrices out).
#pragma once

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
};

Mat4 view_matrix(const Camera& camera);
// `aspect` is width / height of the viewport.
Mat4 projection_matrix(const Camera& camera, float aspect);

Mat4 multiply(const Mat4& a, const Mat4& b);  // a * b: b applies first
Mat4 translation(Vec3 offset);
Mat4 rotation(float radians, Vec3 axis);
Mat4 scaling(Vec3 factors);

}  // namespace engine
