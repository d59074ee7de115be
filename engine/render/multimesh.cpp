// Instance batches: per-instance data and the bounds of what is drawn.
#include "engine/render/multimesh.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Keeps per-instance transforms, colours and custom values in three parallel arrays, and counts
// changes to them in a revision that the cached bounds are checked against. Setters write one
// slot, resize replaces the arrays, and split_into_parts reorders all three by one permutation
// while recording runs of instances that share a ground square. The bounds are computed lazily
// over the drawn instances. Serials come from one atomic counter, so batches built on different
// threads still get different numbers.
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
  parts_.clear();
  ++revision_;
}

void MultiMesh::split_into_parts(float size, float grow) {
  parts_.clear();
  // The old parts are gone even when this returns early. The negated test turns away a NaN size as
  // well as zero and negative ones.
  if (!mesh || !(size > 0.0f) || transforms_.empty()) return;
  struct Key {
    long row, along;
    std::size_t instance;
  };
  std::vector<Key> keys;
  keys.reserve(transforms_.size());
  for (std::size_t i = 0; i < transforms_.size(); ++i) {
    const float* m = transforms_[i].m;
    // Floor rather than truncation keeps the squares beside zero apart: with size 10, an origin at
    // x 25, z -5 gives gx 2 and gz -1, so row 1, along 2. Row and along together still identify
    // one square.
    const long gx = long(std::floor(m[12] / size)), gz = long(std::floor(m[14] / size));
    keys.push_back({gx + gz, gx, i});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.row != b.row ? a.row < b.row : a.along < b.along;
  });
  std::vector<Mat4> transforms(transforms_.size());
  std::vector<Color> colors(colors_.size()), custom(custom_.size());
  const Vec3 margin{grow, grow, grow};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::size_t from = keys[k].instance;
    transforms[k] = transforms_[from];
    colors[k] = colors_[from];
    custom[k] = custom_[from];
    if (k == 0 || keys[k].row != keys[k - 1].row || keys[k].along != keys[k - 1].along)
      parts_.push_back({std::uint32_t(k), 0, {}});
    MeshPart& part = parts_.back();
    const Aabb box = transform_aabb(transforms[k], mesh->bounds());
    part.bounds.add(box.min - margin);
    part.bounds.add(box.max + margin);
    ++part.count;
  }
  transforms_ = std::move(transforms);
  colors_ = std::move(colors);
  custom_ = std::move(custom);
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
  // revision_ starts at 1 and its cached stamp at 0, so the first call cannot match and computes
  // the box.
  if (bounds_revision_ == revision_ && bounds_mesh_revision_ == mesh->revision()) return bounds_;
  bounds_ = {};
  const int n = drawn_count();
  for (int i = 0; i < n; ++i) bounds_.add(transform_aabb(transforms_[i], mesh->bounds()));
  bounds_revision_ = revision_;
  bounds_mesh_revision_ = mesh->revision();
  return bounds_;
}

}  // namespace engine
