// Ground flora: repeatable sampling, grass kept off ordered cells and back after cancelling, no
// tuft under water, and no batch without grass.
#include "game/vellmar/terrain/ground_flora.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/terrain_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using testing::GrassLand;

// Tufts standing on a cell, by the cell of their position.
int tufts_on(const FloraSample& s, Cell cell) {
  int n = 0;
  for (const glm::mat4& m : s.poses) {
    // Column 3 of a pose is its translation. Cells are centred on whole coordinates, so adding 0.5
    // before the floor picks the nearest cell: x from 2.5 up to just under 3.5 counts as cell 3,
    // and -0.6 as cell -1.
    n += static_cast<int>(std::floor(m[3].x + 0.5f)) == cell.x &&
         static_cast<int>(std::floor(m[3].z + 0.5f)) == cell.y;
  }
  return n;
}

TEST(GroundFlora, RowByRowIsTheWholeChunkAndNothingUnderWater) {
  GrassLand g;
  g.fill({3, 3}, 2, Land::WATER);
  g.fill({14, 4}, 1, Land::STONE);
  g.terrain.grass_exclusions().insert(Land::index({8, 8}));
  // The chunk at x = -1 brings in negative cell coordinates.
  for (const Cell chunk : {Cell{0, 0}, Cell{1, 0}, Cell{-1, 0}}) {
    const FloraSample whole = g.terrain.flora->sample_chunk(g.terrain, chunk);
    FloraSample rows;
    // Rows are appended in ascending order because the vector comparison below is sensitive to
    // order as well as content.
    for (int r = 0; r < g.terrain.chunk_size; ++r) {
      const FloraSample one = g.terrain.flora->sample_chunk(g.terrain, chunk, r, 1);
      rows.poses.insert(rows.poses.end(), one.poses.begin(), one.poses.end());
      rows.inks.insert(rows.inks.end(), one.inks.begin(), one.inks.end());
    }
    // Two empty samples would also compare equal, so the chunk must hold tufts for the comparison
    // to mean anything.
    ASSERT_FALSE(whole.poses.empty());
    EXPECT_EQ(whole.poses, rows.poses);
    EXPECT_EQ(whole.inks, rows.inks);
    for (std::size_t i = 0; i < whole.poses.size(); ++i) {
      EXPECT_GE(whole.poses[i][3].y, -0.008f);
      const glm::vec4 ink = whole.inks[i];
      EXPECT_GE(ink.x, 0.0f);
      EXPECT_LE(ink.x, 1.0f);
      // Unlike ink.x, which may reach 1, ink.z stays strictly below it.
      EXPECT_GE(ink.z, 0.0f);
      EXPECT_LT(ink.z, 1.0f);
    }
  }
  const FloraSample near = g.terrain.flora->sample_chunk(g.terrain, {0, 0});
  EXPECT_EQ(tufts_on(near, {3, 3}), 0);  // water
  EXPECT_EQ(tufts_on(near, {8, 8}), 0);  // excluded
  // An ordinary grass cell of the same sample must hold tufts, otherwise the two zero counts above
  // could come from a sample that is merely sparse.
  EXPECT_GT(tufts_on(near, {9, 9}), 0);
  // Bank cells often carry the bank accent (frame 5).
  int bank_accents = 0;
  // The comparison with 1.0 is exact, and each match adds one to the count.
  for (const glm::vec4& ink : near.inks) bank_accents += ink.x == 1.0f;
  EXPECT_GT(bank_accents, 0);
}

TEST(GroundFlora, NoBatchForAChunkWithoutGrass) {
  GrassLand g;
  for (int z = 12; z < 24; ++z) {
    for (int x = 12; x < 24; ++x) g.land.ground[Land::index({x, z})] = Land::STONE;
  }
  // The loop writes the ground array directly, so the land is refreshed once before any chunk is
  // built from it.
  g.land.refresh();
  g.terrain.update_chunk({1, 1});
  g.terrain.update_chunk({0, 1});
  EXPECT_FALSE(g.terrain.flora->patches.contains({1, 1}));
  EXPECT_FALSE(g.stage.flora.contains({1, 1}));
  EXPECT_TRUE(g.stage.flora.contains({0, 1}));
  // Grass coming back brings a batch; losing it frees the node again.
  g.set({15, 15}, Land::GRASS);
  g.terrain.update_chunk({1, 1});
  // A single grass cell is enough for the chunk to get a batch.
  EXPECT_TRUE(g.stage.flora.contains({1, 1}));
  g.set({15, 15}, Land::STONE);
  g.terrain.update_chunk({1, 1});
  // The entry existed a moment ago, and the recording stage erases it only when handed null, so
  // its absence shows the node was freed.
  EXPECT_FALSE(g.stage.flora.contains({1, 1}));
}

TEST(GroundFlora, CardAndMaterial) {
  const Mesh card = GroundFlora::card();
  ASSERT_EQ(card.surfaces.size(), 1u);
  // The bounds start crossed, so the first vertex replaces them; a card without vertices would
  // fail both height checks.
  float low = 1.0f, high = -1.0f;
  for (const MeshVertex& v : card.surfaces[0].vertices) {
    low = std::min(low, v.position.y);
    high = std::max(high, v.position.y);
  }
  EXPECT_FLOAT_EQ(low, -0.1f);
  EXPECT_FLOAT_EQ(high, 0.9f);
  EXPECT_EQ(card.surfaces[0].material.shader, "ground_flora");
  EXPECT_EQ(card.surfaces[0].material.textures.at("atlas"), GROUND_FLORA_ATLAS);
}

class FloraOrders : public testing::ConstructionTest {};

TEST_F(FloraOrders, AnOrderClearsItsTuftsAndCancellingBringsThemBack) {
  village.copper = 5000;
  carry("wood", 100);
  carry("rock", 100);
  World world;
  world.setup(village);
  world.refresh_map();
  RecordingTerrainStage stage;
  Terrain terrain;
  terrain.stage = &stage;
  terrain.rebuild(village.land, {});
  terrain.flora->sync_sites(terrain, world);
  const Cell lot{3, 13};
  const Cell chunk = terrain.chunk_of(lot);
  // A copy, since the stage overwrites its entry when the chunk is sampled again. It is taken
  // after the first sync, so sites already in the world are part of the baseline.
  const FloraSample before = stage.flora.at(chunk);
  ASSERT_GT(tufts_on(before, lot), 0);
  ASSERT_TRUE(place_order(village, "home", {Land::index(lot)}).ok);
  const int calls = stage.flora_calls;
  terrain.flora->sync_sites(terrain, world);
  // The counter also rises for null batches; how many chunks are resampled is left open.
  EXPECT_GT(stage.flora_calls, calls);
  EXPECT_EQ(tufts_on(stage.flora.at(chunk), lot), 0);
  EXPECT_TRUE(terrain.flora->exclusions.contains(Land::index(lot)));
  // Nothing changed: nothing rebuilt.
  const int settled = stage.flora_calls;
  terrain.flora->sync_sites(terrain, world);
  EXPECT_EQ(stage.flora_calls, settled);
  ASSERT_TRUE(cancel_order(village, village.serial).ok);
  terrain.flora->sync_sites(terrain, world);
  // Exact equality: the regrown tufts must match the baseline in place, order and ink, with no
  // trace of the cancelled order.
  EXPECT_EQ(stage.flora.at(chunk).poses, before.poses);
  EXPECT_EQ(stage.flora.at(chunk).inks, before.inks);
}

}  // namespace
}  // namespace vellmar
