// The story terrain on the terrain's stage stand-in: the three maps' ground where the scenes
// expect it (the river, the woods' path, the court's stream, ponds and walks), every chunk built
// at once, the node placed so the river's water lies at height 0 and the woods' earth at 0, and
// the paints and grass set for the shifted ground.
#include "game/vellmar/story/stage/story_terrain.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"

namespace vellmar {
namespace {

// A set root that keeps what it is handed in memory.
struct KeptRoot final : StoryTerrain::SetRoot {
  std::vector<std::unique_ptr<RecordingTerrainStage>> stages;
  std::vector<glm::vec3> positions;
  TerrainStage& add_terrain(glm::vec3 position) override {
    positions.push_back(position);
    stages.push_back(std::make_unique<RecordingTerrainStage>());
    return *stages.back();
  }
};

// The kind of the built terrain's cell at stage point p.
int kind_at(const StoryTerrain& t, int px, int pz) {
  return t.terrain.sample_cell({px + t.map.centre.x, pz + t.map.centre.y});
}

void expect_every_chunk_built(const StoryTerrain& t, const RecordingTerrainStage& stage, int across,
                              int down) {
  EXPECT_EQ(int(stage.grounds.size()), across * down);
  for (int z = 0; z < down; ++z)
    for (int x = 0; x < across; ++x) EXPECT_TRUE(stage.grounds.contains({x, z})) << x << ", " << z;
  EXPECT_EQ(t.terrain.cached_entries(), 0u) << "the rebuild is finished";
}

TEST(StoryTerrain, TheRiverWindsThroughGrassWithItsWaterAtHeightZero) {
  KeptRoot root;
  const auto t = StoryTerrain::build(root, true);
  ASSERT_EQ(root.stages.size(), 1u);
  EXPECT_EQ(&t->map, &StoryTerrain::RIVER);
  EXPECT_EQ(root.positions[0], glm::vec3(-20.0f, 0.18f, -20.0f));
  EXPECT_EQ(t->position, root.positions[0]);
  EXPECT_EQ(t->terrain.map_size, (Cell{40, 32}));
  EXPECT_EQ(t->terrain.sample_cell({20, 20}), Land::WATER);
  EXPECT_EQ(t->terrain.sample_cell({20, 23}), Land::GRASS);  // p.z 3, bend(0) is 0
  // The band follows the bend across the whole map.
  for (int px = -20; px < 20; ++px) {
    const double b = StoryTerrain::bend(px);
    for (int pz = -20; pz < 12; ++pz) {
      EXPECT_EQ(kind_at(*t, px, pz) == Land::WATER, std::abs(pz - b) < 2.55) << px << ", " << pz;
    }
  }
  const RecordingTerrainStage& stage = *root.stages[0];
  expect_every_chunk_built(*t, stage, 4, 3);
  ASSERT_FALSE(stage.waters.empty());
  for (const auto& [chunk, water] : stage.waters) {
    for (const glm::vec3& p : water.positions) ASSERT_NEAR(p.y + root.positions[0].y, 0.0f, 1e-6f);
  }
  // The river keeps the grass's own facing and size.
  EXPECT_EQ(t->terrain.flora->facing, GroundFlora().facing);
  EXPECT_EQ(t->terrain.flora->tuft_scale, 1.0);
  // The river shot times the water and stands on the ground.
  t->set_water_time(3.5);
  EXPECT_EQ(stage.value(TerrainPaint::WATER, "water_time"), std::vector<float>{3.5f});
  EXPECT_NEAR(t->height_at(0.0, 9.0), 0.18, 1e-9);  // open grass, raised with the node
}

TEST(StoryTerrain, TheWoodsPathRunsAlongZAndSwingsAsideOverItsFarStretch) {
  KeptRoot root;
  const auto t = StoryTerrain::build(root, false);
  EXPECT_EQ(&t->map, &StoryTerrain::WOODS);
  EXPECT_EQ(root.positions[0], glm::vec3(-12.0f, -0.014f, -20.0f));
  for (int pz = 0; pz < 12; ++pz) EXPECT_EQ(kind_at(*t, 0, pz), Land::EARTH) << pz;
  // At p.z -8 the path's middle is about 3.8 across: 3.5 of swing plus the wave.
  double sum = 0.0;
  int cells = 0;
  for (int px = -12; px < 12; ++px) {
    if (kind_at(*t, px, -8) == Land::EARTH) sum += px, ++cells;
  }
  ASSERT_GT(cells, 0);
  EXPECT_NEAR(sum / cells, 3.8, 0.5);
  EXPECT_EQ(kind_at(*t, 0, -8), Land::GRASS);
  expect_every_chunk_built(*t, *root.stages[0], 2, 3);
  EXPECT_NEAR(t->height_at(0.0, 5.0), 0.0, 1e-9) << "the earth lies at height 0";
  EXPECT_EQ(t->terrain.flora->facing, 0.14);
  EXPECT_EQ(t->terrain.flora->tuft_scale, 0.86);
}

TEST(StoryTerrain, TheCourtHasItsStreamPondsAndStoneWalks) {
  KeptRoot root;
  const auto t = StoryTerrain::build(root, false, true);
  EXPECT_EQ(&t->map, &StoryTerrain::COURT);
  EXPECT_EQ(root.positions[0], glm::vec3(-16.0f, -0.014f, -20.0f));
  // The stream is the one row p.z 2, from -8 to 8.
  for (int px = -8; px <= 8; ++px) EXPECT_EQ(kind_at(*t, px, 2), Land::WATER) << px;
  for (int px : {-9, 9}) EXPECT_EQ(kind_at(*t, px, 2), Land::GRASS) << px;
  for (int px : {-8, -2, 0, 2, 8}) {
    for (int pz : {1, 3}) EXPECT_NE(kind_at(*t, px, pz), Land::WATER) << px << ", " << pz;
  }
  // The walk's edge at z 3.0 counts; the west pond ends at x -7.5.
  const struct {
    int px, pz, kind;
  } CELLS[] = {{2, 3, Land::STONE},  {-2, 3, Land::STONE}, {-7, 3, Land::WATER},
               {-8, 3, Land::GRASS}, {0, 0, Land::STONE},  {4, -8, Land::STONE},
               {-5, -3, Land::WATER}, {6, -3, Land::WATER}, {3, 5, Land::GRASS},
               {0, -9, Land::GRASS}};
  for (const auto& c : CELLS) EXPECT_EQ(kind_at(*t, c.px, c.pz), c.kind) << c.px << ", " << c.pz;
  const RecordingTerrainStage& stage = *root.stages[0];
  expect_every_chunk_built(*t, stage, 3, 3);
  EXPECT_FALSE(stage.paving.empty());
  EXPECT_EQ(t->terrain.flora->facing, 0.14);
  // The paths' soil, and no offset from the cards to their cells (they stand in the node).
  const glm::vec3 soil(color_hex("a08f74"));
  EXPECT_EQ(stage.value(TerrainPaint::GROUND, "trail_soil"),
            (std::vector<float>{soil.x, soil.y, soil.z}));
  EXPECT_EQ(stage.value(TerrainPaint::GRASS, "terrain_origin"), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_TRUE(stage.masks.contains({TerrainPaint::GROUND, "road_mask"}));
  // No cell is tilled, and the field mask says so.
  const MaskImage& fields = stage.masks.at({TerrainPaint::GROUND, "field_mask"});
  EXPECT_EQ(std::count(fields.texels.begin(), fields.texels.end(), 0), long(fields.texels.size()));
}

TEST(StoryTerrain, EveryMapPaintsItsGrassInSummerColours) {
  // A terrain never given a season has no grass colour at all, and draws its grass black.
  const struct {
    bool river, court;
  } MAPS[] = {{true, false}, {false, true}, {false, false}};
  const auto floats = [](glm::vec3 c) { return std::vector<float>{c.x, c.y, c.z}; };
  for (const auto& m : MAPS) {
    KeptRoot root;
    const auto t = StoryTerrain::build(root, m.river, m.court);
    const RecordingTerrainStage& stage = *root.stages[0];
    for (TerrainPaint paint : {TerrainPaint::GROUND, TerrainPaint::GRASS}) {
      EXPECT_EQ(stage.value(paint, "grass"), floats(Terrain::TURF_GRASS[1])) << m.river << m.court;
      EXPECT_EQ(stage.value(paint, "meadow"), floats(Terrain::TURF_MEADOW[1])) << m.river << m.court;
    }
    const glm::vec4 tint = Terrain::LEAF_TINTS[1];
    EXPECT_EQ(stage.value(TerrainPaint::GLOBAL, "village_leaf_tint"),
              (std::vector<float>{tint.x, tint.y, tint.z, tint.w}));
    EXPECT_EQ(stage.value(TerrainPaint::GRASS, "dormant"), std::vector<float>{0.0f});
  }
}

TEST(StoryTerrain, BeyondTheMapTheGrassGoesOn) {
  // The village's own surroundings would put its river past the far edge of a story map.
  KeptRoot root;
  const auto t = StoryTerrain::build(root, false);
  for (int x = -4; x < 28; ++x) {
    for (int z : {-3, 32, 35}) EXPECT_EQ(t->terrain.sample_cell({x, z}), Land::GRASS) << x << ", " << z;
  }
}

}  // namespace
}  // namespace vellmar
