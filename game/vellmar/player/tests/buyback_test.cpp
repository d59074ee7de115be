// Selling back: tool families, spares, the very piece shown, and packs emptied into the worn bag.
#include "game/vellmar/player/buyback.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Checks which tools and packs can be sold back, and what a sale or a refusal does to the grids
// and the copper. The tests put pieces into the worn bag, the hotbar or a 6 by 4 shelf, which
// serves as storage, and hand them to Buyback either directly or as copies stamped by Pack::hold,
// as a screen would show them. A sale answers an empty text and a refusal a message key. `config`
// is declared before `v`, so it is constructed first and destroyed last.
struct Seller {
  testing::VillageScope config;
  Village v{1};
  ItemGridRecord shelf = Grid::create(6, 4);

  // Adds a piece to the grid at the first free cell and answers it.
  ItemPieceRecord& put(ItemGridRecord& grid, const char* item, Value marks = Value::object()) {
    const int id = Grid::next_id(grid);
    EXPECT_TRUE(Grid::put_at(grid, item, marks, 1, Grid::empty_cell(grid), id)) << item;
    return *Grid::find_piece(grid, id);
  }
  ItemGridRecord& bag() { return v.player["bag"]; }
};

// A metal prefix drops away, so steel_hoe gives hoe, while fishing_rod and watering_can keep their
// whole name. Goods that are no tools give an empty family.
TEST(Buyback, ToolFamilies) {
  testing::VillageScope config;
  for (const auto& [item, family] :
       std::vector<std::pair<std::string, std::string>>{{"iron_pick", "pick"},
                                                        {"iron_axe", "axe"},
                                                        {"hoe", "hoe"},
                                                        {"steel_hoe", "hoe"},
                                                        {"scythe", "scythe"},
                                                        {"fishing_rod", "fishing_rod"},
                                                        {"watering_can", "watering_can"},
                                                        {"wood", ""},
                                                        {"seed_wild", ""}}) {
    EXPECT_EQ(Buyback::family(item), family) << item;
  }
}

TEST(Buyback, ASpareIsAToolBesideAnotherAtLeastAsGood) {
  Seller s;
  ItemPieceRecord& first = s.put(s.bag(), "hoe");
  EXPECT_FALSE(Buyback::can_return_tool(s.v.player, first)) << "alone";
  ItemPieceRecord& second = s.put(s.v.player["hotbar"], "hoe");
  ItemPieceRecord& again = *Grid::find_piece(s.bag(), static_cast<int>(first["id"]));
  // Bag and hotbar count together, and of two equal hoes either one may go.
  EXPECT_TRUE(Buyback::can_return_tool(s.v.player, again));
  EXPECT_TRUE(Buyback::can_return_tool(s.v.player, second));
  ItemPieceRecord& shown = *Grid::find_piece(s.bag(), static_cast<int>(first["id"]));
  Pack::hold(shown);
  const Value copy = shown;  // a copy carrying the stamp is that piece too
  // With the hotbar hoe gone, only the piece behind the copy is left. Were the copy not recognised
  // as that piece, the hoe would pass as its own companion and look like a spare.
  Grid::remove(s.v.player["hotbar"], static_cast<int>(second["id"]));
  EXPECT_FALSE(Buyback::can_return_tool(s.v.player, copy));

  // The rods as a screen shows them: copies that carry their pieces' stamps.
  ItemPieceRecord& low = s.put(s.bag(), "fishing_rod", {{"rod_level", 2}});
  Pack::hold(low);
  // Copied before the next put, since adding to the same bag may move its pieces and leave `low`
  // dangling.
  const Value low_rod = low;
  ItemPieceRecord& high = s.put(s.bag(), "fishing_rod", {{"rod_level", 3}});
  Pack::hold(high);
  const Value high_rod = high;
  // The rod's level decides: level 2 has the level 3 rod beside it, while level 3 has only a lower
  // one.
  EXPECT_TRUE(Buyback::can_return_tool(s.v.player, low_rod));
  EXPECT_FALSE(Buyback::can_return_tool(s.v.player, high_rod));
  // Its level equals that of the rod accepted above and the level 3 rod is still carried, so only
  // the bait can be the reason for the refusal.
  ItemPieceRecord& baited = s.put(s.shelf, "fishing_rod", {{"rod_level", 2}, {"bait", 3}});
  EXPECT_FALSE(Buyback::can_return_tool(s.v.player, baited)) << "a baited rod stays";
  EXPECT_TRUE(Buyback::can_return_tool(s.v.player, s.put(s.shelf, "hoe")))
      << "a stored tool beside a carried one as good";
  // The carried hoe is a plain one, which is not as good as steel.
  EXPECT_FALSE(Buyback::can_return_tool(s.v.player, s.put(s.shelf, "steel_hoe")));
}

TEST(Buyback, SellingBackNeedsTheVeryPieceAndPaysTheDaysPrice) {
  Seller s;
  s.put(s.bag(), "hoe");
  ItemPieceRecord& stored = s.put(s.shelf, "hoe");
  Pack::hold(stored);
  const Value shown = stored;
  // Moved after being shown: the grid's piece is a new one.
  ASSERT_TRUE(Pack::transfer(s.shelf, s.shelf, static_cast<int>(shown["id"]), true, {5, 3}));
  EXPECT_EQ(Buyback::buy(s.v, s.shelf, shown), "BUYBACK_CHANGED");
  // An empty object matches no piece and gets the same answer as an outdated copy.
  EXPECT_EQ(Buyback::buy(s.v, s.shelf, Value::object()), "BUYBACK_CHANGED");
  ItemPieceRecord& moved = *Grid::find_piece(s.shelf, static_cast<int>(shown["id"]));
  // The moved piece needs a new stamp before a copy of it can be sold.
  Pack::hold(moved);
  const Value fresh = moved;
  // Copper and price are read before the sale, so the exact gain can be compared.
  const std::int64_t copper = s.v.copper;
  const std::int64_t price = Economy::sale_price(s.v, "hoe", s.v.day);
  EXPECT_EQ(Buyback::buy(s.v, s.shelf, fresh), "");
  EXPECT_EQ(s.v.copper, copper + price);
  EXPECT_EQ(Grid::count(s.shelf, "hoe"), 0);
  // The carried hoe is no spare now.
  ItemPieceRecord& last = (*engine::find(s.bag(), "pieces"))[0];
  EXPECT_EQ(Buyback::buy(s.v, s.bag(), last), "BUYBACK_KEEP");
  EXPECT_EQ(Grid::count(s.bag(), "hoe"), 1);
  // The refusal pays nothing: copper still stands at the sum after the first sale.
  EXPECT_EQ(s.v.copper, copper + price);
}

TEST(Buyback, APacksContentsGoIntoTheWornBagOrItStays) {
  Seller s;
  ItemGridRecord pocket = Grid::pocket("pack_hide");
  ASSERT_TRUE(Grid::store_piece(pocket, "wood", Value::object(), 12));
  ASSERT_TRUE(Grid::store_piece(pocket, "rock", Value::object(), 3));
  // The pack carries its contents along in its "pocket" mark.
  ItemPieceRecord& pack = s.put(s.shelf, "pack_hide", {{"pocket", pocket}});

  const std::string worn = engine::get_text(s.v.player, "pack_kind");
  ASSERT_FALSE(worn.empty());
  // Without a worn pack there is no bag to take the contents, so the sale is refused before space
  // matters.
  s.v.player["pack_kind"] = "";
  EXPECT_EQ(Buyback::buy(s.v, s.shelf, pack), "BUYBACK_WEAR_FIRST");
  s.v.player["pack_kind"] = worn;

  const ItemGridRecord empty_bag = s.bag();
  // Stores hoes one by one until the bag takes no more, so neither the wood nor the rock finds a
  // free cell.
  while (Grid::store_piece(s.bag(), "hoe", Value::object(), 1)) {
  }
  const ItemGridRecord full_bag = s.bag();
  const std::int64_t copper = s.v.copper;
  EXPECT_EQ(Buyback::buy(s.v, s.shelf, pack), "PACK_RECYCLE_NO_SPACE");
  // Comparing the whole bag shows that a refused sale leaves no part of the contents behind.
  EXPECT_EQ(s.bag(), full_bag);
  EXPECT_EQ(Grid::count(s.shelf, "pack_hide"), 1);

  s.bag() = empty_bag;
  // `pack` is the shelf's own piece and was never stamped; the stamp is needed only for copies.
  EXPECT_EQ(Buyback::buy(s.v, s.shelf, pack), "");
  EXPECT_EQ(Grid::count(s.bag(), "wood"), 12);
  EXPECT_EQ(Grid::count(s.bag(), "rock"), 3);
  // The contents are added to the worn bag, which keeps its own "personal" mark.
  EXPECT_TRUE(engine::get_bool(s.bag(), "personal"));
  EXPECT_EQ(Grid::count(s.shelf, "pack_hide"), 0);
  // Only the pack is paid for, as its contents move rather than sell. Copper was read before the
  // refusal, so this also shows that the refusal paid nothing.
  EXPECT_EQ(s.v.copper, copper + Economy::sale_price(s.v, "pack_hide", s.v.day));
}

}  // namespace
}  // namespace vellmar
