// The road and field masks the ground and grass shaders read, and the plot changes behind them.
#include <algorithm>
#include <cmath>

#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

// Describes the ground, water and slate materials and keeps two masks for the shaders: one texel
// per cell for roads, and two by two texels per cell for fields. The road mask is redrawn from
// sampled cell kinds over a window larger than the map. Field changes update the tilled cells
// first, because heights and subdivisions read them, then the mask and the caches, and in the
// village the affected chunks are built again. The terrain holds both masks itself and sends them
// on only when it has a stage.
MaterialDescription earth_paint_material() {
  MaterialDescription m;
  m.shader = "terrain";
  m.textures["atlas"] = TILE_ATLAS;
  m.both_faces = false;
  m.shared = false;
  return m;
}

MaterialDescription water_material() {
  MaterialDescription m;
  m.shader = "water";
  m.both_faces = false;
  m.shared = false;
  return m;
}

MaterialDescription slate_material() {
  MaterialDescription m;  // the renderer's standard lit material, vertex colour as albedo
  m.textures["normal_map"] = FLAGSTONE_NORMAL;
  m.values["normal_scale"] = {0.49f};
  m.values["roughness"] = {0.81f};
  m.both_faces = false;
  return m;
}

// Hands out the flora's own set, so changes made through the reference take effect there directly.
std::set<int>& Terrain::grass_exclusions() { return flora->exclusions; }

void Terrain::update_road_mask() {
  if (stage)
    stage->set_value(TerrainPaint::GROUND, "village_coast_exit", {village_edges ? 1.0f : 0.0f});
  Cell start{-1, -1};
  // end is exclusive. A map 20 cells wide spans -1 to 20, one cell of border on each side, which
  // makes 22 texels.
  Cell end{map_size.x + 1, map_size.y + 1};
  if (village_edges) {
    start = {-12, -1};
    end = {map_size.x + 1, map_size.y + 14};
  }
  if (town_pass) {
    end.x = std::max(end.x, static_cast<int>(std::ceil(town_pass->x)) + 15);
    start.y = -12;
  }
  // Has to be worked out before the new origin and size overwrite the old ones. The origin is sent
  // again only when the window changed, the texels every time.
  const bool fresh = road_mask.empty() || road_mask.origin != start ||
                     road_mask.width != end.x - start.x || road_mask.height != end.y - start.y;
  road_mask.origin = start;
  road_mask.width = end.x - start.x;
  road_mask.height = end.y - start.y;
  road_mask.channels = 1;
  road_mask.texels.assign(static_cast<std::size_t>(road_mask.width * road_mask.height), 0);
  for (int y = 0; y < road_mask.height; ++y) {
    for (int x = 0; x < road_mask.width; ++x) {
      const int kind = sample_cell({start.x + x, start.y + y});
      if (kind == Land::EARTH || kind == Land::STONE)
        road_mask.texels[static_cast<std::size_t>(y * road_mask.width + x)] = 255;
    }
  }
  if (stage) {
    stage->set_mask(TerrainPaint::GROUND, "road_mask", road_mask);
    if (fresh) {
      const std::vector<float> origin{static_cast<float>(start.x), static_cast<float>(start.y)};
      stage->set_value(TerrainPaint::GROUND, "road_mask_origin", origin);
    }
  }
}

// Takes the full set of tilled town cells and replaces the previous one. The 0 stored for a cell
// only marks it as tilled; town heights test for presence, not for the value.
void Terrain::install_town_fields(const std::set<int>& cells) {
  tilled_cells.clear();
  for (int i : cells) tilled_cells[i] = 0;
  field_mask = {map_size.x * 2, map_size.y * 2, 2, {0, 0}, {}};
  field_mask.texels.assign(static_cast<std::size_t>(field_mask.width * field_mask.height * 2), 0);
  for (int i : cells) {
    if (i < 0 || map_size.x <= 0) continue;
    const int x = i % map_size.x, z = i / map_size.x;
    if (z >= map_size.y) continue;
    for (int q = 0; q < 4; ++q) {
      // Texel of quarter q, two bytes each. On a map 10 cells wide, cell 23 is (3, 2); its quarter
      // 3 lies at column 7, row 5, so t = (5 * 20 + 7) * 2 = 214.
      const std::size_t t =
          static_cast<std::size_t>(((2 * z + q / 2) * field_mask.width + 2 * x + q % 2) * 2);
      field_mask.texels[t] = 251;
      field_mask.texels[t + 1] = 0;
    }
    // Exclusions are only added here; those from an earlier call stay in the set.
    flora->exclusions.insert(i);
  }
  finish_rebuild();  // the subdivisions and heights of those cells changed
  if (stage) {
    stage->set_mask(TerrainPaint::GROUND, "field_mask", field_mask);
    stage->set_mask(TerrainPaint::GRASS, "field_mask", field_mask);
  }
}

void Terrain::update_fields(const std::map<int, int>& levels) {
  // The check for an empty mask lets the first call create one even when there are no plots.
  if (levels == field_levels && !field_mask.empty()) return;
  std::set<Cell> dirty;
  auto mark = [&](int site) {
    const Cell c = Land::cell(site);
    // The diagonal neighbours reach the chunks that share the plot's corners: a cell in a chunk's
    // corner marks four chunks, one well inside marks only its own.
    for (const Cell d : {Cell{-1, -1}, Cell{1, -1}, Cell{1, 1}, Cell{-1, 1}})
      dirty.insert(chunk_of({c.x + d.x, c.y + d.y}));
  };
  // Only plots that appear or vanish mark chunks. A new level on an existing plot changes the mask
  // but not the shape of the ground.
  for (const auto& [site, level] : levels) {
    if (!field_levels.contains(site)) mark(site);
  }
  for (const auto& [site, level] : field_levels) {
    if (!levels.contains(site)) mark(site);
  }
  field_levels = levels;
  tilled_cells.clear();
  // Counts the tilled quarters of each tile, with 0 for a whole-tile plot. The mask code below and
  // ground_height both read 4 as a joined bed, so this must be complete before either runs.
  for (const auto& [site, level] : levels) {
    const int tile = site % Land::CELL_COUNT;
    if (site < Land::CELL_COUNT) {
      tilled_cells[tile] = 0;
    } else {
      ++tilled_cells[tile];
    }
  }
  field_mask.width = Land::W * 2;
  field_mask.height = Land::H * 2;
  field_mask.channels = 2;
  field_mask.origin = {0, 0};
  field_mask.texels.assign(static_cast<std::size_t>(field_mask.width * field_mask.height * 2), 0);
  auto write = [&](int tx, int tz, int r, int g) {
    const std::size_t t = static_cast<std::size_t>((tz * field_mask.width + tx) * 2);
    field_mask.texels[t] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    field_mask.texels[t + 1] = static_cast<std::uint8_t>(g);
  };
  for (const auto& [site, level] : levels) {
    const Cell c = Land::cell(site);
    if (site < Land::CELL_COUNT) {
      for (int q = 0; q < 4; ++q) write(2 * c.x + q % 2, 2 * c.y + q / 2, level, 255);
    } else {
      // Site 2 * CELL_COUNT + 5 is quadrant 1 of tile 5, so it fills the right-hand texel of the
      // tile's first row.
      const int quadrant = site / Land::CELL_COUNT - 1;
      const auto count = tilled_cells.find(site % Land::CELL_COUNT);
      write(2 * c.x + quadrant % 2, 2 * c.y + quadrant / 2, level, count->second == 4 ? 192 : 0);
    }
  }
  if (stage) {
    stage->set_mask(TerrainPaint::GROUND, "field_mask", field_mask);
    stage->set_mask(TerrainPaint::GRASS, "field_mask", field_mask);
  }
  if (dirty.empty()) return;
  // The heights and subdivisions of the plots' cells changed with the plot set.
  finish_rebuild();
  // Chunks not built yet are skipped, as their first build will read the new plots anyway.
  for (const Cell chunk : dirty) {
    if (banks.contains(chunk)) build_chunk(chunk);
  }
  finish_rebuild();
}

}  // namespace vellmar
