// The player's packs: put on from a stock or the ground, taken off, swapped and recycled.
#include "game/vellmar/labour/player_packs.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

// A warehouse and a small chest; the player wears the cloth pack with 3 grain in it.
class PacksTest : public testing::StockTest {
 protected:
  // The warehouse and chest coordinates here must stay equal to those in the warehouse and chest
  // constants below, since a building is looked up by the tile it was built on.
  PacksTest() {
    build(0, 14, "warehouse");
    build(2, 14, "locker");
    village.player["bag"] = Grid::pocket("pack_cloth");
    stack(bag(), "grain", 3);
  }
  Value& bag() { return village.player["bag"]; }
  std::string worn() { return engine::get_text(village.player, "pack_kind"); }
  // Dereferences the house without a check, so the site must be one a test has already built.
  ItemGridRecord& grid(int site) { return inventory_grid(*village.house(site)); }
  // A pocket of the kind holding `n` units of the item.
  static Value pocket(const char* kind, const char* item, int n) {
    // The store is itself an expectation, so a pocket too small for its contents fails the test
    // here instead of quietly producing a pack with less in it.
    Value p = Grid::pocket(kind);
    EXPECT_TRUE(Grid::store_piece(p, item, Value::object(), n));
    return p;
  }
  // A pack pile at the cell bound for the warehouse, settled unless asked otherwise.
  int ground_pack(int cell, const char* kind, const Value& contents, bool settled = true) {
    // The new pile is taken to be the last in ground_piles. Both the settle override and the
    // returned id read that last entry, so no other drop may come between them.
    drop_goods(village, cell, kind, 1, warehouse, false, -1, contents);
    if (settled) village.ground_piles.back()["settle"] = 0.0;
    return static_cast<int>(engine::get_int(village.ground_piles.back(), "id"));
  }

  const int warehouse = at(0, 14), chest = at(2, 14), spot = at(4, 18);
};

TEST_F(PacksTest, PackFromAStockTakesTheWornOnesPlace) {
  ItemGridRecord& store = grid(warehouse);
  stack(store, "wood", 5);
  ASSERT_TRUE(Grid::place(store, "pack_hide", 7, {3, 1}));
  (*Grid::find_piece(store, 7))["pocket"] = pocket("pack_hide", "ore", 2);
  // Copied before the swap, because the later check only asks that the revision has grown, not by
  // how much.
  const auto revision = village.inventory_revision;

  ASSERT_TRUE(equip_pack(village, warehouse, 7));
  EXPECT_EQ(worn(), "pack_hide");
  EXPECT_EQ(Grid::count(bag(), "ore"), 2);
  // The bag takes its size from the pack being worn: with the hide pack on it is a grid of 12 by
  // 3.
  EXPECT_EQ(bag()["w"], 12);
  EXPECT_EQ(bag()["h"], 3);
  EXPECT_TRUE(engine::get_bool(bag(), "personal"));
  EXPECT_GT(village.inventory_revision, revision);
  // The piece is looked up again by the old id. The cloth pack has inherited id 7 and cell (3, 1)
  // from the hide pack, with its 3 grain still in its pocket.
  const ItemPieceRecord* left = Grid::find_piece(grid(warehouse), 7);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ((*left)["item"], "pack_cloth");
  EXPECT_EQ((*left)["x"], 3);
  EXPECT_EQ((*left)["y"], 1);
  EXPECT_EQ(Grid::count((*left)["pocket"], "grain"), 3);
  EXPECT_EQ(grid(warehouse)["pieces"].size(), 2u);

  // Only a pack is put on, and only from a building that keeps stock.
  const int wood = static_cast<int>(engine::get_int(grid(warehouse)["pieces"][0], "id"));
  const Value before = village.player;
  // Four refusals: a piece that is no pack, an id not in the store, the manor, and a tile where
  // the test builds nothing. Piece 7 is still a pack in the warehouse, so in the last two pairs
  // only the site is at fault.
  for (auto [site, id] : {std::pair{warehouse, wood}, std::pair{warehouse, 99},
                          std::pair{village.manor_site, 7}, std::pair{at(20, 30), 7}}) {
    EXPECT_FALSE(equip_pack(village, site, id)) << site << " " << id;
  }
  EXPECT_EQ(village.player, before);
}

TEST_F(PacksTest, TakingThePackOffNeedsRoomAndAStore) {
  ItemGridRecord& box = grid(chest);
  const auto cells = engine::get_int(box, "w") * engine::get_int(box, "h");
  // Runs once per cell, so filling the chest relies on every call adding a piece of its own
  // instead of topping up an earlier one.
  for (int i = 0; i < cells; ++i) stack(box, "wood", 1);
  const Value before = village.player;
  EXPECT_FALSE(store_worn_pack(village, chest));  // full
  build(12, 2, "inn");
  EXPECT_FALSE(store_worn_pack(village, at(12, 2)));               // not a store
  EXPECT_FALSE(store_pack_in(village, village.player["hotbar"]));  // a personal grid
  // One comparison covers all three refusals: neither the bag, its contents nor the worn kind may
  // have changed.
  EXPECT_EQ(village.player, before);

  ASSERT_TRUE(store_worn_pack(village, warehouse, {2, 2}));
  EXPECT_EQ(worn(), "");
  // Without a pack the bag is still there, but as a grid of 0 by 0 that can hold nothing.
  EXPECT_EQ(bag()["w"], 0);
  EXPECT_EQ(bag()["h"], 0);
  // This pointer leads into the warehouse grid. Its id is read to put the pack back on, which
  // removes the piece, so the pointer must not be used after that call.
  const ItemPieceRecord* stored_pack = Grid::at_cell(grid(warehouse), {2, 2});
  ASSERT_NE(stored_pack, nullptr);
  EXPECT_EQ((*stored_pack)["item"], "pack_cloth");
  EXPECT_EQ(Grid::count((*stored_pack)["pocket"], "grain"), 3);
  EXPECT_FALSE(store_worn_pack(village, warehouse));  // nothing worn any more

  // Put back on with nothing worn, it simply leaves the store.
  ASSERT_TRUE(
      equip_pack(village, warehouse, static_cast<int>(engine::get_int(*stored_pack, "id"))));
  EXPECT_EQ(worn(), "pack_cloth");
  EXPECT_EQ(Grid::count(bag(), "grain"), 3);
  EXPECT_TRUE(grid(warehouse)["pieces"].empty());
}

TEST_F(PacksTest, GroundPackSwapsWithTheWornOneOnTheSameCell) {
  // Left unsettled on purpose of the check below: wearing a pack from the ground does not wait for
  // the pile to settle, while recycling one does.
  const int id = ground_pack(spot, "pack_travel", pocket("pack_travel", "ore", 4), false);
  drop_goods(village, spot, "wood", 2, warehouse);
  const int wood = static_cast<int>(engine::get_int(village.ground_piles.back(), "id"));
  EXPECT_FALSE(equip_ground_pack(village, spot, wood));
  EXPECT_FALSE(equip_ground_pack(village, spot, 999));
  // Read after the two refusals, so the growth checked below can only come from the swap.
  const auto goods = village.goods_revision;

  ASSERT_TRUE(equip_ground_pack(village, spot, id));  // still settling does not matter
  EXPECT_EQ(worn(), "pack_travel");
  EXPECT_EQ(Grid::count(bag(), "ore"), 4);
  EXPECT_GT(village.goods_revision, goods);
  // The pack taken off is appended as a new pile. It lies on the same cell, bound for the same
  // warehouse, and counts as settled at once although the pack it replaced was not.
  const GroundPileRecord& old = village.ground_piles.back();
  EXPECT_EQ(old["item"], "pack_cloth");
  EXPECT_EQ(old["cell"], spot);
  EXPECT_EQ(old["destination"], warehouse);
  EXPECT_EQ(engine::get_real(old, "settle"), 0.0);
  EXPECT_EQ(Grid::count(old["pocket"], "grain"), 3);
  EXPECT_EQ(village.ground_piles.size(), 2u);  // the wood and the old pack
}

TEST_F(PacksTest, RecyclingAGroundPackEmptiesItIntoTheBagAndSellsIt) {
  // Holds 30 * 24 = 720 ore, which fits in the hide pack but not in the worn cloth bag, so
  // emptying it must be refused as a whole.
  const int full = ground_pack(spot, "pack_hide", pocket("pack_hide", "ore", 30 * 24));
  const int settling = ground_pack(spot, "pack_hide", pocket("pack_hide", "ore", 2), false);
  const int fits = ground_pack(spot, "pack_hide", pocket("pack_hide", "ore", 2));
  drop_goods(village, spot, "wood", 1, warehouse);
  // Settled by hand, so that the wood is refused for not being a pack and not for still settling.
  village.ground_piles.back()["settle"] = 0.0;
  const int wood = static_cast<int>(engine::get_int(village.ground_piles.back(), "id"));
  village.copper = 100;

  const Value player = village.player, piles = village.ground_piles;
  // Each id fails for its own reason: contents too large for the bag, still settling, not a pack,
  // no such pile.
  for (int id : {full, settling, wood, 999}) {
    EXPECT_FALSE(recycle_ground_pack(village, spot, id)) << id;
  }
  EXPECT_EQ(village.player, player);
  EXPECT_EQ(village.ground_piles, piles);
  EXPECT_EQ(village.copper, 100);

  // The price is asked for before the sale, so the expected copper does not depend on anything the
  // sale does to later prices.
  const std::int64_t price = Economy::sale_price(village, "pack_hide", village.day);
  ASSERT_TRUE(recycle_ground_pack(village, spot, fits));
  // The 2 ore join the 3 grain already carried; recycling adds to the bag and does not replace it
  // as wearing a pack does.
  EXPECT_EQ(Grid::count(bag(), "ore"), 2);
  EXPECT_EQ(Grid::count(bag(), "grain"), 3);
  EXPECT_EQ(village.copper, 100 + price);
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "sales"), price);
  EXPECT_TRUE(ground_piece(village, spot, fits).empty());

  // Without a worn pack there is no bag to empty into.
  settle_ground(village, 1.0);
  // The pile was refused earlier for still settling, so time is run on first. Its 2 ore would fit
  // a worn bag, which leaves the missing pack as the reason for the refusal.
  ASSERT_TRUE(store_worn_pack(village, warehouse));
  EXPECT_FALSE(recycle_ground_pack(village, spot, settling));
}

}  // namespace
}  // namespace vellmar
