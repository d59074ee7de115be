// Instance batches: per-instance data and the bounds of what is drawn.
#include "engine/render/multimesh.hpp"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> next_serial{1};
}

MultiMesh::MultiMesh() : serial_(next_serial++) {}

MultiMesh::MultiMesh(std::shared_ptr<Mesh> m, int capacity) : MultiMesh() {
  mesh = std::move(m);
  resize(capacity);
}

void MultiMesh::resize(int capacity) {
  capacity = std::max(0, capacity);
  transforms_.assign(capacity, Mat4{});
  colors_.assign(capacity, WHITE);
  custom_.assign(capacity, Color{0, 0, 0, 0});
  ++revision_;
}

void MultiMesh::set_visible_count(int count) {
  visible_ = count;
  ++revision_;
}

int MultiMesh::drawn_count() const {
  return visible_ < 0 ? capacity() : std::min(visible_, capacity());
}

void MultiMesh::set_transform(int i, const Mat4& t) {
  if (i < 0 || i >= capacity()) return;
  transforms_[i] = t;
  ++revision_;
}

void MultiMesh::set_color(int i, Color c) {
  if (i < 0 || i >= capacity()) return;
  colors_[i] = c;
  ++revision_;
}

void MultiMesh::set_custom(int i, Color c) {
  if (i < 0 || i >= capacity()) return;
  custom_[i] = c;
  ++revision_;
}

Aabb MultiMesh::bounds() const {
  if (fixed_bounds) return *fixed_bounds;
  if (!mesh) return {};
  if (bounds_revision_ == revision_ && bounds_mesh_revision_ == mesh->revision()) return bounds_;
  bounds_ = {};
  const int n = drawn_count();
  for (int i = 0; i < n; ++i) bounds_.add(transform_aabb(transforms_[i], mesh->bounds()));
  bounds_revision_ = revision_;
  bounds_mesh_revision_ = mesh->revision();
  return bounds_;
}

}  // namespace engine
