// Mesh validation, bounds, tangents and in-place updates.
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Checks mesh arrays, derives data from them and keeps a Mesh consistent as it changes. make and
// set pass new data through validate_mesh, then refresh recomputes the bounds and triangle count
// and raises the revision that tells the renderer to upload again. split_into_parts and
// generate_tangents work on plain MeshData, so they run before the data goes into a Mesh. Both
// follow indices without checking them, so the indices must be within the vertices. Serials start
// at 1, leaving 0 for a mesh not yet numbered, and the counter is atomic so that threads cannot
// draw the same one.
std::atomic<std::uint64_t> next_serial{1};

// An optional array is either absent or has one entry per vertex.
template <typename T>
bool sized(const std::vector<T>& v, std::size_t n) {
  return v.empty() || v.size() == n;
}
}  // namespace

std::string validate_mesh(const MeshData& d) {
  const std::size_t n = d.positions.size();
  if (n == 0) return "no positions";
  if (!sized(d.normals, n) || !sized(d.colors, n) || !sized(d.uvs, n) || !sized(d.uv2s, n) ||
      !sized(d.tangents, n) || !sized(d.custom, n) || !sized(d.joints, n) || !sized(d.weights, n))
    return "attribute arrays differ in length from the positions";
  for (const BlendShape& b : d.blend_shapes) {
    // Position offsets are required in a blend shape; only its normals may be left out.
    if (b.positions.size() != n || !sized(b.normals, n))
      return "blend shape '" + b.name + "' differs in length from the positions";
  }
  for (std::uint32_t i : d.indices) {
    if (i >= n) return "index " + std::to_string(i) + " past " + std::to_string(n) + " vertices";
  }
  const std::size_t elements = d.indices.empty() ? n : d.indices.size();
  if (elements % 3 != 0) return "not a whole number of triangles";
  for (const MeshSurface& s : d.surfaces) {
    // Widening before the addition keeps a large first plus count from wrapping in 32 bits, where
    // size_t is wider, and slipping under the limit.
    if (s.count % 3 != 0 || std::size_t(s.first) + s.count > elements)
      return "a surface runs past the mesh's triangles";
    // Parts must tile the surface without gaps or overlaps: a surface at 6 with 9 indices accepts
    // parts 6 + 3 and 9 + 6, ending at 15.
    std::uint32_t next = s.first;
    for (const MeshPart& p : s.parts) {
      if (p.first != next || p.count % 3 != 0) return "a surface's parts do not follow each other";
      next += p.count;
    }
    if (!s.parts.empty() && next != s.first + s.count)
      return "a surface's parts do not cover it";
  }
  return {};
}

// Covers every position, including vertices that no index uses.
Aabb mesh_bounds(const MeshData& d) {
  Aabb box;
  for (const Vec3& p : d.positions) box.add(p);
  return box;
}

std::uint32_t triangle_count(const MeshData& d) {
  const std::size_t elements = d.indices.empty() ? d.positions.size() : d.indices.size();
  return static_cast<std::uint32_t>(elements / 3);
}

void split_into_parts(MeshData& d, float size) {
  // Written as a negated test so that a NaN size is refused too.
  if (d.positions.empty() || !(size > 0.0f)) return;
  if (d.indices.empty()) {
    d.indices.resize(d.positions.size());
    for (std::size_t i = 0; i < d.indices.size(); ++i) d.indices[i] = std::uint32_t(i);
  }
  if (d.surfaces.empty())
    d.surfaces.push_back({0, static_cast<std::uint32_t>(d.indices.size()), nullptr, {}});
  std::vector<std::uint32_t> sorted;
  for (MeshSurface& s : d.surfaces) {
    // Parts from an earlier split are dropped, so splitting again with another size replaces them.
    s.parts.clear();
    const std::uint32_t triangles = s.count / 3;
    if (triangles == 0) continue;
    // Each triangle's square, then the triangles stably ordered by row and place in the row.
    struct Key {
      long row, along;
      std::uint32_t triangle;
    };
    std::vector<Key> keys;
    keys.reserve(triangles);
    for (std::uint32_t t = 0; t < triangles; ++t) {
      const std::uint32_t* v = &d.indices[s.first + 3 * t];
      const Vec3 a = d.positions[v[0]], b = d.positions[v[1]], c = d.positions[v[2]];
      // The centre is the corner sum over 3, folded into one division: x of 12, 15 and 18 with
      // size 10 gives 45 / 30, square 1. floor, unlike a plain cast, puts -0.4 in square -1 rather
      // than 0.
      const long gx = long(std::floor((a.x + b.x + c.x) / (3.0f * size)));
      const long gz = long(std::floor((a.z + b.z + c.z) / (3.0f * size)));
      keys.push_back({gx + gz, gx, t});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      return a.row != b.row ? a.row < b.row : a.along < b.along;
    });
    // The keys number triangles in their old order while the loop below overwrites d.indices in
    // place, so it reads from this copy.
    sorted.assign(d.indices.begin() + s.first, d.indices.begin() + s.first + s.count);
    std::uint32_t at = s.first;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // Equal squares are adjacent after the sort, so a change of key starts a new part. It begins
      // at the write position, which makes the parts follow each other as validate_mesh demands.
      if (k == 0 || keys[k].row != keys[k - 1].row || keys[k].along != keys[k - 1].along)
        s.parts.push_back({at, 0, {}});
      MeshPart& part = s.parts.back();
      for (int j = 0; j < 3; ++j) {
        const std::uint32_t i = sorted[3 * keys[k].triangle + std::uint32_t(j)];
        d.indices[at++] = i;
        part.bounds.add(d.positions[i]);
      }
      part.count += 3;
    }
  }
}

bool generate_tangents(MeshData& d) {
  const std::size_t n = d.positions.size();
  if (d.uvs.size() != n || d.normals.size() != n || n == 0) return false;
  // Sums over all triangles that share a vertex, so the tangents come out smooth across them.
  std::vector<Vec3> tan(n), bit(n);
  const std::size_t elements = d.indices.empty() ? n : d.indices.size();
  const auto at = [&](std::size_t k) { return d.indices.empty() ? k : d.indices[k]; };
  for (std::size_t k = 0; k + 2 < elements; k += 3) {
    const std::size_t i0 = at(k), i1 = at(k + 1), i2 = at(k + 2);
    const Vec3 e1 = d.positions[i1] - d.positions[i0], e2 = d.positions[i2] - d.positions[i0];
    const float s1 = d.uvs[i1].x - d.uvs[i0].x, t1 = d.uvs[i1].y - d.uvs[i0].y;
    const float s2 = d.uvs[i2].x - d.uvs[i0].x, t2 = d.uvs[i2].y - d.uvs[i0].y;
    const float det = s1 * t2 - s2 * t1;
    if (std::fabs(det) < 1e-12f) continue;  // degenerate uv: contributes nothing
    const float r = 1.0f / det;
    // Solves e1 = s1 * sd + t1 * td and the same for e2: sd is the direction in which u grows over
    // the triangle, td that for v.
    const Vec3 sd = (e1 * t2 - e2 * t1) * r, td = (e2 * s1 - e1 * s2) * r;
    for (std::size_t i : {i0, i1, i2}) tan[i] = tan[i] + sd, bit[i] = bit[i] + td;
  }
  d.tangents.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 nm = d.normals[i];
    Vec3 t = normalize(tan[i] - nm * dot(nm, tan[i]));  // Gram-Schmidt against the normal
    // normalize returns a near-zero vector as it is, so a length under 0.5 means no usable uv
    // direction was gathered here.
    if (length(t) < 0.5f) t = normalize(cross(nm, Vec3{0, 0, 1}));
    // Mirrored uvs turn the bitangent against cross(normal, tangent); the sign lets a shader
    // rebuild it from those two.
    const float w = dot(cross(nm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    d.tangents[i] = {t.x, t.y, t.z, w};
  }
  return true;
}

std::shared_ptr<Mesh> Mesh::make(MeshData data, std::string* error) {
  // The constructor is private, which std::make_shared could not call.
  std::shared_ptr<Mesh> mesh(new Mesh());
  mesh->serial_ = next_serial++;
  if (!mesh->set(std::move(data), error)) return nullptr;
  return mesh;
}

bool Mesh::set(MeshData data, std::string* error) {
  // Checked before data_ is touched, so a refusal leaves the old contents and revision in place.
  std::string why = validate_mesh(data);
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  data_ = std::move(data);
  refresh();
  return true;
}

void Mesh::refresh() {
  // Gives the mesh at least one surface to draw and to hang a material on, even when the data
  // named none.
  if (data_.surfaces.empty()) {
    const std::size_t elements =
        data_.indices.empty() ? data_.positions.size() : data_.indices.size();
    data_.surfaces.push_back({0, static_cast<std::uint32_t>(elements), nullptr});
  }
  bounds_ = mesh_bounds(data_);
  triangles_ = triangle_count(data_);
  ++revision_;
}

bool Mesh::update_positions(const std::vector<Vec3>& positions) {
  if (positions.size() != data_.positions.size()) return false;
  data_.positions = positions;
  refresh();
  return true;
}

bool Mesh::update_geometry(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals) {
  if (positions.size() != data_.positions.size()) return false;
  // Both lengths are checked before either array is written, so a mismatch changes nothing. Empty
  // normals keep the present ones.
  if (!normals.empty() && normals.size() != positions.size()) return false;
  data_.positions = positions;
  if (!normals.empty()) data_.normals = normals;
  refresh();
  return true;
}

bool Mesh::update_colors(const std::vector<Color>& colors) {
  if (colors.size() != data_.positions.size()) return false;
  data_.colors = colors;
  // Colours move no vertex, so the bounds and triangle count still hold and only the revision
  // rises.
  ++revision_;
  return true;
}

void Mesh::set_surface_material(std::size_t surface, std::shared_ptr<const Material> material) {
  // A surface number out of range is ignored. The revision stays, as no vertex data changes.
  if (surface < data_.surfaces.size()) data_.surfaces[surface].material = std::move(material);
}

}  // namespace engine
