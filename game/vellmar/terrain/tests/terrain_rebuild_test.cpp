// Masks, rebuild bookkeeping, the first build in frame slices, another stage's ground, the woods
// and the season's values.
#include <gtest/gtest.h>

#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/terrain_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::GrassLand;

// Records which chunks got a ground mesh.
struct LoggingStage : RecordingTerrainStage {
  // Chunks in the order they were built, repeats included, so its size counts builds and not
  // distinct chunks.
  std::vector<Cell> built;
  // Optional; the frame slice test uses it to move its clock on.
  std::function<void()> on_ground;
  // The base class records the mesh first, so the callback already finds the chunk on the stage.
  void set_ground(Cell chunk, const IndexedSurface& mesh, bool shadows) override {
    RecordingTerrainStage::set_ground(chunk, mesh, shadows);
    built.push_back(chunk);
    if (on_ground) on_ground();
  }
};

TEST(TerrainMasks, RoadsAndPlotsAsTexels) {
  GrassLand g;
  g.set({0, 0}, Land::STONE);
  g.terrain.update_road_mask();
  const MaskImage& roads = g.terrain.road_mask;
  // The mask reaches past the 32 x 48 map: 12 + 32 + 1 columns and 1 + 48 + 14 rows. A cell's
  // texel is the cell minus the origin, so (0, 0) lands on (12, 1).
  EXPECT_EQ(roads.width, 45);
  EXPECT_EQ(roads.height, 63);
  EXPECT_EQ(roads.origin, (Cell{-12, -1}));
  EXPECT_EQ(roads.at(12, 1), 255);  // the paved cell (0, 0)
  EXPECT_EQ(roads.at(12 + 5, 1 + 5), 0);
  EXPECT_EQ(roads.at(12 - 4, 1 + 7), 255);  // the town path beyond the west edge
  EXPECT_EQ(g.stage.value(TerrainPaint::GROUND, "village_coast_exit"), std::vector<float>{1.0f});
  EXPECT_EQ(g.stage.value(TerrainPaint::GROUND, "road_mask_origin"),
            (std::vector<float>{-12.0f, -1.0f}));

  // A bare cell index tills the whole cell; adding 1 to 4 times CELL_COUNT names one quarter:
  // north-west, north-east, south-west, south-east.
  const int whole = Land::index({3, 4}), joined = Land::index({20, 20});
  const int quarter = Land::index({10, 10}) + 4 * Land::CELL_COUNT;  // the south-east quarter
  g.terrain.update_fields({{whole, 251},
                           {quarter, 64},
                           {joined + Land::CELL_COUNT, 64},
                           {joined + 2 * Land::CELL_COUNT, 64},
                           {joined + 3 * Land::CELL_COUNT, 251},
                           {joined + 4 * Land::CELL_COUNT, 64}});
  const MaskImage& fields = g.terrain.field_mask;
  ASSERT_EQ(fields.width, 64);
  ASSERT_EQ(fields.height, 96);
  ASSERT_EQ(fields.channels, 2);
  // Two texels a side for each cell: cell (3, 4) covers columns 6 and 7 and rows 8 and 9. Channel
  // 0 holds the level, channel 1 tells a whole cell (255) from four joined quarters (192) and a
  // lone quarter (0).
  for (const auto& [x, z] : {std::pair{6, 8}, {7, 8}, {6, 9}, {7, 9}}) {
    EXPECT_EQ(fields.at(x, z, 0), 251);
    EXPECT_EQ(fields.at(x, z, 1), 255);
  }
  EXPECT_EQ(fields.at(21, 21, 0), 64);  // a quarter writes its one texel
  EXPECT_EQ(fields.at(21, 21, 1), 0);
  EXPECT_EQ(fields.at(20, 21, 0), 0);
  EXPECT_EQ(fields.at(40, 40, 1), 192);  // a joined cell's quarters
  EXPECT_EQ(fields.at(40, 41, 0), 251);
  // Counts the quarters tilled one by one; a cell tilled whole is present with 0.
  EXPECT_EQ(g.terrain.tilled_cells.at(joined), 4);
  EXPECT_EQ(g.terrain.tilled_cells.at(whole), 0);
  EXPECT_EQ(g.stage.masks.count({TerrainPaint::GRASS, "field_mask"}), 1u);
}

TEST(TerrainRebuild, OneCellReachesTheChunksWithinTwoCells) {
  GrassLand g;
  LoggingStage stage;
  g.terrain.stage = &stage;
  g.terrain.rebuild(g.land, {});
  EXPECT_EQ(g.terrain.banks.size(), 7u * 8u);  // chunks -2..4 by -2..5
  EXPECT_FALSE(stage.woods.empty());
  const std::vector<int> before(g.land.ground.begin(), g.land.ground.end());
  struct Case {
    Cell cell;
    std::size_t chunks;
  };
  // A change reaches two cells each way. For (12, 12) that is 10 to 14 on both axes, which
  // straddles the chunk border at 12 and gives 2 x 2 chunks; for (18, 18), 16 to 20 stays in chunk
  // 1; for (13, 30) only x crosses a border.
  for (const Case k : {Case{{12, 12}, 4}, Case{{18, 18}, 1}, Case{{13, 30}, 2}}) {
    // The copy must be taken before the cell is set, since rebuild finds the changed cells by
    // comparing it with the land.
    std::vector<int> previous(g.land.ground.begin(), g.land.ground.end());
    g.set(k.cell, Land::WATER);
    stage.built.clear();
    g.terrain.rebuild(g.land, previous);
    EXPECT_EQ(stage.built.size(), k.chunks) << k.cell.x << "," << k.cell.y;
    for (const Cell c : stage.built) {
      // A chunk's middle is at 12c + 5.5 and its outer cells lie 5.5 from it, so two cells more,
      // with 0.5 of slack, bounds the distance at 8.
      EXPECT_LE(std::abs(c.x * 12 + 5.5 - k.cell.x), 5.5 + 2 + 0.5);
      EXPECT_LE(std::abs(c.y * 12 + 5.5 - k.cell.y), 5.5 + 2 + 0.5);
    }
    EXPECT_EQ(g.terrain.cached_entries(), 0u);
  }
  // A chunk whose last stone cell went keeps its paving node, emptied.
  std::vector<int> previous(g.land.ground.begin(), g.land.ground.end());
  g.set({18, 18}, Land::STONE);
  g.terrain.rebuild(g.land, previous);
  EXPECT_GT(stage.paving.at({1, 1}).triangle_count(), 0u);
  previous.assign(g.land.ground.begin(), g.land.ground.end());
  g.set({18, 18}, Land::GRASS);
  g.terrain.rebuild(g.land, previous);
  ASSERT_TRUE(stage.paving.contains({1, 1}));
  EXPECT_EQ(stage.paving.at({1, 1}).triangle_count(), 0u);
}

TEST(TerrainRebuild, PlotsRebuildTheirNeighboursAndMoistureOnlyTheMask) {
  GrassLand g;
  LoggingStage stage;
  g.terrain.stage = &stage;
  g.terrain.rebuild(g.land, {});
  const int site = Land::index({12, 24});
  stage.built.clear();
  g.terrain.update_fields({{site, 64}});
  // The chunks of the diagonal neighbours (11..13, 23..25): four chunks, ground only.
  EXPECT_EQ(stage.built.size(), 4u);
  // Both counters are read after the plot exists, so they show only what the change of level
  // causes.
  const int flora_before = stage.flora_calls;
  const int masks_before = stage.mask_calls;
  stage.built.clear();
  g.terrain.update_fields({{site, 251}});  // wetter soil
  EXPECT_TRUE(stage.built.empty());
  EXPECT_EQ(stage.flora_calls, flora_before);
  EXPECT_GT(stage.mask_calls, masks_before);
  // Cell (12, 24) begins at texel (24, 48), two texels to a cell.
  EXPECT_EQ(g.terrain.field_mask.at(24, 48, 0), 251);
  g.terrain.update_fields({{site, 251}});  // the same: nothing at all
  EXPECT_TRUE(stage.built.empty());
}

TEST(TerrainRebuild, FirstBuildOfTheLargeVillageInFrameSlices) {
  testing::VillageScope config;
  Village v(5);
  testing::build_large_village(v);
  LoggingStage stage;
  Terrain t;
  t.stage = &stage;
  std::int64_t now = 0;
  constexpr std::int64_t CHUNK_COST = 1700;  // pretend every chunk takes 1.7 ms
  // The fake clock moves only where this test moves it, so the slicing does not depend on the
  // machine's speed.
  t.clock_us = [&] { return now; };
  stage.on_ground = [&] { now += CHUNK_COST; };
  InitialBuild build = t.rebuild_initial(v.land);
  int frames = 0;
  for (bool done = false; !done; ++frames) {
    const std::int64_t start = now;
    done = build.resume();
    // A slice may run over its budget by the chunk it was building when the time ran out, but by
    // no more than that one.
    EXPECT_LE(now - start, Terrain::FRAME_BUDGET_US + CHUNK_COST);
    now += 16000;  // the rest of the frame
    // Stops the test if the build never reports that it is done.
    ASSERT_LT(frames, 100);
  }
  EXPECT_GT(frames, 5);
  EXPECT_TRUE(build.done());
  EXPECT_EQ(t.banks.size(), t.apron_chunks().size());
  for (const Cell c : t.apron_chunks()) EXPECT_TRUE(stage.grounds.contains(c));
  EXPECT_EQ(t.cached_entries(), 0u);
  EXPECT_FALSE(stage.woods.empty());
  // Built in rows: z outer, x inner.
  EXPECT_EQ(stage.built.front(), (Cell{-2, -2}));
  EXPECT_EQ(stage.built[1], (Cell{-1, -2}));
  // A build whose terrain is gone ends without touching anything.
  auto gone = std::make_unique<Terrain>();
  InitialBuild orphan = gone->rebuild_initial(v.land);
  gone.reset();
  EXPECT_TRUE(orphan.resume());
}

TEST(TerrainRebuild, WoodsStandOutsideTheMapInPatchBatches) {
  GrassLand g;
  const std::vector<WoodBatch> woods = g.terrain.outer_woods();
  ASSERT_FALSE(woods.empty());
  std::size_t trees = 0;
  for (const WoodBatch& b : woods) {
    EXPECT_EQ(b.kind, b.shape == 1 ? "bamboo" : "tree");
    for (const glm::mat4& m : b.transforms) {
      // Column 3 of a glm matrix is the translation; the world's z becomes the map's y.
      const MapPoint p{m[3].x, m[3].z};
      const Cell rounded{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
      // Cells are centred on whole numbers, hence the rounding, and a negative index means outside
      // the map.
      EXPECT_LT(Land::index(rounded), 0);
      EXPECT_FALSE(Land::coastal_trail(rounded));
      // Patches divide the raw position, without the half cell: a tree at x = -0.3 belongs to
      // patch -1 although it rounds to column 0.
      EXPECT_EQ(static_cast<int>(std::floor(p.x / 12.0)), b.patch.x);
      EXPECT_EQ(static_cast<int>(std::floor(p.y / 12.0)), b.patch.y);
      // With water only, dry ground reads 0, so a clearly negative height would mean a tree
      // standing in water.
      EXPECT_GE(g.terrain.bed_height(p, true), -0.001);
      EXPECT_NEAR(m[3].y, g.terrain.bed_height(p), 1e-4);
      // A rotation keeps the length of a basis column, so this is the scale alone.
      const float scale = glm::length(glm::vec3(m[0]));
      EXPECT_GE(scale, 0.8f - 1e-4f);
      EXPECT_LE(scale, 1.45f + 1e-4f);
      ++trees;
    }
  }
  EXPECT_GT(trees, 100u);
  EXPECT_EQ(g.terrain.outer_woods().size(), woods.size());  // seeded: the same every time
}

TEST(TerrainRebuild, SeasonsSetColoursAndRainAlwaysTheRain) {
  GrassLand g;
  g.terrain.set_pasture_weather(3, 0.4);
  EXPECT_EQ(g.stage.value(TerrainPaint::GRASS, "dormant"), std::vector<float>{1.0f});
  const glm::vec3 winter = glm::vec3(color_hex("#717565"));
  EXPECT_EQ(g.stage.value(TerrainPaint::GROUND, "grass"),
            (std::vector<float>{winter.x, winter.y, winter.z}));
  EXPECT_EQ(g.stage.value(TerrainPaint::GLOBAL, "village_leaf_tint"),
            (std::vector<float>{0.91f, 0.86f, 0.75f, 0.79f}));
  EXPECT_EQ(g.stage.value(TerrainPaint::GRASS, "rainfall"), std::vector<float>{0.4f});
  // Rain alone leaves the season's colours as they are.
  g.stage.values.erase({TerrainPaint::GROUND, "grass"});
  g.terrain.set_pasture_weather(3, 0.9);
  EXPECT_TRUE(g.stage.value(TerrainPaint::GROUND, "grass").empty());
  EXPECT_EQ(g.stage.value(TerrainPaint::GRASS, "rainfall"), std::vector<float>{0.9f});
  g.terrain.set_pasture_weather(1, 0.0);
  EXPECT_EQ(g.stage.value(TerrainPaint::GRASS, "dormant"), std::vector<float>{0.0f});
}

TEST(TerrainStages, FixedGroundWithAPassAndTownPlots) {
  RecordingTerrainStage stage;
  Terrain t;
  t.stage = &stage;
  // No Land is attached here: the ground comes from fixed_ground, row by row at z * 20 + x, and
  // from outside_ground beyond its edges.
  t.village_edges = false;
  t.map_size = {20, 16};
  t.fixed_ground.assign(20 * 16, Land::GRASS);
  for (int x = 0; x < 20; ++x) t.fixed_ground[8 * 20 + x] = Land::STONE;  // a paved street
  // Written after the street, so their crossing at (2, 8) is water.
  for (int z = 0; z < 16; ++z) t.fixed_ground[z * 20 + 2] = Land::WATER;  // a stream
  t.chunk_size = 16;
  t.outside_ground = [](Cell) { return Land::GRASS; };
  t.town_pass = MapPoint{20.0, 8.0};
  t.update_road_mask();
  EXPECT_EQ(t.road_mask.origin, (Cell{-1, -12}));
  // This time the long margins are 15 columns to the east, where the pass begins, and 12 rows to
  // the north.
  EXPECT_EQ(t.road_mask.width, 20 + 15 + 1);
  EXPECT_EQ(t.road_mask.height, 16 + 1 + 12);
  // Street cell (5, 8) minus the origin (-1, -12) is texel (6, 20).
  EXPECT_EQ(t.road_mask.at(1 + 5, 12 + 8), 255);
  EXPECT_EQ(stage.value(TerrainPaint::GROUND, "village_coast_exit"), std::vector<float>{0.0f});
  const int garden = 5 * 20 + 5;
  t.install_town_fields({garden});
  EXPECT_EQ(t.field_mask.width, 40);
  EXPECT_EQ(t.field_mask.height, 32);
  for (const auto& [x, z] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) {
    EXPECT_EQ(t.field_mask.at(x, z, 0), 251);
    EXPECT_EQ(t.field_mask.at(x, z, 1), 0);
  }
  EXPECT_TRUE(t.grass_exclusions().contains(garden));
  EXPECT_EQ(t.tile_divisions({5, 5}), t.web_mesh ? 8 : 16);
  // Cell (5, 5) spans 4.5 to 5.5, so 5.25 is the middle of its south-east plot, away from the
  // edges where the relief fades to the bed.
  EXPECT_GT(t.ground_height({5.25, 5.25}), t.bed_height({5.25, 5.25}));  // each cell is four plots
  EXPECT_GT(t.bed_height({30.0, 8.0}), 0.5);                             // up the pass
  // With chunks of 16 cells, chunk (1, 0) holds the town's last four columns and the start of the
  // pass.
  for (const Cell c : {Cell{0, 0}, Cell{1, 0}, Cell{-1, -1}}) t.update_chunk(c);
  t.finish_rebuild();
  ASSERT_TRUE(stage.grounds.contains({0, 0}));
  EXPECT_FALSE(stage.grounds.at({0, 0}).shadows);  // the town's own ground is flat
  EXPECT_TRUE(stage.grounds.at({1, 0}).shadows);   // the pass rises above 0.08
  EXPECT_TRUE(stage.waters.contains({0, 0}));
  EXPECT_GT(stage.paving.at({0, 0}).triangle_count(), 0u);
  EXPECT_TRUE(stage.fences.empty());  // fences belong to the village
  // The lookup throws if the chunk received no flora, so a missing delivery cannot pass unnoticed.
  for (const glm::mat4& m : stage.flora.at({0, 0}).poses) {
    const Cell cell{static_cast<int>(std::floor(m[3].x + 0.5f)),
                    static_cast<int>(std::floor(m[3].z + 0.5f))};
    EXPECT_NE(cell, (Cell{5, 5}));  // no grass on the garden
  }
}

}  // namespace
}  // namespace vellmar
