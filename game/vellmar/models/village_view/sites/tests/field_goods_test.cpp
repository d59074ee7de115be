// Goods piles, parcels and crops of the village view: which pile a cell shows and where it
// rests, the drop curve, parcels leaving with their carrier, plot scale, soil and plants.
#include "game/vellmar/models/village_view/sites/field_goods.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/vellmar/models/foliage/crop_plants.hpp"
#include "game/vellmar/models/village_view/tests/view_stage.hpp"
#include "game/vellmar/village/ground.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

class FieldGoodsTest : public testing::ViewStage {
 protected:
  void lay(std::vector<Value> piles) {
    village.ground_piles = Value::array();
    for (Value& p : piles) village.ground_piles.push_back(std::move(p));
    ++village.goods_revision;
    frame();
  }
  static Value pile(int id, int cell, const char* item, double settle) {
    return {{"id", id}, {"cell", cell}, {"item", item}, {"amount", 2}, {"settle", settle}};
  }
  engine::Vec3 at(engine::NodeId node) const {
    const engine::Mat4 m = view.world3d.global_transform(node);
    return {m.m[12], m.m[13], m.m[14]};
  }
  FieldGoods& goods() { return *view.goods; }
};

TEST_F(FieldGoodsTest, EachCellShowsTheLongestSettlingPileFirstOnTies) {
  const int a = dry_cell(12, 20), b = dry_cell(20, 30);
  ASSERT_GE(a, 0);
  lay({pile(1, a, "wood", 0.0), pile(2, a, "rock", 0.2), pile(3, a, "rice", 0.2),
       pile(4, b, "wood", 0.0), pile(5, b, "rock", 0.0)});
  ASSERT_EQ(goods().piles.size(), 2u);
  EXPECT_EQ(goods().shown[a].first, "rock");  // the longer settle, the first of two equal
  EXPECT_EQ(goods().shown[b].first, "wood");
  EXPECT_TRUE(goods().falling.contains(a));
  EXPECT_FALSE(goods().falling.contains(b));
  // A pile that goes frees its model; an unknown item still shows a package.
  lay({pile(6, b, "no_such_item", 0.0)});
  EXPECT_EQ(goods().piles.size(), 1u);
  EXPECT_TRUE(goods().piles.contains(b));
  // A pile off the map is skipped.
  lay({pile(7, -5, "wood", 0.0), pile(8, 99999, "wood", 0.0)});
  EXPECT_TRUE(goods().piles.empty());
}

TEST_F(FieldGoodsTest, BankPilesMoveToTheDriestSpotAndDockPilesStandOnTheDeck) {
  const Terrain& t = *view.terrain;
  // A cell whose usual spot lies on the bank.
  int bank = -1;
  for (int c = 0; c < Land::CELL_COUNT && bank < 0; ++c) {
    const MapPoint p = Land::lot_point(c);
    if (village.land.ground[std::size_t(c)] != Land::GRASS) continue;
    if (t.bed_height({p.x + 0.19, p.y + 0.21}) < -0.05 &&
        t.bed_height({p.x - 0.19, p.y - 0.21}) > -0.01)
      bank = c;
  }
  ASSERT_GE(bank, 0);
  lay({pile(1, bank, "wood", 0.0)});
  const engine::Vec3 rest = at(goods().piles.at(bank));
  const MapPoint c = Land::lot_point(bank);
  const MapPoint spot{rest.x, rest.z};
  EXPECT_GT(t.bed_height(spot), t.bed_height({c.x + 0.19, c.y + 0.21}));
  bool listed = false;
  for (MapPoint o : {MapPoint{0, 0}, {-0.19, 0.21}, {0.19, -0.21}, {-0.19, -0.21}})
    listed = listed || (std::abs(c.x + o.x - spot.x) < 1e-4 && std::abs(c.y + o.y - spot.y) < 1e-4);
  EXPECT_TRUE(listed);
  // No spot tried before it was dry enough to stop at, and none after it is higher.
  EXPECT_GE(t.bed_height(spot), -0.03);

  // A two-cell deck: the pile's spot lies inside its rim, on the deck.
  const int deck = dry_cell(12, 24, 1.0);
  village.land.dock_tiles[deck] = deck;
  village.land.dock_tiles[deck + 1] = deck;
  village.land.dock_sizes[deck] = {2.0, 1.0};
  lay({pile(2, deck, "wood", 0.0)});
  const auto mesh = view.world3d.node(goods().piles.at(deck))->mesh;
  const double low = mesh ? mesh->bounds().min.y : 0.0;
  EXPECT_NEAR(at(goods().piles.at(deck)).y + low - 0.002, Land::DOCK_DECK_HEIGHT, 1e-5);
}

TEST_F(FieldGoodsTest, TheDropFallsLandsSquashedBouncesAndUnfolds) {
  struct Row {
    double progress, lift, sx, sy;
  };
  const Row rows[] = {
      {0.0, 0.13, 0.78, 0.78},  // from 0.13 up, at 78 % size
      {0.62, 0.0, 1.07, 0.86},  // lands with a 14 % squash
      {0.81, 0.032, 1.0, 1.0},  // the top of the bounce
      {1.0, 0.0, 1.0, 1.0},     // at rest, full size
  };
  for (const Row& r : rows) {
    const FieldGoods::Drop d = FieldGoods::settle_curve((1.0 - r.progress) * 0.28);
    EXPECT_NEAR(d.progress, r.progress, 1e-9) << r.progress;
    EXPECT_NEAR(d.lift, r.lift, 1e-3) << r.progress;
    EXPECT_NEAR(d.scale.x, r.sx, 1e-3) << r.progress;
    EXPECT_NEAR(d.scale.y, r.sy, 1e-3) << r.progress;
  }
  EXPECT_EQ(FieldGoods::settle_curve(5.0).progress, 0.0);
  EXPECT_EQ(FieldGoods::settle_curve(-1.0).progress, 1.0);
}

TEST_F(FieldGoodsTest, DroppedGoodsSettleAcrossSteps) {
  const int cell = dry_cell(14, 22);
  drop_goods(village, cell, "wood", 3, -1);
  frame();
  ASSERT_TRUE(goods().falling.contains(cell));
  const double rest = goods().shown[cell].second;
  // The banked remainder carries the fall between steps, never more than 0.05 s ahead.
  frame(0.016, 0.04);
  const double early = at(goods().piles.at(cell)).y;
  EXPECT_GT(early, rest + 0.05);
  for (int i = 0; i < 30; ++i) {
    settle_ground(village, 1.0 / 60.0);
    frame(1.0 / 60.0, 0.01);
  }
  EXPECT_FALSE(goods().falling.contains(cell));
  EXPECT_NEAR(at(goods().piles.at(cell)).y, rest, 1e-5);
}

TEST_F(FieldGoodsTest, ParcelsWaitAtTheStoreUntilTheirCarrierTakesThem) {
  const int store = dry_cell(16, 24, 2.0);
  village.add_house(store, "warehouse");
  Value parcel = {{"site", store}, {"item", "wood"}, {"amount", 4}, {"carrier", 0}};
  Value other = {{"site", store}, {"item", "rock"}, {"amount", 2}, {"carrier", 0}};
  Value order = {{"id", 77},
                 {"kind", "home"},
                 {"anchor", dry_cell(10, 30)},
                 {"work", 0.0},
                 {"parcels", Value::array({parcel, other})}};
  village.orders = Value::array({order});
  frame();
  ASSERT_EQ(goods().reserved_piles.size(), 2u);
  const engine::Vec3 wood = at(goods().reserved_piles.at("77|" + std::to_string(store) + "|wood"));
  const engine::Vec3 rock = at(goods().reserved_piles.at("77|" + std::to_string(store) + "|rock"));
  EXPECT_NEAR(wood.x - rock.x, 0.48, 1e-4);  // wood to the right of the other goods
  village.orders[0]["parcels"][0]["carrier"] = 12;
  frame();
  EXPECT_EQ(goods().reserved_piles.size(), 1u);
  village.orders = Value::array();
  frame();
  EXPECT_TRUE(goods().reserved_piles.empty());
}

TEST_F(FieldGoodsTest, PlotsShadeTheSoilAndGrowTheirCrops) {
  EXPECT_EQ(FieldGoods::soil_shade(0.0), 64);
  EXPECT_EQ(FieldGoods::soil_shade(-1.0), 64);
  EXPECT_EQ(FieldGoods::soil_shade(0.01), 251);
  const int cell = dry_cell(12, 26, 1.5);
  const int quarter = cell + Land::CELL_COUNT * 2;
  EXPECT_EQ(FieldGoods::crop_scale(quarter, 0.0), glm::vec3(0.5f, 0.35f, 0.5f));
  EXPECT_EQ(FieldGoods::crop_scale(cell, 1.0), glm::vec3(1.0f));
  village.add_house(cell, "farm");
  BuildingRecord& plot = *village.house(cell);
  plot["crop"] = "wheat";
  plot["growth"] = 0.5;
  plot["moisture"] = 1.0;
  frame();
  ASSERT_TRUE(goods().ears.contains(cell));
  EXPECT_EQ(view.terrain->field_levels.at(cell), 251);
  const auto unripe = view.world3d.node(goods().ears.at(cell))->mesh;
  ASSERT_NE(unripe, nullptr);
  plot["growth"] = 1.0;  // ripening swaps in the ripe plants
  plot["moisture"] = 0.0;
  frame();
  EXPECT_NE(view.world3d.node(goods().ears.at(cell))->mesh, unripe);
  EXPECT_EQ(view.terrain->field_levels.at(cell), 64);
  plot["crop"] = "";
  frame();
  EXPECT_FALSE(goods().ears.contains(cell));
}

TEST(CropMesh, TheSameCropGivesTheSameBytesAndEveryCropItsOwnPlants) {
  const char* crops[] = {"rice",    "wheat",          "millet",     "chive",        "scallion",
                         "spinach", "mustard",        "radish",     "cucumber",     "eggplant",
                         "soybean", "winter_cabbage", "broad_bean", "no_such_crop", ""};
  std::set<std::size_t> sizes;
  for (const char* crop : crops) {
    for (bool ripe : {false, true}) {
      const Mesh a = crop_mesh(crop, ripe), b = crop_mesh(crop, ripe);
      ASSERT_EQ(a.surfaces.size(), 1u) << crop;
      const auto& va = a.surfaces[0].vertices;
      ASSERT_EQ(va.size(), b.surfaces[0].vertices.size());
      EXPECT_EQ(std::memcmp(va.data(), b.surfaces[0].vertices.data(), va.size() * sizeof(va[0])),
                0);
      ASSERT_EQ(a.surfaces[0].uv.size(), va.size());
      for (const glm::vec2& uv : a.surfaces[0].uv) {
        ASSERT_GE(uv.x, 0.0f);
        ASSERT_LT(uv.x, 1.0f);
        ASSERT_GE(uv.y, 0.0f);
        ASSERT_LE(uv.y, 1.0f);
      }
      EXPECT_EQ(a.surfaces[0].material.shader, "crop_foliage");
      sizes.insert(va.size());
    }
  }
  EXPECT_GE(sizes.size(), 12u);
  // Ripe and unripe draw from different streams.
  EXPECT_NE(std::memcmp(crop_mesh("spinach", true).surfaces[0].vertices.data(),
                        crop_mesh("spinach", false).surfaces[0].vertices.data(), 64),
            0);
}

TEST_F(FieldGoodsTest, PlotsAtTheWaterLoseThePlantsInIt) {
  const Terrain& t = *view.terrain;
  const std::size_t flat = crop_mesh("rice", true).surfaces[0].vertices.size();
  // On dry ground the following mesh keeps every plant.
  const int dry = dry_cell(12, 26, 1.5);
  EXPECT_EQ(crop_mesh("rice", true, &t, Land::lot_point(dry)).surfaces[0].vertices.size(), flat);
  // Out in the river nothing stands; on the bank only some plants do.
  int wet = -1, edge = -1;
  for (int c = 0; c < Land::CELL_COUNT; ++c) {
    const MapPoint p = Land::lot_point(c);
    if (t.bed_height(p) < -0.3 && wet < 0) wet = c;
    if (edge < 0 && t.bed_height({p.x - 0.45, p.y}) < -0.2 &&
        t.bed_height({p.x + 0.45, p.y}) > -0.01)
      edge = c;
  }
  ASSERT_GE(wet, 0);
  ASSERT_GE(edge, 0);
  EXPECT_TRUE(crop_mesh("rice", true, &t, Land::lot_point(wet)).surfaces.empty());
  const Mesh bank = crop_mesh("rice", true, &t, Land::lot_point(edge));
  ASSERT_FALSE(bank.surfaces.empty());
  EXPECT_LT(bank.surfaces[0].vertices.size(), flat);
}

}  // namespace
}  // namespace vellmar
