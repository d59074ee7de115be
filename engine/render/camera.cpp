// Camera and transform matrices, computed with GLM.
#include "engine/render/camera.hpp"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
glm::vec3 g(Vec3 v) { return {v.x, v.y, v.z}; }
Mat4 from(const glm::mat4& m) {
  Mat4 out;
  std::memcpy(out.m, glm::value_ptr(m), sizeof(out.m));
  return out;
}
glm::mat4 to(const Mat4& m) { return glm::make_mat4(m.m); }
}  // namespace

Mat4 view_matrix(const Camera& camera) {
  return from(glm::lookAt(g(camera.position), g(camera.target), g(camera.up)));
}

Mat4 projection_matrix(const Camera& camera, float aspect) {
  if (!(aspect > 0.0f)) aspect = 1.0f;
  if (camera.projection == Camera::Projection::ORTHOGRAPHIC) {
    const float h = camera.ortho_height * 0.5f, w = h * aspect;
    return from(glm::ortho(-w, w, -h, h, camera.near_plane, camera.far_plane));
  }
  return from(glm::perspective(glm::radians(camera.fov_y_degrees), aspect, camera.near_plane,
                               camera.far_plane));
}

Mat4 multiply(const Mat4& a, const Mat4& b) { return from(to(a) * to(b)); }
Mat4 translation(Vec3 offset) { return from(glm::translate(glm::mat4(1.0f), g(offset))); }
Mat4 rotation(float radians, Vec3 axis) {
  return from(glm::rotate(glm::mat4(1.0f), radians, glm::normalize(g(axis))));
}
Mat4 scaling(Vec3 factors) { return from(glm::scale(glm::mat4(1.0f), g(factors))); }

}  // namespace engine
