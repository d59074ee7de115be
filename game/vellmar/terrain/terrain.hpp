// The ground of every outdoor stage: its height model, chunk meshes, masks, rebuilds and woods.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/terrain/flora_ground.hpp"
#include "game/vellmar/terrain/point_cache.hpp"
#include "game/vellmar/terrain/terrain_stage.hpp"

namespace vellmar {

class GroundFlora;

// One vertex of a ground, water or paving mesh. Ground vertices carry the atlas coordinate in
// uv; water vertices the depth below the waterline in uv.x; flagstones a colour, the normal-map
// coordinate and a tangent.
struct TerrainVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  glm::vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};
  bool operator==(const TerrainVertex&) const = default;
};

// Triangles as they are emitted, three vertices each, before indexing.
using TriangleList = std::vector<TerrainVertex>;

// The three builders of one chunk's sampling.
struct SurfaceBatch {
  TriangleList earth;
  TriangleList liquid;
  TriangleList stones;
  int stone_count = 0;
};

// engine::stable_hash_of of an array of whole numbers, worked out from the array's canonical text
// ("[1,2,3]") without building it: the same seed, at a small part of the cost.
std::uint32_t whole_numbers_hash(std::initializer_list<int> parts);

class Terrain : public FloraGround {
 public:
  static constexpr double BED = -0.46;        // a fully cut channel bed below ground level 0
  static constexpr double WATERLINE = -0.18;  // every water surface
  static constexpr int DIVISIONS = 8;         // sub-quads per side of a map cell at water
  static constexpr int CHUNK_SIZE = 12;
  static constexpr int APRON = 24;  // cells built around the village map on each side
  static constexpr std::int64_t FRAME_BUDGET_US = 8000;
  static constexpr std::uint64_t WOODS_SEED = 41091;
  static const std::array<glm::vec3, 4> TURF_GRASS;
  static const std::array<glm::vec3, 4> TURF_MEADOW;
  static const std::array<glm::vec4, 4> LEAF_TINTS;

  // --- Configuration, set by the owner before the first build ---------------------------------
  const Land* land = nullptr;
  bool village_edges = true;
  Cell map_size{Land::W, Land::H};
  std::vector<int> fixed_ground;            // non-village mode: kind per cell, y * size.x + x
  std::function<int(Cell)> outside_ground;  // unset: Land::base_ground
  std::optional<MapPoint> town_pass;        // origin of a mountain pass
  int chunk_size = CHUNK_SIZE;
  bool web_mesh = WEB_BUILD;  // halves the cell subdivision
  bool light_paving = false;  // flagstones as flat square tops, without chipped corners or bevels
  // Toward a camera that never turns (the town's), when there is one: a flagstone's bevels
  // turned away from it are always behind the stone and are left out.
  std::optional<glm::vec3> fixed_view;
  // Microseconds of a steady clock; tests give a fake one.
  std::function<std::int64_t()> clock_us;
  // The node side; null for an instance that only samples (the town's worker instance).
  TerrainStage* stage = nullptr;

  // --- State written by the meshing (read by the height model) --------------------------------
  std::map<int, int> tilled_cells;  // map index -> 0 whole-cell plot, 1..4 tilled quarters
  std::map<int, int> field_levels;  // plot site -> soil level 0..255
  MaskImage road_mask;              // R8, one texel per cell from road_mask.origin
  MaskImage field_mask;             // RG8, 2 x 2 texels per cell
  int pasture_season = -1;
  int wet_vertices = 0;  // water vertices of the chunk being sampled

  Terrain();
  ~Terrain() override;
  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  // --- Height model ---------------------------------------------------------------------------
  // Village mode: Land::index; else y * size.x + x inside the map; -1 outside.
  int map_index(Cell c) const final;
  int sample_cell(Cell c) const final;
  // 1 for water, and for a dry channel unless only water counts.
  double excavation(Cell c, bool wet_only) const;
  double road_level(Cell c) const;
  // The terrain height without furrows; the one height a derived terrain reshapes.
  double bed_height(MapPoint p, bool wet_only = false) const override;
  static double mountain_pass(double depth, double across);
  // The river part of bed_height alone: the shared cut of Land::bank_height over sample_cell.
  double river_bed(MapPoint p, bool wet_only) const;
  // The river blend under p (river_blend over this terrain's kinds).
  double river_at(MapPoint p, bool wet_only) const;
  double ground_height(MapPoint p) const;
  static double field_relief(MapPoint p, MapPoint local, double width, bool joined = false);
  // (p.x, ground height, p.z), the height memoised on the exact point.
  glm::vec3 vertex_at(MapPoint p) const;
  glm::vec3 ground_normal(glm::vec3 vertex, Cell cell) const;
  // Normal and height of the drawn ground triangle under p.
  glm::vec4 grass_surface(MapPoint p, Cell cell) const final;
  int chunk_cells() const final { return chunk_size; }
  bool village_grid() const final { return village_edges; }
  // Ground height, but never deeper than 0.1 under the waterline where water stands.
  double walking_height(MapPoint p) const;
  int tile_divisions(Cell c) const;
  // Empties the height, subdivision and normal caches.
  void finish_rebuild();
  std::size_t cached_entries() const;

  // --- Chunk meshing (pure: builders and vertex arrays) ---------------------------------------
  Cell chunk_of(Cell c) const;
  SurfaceBatch begin_surface_sample();
  void sample_surface_rows(Cell chunk, SurfaceBatch& batch, int first_row, int row_count);
  ChunkSurfaces finish_surface_sample(SurfaceBatch& batch) const;
  ChunkSurfaces sample_surfaces(Cell chunk);
  // The atlas coordinate of a ground vertex of the cell, in the atlas tile (column, row).
  static glm::vec2 tile_uv(glm::vec3 vertex, Cell cell, AtlasTile tile);
  AtlasTile ground_tile(Cell cell, int kind) const;
  // The fan of a sub-quad whose sides are split into `parts` (north, east, south, west).
  void stitch_quad(SurfaceBatch& batch, MapPoint nw, double size, const std::array<int, 4>& parts,
                   Cell cell, AtlasTile tile, bool wet, bool mixed);
  // The part of a ground triangle below the waterline, as water triangles.
  void water_face(TriangleList& water, glm::vec3 a, glm::vec3 b, glm::vec3 c, bool mixed);
  // The flagstones and kerbs of one paved cell.
  void pave_cell(TriangleList& stones, Cell cell) const;
  // One flag from corner a to b (north-west, south-east): an octagon with its corners chipped,
  // clipped to dry ground, raised by `lift` with a bevel; nothing where under 3 points stay dry.
  void add_flag(TriangleList& stones, MapPoint a, MapPoint b, double chip, double lift,
                glm::vec4 color) const;
  // The boundary fence of one chunk; empty when it has no spans.
  Mesh build_boundary(Cell chunk) const;

  // --- Masks, rebuilds and the stage's nodes --------------------------------------------------
  void update_road_mask();
  void install_town_fields(const std::set<int>& cells);
  void update_fields(const std::map<int, int>& levels);
  void rebuild(const Land& next, const std::vector<int>& previous);
  // The first build of every chunk of the apron range, a slice a frame; see InitialBuild.
  class InitialBuild rebuild_initial(const Land& next);
  void update_chunk(Cell chunk);
  void build_chunk(Cell chunk);
  void apply_surfaces(Cell chunk, const ChunkSurfaces& surfaces);
  void grow_outer_woods();
  std::vector<WoodBatch> outer_woods() const;
  void set_pasture_weather(int season, double rainfall);
  // The chunks of the apron range around the map, z outer then x, both ascending.
  std::vector<Cell> apron_chunks() const;
  std::int64_t now_us() const;

  // Chunks that exist (have a ground node), and those with the other nodes.
  std::set<Cell> banks, waters, paving, fences;
  std::unique_ptr<GroundFlora> flora;
  // Grass exclusions (map index) that other stages write directly.
  std::set<int>& grass_exclusions();

 private:
  friend class InitialBuild;
  void check_revision() const;
  void add_ground_triangle(SurfaceBatch& batch, glm::vec3 a, glm::vec3 b, glm::vec3 c, Cell cell,
                           AtlasTile tile);
  void write_road_texels();

  int sample_cell_uncached(Cell c) const;
  // sample_cell once the caches are known to belong to the land's revision: the kinds grid, or
  // first_kind for a cell not read yet or beyond the grid.
  int known_kind(Cell c) const {
    const unsigned x = static_cast<unsigned>(c.x - kinds_origin_.x);
    const unsigned z = static_cast<unsigned>(c.y - kinds_origin_.y);
    if (!kinds_.empty() && x < static_cast<unsigned>(kinds_size_.x) &&
        z < static_cast<unsigned>(kinds_size_.y)) {
      const std::int8_t kind = kinds_[static_cast<std::size_t>(z) * kinds_size_.x + x];
      if (kind >= 0) return kind;
    }
    return first_kind(c);
  }
  int first_kind(Cell c) const;
  void clear_caches() const;
  // The water-only bed under p, memoised like the heights (the water clip asks it per corner).
  double wet_bed(MapPoint p) const;

  // The builders' arrays of the last chunk, handed to the next so each chunk does not fault in
  // fresh memory for its triangles.
  mutable SurfaceBatch spare_;
  // Heights and water beds depend on the point alone; a normal keeps the step of the first cell
  // that asked for it, so its table is never emptied in the middle of a batch.
  mutable PointCache<double> heights_{true};
  mutable PointCache<double> wet_beds_{true};
  mutable PointCache<glm::vec3> bank_normals_;
  // Divisions of the cells around the map (0 not yet worked out), over the same extent as the
  // kinds; cells beyond it in divisions_.
  mutable std::vector<std::int8_t> division_grid_;
  mutable std::map<Cell, int> divisions_;
  mutable std::size_t division_count_ = 0;
  // Ground kinds of the cells around the map (-1 not yet read), from kinds_origin_.
  mutable std::vector<std::int8_t> kinds_;
  mutable Cell kinds_origin_{}, kinds_size_{};
  mutable std::int64_t cached_revision_ = -1;
  // The last row river_at was asked on and std::sin(1.08 * row).
  mutable double wobble_row_ = std::numeric_limits<double>::quiet_NaN();
  mutable double wobble_sin_ = 0.0;
  std::shared_ptr<bool> alive_;
};

// The first village build spread over frames: every resume does chunks until 8000 µs have
// passed after one, then yields. Owners resume it once a frame until it reports done; it ends
// quietly (done, nothing touched) once its terrain is gone.
class InitialBuild {
 public:
  InitialBuild() = default;
  // One frame's slice; true when the build has finished (or its terrain is gone).
  bool resume();
  bool done() const { return next_ >= chunks_.size() && finished_; }
  int slices() const { return slices_; }

 private:
  friend class Terrain;
  Terrain* terrain_ = nullptr;
  std::weak_ptr<bool> alive_;
  std::vector<Cell> chunks_;
  std::size_t next_ = 0;
  bool finished_ = false;
  int slices_ = 0;
};

}  // namespace vellmar
