// The mountain floor's terrain: the relief over the mesher's ground, the water query that leaves
// it out, and the floor's set-up on the real floors (every chunk once, the biome's shading).
#include "game/vellmar/terrain/range_terrain.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace vellmar {
namespace {

TEST(RangeTerrain, ReliefRaisesTheGroundButNotTheWaterQuery) {
  // A pond cell on top of a hill.
  FloorRelief relief;
  relief.sculpt({{{0, 0}, 'h', false, 0}});
  Terrain flat;
  RangeTerrain hill;
  for (Terrain* t : {&flat, static_cast<Terrain*>(&hill)}) {
    t->village_edges = false;
    t->map_size = {MAP_W, MAP_W};
    t->fixed_ground.assign(MAP_W * MAP_W, Land::GRASS);
    t->fixed_ground[48 * MAP_W + 48] = Land::WATER;
    t->outside_ground = [](Cell) { return Land::GRASS; };
  }
  hill.relief = &relief;
  const MapPoint top = OFFSET;
  EXPECT_DOUBLE_EQ(hill.bed_height(top, true), flat.bed_height(top, true));
  EXPECT_LT(hill.bed_height(top, true), Terrain::WATERLINE);  // still water to the water query
  EXPECT_NEAR(hill.bed_height(top), flat.bed_height(top) + 1.75, 1e-9);
  EXPECT_DOUBLE_EQ(hill.bed_height({10, 10}), flat.bed_height({10, 10}));
  // Without a relief the floor terrain is the mesher's.
  RangeTerrain bare;
  EXPECT_EQ(bare.rise(top), 0.0);
}

TEST(RangeTerrain, FloorSetUpBuildsEveryChunkOnce) {
  RangeLandscape floor;
  floor.lay(61);  // reeds, a shore, a raider camp
  RecordingTerrainStage stage;
  const auto t = set_up_floor_terrain(floor, 2, stage);
  EXPECT_EQ(stage.ground_calls, 36);
  EXPECT_EQ(stage.grounds.size(), 36u);
  EXPECT_EQ(t->cached_entries(), 0u);
  EXPECT_FALSE(stage.waters.empty());  // the sea and the ponds
  EXPECT_EQ(t->chunk_size, 16);
  EXPECT_FALSE(t->village_edges);
  // The ground follows the relief: a ridge cell stands above the mesher's own height.
  const MapPoint ridge{2, 2};  // terrain-local, far out on the valley wall
  EXPECT_GT(t->bed_height(ridge), t->Terrain::bed_height(ridge) + 0.5);
  // The meshes carry it: the corner chunk is valley wall, the one at the centre valley floor.
  EXPECT_GT(stage.grounds.at({0, 0}).mesh.height_range().y, 1.0f);
  EXPECT_LT(stage.grounds.at({2, 2}).mesh.height_range().x, 0.1f);
  // The biome's soil in the trail and the turf (reeds: a light blend).
  const glm::vec3 soil(color_hex(SOILS[3]));
  const glm::vec3 trail = glm::mix(glm::vec3(color_hex("b39d79")), soil, 0.32f);
  EXPECT_EQ(stage.value(TerrainPaint::GROUND, "trail_soil"), (std::vector<float>{trail.x, trail.y, trail.z}));
  const glm::vec3 grass = glm::mix(Terrain::TURF_GRASS[2], soil, 0.21f);
  for (const TerrainPaint paint : {TerrainPaint::GROUND, TerrainPaint::GRASS}) {
    EXPECT_EQ(stage.value(paint, "grass"), (std::vector<float>{grass.x, grass.y, grass.z}));
  }
  EXPECT_EQ(stage.value(TerrainPaint::GRASS, "terrain_origin"), (std::vector<float>{-48, -48}));
  EXPECT_FALSE(stage.value(TerrainPaint::GRASS, "road_mask_origin").empty());
  // A camp floor builds as well, on the empty map.
  floor.lay(50);
  RecordingTerrainStage camp;
  set_up_floor_terrain(floor, 3, camp);
  EXPECT_EQ(camp.grounds.size(), 36u);
  EXPECT_EQ(camp.value(TerrainPaint::GRASS, "dormant"), (std::vector<float>{1.0f}));
}

}  // namespace
}  // namespace vellmar
