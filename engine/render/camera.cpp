// Camera and transform matrices, computed with GLM.
#include "engine/render/camera.hpp"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
glm::vec3 g(Vec3 v) { return {v.x, v.y, v.z}; }
// The raw copy keeps GLM's column-major order, which world_to_screen relies on when it picks
// single elements.
Mat4 from(const glm::mat4& m) {
  Mat4 out;
  std::memcpy(out.m, glm::value_ptr(m), sizeof(out.m));
  return out;
}
glm::mat4 to(const Mat4& m) { return glm::make_mat4(m.m); }
}  // namespace

// The target must differ from the position, and up must not be parallel to the line between them,
// or lookAt has no direction to normalise.
Mat4 view_matrix(const Camera& camera) {
  return from(glm::lookAt(g(camera.position), g(camera.target), g(camera.up)));
}

Mat4 projection_matrix(const Camera& camera, float aspect) {
  // Written as a negated test so that NaN is caught along with zero and negative values.
  if (!(aspect > 0.0f)) aspect = 1.0f;
  if (camera.projection == Camera::Projection::ORTHOGRAPHIC) {
    // A height of 10 at aspect 1.6 gives h = 5 and w = 8, a view 16 units wide.
    const float h = camera.ortho_height * 0.5f, w = h * aspect;
    return from(glm::ortho(-w, w, -h, h, camera.near_plane, camera.far_plane));
  }
  return from(glm::perspective(glm::radians(camera.fov_y_degrees), aspect, camera.near_plane,
                               camera.far_plane));
}

Vec3 camera_forward(const Camera& c) { return normalize(c.target - c.position); }
Vec3 camera_right(const Camera& c) { return normalize(cross(camera_forward(c), c.up)); }
// Needs no normalize: both inputs are unit vectors at right angles. The result is square to the
// view even where c.up leans.
Vec3 camera_up(const Camera& c) { return cross(camera_right(c), camera_forward(c)); }

Ray screen_ray(const Camera& camera, Vec2 pixel, float width, float height) {
  const float aspect = height > 0.0f ? width / height : 1.0f;
  const Mat4 inv = inverse(multiply(projection_matrix(camera, aspect), view_matrix(camera)));
  // Pixel y grows downwards and clip y upwards, hence the flip: y = 0 gives ny = 1.
  const float nx = pixel.x / width * 2.0f - 1.0f, ny = 1.0f - pixel.y / height * 2.0f;
  const Vec3 near_point = project_point(inv, {nx, ny, -1.0f});
  const Vec3 far_point = project_point(inv, {nx, ny, 1.0f});
  return {near_point, normalize(far_point - near_point)};
}

bool world_to_screen(const Camera& camera, Vec3 point, float width, float height, Vec2& out) {
  const float aspect = height > 0.0f ? width / height : 1.0f;
  const Mat4 vp = multiply(projection_matrix(camera, aspect), view_matrix(camera));
  const float* a = vp.m;
  // The clip-space w, from the matrix's bottom row. It has to be tested before the projection, as
  // points behind a perspective camera would come out mirrored. On this return `out` is untouched,
  // while a point that only fails the depth range still gets its position written.
  const float w = a[3] * point.x + a[7] * point.y + a[11] * point.z + a[15];
  if (w <= 0.0f) return false;
  const Vec3 ndc = project_point(vp, point);
  out = {(ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height};
  return ndc.z >= -1.0f && ndc.z <= 1.0f;
}

Mat4 multiply(const Mat4& a, const Mat4& b) { return from(to(a) * to(b)); }
Mat4 translation(Vec3 offset) { return from(glm::translate(glm::mat4(1.0f), g(offset))); }
Mat4 rotation(float radians, Vec3 axis) {
  return from(glm::rotate(glm::mat4(1.0f), radians, glm::normalize(g(axis))));
}
Mat4 scaling(Vec3 factors) { return from(glm::scale(glm::mat4(1.0f), g(factors))); }

}  // namespace engine
