// The story maps' ground kinds and their one-call build on the village's terrain.
#include "game/vellmar/story/stage/story_terrain.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar {

using Shape = StoryTerrain::Map::Shape;
const StoryTerrain::Map StoryTerrain::RIVER{Shape::RIVER, {40, 32}, {20, 20}, -Terrain::WATERLINE};
const StoryTerrain::Map StoryTerrain::COURT{Shape::COURT, {32, 32}, {16, 20}, -0.014};
const StoryTerrain::Map StoryTerrain::WOODS{Shape::WOODS, {24, 32}, {12, 20}, -0.014};

namespace {

double smoothstep(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

// Inside the box from (x0, z0) to (x1, z1), edges included.
bool inside(MapPoint p, double x0, double x1, double z0, double z1) {
  return p.x >= x0 && p.x <= x1 && p.y >= z0 && p.y <= z1;
}

int court_ground(MapPoint p) {
  const bool stream = std::abs(p.y - 2.0) < 0.55 && std::abs(p.x) <= 8.5;
  const bool west_pond = inside(p, -7.5, -3.1, -1.5, 3.5) || inside(p, -6.5, -4.1, -3.5, -1.5);
  const bool east_pond = inside(p, 3.1, 7.5, 1.5, 4.5) || inside(p, 4.5, 8.5, -5.5, -1.5);
  if (stream || west_pond || east_pond) return Land::WATER;
  // The three stone walks toward the hall.
  const double ax = std::abs(p.x);
  if ((ax <= 2.2 && p.y >= 3.0 && p.y <= 5.6) || (ax <= 2.3 && p.y >= -3.5 && p.y <= 1.1) ||
      (ax <= 4.2 && p.y >= -8.2 && p.y <= -3.5)) {
    return Land::STONE;
  }
  return Land::GRASS;
}

int river_ground(MapPoint p) {
  return std::abs(p.y - StoryTerrain::bend(p.x)) < 2.55 ? Land::WATER : Land::GRASS;
}

// A path about 1.7 wide along z with a gentle wave, swinging 3.5 toward +x over its far stretch.
int woods_ground(MapPoint p) {
  const double centre = 0.47 * std::sin(0.48 * p.y) + 3.5 * smoothstep(3.0, 8.0, -p.y);
  return std::abs(p.x - centre) < 0.83 ? Land::EARTH : Land::GRASS;
}

}  // namespace

double StoryTerrain::bend(double x) { return 0.63 * std::sin(0.58 * x) + 0.26 * std::sin(1.27 * x); }

int StoryTerrain::ground_at(const Map& map, MapPoint p) {
  switch (map.shape) {
    case Shape::RIVER:
      return river_ground(p);
    case Shape::COURT:
      return court_ground(p);
    case Shape::WOODS:
      break;
  }
  return woods_ground(p);
}

std::vector<int> StoryTerrain::ground_of(const Map& map) {
  std::vector<int> out(static_cast<std::size_t>(map.size.x * map.size.y), Land::GRASS);
  for (int z = 0; z < map.size.y; ++z) {
    for (int x = 0; x < map.size.x; ++x) {
      const MapPoint p{double(x - map.centre.x), double(z - map.centre.y)};
      out[static_cast<std::size_t>(z * map.size.x + x)] = ground_at(map, p);
    }
  }
  return out;
}

glm::vec3 StoryTerrain::placement(const Map& map) {
  return {float(-map.centre.x), float(map.offset), float(-map.centre.y)};
}

StoryTerrain::StoryTerrain(const Map& m, TerrainStage& s) : map(m), position(placement(m)), stage(s) {}

std::unique_ptr<StoryTerrain> StoryTerrain::build(SetRoot& root, bool river, bool court) {
  const Map& map = river ? RIVER : court ? COURT : WOODS;
  std::unique_ptr<StoryTerrain> out(new StoryTerrain(map, root.add_terrain(placement(map))));
  Terrain& t = out->terrain;
  t.stage = &out->stage;
  t.village_edges = false;
  t.map_size = map.size;
  t.fixed_ground = ground_of(map);
  // Beyond the map the grass goes on: the village's own surroundings (its river and roads)
  // would show a stray stretch of water past the map's far edge.
  t.outside_ground = [](Cell) { return Land::GRASS; };

  const glm::vec3 soil(color_hex(TRAIL_SOIL));
  out->stage.set_value(TerrainPaint::GROUND, "trail_soil", {soil.x, soil.y, soil.z});
  // The cards stand in the terrain node's own frame, whose cells are the map's cells: the
  // offset from a card to its cell is none, wherever the node stands on the stage.
  out->stage.set_value(TerrainPaint::GRASS, "terrain_origin", {0.0f, 0.0f});
  if (!river) {
    t.flora->facing = FLORA_FACING;
    t.flora->tuft_scale = FLORA_TUFT_SCALE;
  }
  // The grass, the meadow and the leaves take a summer day's colours: a terrain never given
  // a season has none, and its grass draws black.
  t.set_pasture_weather(SEASON, 0.0);
  t.update_road_mask();
  // No cell is tilled: an empty field mask, so the ground and the grass draw none.
  t.install_town_fields({});
  const int chunks_x = (map.size.x + t.chunk_size - 1) / t.chunk_size;
  const int chunks_z = (map.size.y + t.chunk_size - 1) / t.chunk_size;
  for (int z = 0; z < chunks_z; ++z) {
    for (int x = 0; x < chunks_x; ++x) t.update_chunk({x, z});
  }
  t.finish_rebuild();
  return out;
}

double StoryTerrain::height_at(double x, double z) const {
  return terrain.ground_height({x + map.centre.x, z + map.centre.y}) + map.offset;
}

void StoryTerrain::set_water_time(double seconds) {
  stage.set_value(TerrainPaint::WATER, "water_time", {float(seconds)});
}

}  // namespace vellmar
