// The mountain floor's terrain: relief over the mesher's ground and the set-up at floor entry.
#include "game/vellmar/terrain/range_terrain.hpp"

#include <algorithm>

#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

namespace {

// Adds a floor's relief to the base terrain's height and builds the whole floor terrain in one
// call. set_up_floor_terrain first fills in the configuration, then makes the road mask and sends
// the material values, and last builds the chunks, whose heights come through the overridden
// bed_height.
std::vector<float> rgb(glm::vec3 c) { return {c.x, c.y, c.z}; }

}  // namespace

// Callers that hold a FloraGround get the raised height too: in GroundFlora::sample_cell a rise
// above 0.04 makes a cell uneven.
double RangeTerrain::bed_height(MapPoint p, bool wet_only) const {
  const double base = Terrain::bed_height(p, wet_only);
  return wet_only ? base : base + rise(p);
}

std::unique_ptr<RangeTerrain> set_up_floor_terrain(const RangeLandscape& floor, int season,
                                                   TerrainStage& stage) {
  auto t = std::make_unique<RangeTerrain>();
  // Only pointed at, like the stage below, so the floor and the stage must outlive the terrain.
  t->relief = &floor.ground.relief;
  t->stage = &stage;
  // Also makes village_grid() false, so grass takes its woodland from waves and not from the
  // village's field nodes.
  t->village_edges = false;
  t->chunk_size = RangeTerrain::FLOOR_CHUNK;
  t->map_size = {MAP_W, MAP_W};
  t->fixed_ground = floor.ground.kinds;
  t->outside_ground = [](Cell) { return Land::GRASS; };

  t->update_road_mask();
  t->set_pasture_weather(season, 0.0);

  // The biome's soil tints the trail and, more on the bare rock biomes, the turf.
  const int biome = std::clamp((floor.floor_number - 1) / 20, 0, 5);
  const glm::vec3 soil(color_hex(SOILS[static_cast<std::size_t>(biome)]));
  // At 0.52 the turf is slightly more soil than grass; at 0.21 about a fifth is soil.
  const float turf_toward_soil = biome == 1 || biome == 2 || biome == 5 ? 0.52f : 0.21f;
  const std::size_t s = static_cast<std::size_t>(std::clamp(season, 0, 3));
  const glm::vec3 grass = glm::mix(Terrain::TURF_GRASS[s], soil, turf_toward_soil);
  const glm::vec3 meadow = glm::mix(Terrain::TURF_MEADOW[s], soil, turf_toward_soil);
  stage.set_value(TerrainPaint::GRASS, "terrain_origin", {RangeTerrain::ORIGIN.x, RangeTerrain::ORIGIN.z});
  stage.set_mask(TerrainPaint::GRASS, "road_mask", t->road_mask);
  stage.set_value(TerrainPaint::GRASS, "road_mask_origin",
                  {float(t->road_mask.origin.x), float(t->road_mask.origin.y)});
  stage.set_value(TerrainPaint::GROUND, "trail_soil",
                  rgb(glm::mix(glm::vec3(color_hex("b39d79")), soil, 0.32f)));
  // Ground and tufts get the same two tones, so the grass blends into the turf under it.
  for (const TerrainPaint paint : {TerrainPaint::GROUND, TerrainPaint::GRASS}) {
    stage.set_value(paint, "grass", rgb(grass));
    stage.set_value(paint, "meadow", rgb(meadow));
  }

  // 96 / 16 gives 6 a side, 36 chunks in all; FLOOR_CHUNK must divide MAP_W, or the last cells get
  // no chunk.
  const int chunks = MAP_W / RangeTerrain::FLOOR_CHUNK;
  for (int z = 0; z < chunks; ++z) {
    for (int x = 0; x < chunks; ++x) t->update_chunk({x, z});
  }
  t->finish_rebuild();
  return t;
}

}  // namespace vellmar
