// The ground of the story stage's outdoor sets: a small fixed map made up on the spot (a river
// winding through grass, the woods' clearing with its earth path, the palace court with its
// ponds, stream and stone walks) meshed by the village's own terrain, built whole in one call.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

class StoryTerrain {
 public:
  // One of the three maps, in cells of the terrain (one cell is one village cell).
  struct Map {
    enum class Shape { RIVER, COURT, WOODS } shape;
    Cell size;
    Cell centre;
    double offset;  // the terrain's height on the stage
  };
  // The river raised so that its water surface lies at height 0; the court and the woods
  // lowered so their earth lies at height 0.
  static const Map RIVER, COURT, WOODS;
  static constexpr const char* TRAIL_SOIL = "#a08f74";
  // The flora's cards on the court and the woods: turned toward the stage's camera, smaller.
  static constexpr double FLORA_FACING = 0.14;
  static constexpr double FLORA_TUFT_SCALE = 0.86;
  // The season the story's ground is painted in (the terrain's seasons: 1 is summer).
  static constexpr int SEASON = 1;

  // Where a story set's terrain is drawn: the set root gives the drawn side of a terrain node it
  // adds at a position (the stage's nodes in the game, a stand-in in tests). The side it gives
  // must live as long as the set root.
  class SetRoot {
   public:
    virtual ~SetRoot() = default;
    virtual TerrainStage& add_terrain(glm::vec3 position) = 0;
  };

  // The centre line of the river across the river map: its z at x (stage units). The river
  // shot steers its skiff along the same line.
  static double bend(double x);
  // The ground kind of the map's cell at stage point p (a whole point: a cell's centre).
  static int ground_at(const Map& map, MapPoint p);
  // Every cell's kind, row by row (index z times width plus x).
  static std::vector<int> ground_of(const Map& map);

  // Builds the river map (river true), else the court map (court true), else the woods map:
  // every chunk of the map at once, handed to a terrain node added to `root`.
  static std::unique_ptr<StoryTerrain> build(SetRoot& root, bool river, bool court = false);

  // Where a map's terrain node stands in its set: (-centre x, offset, -centre z), so that cell
  // (x, z) lies at the stage point (x - centre x, z - centre z).
  static glm::vec3 placement(const Map& map);

  // The ground height under a stage point (x, z): the terrain's height there plus its offset.
  double height_at(double x, double z) const;
  // Seconds of the water's ripples (the river shot sets the shot's time).
  void set_water_time(double seconds);

  const Map& map;
  glm::vec3 position;  // placement(map)
  // The mesher, its heights open to the caller (`ground_height` in map cells).
  Terrain terrain;
  // The drawn side the chunks went to; its water paint is the one the river shot times.
  TerrainStage& stage;

 private:
  StoryTerrain(const Map& map, TerrainStage& stage);
};

}  // namespace vellmar
