// Mesh data on the CPU: vertex arrays, surfaces, bounds and the checks that refuse bad input.
// A Mesh is shared by the nodes that show it; the renderer uploads it on first use and again
// after every in-place update (its revision changes).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/math3d.hpp"
#include "engine/render/types.hpp"

namespace engine {

struct Material;

// Which triangle winding faces the viewer. GL's default is counter-clockwise; the mesh kit
// builds clockwise triangles.
enum class Winding : std::uint8_t { COUNTER_CLOCKWISE, CLOCKWISE };

// A run of a surface's indices and the bounds of its triangles (in the mesh's space).
struct MeshPart {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  Aabb bounds;
};

// A run of indices drawn with one material (the mesh's own, unless a node overrides it).
struct MeshSurface {
  std::uint32_t first = 0;  // first index (or vertex, when the mesh has no indices)
  std::uint32_t count = 0;  // indices (or vertices); a multiple of 3
  std::shared_ptr<const Material> material;
  // Consecutive runs covering the surface in order, or none. Of a large mesh the view sees only
  // in part (a chunk of ground, a block of streets) the colour pass draws the parts in view, in
  // a few draws of the runs they make; see split_into_parts.
  std::vector<MeshPart> parts;
};

// Per-vertex position offsets (and optional normal offsets) blended by a weight; kept here so the
// figure's blend shapes travel with the mesh (the figure's renderer blends them).
struct BlendShape {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
};

// Vertex arrays of one mesh. Every non-empty array has one entry per position. normals and
// colours may be empty (up, white). indices may be empty (consecutive triangles). surfaces may
// be empty (one surface of everything).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  std::vector<Vec2> uv2s;
  std::vector<Color> tangents;  // xyz tangent, w the bitangent's sign; see generate_tangents
  std::vector<Color> custom;    // four free floats a shader reads as a_custom
  std::vector<std::array<std::uint16_t, 4>> joints;  // skinning (the figure draws these)
  std::vector<Color> weights;
  std::vector<BlendShape> blend_shapes;
  std::vector<std::uint32_t> indices;
  std::vector<MeshSurface> surfaces;
  Winding winding = Winding::COUNTER_CLOCKWISE;
};

// Empty when the data can be drawn; else why not (unequal arrays, an index past the vertices,
// a surface past the indices, a triangle count that is not whole).
std::string validate_mesh(const MeshData& data);
Aabb mesh_bounds(const MeshData& data);
// Tangents from positions, normals and uvs (Lengyel's method); false without uvs or normals.
bool generate_tangents(MeshData& data);
// Triangles the data draws.
std::uint32_t triangle_count(const MeshData& data);

// Reorders each indexed surface's triangles into parts: squares of `size` on the ground (x, z) by
// the centre of each triangle, taken in rows of x + z and along x within a row, so an isometric
// view that cuts a mesh across those rows leaves one run in view. The triangles keep their
// vertices and winding; their order within a square stays. Unindexed data is indexed first. Does
// nothing for a size that is not positive.
void split_into_parts(MeshData& data, float size);

// Owned through a shared_ptr (see make): the renderer keeps a weak reference beside its uploaded
// copy and frees the copy once the mesh is gone.
class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  // A mesh of `data`, or nullptr with the reason in `error` when validate_mesh refuses it.
  static std::shared_ptr<Mesh> make(MeshData data, std::string* error = nullptr);

  const MeshData& data() const { return data_; }
  const Aabb& bounds() const { return bounds_; }
  std::uint32_t triangles() const { return triangles_; }
  std::size_t surface_count() const { return data_.surfaces.size(); }
  // Unique for the process; the renderer's key for the uploaded copy.
  std::uint64_t serial() const { return serial_; }
  std::uint64_t revision() const { return revision_; }

  // Replaces everything; false (and nothing changed) when validate_mesh refuses the data.
  bool set(MeshData data, std::string* error = nullptr);
  // In-place updates of one array of the same length; false when the length differs.
  bool update_positions(const std::vector<Vec3>& positions);
  bool update_colors(const std::vector<Color>& colors);
  // Positions and normals together (a skinned figure each frame); false on a length mismatch.
  bool update_geometry(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals);
  void set_surface_material(std::size_t surface, std::shared_ptr<const Material> material);

 private:
  Mesh() = default;
  void refresh();
  MeshData data_;
  Aabb bounds_;
  std::uint32_t triangles_ = 0;
  std::uint64_t serial_ = 0, revision_ = 0;
};

}  // namespace engine
