// The regional atlas: the regions meeting at their junctions, framing, the stepped build and its
// cancelling, the village's places, batching, the ground mask and the hinterland's trees.
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/primitives.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::view {
namespace {

struct AtlasTest : ::testing::Test {
  int textures = 0;
  ModelMaterials materials{[](const std::string&) -> engine::ShaderId { return 4; },
                           [](const std::string&) -> engine::TextureId { return 0; }};
  // Declared after `materials` and `textures`, because it keeps a reference to the first and its
  // maker counts in the second.
  RegionalAtlas atlas{materials,
                      [this](int, int, const std::vector<std::uint8_t>&) {
                        // Counts before it returns, so the first id is 1 and never 0, which the
                        // atlas takes for no texture.
                        return engine::TextureId(++textures);
                      },
                      [](const std::string&) { return engine::TextureId(0); }};
};

void expect_near(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Neighbouring regions must give the same world point where a road crosses between them. For the
// village, 92.4 - 4 x 1.35 = 87 and 33.875 + 7.5 x 1.35 = 44, the town's (87, 44). Village and
// coast meet at x = 97.125: 92.4 + 3.5 x 1.35 and 93.8 + 3.5 x 0.95.
TEST_F(AtlasTest, RegionsMeetAtTheirJunctions) {
  atlas.place_regions();
  expect_near(atlas.world_point(atlas.village, {-4.0f, 7.5f}), atlas.world_point(atlas.city, {87, 44}));
  expect_near(atlas.world_point(atlas.coast, {3.5f, -41.0f}), {97.125f, 0.0f, 99.1475f});
  expect_near(atlas.world_point(atlas.village, {3.5f, 48.35f}), {97.125f, 0.0f, 99.1475f});
  expect_near(RegionalAtlas::village_origin(), {92.4f, 0.0f, 33.875f});
  expect_near(RegionalAtlas::coast_origin(), {93.8f, 0.0f, 138.0975f});
  // The coast's origin plus its shore row at the coast's scale: 138.0975 + 10.2 x 0.95.
  EXPECT_NEAR(RegionalAtlas::shore(), 147.7875, 1e-4);
}

TEST_F(AtlasTest, FitHeightKeepsTheFootprintOnScreen) {
  // The view must be tall enough for both directions. At 1600 by 900 the width needs 200 x 900 /
  // 1600 = 112.5, more than the 100 of the height; on a square screen it needs the full 200.
  atlas.projected_span = {200.0f, 100.0f};
  EXPECT_FLOAT_EQ(atlas.fit_height({1600, 900}), 112.5f);
  EXPECT_FLOAT_EQ(atlas.fit_height({800, 800}), 200.0f);
  EXPECT_FLOAT_EQ(atlas.fit_height({0, 0}), 100.0f) << "a screen without size divides by nothing";
}

TEST_F(AtlasTest, ACancelledBuildLeavesOnlyWhatWasBuilt) {
  testing::VillageScope config;
  Village v(1);
  int asks = 0;
  // The answers are true, true, false, so the hinterland and town steps run and the village step
  // does not. The null town makes the atlas build its own layout.
  atlas.build({&v, {}, nullptr, 2}, [&] { return ++asks <= 2; });
  EXPECT_TRUE(atlas.places.empty()) << "nothing before the first frame";
  // Ends on a stop as well as on a finished build, since `advance` returns true for both.
  while (!atlas.advance()) {
  }
  EXPECT_TRUE(atlas.finished());
  // The hinterland pins nothing, so the labels that exist all come from the town step.
  for (const AtlasPlaceRecord& p : atlas.places) EXPECT_EQ(p.region, "city") << p.title;
  EXPECT_FALSE(atlas.places.empty());
  // Still the starting value, because framing runs after the last step and a stopped build never
  // gets there.
  EXPECT_EQ(atlas.projected_span.x, 1.0f);
  EXPECT_EQ(atlas.projected_span.y, 1.0f);
}

TEST_F(AtlasTest, AWholeBuildPlacesEveryRegionAndFrames) {
  testing::VillageScope config;
  Village v(1);
  atlas.build({&v, {}, nullptr, 3});
  ASSERT_TRUE(atlas.finished());
  int majors = 0, village = 0, coast = 0;
  for (const AtlasPlaceRecord& p : atlas.places) {
    majors += p.major;
    village += p.region == "village";
    coast += p.region == "coast";
  }
  EXPECT_EQ(majors, 4) << "town, mine, village and fort";
  // The village's name and its road make two pins by themselves, so a third has to come from a
  // house.
  EXPECT_GT(village, 2);
  EXPECT_EQ(coast, 4);
  EXPECT_GT(atlas.projected_span.x, 100.0f);
  EXPECT_EQ(atlas.world.environment.background, engine::Color::rgb8(0xD9DDBF));
  // The shore's map point is not its label's.
  for (const AtlasPlaceRecord& p : atlas.places) {
    // Finds the shore's pin by its map point, COAST_ROWS + 0.9 = 9.9, and then expects its label
    // at 10.2 and the default height of 0.5.
    if (p.region == "coast" && std::fabs(p.map_point.y - 9.9f) < 1e-4f) {
      EXPECT_NEAR(p.anchor.z, atlas.world_point(atlas.coast, {3.5f, 10.2f}, 0.5f).z, 1e-3f);
    }
  }
}

TEST_F(AtlasTest, BuildingsAreLabelledAtTheirFootprintAndWalkedToAtTheirLot) {
  testing::VillageScope config;
  Village v(1);
  // A kind two cells square at cell (5, 6), and a farm on a quarter lot.
  std::string square;
  const int site = Land::index({5, 6});
  // Looks for a fitting kind in the catalogue, so the test does not depend on one building's name.
  // Farms are left out because the second house is one.
  for (const auto& [kind, row] : Catalog::BUILD()) {
    const Extent e = v.lot_size(site, kind, false);
    if (e.w == 2 && e.h == 2 && kind != "farm") {
      square = kind;
      break;
    }
  }
  ASSERT_FALSE(square.empty());
  // Clears the starting houses, so the labels with a kind come from the two added here.
  v.houses = engine::Value::object();
  v.add_house(site, square);
  // Adding CELL_COUNT to a cell's index makes it a quarter lot, which is how `add_village` tells
  // the two apart.
  const int quarter = Land::index({9, 12}) + Land::CELL_COUNT;
  v.add_house(quarter, "farm");
  atlas.build({&v, {}, nullptr, 1});
  bool found_square = false, found_farm = false;
  for (const AtlasPlaceRecord& p : atlas.places) {
    if (p.kind == square) {
      found_square = true;
      // The middle of cells 5 to 6 and 6 to 7 is (5.5, 6.5), while the map point stays at the
      // lot's own cell.
      expect_near(p.anchor, atlas.world_point(atlas.village, {5.5f, 6.5f}, 0.5f));
      EXPECT_EQ(p.map_point.x, 5.0f);
      EXPECT_EQ(p.map_point.y, 6.0f);
    }
    if (p.kind == "farm") found_farm = true;
  }
  EXPECT_TRUE(found_square);
  EXPECT_TRUE(found_farm);
  // The quarter-lot farm's patch is the small one.
  bool small_patch = false;
  atlas.world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.mesh && n.parent == atlas.village) {
      const engine::Aabb b = n.mesh->bounds();
      // The patch is recognised by its width, 0.47 for a quarter lot against 0.9 for a whole cell.
      small_patch = small_patch || std::fabs((b.max.x - b.min.x) - 0.47f) < 1e-4f;
    }
  });
  EXPECT_TRUE(small_patch);
}

TEST_F(AtlasTest, ThreeOfAMeshBatchTwoStay) {
  atlas.place_regions();
  auto box = engine::Mesh::make(engine::box_mesh({1, 1, 1}));
  auto other = engine::Mesh::make(engine::box_mesh({2, 1, 1}));
  std::vector<engine::NodeId> boxes, others;
  for (int i = 0; i < 3; ++i) boxes.push_back(atlas.put(atlas.coast, box, {float(i), 0.0f}));
  for (int i = 0; i < 2; ++i) others.push_back(atlas.put(atlas.coast, other, {0.0f, float(i)}));
  // Counted after the five nodes are in. One more afterwards means that the three boxes made one
  // batch, the pair made none, and no member was removed.
  const std::size_t before = atlas.world.node_count();
  atlas.batch_scenery(atlas.coast);
  EXPECT_EQ(atlas.world.node_count(), before + 1);
  for (engine::NodeId n : boxes) EXPECT_FALSE(atlas.world.node(n)->visible);
  for (engine::NodeId n : others) EXPECT_TRUE(atlas.world.node(n)->visible);
  // The batch keeps each member where it stood in the region.
  atlas.world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.kind != engine::Node3D::Kind::MULTIMESH) return;
    ASSERT_EQ(n.multimesh->capacity(), 3);
    // The third box stands at x = 2 in the coast's own space. A transform left in world space
    // would give about 95.7.
    EXPECT_NEAR(engine::translation_of(n.multimesh->transforms()[2]).x, 2.0f, 1e-5f);
  });
}

TEST(AtlasMask, ColoursCodeTheGround) {
  const int kinds[] = {Land::WATER, Land::DRY, Land::EARTH, Land::STONE, Land::GRASS};
  // The sampler must be given atlas cells, not pixel positions: x runs from 10 to 14, and taking
  // off 10 picks the kind.
  const auto rgba = RegionalAtlas::ground_mask({10, 20}, {5, 1}, [&](Cell c) { return kinds[c.x - 10]; });
  const std::uint8_t want[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rgba[std::size_t(4 * i + k)], want[i][k]) << i;
    EXPECT_EQ(rgba[std::size_t(4 * i + 3)], 255);
  }
}

TEST(AtlasTrees, StandOnlyOnOpenGrassAndArePinned) {
  // A plain layout, the same as `build` makes when no town is given.
  const TownLayout town;
  const auto trees = RegionalAtlas::hinterland_trees(town);
  ASSERT_FALSE(trees.empty());
  for (const RegionalAtlas::Tree& t : trees) {
    // The same rectangle that `hinterland_trees` skips, 92 by 68 from (-2, -2), with its far edges
    // open.
    EXPECT_FALSE(t.at.x >= -2 && t.at.x < 90 && t.at.y >= -2 && t.at.y < 66) << "in the town";
    const Cell cell{int(std::lround(t.at.x)), int(std::lround(t.at.y))};
    EXPECT_EQ(RegionalAtlas::hinterland_sampler(town, cell), Land::GRASS);
    EXPECT_GE(t.scale, 1.1f);
    EXPECT_LT(t.scale, 2.1f);
  }
  // Pins the seed, the order of draws and the skip rules together; a change to one of them will
  // most likely show here.
  EXPECT_EQ(trees.size(), 908u);
  // This tree comes from the grid point (-64, -80), the third of the first row, shifted by about
  // 0.17 and -0.60. The two points before it were skipped.
  EXPECT_NEAR(trees[0].at.x, -63.8312f, 1e-3f);
  EXPECT_NEAR(trees[0].at.y, -80.6013f, 1e-3f);
  EXPECT_EQ(trees[0].group, 1);
}

}  // namespace
}  // namespace vellmar::view
