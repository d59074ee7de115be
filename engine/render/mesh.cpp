// Mesh validation, bounds, tangents and in-place updates.
#include "engine/render/mesh.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> next_serial{1};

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
    if (b.positions.size() != n || !sized(b.normals, n))
      return "blend shape '" + b.name + "' differs in length from the positions";
  }
  for (std::uint32_t i : d.indices) {
    if (i >= n) return "index " + std::to_string(i) + " past " + std::to_string(n) + " vertices";
  }
  const std::size_t elements = d.indices.empty() ? n : d.indices.size();
  if (elements % 3 != 0) return "not a whole number of triangles";
  for (const MeshSurface& s : d.surfaces) {
    if (s.count % 3 != 0 || std::size_t(s.first) + s.count > elements)
      return "a surface runs past the mesh's triangles";
  }
  return {};
}

Aabb mesh_bounds(const MeshData& d) {
  Aabb box;
  for (const Vec3& p : d.positions) box.add(p);
  return box;
}

std::uint32_t triangle_count(const MeshData& d) {
  const std::size_t elements = d.indices.empty() ? d.positions.size() : d.indices.size();
  return static_cast<std::uint32_t>(elements / 3);
}

bool generate_tangents(MeshData& d) {
  const std::size_t n = d.positions.size();
  if (d.uvs.size() != n || d.normals.size() != n || n == 0) return false;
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
    const Vec3 sd = (e1 * t2 - e2 * t1) * r, td = (e2 * s1 - e1 * s2) * r;
    for (std::size_t i : {i0, i1, i2}) tan[i] = tan[i] + sd, bit[i] = bit[i] + td;
  }
  d.tangents.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 nm = d.normals[i];
    Vec3 t = normalize(tan[i] - nm * dot(nm, tan[i]));  // Gram-Schmidt against the normal
    if (length(t) < 0.5f) t = normalize(cross(nm, Vec3{0, 0, 1}));
    const float w = dot(cross(nm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    d.tangents[i] = {t.x, t.y, t.z, w};
  }
  return true;
}

std::shared_ptr<Mesh> Mesh::make(MeshData data, std::string* error) {
  std::shared_ptr<Mesh> mesh(new Mesh());
  mesh->serial_ = next_serial++;
  if (!mesh->set(std::move(data), error)) return nullptr;
  return mesh;
}

bool Mesh::set(MeshData data, std::string* error) {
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
  if (!normals.empty() && normals.size() != positions.size()) return false;
  data_.positions = positions;
  if (!normals.empty()) data_.normals = normals;
  refresh();
  return true;
}

bool Mesh::update_colors(const std::vector<Color>& colors) {
  if (colors.size() != data_.positions.size()) return false;
  data_.colors = colors;
  ++revision_;
  return true;
}

void Mesh::set_surface_material(std::size_t surface, std::shared_ptr<const Material> material) {
  if (surface < data_.surfaces.size()) data_.surfaces[surface].material = std::move(material);
}

}  // namespace engine
