// The town's planting (bushes and trees by the gate and the streets, reeds along the banks, groves
// and gardens, the thicket around the wall) and the merging of everything placed into a few
// meshes and instanced batches per 16-cell scenery block, which the ground streaming shows and
// hides with the chunk under it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

class TownStage;
class WorkSlices;

// The seeds of the planting's two generators: the town and, from the east trail on, the pass.
inline constexpr unsigned TOWN_PLANTING_SEED = 43018, PASS_PLANTING_SEED = 43019;
// Shadowless poses of one mesh in one block fewer than this go into the block's small foliage.
inline constexpr int FOLIAGE_DETAIL_LIMIT = 4;

// The fixed bushes and trees by the gate and the streets.
void plant_fixed(TownStage& town);
// Reeds on the bank cells of every row.
void plant_reeds(TownStage& town);
// Queues the groves and gardens (a unit a row) and the border thicket (a unit a row).
void plant_groves_and_thicket(TownStage& town, WorkSlices& work);
// Queues the stand batching (a unit a key), then the street merging.
void batch_stands(TownStage& town, WorkSlices& work);
// The block's node under the outdoors root, made on first use.
engine::NodeId scenery_block(TownStage& town, Cell block);
// Queues the street blocks', stands' and small planting's part of a switch to the graphics
// quality in use: each block not yet merged at it in units (its pieces, its cover, its faces in
// runs, its meshes), then one unit that shows every block, stand and plant at the new quality.
void queue_quality_switch(TownStage& town, WorkSlices& work);
// Queues the merging of the occluding bucket, then of the detail bucket.
void batch_street(TownStage& town, WorkSlices& work);
// Queues one bucket's merging at the graphics quality in use: a unit per prop, then for each
// block its face cover, its faces tested in runs, its whole mesh and its nodes.
void batch_bucket(TownStage& town, bool occlude, std::string_view prefix, WorkSlices& work);
// What the town's camera cannot see of a set of triangles (three vertices each, in town space).
// The camera never turns, and the kit's materials draw both sides of a face, so a face is hidden
// when its every sample point (a grid over the face, drawn in a little from its edges) lies
// behind a face of the set turned toward the camera (by its outward normals), one turned toward
// the camera itself by NEAR_COVER at least: the back and far sides of a box, the far slope of a
// roof under its ridge, a wall behind the house in front of it. A single sheet seen from behind
// with nothing before it stays.
class FaceCover {
 public:
  // How far in front of a face turned toward the camera its cover must lie.
  static constexpr float NEAR_COVER = 0.03f;
  // The steps a side of the grid of points a face is tested at.
  static constexpr int SAMPLES = 4;
  FaceCover(const MeshVertex* vertices, std::size_t count);
  bool hidden(const MeshVertex* triangle) const;
  // Appends the triangles of the run that are not hidden.
  void keep_seen(const MeshVertex* vertices, std::size_t count, std::vector<MeshVertex>& into) const;

 private:
  struct Flat {
    glm::vec2 a, b, c;  // on the view plane
    glm::vec3 depth;    // toward the camera, at a, b, c
    glm::vec2 lo, hi;
    // For the cover test: the edges from a, their cross product, and bounds on the view plane
    // and toward the camera grown by the test's tolerance, for a cheap first refusal.
    glm::vec2 e0, e1, near_lo, near_hi;
    float cross = 0.0f, top = 0.0f;
  };
  static float turned(const MeshVertex* triangle);
  static Flat flat(const MeshVertex* triangle);
  glm::ivec2 cell_of(glm::vec2 p) const;
  bool covers(const Flat& f, glm::vec2 p, float depth) const;
  // The faces that covered the last points, the latest first, tried before the cell's run:
  // neighbouring points are mostly behind the same few faces.
  struct Recent {
    static constexpr std::uint32_t NONE = ~std::uint32_t(0);
    std::array<std::uint32_t, 4> faces{NONE, NONE, NONE, NONE};
    void found(std::uint32_t face);
  };
  bool covered(glm::vec2 p, float depth, Recent& recent) const;
  bool hidden(const MeshVertex* triangle, Recent& recent) const;
  std::vector<Flat> toward_;
  glm::vec2 lo_{0.0f}, hi_{0.0f}, cell_{1.0f};
  glm::ivec2 n_{1};
  // The faces of each cell of the view plane, in one array (a cell's run starts at `first_`),
  // each with the bounds its first refusals read, kept together for a quick run through.
  struct Entry {
    float top;
    glm::vec2 lo, hi;
    std::uint32_t face;
  };
  std::vector<std::uint32_t> first_;
  std::vector<Entry> faces_;
};
// The triangles of one piece its own faces leave in sight.
std::vector<MeshVertex> seen_faces(const MeshVertex* vertices, std::size_t count);
// Puts the meshes of the town's graphics quality on the nodes of `street_blocks[index]`, merging
// them first when the block has none at that quality yet.
void show_street_block(TownStage& town, std::size_t index);
// The same for every street block (the quality switch).
void show_street_blocks(TownStage& town);

}  // namespace vellmar
