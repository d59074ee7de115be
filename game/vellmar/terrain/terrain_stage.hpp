// What the terrain hands to the nodes that draw it: meshes as vertex arrays, mask images, batches
// of woods and tufts, and material values. The renderer's side implements TerrainStage.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

#ifdef __EMSCRIPTEN__
inline constexpr bool WEB_BUILD = true;
#else
inline constexpr bool WEB_BUILD = false;
#endif

struct TerrainVertex;

// An indexed mesh: each distinct vertex once, three indices a triangle.
struct IndexedSurface {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;    // paving only
  std::vector<glm::vec4> tangents;  // paving only
  std::vector<std::uint32_t> indices;
  std::size_t triangle_count() const { return indices.size() / 3; }
  // Lowest and highest vertex height (0, 0 when empty).
  glm::vec2 height_range() const;
};

// One chunk's sampled surfaces: ground always; water only where water vertices exist; paving
// only where a stone cell is.
struct ChunkSurfaces {
  IndexedSurface earth;
  bool has_water = false;
  IndexedSurface water;
  bool has_stones = false;
  IndexedSurface stones;
};

// An 8-bit image written texel by texel and used as a texture: R8 (one channel) or RG8 (two).
// Texel (0, 0) is the cell or quarter at `origin`.
struct MaskImage {
  int width = 0;
  int height = 0;
  int channels = 1;
  Cell origin;
  std::vector<std::uint8_t> texels;  // row by row, `channels` bytes a texel
  std::uint8_t at(int x, int y, int channel = 0) const {
    return texels[static_cast<std::size_t>((y * width + x) * channels + channel)];
  }
  bool empty() const { return texels.empty(); }
};

// One instanced batch of the outer woods: a model of the factory at many places.
struct WoodBatch {
  Cell patch;  // 12-cell patch (x, z)
  int shape = 0;
  std::string kind;  // model kind, level 1, variant `shape`
  std::vector<glm::mat4> transforms;
};

// The tufts of one chunk: a transform and four custom values per card.
struct FloraSample {
  std::vector<glm::mat4> poses;
  std::vector<glm::vec4> inks;
};

// The materials the terrain hands values to.
enum class TerrainPaint { GROUND, WATER, GRASS, GLOBAL };

// The description of the terrain's materials (the renderer makes them).
MaterialDescription earth_paint_material();  // "terrain" with the tile atlas
MaterialDescription water_material();        // "water"
MaterialDescription slate_material();        // standard lit, flagstone normal map
inline constexpr const char* TILE_ATLAS = "assets/vellmar/terrain/tiles.png";
inline constexpr const char* FLAGSTONE_NORMAL = "assets/vellmar/terrain/flagstone_normal.png";

// The drawn side of a terrain: per-chunk nodes, the woods, mask textures and material values.
// Nodes are created on first need and live until freed here.
class TerrainStage {
 public:
  virtual ~TerrainStage() = default;
  // The chunk's ground mesh (render layer 2); it casts shadows when `shadows`.
  virtual void set_ground(Cell chunk, const IndexedSurface& mesh, bool shadows) = 0;
  // The water sheet (layer 4, no shadow); null: the node shows nothing.
  virtual void set_water(Cell chunk, const IndexedSurface* mesh) = 0;
  // The flagstones (layer 2, no shadow); an empty mesh clears the node.
  virtual void set_paving(Cell chunk, const IndexedSurface& mesh) = 0;
  // The boundary fence (architecture material); null frees the node.
  virtual void set_fence(Cell chunk, const Mesh* mesh) = 0;
  // The grass batch "GroundFlora_%d_%d" (layer 2, no shadow); null frees the node.
  virtual void set_flora(Cell chunk, const FloraSample* tufts) = 0;
  // Every batch of outer woods at once, replacing the earlier ones.
  virtual void set_woods(const std::vector<WoodBatch>& batches) = 0;
  // A mask bound as `name` on the paint; called again after the image changed in place.
  virtual void set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image) = 0;
  virtual void set_value(TerrainPaint paint, std::string_view name, std::vector<float> value) = 0;
};

}  // namespace vellmar
