// Chunk bookkeeping: building and installing chunks, change rebuilds, the first build in frame
// slices, the outer woods and the season's colours.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/hash.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

namespace {
// Chooses which chunks to build, hands their surfaces to the stage and remembers which chunks have
// ground, paving or a fence. A change rebuild runs through the affected chunks at once, while the
// first build gives out an object that is resumed until it reports completion. Both set the land
// and road mask first, build ground before flora for each chunk, and clear the caches at the end.
// The woods beyond the map are grown after a full build only, and season colours go to the stage
// separately.
glm::vec3 rgb(std::string_view hex) { return glm::vec3(color_hex(hex)); }
std::vector<float> floats(glm::vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

// The four entries follow the season number, which set_pasture_weather clamps to 0 to 3 before
// indexing.
const std::array<glm::vec3, 4> Terrain::TURF_GRASS{glm::vec3(0.36f, 0.49f, 0.35f), rgb("#416f55"),
                                                   rgb("#887946"), rgb("#717565")};
const std::array<glm::vec3, 4> Terrain::TURF_MEADOW{glm::vec3(0.53f, 0.62f, 0.38f), rgb("#6b944f"),
                                                    rgb("#b5a05e"), rgb("#a39876")};
const std::array<glm::vec4, 4> Terrain::LEAF_TINTS{
    glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), glm::vec4(0.85f, 0.94f, 0.86f, 0.0f),
    glm::vec4(1.23f, 0.91f, 0.65f, 0.58f), glm::vec4(0.91f, 0.86f, 0.75f, 0.79f)};

std::vector<Cell> Terrain::apron_chunks() const {
  const Cell lo = chunk_of({-APRON, -APRON});
  // The last cell is map_size + APRON - 1; without the -1 an extra row or column of chunks could
  // be added when the apron ends on a chunk border.
  const Cell hi = chunk_of({map_size.x + APRON - 1, map_size.y + APRON - 1});
  std::vector<Cell> out;
  for (int z = lo.y; z <= hi.y; ++z) {
    for (int x = lo.x; x <= hi.x; ++x) out.push_back({x, z});
  }
  return out;
}

void Terrain::apply_surfaces(Cell chunk, const ChunkSurfaces& surfaces) {
  // Recorded even without a stage or water. update_fields looks in banks to tell which chunks have
  // been built.
  banks.insert(chunk);
  waters.insert(chunk);
  const glm::vec2 range = surfaces.earth.height_range();
  // Ground casts shadows only where its height varies enough: more than 0.055 in the village, 0.08
  // elsewhere.
  const bool shadows = village_edges ? range.y - range.x > 0.055f : range.y > 0.08f;
  if (stage) {
    stage->set_ground(chunk, surfaces.earth, shadows);
    stage->set_water(chunk, surfaces.has_water ? &surfaces.water : nullptr);
  }
  if (surfaces.has_stones) {
    paving.insert(chunk);
    if (stage) stage->set_paving(chunk, surfaces.stones);
  } else if (paving.contains(chunk) && stage) {
    // Paving that has gone is overwritten with an empty surface; the chunk stays listed in paving.
    stage->set_paving(chunk, IndexedSurface{});
  }
}

void Terrain::build_chunk(Cell chunk) {
  if (village_edges) {
    const int x0 = chunk.x * chunk_size, z0 = chunk.y * chunk_size;
    const bool on_map =
        x0 < map_size.x && x0 + chunk_size > 0 && z0 < map_size.y && z0 + chunk_size > 0;
    // Only chunks that touch the map's border can hold a fence, so the inner ones skip that work.
    const bool edge = on_map && (x0 <= 0 || z0 <= 0 || x0 + chunk_size >= map_size.x ||
                                 z0 + chunk_size >= map_size.y);
    if (edge) {
      const Mesh fence = build_boundary(chunk);
      if (!fence.surfaces.empty()) {
        fences.insert(chunk);
        if (stage) stage->set_fence(chunk, &fence);
      } else if (fences.erase(chunk) > 0 && stage) {
        // The stage is told to remove a fence only if this chunk had one.
        stage->set_fence(chunk, nullptr);
      }
    }
  }
  apply_surfaces(chunk, sample_surfaces(chunk));
}

void Terrain::update_chunk(Cell chunk) {
  build_chunk(chunk);
  flora->rebuild_chunk(*this, chunk);
}

// previous holds the ground kinds before the change; an empty list means build everything. Only
// the pointer to next is kept, so that land must outlive its use here. Its revision must differ
// from the cached one, or the chunks would be built from old cell kinds.
void Terrain::rebuild(const Land& next, const std::vector<int>& previous) {
  land = &next;
  update_road_mask();
  std::set<Cell> dirty;
  if (previous.empty()) {
    for (const Cell c : apron_chunks()) dirty.insert(c);
  } else {
    for (int i = 0; i < Land::CELL_COUNT; ++i) {
      // Cells that previous is too short to cover count as changed.
      if (i < static_cast<int>(previous.size()) && previous[i] == next.ground[i]) continue;
      const Cell c = Land::cell(i);
      dirty.insert(chunk_of(c));
      // Heights and subdivisions depend on neighbouring cells, so chunks two cells away are redone
      // as well. With chunks of 8, a change in column 7 reaches column 9 and so chunk 1.
      for (const Cell d : NEIGHBOR_STEPS) dirty.insert(chunk_of({c.x + 2 * d.x, c.y + 2 * d.y}));
    }
  }
  for (const Cell chunk : dirty) update_chunk(chunk);
  finish_rebuild();
  if (previous.empty()) grow_outer_woods();
}

// Prepares the work but builds no chunk; that happens in the calls to resume. The chunk list is
// fixed here from the current map size.
InitialBuild Terrain::rebuild_initial(const Land& next) {
  land = &next;
  update_road_mask();
  InitialBuild build;
  build.terrain_ = this;
  build.alive_ = alive_;
  build.chunks_ = apron_chunks();
  return build;
}

// Builds chunks until the frame budget is used up and returns true once there is nothing left to
// do; later calls return true at once.
bool InitialBuild::resume() {
  if (finished_) return true;
  if (alive_.expired() || terrain_ == nullptr) {
    finished_ = true;  // the terrain is gone: stop without touching it
    next_ = chunks_.size();
    return true;
  }
  ++slices_;
  const std::int64_t deadline = terrain_->now_us() + Terrain::FRAME_BUDGET_US;
  while (next_ < chunks_.size()) {
    terrain_->update_chunk(chunks_[next_++]);
    // The clock is read after a chunk, so each slice gets at least one done even if it overruns.
    // After the last chunk the closing steps run in the same slice.
    if (next_ < chunks_.size() && terrain_->now_us() >= deadline) return false;
  }
  terrain_->finish_rebuild();
  terrain_->grow_outer_woods();
  finished_ = true;
  return true;
}

std::vector<WoodBatch> Terrain::outer_woods() const {
  static constexpr std::array<const char*, 3> KINDS{"tree", "bamboo", "tree"};
  // The fixed seed gives the same woods for the same land. Skipped points use fewer draws, so a
  // change to a test below also shifts the trees after it.
  engine::Rng rng(WOODS_SEED);
  std::map<std::array<int, 3>, WoodBatch> groups;
  for (int gz = -24; gz <= 70; gz += 2) {
    for (int gx = -24; gx <= 54; gx += 2) {
      // Points lie 2 apart and move at most 0.75, so neighbours in a row stay at least 0.5 apart.
      const double x = gx + rng.range_real(-0.75, 0.75);
      const double z = gz + rng.range_real(-0.75, 0.75);
      const Cell rounded{land_math::rounded(x), land_math::rounded(z)};
      if (Land::coastal_trail(rounded) || std::hypot(x - 6.2, z - 49.1) <= 1.75) continue;
      // Trees stand only off the map and out of the river bed.
      if (map_index(rounded) >= 0 || bed_height({x, z}, true) < -0.001) continue;
      const double density =
          std::cos(0.42 * x) + std::sin(0.36 * z) + 0.7 * std::cos(0.22 * x - 0.27 * z);
      // The chance of a tree is 0.12 where density is zero or less and 0.49 at density 1; above
      // about 2.4 one is certain.
      if (rng.fraction() > 0.12 + 0.37 * std::max(0.0, density)) continue;
      const double turn = rng.range_real(0.0, 2.0 * std::numbers::pi);
      const double scale = rng.range_real(0.8, 1.45);
      const int shape = static_cast<int>(rng.range_int(0, 2));
      const Cell patch{land_math::floor_div(static_cast<int>(std::floor(x)), 12),
                       land_math::floor_div(static_cast<int>(std::floor(z)), 12)};
      // Trees of one shape within a 12 by 12 patch share a batch. The ordered map also keeps the
      // order of batches the same from run to run.
      WoodBatch& batch = groups[{patch.x, shape, patch.y}];
      batch.patch = patch;
      batch.shape = shape;
      batch.kind = KINDS[static_cast<std::size_t>(shape)];
      // The matrices apply in reverse: scale first, then turn about the vertical, then move to the
      // ground, so the tree's foot stays in place.
      glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, bed_height({x, z}), z));
      m = glm::rotate(m, static_cast<float>(turn), glm::vec3(0.0f, 1.0f, 0.0f));
      batch.transforms.push_back(glm::scale(m, glm::vec3(static_cast<float>(scale))));
    }
  }
  std::vector<WoodBatch> out;
  for (auto& [key, batch] : groups) out.push_back(std::move(batch));
  return out;
}

void Terrain::grow_outer_woods() {
  if (stage) stage->set_woods(outer_woods());
}

void Terrain::set_pasture_weather(int season, double rainfall) {
  season = std::clamp(season, 0, 3);
  // Colours are sent only when the season changes, whereas rainfall goes to the stage on every
  // call.
  if (season != pasture_season && stage) {
    const glm::vec4 tint = LEAF_TINTS[static_cast<std::size_t>(season)];
    stage->set_value(TerrainPaint::GLOBAL, "village_leaf_tint", {tint.x, tint.y, tint.z, tint.w});
    for (TerrainPaint paint : {TerrainPaint::GROUND, TerrainPaint::GRASS}) {
      stage->set_value(paint, "grass", floats(TURF_GRASS[static_cast<std::size_t>(season)]));
      stage->set_value(paint, "meadow", floats(TURF_MEADOW[static_cast<std::size_t>(season)]));
    }
    stage->set_value(TerrainPaint::GRASS, "dormant", {season == 3 ? 1.0f : 0.0f});
  }
  pasture_season = season;
  if (stage) stage->set_value(TerrainPaint::GRASS, "rainfall", {static_cast<float>(rainfall)});
}

}  // namespace vellmar
