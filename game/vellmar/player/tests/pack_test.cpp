// The pack rules: moves between grids and their ids, record identity, group moves, taking goods,
// the save checks of the player record and its pockets, the cloth reflow and names.
#include "game/vellmar/pack/pack.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Each test works on small hand-made boards and compares plain lists of numbers. board and piece
// build the input, layout turns the result back into numbers, and the fixture holds the
// configuration scope for as long as the test body runs. gtest makes a new fixture for each test,
// so nothing changed in one body reaches the next.
class PackTest : public ::testing::Test {
 protected:
  // A 3 by 2 board with the given pieces {id, item, x, y, amount, extra keys}.
  static Value board(std::vector<Value> pieces, bool personal = false) {
    Value grid = Grid::create(3, 2);
    // The key is left out altogether for an ordinary grid, so a test that cares about personal
    // grids has to ask for one.
    if (personal) grid["personal"] = true;
    for (Value& p : pieces) {
      // Rotation is filled in here so that piece() can leave it out. A piece pushed onto a grid
      // without going through board() has to bring its own rot.
      p["rot"] = 0;
      grid["pieces"].push_back(std::move(p));
    }
    return grid;
  }
  static Value piece(int id, const char* item, int x, int y, int amount,
                     Value extra = Value::object()) {
    Value p{{"id", id}, {"item", item}, {"x", x}, {"y", y}, {"amount", amount}};
    // Extra keys are merged last, so they can add stars, a pocket or rot and would also win over a
    // basic key of the same name.
    p.update(extra);
    return p;
  }
  // (id, x, y, amount) of every piece, in list order.
  static std::vector<std::vector<int>> layout(const Value& grid) {
    // The list order is kept on purpose: the expected layouts also pin where a stack ends up in
    // the list. A stack that moves within its grid goes to the end, even when its id stays the
    // same.
    std::vector<std::vector<int>> out;
    for (const Value& p : grid["pieces"]) {
      out.push_back({int(engine::get_int(p, "id")), int(engine::get_int(p, "x")),
                     int(engine::get_int(p, "y")), Grid::amount(p)});
    }
    return out;
  }

  testing::VillageScope config_;
};

TEST_F(PackTest, TransferFollowsItsCountsCellsAndIds) {
  using L = std::vector<std::vector<int>>;
  const Value stars2{{"stars", 2}};
  // One call to transfer and both layouts after it. same decides whether source and destination
  // are one object, and is also handed to transfer as its flag. A quantity of -1 stands for the
  // whole stack.
  struct Case {
    const char* what;
    bool same;
    int id, quantity;
    Grid::Cell cell;
    bool ok;
    L source, destination;  // the layouts afterwards (destination unused within one grid)
  };
  // Source: wood 10 at (0,0) id 4, wood 30 at (1,0) id 7, a hoe at (2,0) id 2.
  // Destination: paddy 5 with two stars at (0,0) id 9, wood 25 at (1,0) id 3, and two hoes
  // (ids 20, 21) filling its second row but for (2,1): new stacks there take id 22.
  const L src{{4, 0, 0, 10}, {7, 1, 0, 30}, {2, 2, 0, 1}};
  // src and dst double as the starting layouts, so a case that expects them back says that the
  // move changed nothing.
  const L dst{{9, 0, 0, 5}, {3, 1, 0, 25}};
  // The numbers follow from two rules. Wood stacks to 30: 5 units onto the 25 fit exactly, 6 are
  // refused at a named cell, and with AUTO_PLACE 5 of the 6 top up the stack and 1 opens a new one
  // at (2,0). A new stack takes the highest id of its grid plus one: 7 + 1 = 8 in the source, 21 +
  // 1 = 22 in the destination. A whole stack moved to a named cell of its own grid keeps its id,
  // while AUTO_PLACE gives the hoe id 8 even though it lands on its old cell.
  const std::vector<Case> cases = {
      {"nothing", false, 4, 0, {2, 1}, false, src, dst},
      {"more than the stack", false, 4, 11, {2, 1}, false, src, dst},
      {"unknown id", false, 5, -1, {2, 1}, false, src, dst},
      {"whole stack onto its cell", true, 4, -1, {0, 0}, true, src, {}},
      {"part onto its cell", true, 4, 3, {0, 0}, true, src, {}},
      {"part to a free cell", true, 4, 3, {0, 1}, true,
       L{{4, 0, 0, 7}, {7, 1, 0, 30}, {2, 2, 0, 1}, {8, 0, 1, 3}}, {}},
      {"whole stack within its grid keeps its id", true, 4, -1, {1, 1}, true,
       L{{7, 1, 0, 30}, {2, 2, 0, 1}, {4, 1, 1, 10}}, {}},
      {"whole stack to another grid", false, 2, -1, {2, 1}, true, L{{4, 0, 0, 10}, {7, 1, 0, 30}},
       L{{9, 0, 0, 5}, {3, 1, 0, 25}, {22, 2, 1, 1}}},
      {"onto another item", false, 4, -1, {0, 0}, false, src, dst},
      {"onto a compatible stack within its limit", false, 4, 5, {1, 0}, true,
       L{{4, 0, 0, 5}, {7, 1, 0, 30}, {2, 2, 0, 1}}, L{{9, 0, 0, 5}, {3, 1, 0, 30}}},
      {"past the stack limit at a cell", false, 4, 6, {1, 0}, false, src, dst},
      {"past the limit spreads with AUTO_PLACE", false, 4, 6, Pack::AUTO_PLACE, true,
       L{{4, 0, 0, 4}, {7, 1, 0, 30}, {2, 2, 0, 1}},
       L{{9, 0, 0, 5}, {3, 1, 0, 30}, {22, 2, 0, 1}}},
      {"AUTO_PLACE within one grid tops up a stack first", true, 7, 3, Pack::AUTO_PLACE, true,
       L{{4, 0, 0, 13}, {7, 1, 0, 27}, {2, 2, 0, 1}}, {}},
      {"AUTO_PLACE of a whole stack within its grid takes a new id", true, 2, -1,
       Pack::AUTO_PLACE, true, L{{4, 0, 0, 10}, {7, 1, 0, 30}, {8, 2, 0, 1}}, {}},
      {"AUTO_PLACE of a whole stack to another grid", false, 2, -1, Pack::AUTO_PLACE, true,
       L{{4, 0, 0, 10}, {7, 1, 0, 30}}, L{{9, 0, 0, 5}, {3, 1, 0, 25}, {22, 2, 0, 1}}},
  };
  for (const Case& c : cases) {
    // Both boards are built anew for each case, because a successful transfer changes them in
    // place and would spoil the next row's numbers.
    Value source = board({piece(4, "wood", 0, 0, 10), piece(7, "wood", 1, 0, 30),
                          piece(2, "hoe", 2, 0, 1)});
    Value destination = board({piece(9, "paddy", 0, 0, 5, stars2), piece(3, "wood", 1, 0, 25)});
    destination["pieces"].push_back(piece(20, "hoe", 0, 1, 1, {{"rot", 0}}));
    destination["pieces"].push_back(piece(21, "hoe", 1, 1, 1, {{"rot", 0}}));
    // A reference, not a copy: for moves within one grid transfer has to receive the same object
    // twice.
    Value& to = c.same ? source : destination;
    EXPECT_EQ(Pack::transfer(source, to, c.id, c.same, c.cell, 0, c.quantity), c.ok) << c.what;
    EXPECT_EQ(layout(source), c.source) << c.what;
    // Within one grid the destination board takes no part, and its column in the table is left
    // empty.
    if (!c.same) {
      L want = c.destination;
      // The filler hoes stay where they are, after the first two pieces.
      want.insert(want.begin() + 2, {{20, 0, 1, 1}, {21, 1, 1, 1}});
      EXPECT_EQ(layout(destination), want) << c.what;
    }
  }
}

TEST_F(PackTest, ANamedCellOfAnotherGridTakesTheHighestIdPlusOne) {
  Value source = board({piece(1, "wood", 0, 0, 4)});
  Value destination = board({piece(1, "hoe", 0, 0, 1), piece(6, "rock", 1, 0, 2)});
  // The moved stack has id 1, which the hoe in the destination already uses. It therefore takes 6
  // + 1 = 7, and ids stay unique within the grid. Quantity is left at its default, which moves all
  // 4 units.
  ASSERT_TRUE(Pack::transfer(source, destination, 1, false, {2, 1}));
  EXPECT_EQ(layout(destination), (std::vector<std::vector<int>>{{1, 0, 0, 1}, {6, 1, 0, 2},
                                                                {7, 2, 1, 4}}));
  EXPECT_TRUE(source["pieces"].empty());
  EXPECT_EQ(source["w"], 3) << "the grid keeps its size";
}

TEST_F(PackTest, APackNeverEntersAPersonalGrid) {
  Value shelf = board({piece(1, "pack_hide", 0, 0, 1, {{"pocket", Grid::pocket("pack_hide")}})});
  // The bag is empty, so no other piece stands in the way and the personal flag is what the
  // refusals turn on.
  Value bag = board({}, true);
  // A named cell and AUTO_PLACE are both tried, since the rule has to hold whichever way the cell
  // is chosen.
  for (const Grid::Cell cell : {Grid::Cell{1, 1}, Pack::AUTO_PLACE}) {
    EXPECT_FALSE(Pack::transfer(shelf, bag, 1, false, cell));
  }
  // The group move must keep the same rule, or a pack could get into the bag as a group of one.
  EXPECT_FALSE(Pack::transfer_group(shelf, bag, {1}));
  EXPECT_TRUE(bag["pieces"].empty());
  EXPECT_EQ(shelf["pieces"].size(), 1u);
}

TEST_F(PackTest, AMoveMakesEveryPieceOfBothGridsANewRecordAndTakingUnitsDoesNot) {
  Value source = board({piece(1, "wood", 0, 0, 10), piece(2, "rock", 1, 0, 3)});
  Value destination = board({piece(5, "hay", 0, 0, 2)});
  // hold puts a stamp on the record and returns it; same_record later tells whether a pointer
  // still leads to that record. The lambda dereferences find_piece directly, so the id must exist
  // in the grid.
  const auto stamp = [](Value& grid, int id) { return Pack::hold(*Grid::find_piece(grid, id)); };
  const std::int64_t wood = stamp(source, 1), rock = stamp(source, 2), hay = stamp(destination, 5);
  ASSERT_GT(wood, 0);
  EXPECT_EQ(Pack::hold(*Grid::find_piece(source, 1)), wood) << "a second hold keeps the stamp";

  // Taking 4 of the 10 wood leaves the stack in place with its stamp, so code that holds the stamp
  // may go on using the record.
  Grid::take_units(source, 1, 4);
  EXPECT_TRUE(Pack::same_record(Grid::find_piece(source, 1), wood)) << "changed in place";

  // One rock of three is moved, yet the wood and the hay lose their stamps too. After a successful
  // transfer, a stamp taken earlier from either grid no longer matches and has to be taken again.
  ASSERT_TRUE(Pack::transfer(source, destination, 2, false, {2, 1}, 0, 1));
  EXPECT_FALSE(Pack::same_record(Grid::find_piece(source, 1), wood)) << "untouched, yet new";
  EXPECT_FALSE(Pack::same_record(Grid::find_piece(source, 2), rock));
  EXPECT_FALSE(Pack::same_record(Grid::find_piece(destination, 5), hay));

  // A refused move keeps every record.
  const std::int64_t again = stamp(source, 1);
  // Cell (0,0) holds the hay, so the wood cannot go there.
  EXPECT_FALSE(Pack::transfer(source, destination, 1, false, {0, 0}));
  EXPECT_TRUE(Pack::same_record(Grid::find_piece(source, 1), again));

  // Building records answer alike, and the save writer leaves stamps out.
  Village village(1);
  village.add_house(100, "warehouse");
  const std::int64_t house = Pack::hold(*village.house(100));
  EXPECT_TRUE(Pack::same_record(village.house(100), house));
  // Houses are keyed by the site number as text. The new warehouse has the same site and kind as
  // the old one, so the mismatch below shows that identity belongs to the record and not to the
  // place.
  village.houses.erase("100");
  village.add_house(100, "warehouse");
  EXPECT_FALSE(Pack::same_record(village.house(100), house)) << "built anew";
  // The stamp sits one level down, under "a", which shows that without_stamps also cleans nested
  // objects and leaves their other keys alone.
  Value held = {{"a", {{std::string(Pack::RECORD_STAMP), 3}, {"b", 1}}}};
  EXPECT_EQ(Pack::without_stamps(held), (Value{{"a", {{"b", 1}}}}));
}

TEST_F(PackTest, GroupMovesAreAllOrNothingAndPackIntoTheFirstRoom) {
  using L = std::vector<std::vector<int>>;
  const auto fresh = [] {
    // The list order, the ids and the cells all disagree here, so the results below can tell which
    // of them the group move sorts by.
    return board({piece(3, "wood", 2, 1, 5), piece(8, "rock", 0, 1, 2), piece(6, "hoe", 1, 0, 1)});
  };
  {
    Value source = fresh(), destination = board({piece(2, "wood", 0, 0, 28)});
    // An empty group counts as a refusal, not as a move that succeeded with nothing to do.
    EXPECT_FALSE(Pack::transfer_group(source, destination, {}));
    EXPECT_FALSE(Pack::transfer_group(source, destination, {3, 99})) << "one id missing";
    EXPECT_EQ(layout(source), layout(fresh()));
    EXPECT_EQ(layout(destination), (L{{2, 0, 0, 28}}));
  }
  {
    // Two cells free: the hoe and the rock take them, and the wood, after topping up its stack,
    // finds no cell for the other 3.
    Value source = fresh();
    // The hays fill three cells, which leaves (1,1) and (2,1). The wood could add 2 to the 28, but
    // 5 - 2 = 3 units would still need a third cell.
    Value destination = board({piece(2, "wood", 0, 0, 28), piece(4, "hay", 1, 0, 1),
                               piece(5, "hay", 2, 0, 1), piece(7, "hay", 0, 1, 1)});
    EXPECT_FALSE(Pack::transfer_group(source, destination, {3, 8, 6})) << "fits only in part";
    EXPECT_EQ(layout(source), layout(fresh()));
    // Four pieces means that the hoe and the rock, which did have room, were not left behind in
    // the destination.
    EXPECT_EQ(destination["pieces"].size(), 4u);
  }
  {
    // Old row then column: the hoe (row 0), rock (0,1), wood (2,1); wood tops up the 28 first.
    Value source = fresh(), destination = board({piece(2, "wood", 0, 0, 28)});
    ASSERT_TRUE(Pack::transfer_group(source, destination, {3, 8, 6}));
    EXPECT_TRUE(source["pieces"].empty());
    // The highest id was 2, so the new stacks count up in the order they are placed: hoe 3, rock
    // 4, wood 5. The wood splits 5 into 2 that fill the stack to 30 and 3 that open the new one.
    EXPECT_EQ(layout(destination), (L{{2, 0, 0, 30}, {3, 1, 0, 1}, {4, 2, 0, 2}, {5, 0, 1, 3}}));
  }
  {
    // Within one grid the first new stack of each piece keeps its id.
    Value grid = fresh();
    ASSERT_TRUE(Pack::transfer_group(grid, grid, {3, 8}));
    // The hoe is not in the group and stays at (1,0). The rock comes first by its old cell and
    // takes (0,0); the wood skips the hoe and takes (2,0). Both go behind the hoe in the list.
    EXPECT_EQ(layout(grid), (L{{6, 1, 0, 1}, {8, 0, 0, 2}, {3, 2, 0, 5}}));
  }
}

TEST_F(PackTest, GroundGroupsGoIntoTheBagWholeOrNotAtAll) {
  Village village(1);
  const int cell = 40;
  drop_goods(village, cell, "wood", 3, -1);
  drop_goods(village, cell, "rock", 2, -1);
  for (Value& pile : village.ground_piles) pile["settle"] = 0.0;
  // The ids come from this page of the ground grid, and take_ground_group is given the same cell
  // and page number, so that they name the same piles there.
  const Value page = ground_grid(village, cell, 0);
  std::vector<int> ids;
  for (const Value& p : page["pieces"]) ids.push_back(int(engine::get_int(p, "id")));
  // The check must stop the test here, because ids[0] is read next.
  ASSERT_EQ(ids.size(), 2u);
  // The first id is real and 999 is not. One unknown id refuses the whole group, and both piles
  // stay on the ground.
  EXPECT_FALSE(take_ground_group(village, cell, 0, {ids[0], 999}));
  EXPECT_EQ(village.ground_piles.size(), 2u);
  ASSERT_TRUE(take_ground_group(village, cell, 0, ids));
  EXPECT_TRUE(village.ground_piles.empty());
  EXPECT_EQ(Grid::count(village.player["bag"], "wood"), 3);
  EXPECT_EQ(Grid::count(village.player["bag"], "rock"), 2);
}

TEST_F(PackTest, TakingAndCountingCarriedGoods) {
  Value grid = board({piece(1, "wood", 0, 0, 3), piece(2, "wood", 1, 0, 4)});
  EXPECT_EQ(Pack::take(grid, "wood", 5), 5);
  EXPECT_EQ(layout(grid), (std::vector<std::vector<int>>{{1, 0, 0, 2}}))
      << "4 from the last stack, then 1 from the first";
  // take gives back the number it really removed, here 2 of the 9 asked for, so a caller that
  // needs the full amount has to compare.
  EXPECT_EQ(Pack::take(grid, "wood", 9), 2) << "what there is";

  // The wood is split over both grids, 2 in the bag and 5 on the hotbar, so the total of 7 needs
  // both.
  Value holder{{"bag", board({piece(1, "wood", 0, 0, 2), piece(2, "paddy", 1, 0, 3,
                                                                 {{"stars", 1}})},
                             true)},
               {"hotbar", board({piece(1, "wood", 0, 0, 5)}, true)}};
  EXPECT_EQ(Pack::carried(holder, "wood"), 7);
  EXPECT_EQ(Pack::carried(holder, "paddy"), 3) << "of any quality";
  // Wood is short (7 of 8) and so is rock (0 of 1). Wood is the answer because it comes earlier in
  // the list; in alphabetical order rock would come first.
  const Pack::Materials need{{"paddy", 3}, {"wood", 8}, {"rock", 1}};
  EXPECT_EQ(Pack::missing_carried(holder, need), "wood") << "the first short one, in order";
  EXPECT_EQ(Pack::missing_carried(holder, {{"wood", 7}}), "");
  // The bag gives its 2 and the hotbar the other 2, which leaves 5 - 2 = 3 there.
  EXPECT_EQ(Pack::take_carried(holder, "wood", 4), 4);
  EXPECT_EQ(Grid::count(holder["bag"], "wood"), 0) << "the bag first";
  EXPECT_EQ(Grid::count(holder["hotbar"], "wood"), 3);
}

TEST_F(PackTest, PocketAndRecordChecks) {
  const Value cloth = Grid::pocket("pack_cloth");
  // The cloth pack's earlier size of 7 by 5; its current size is 12 by 2, as the reflow test
  // shows.
  Value old_cloth = Grid::create(7, 5);
  Value inner_pack = Grid::pocket("pack_cloth");
  inner_pack["pieces"].push_back(
      {{"id", 1}, {"item", "pack_hide"}, {"x", 0}, {"y", 0}, {"rot", 0}, {"amount", 1}});
  Value inner_pocket = Grid::pocket("pack_cloth");
  inner_pocket["pieces"].push_back({{"id", 1},
                                    {"item", "wood"},
                                    {"x", 0},
                                    {"y", 0},
                                    {"rot", 0},
                                    {"pocket", Grid::pocket("pack_hide")}});
  struct Case {
    const char* what;
    Value board;
    std::string kind;
    bool legacy, ok;
  };
  // Without a pack the board must be 0 by 0 and hold no piece. With one, its size must suit the
  // kind. The legacy flag widens this for cloth alone: 7 by 5 passes beside the current size,
  // while the same board for a hide pack is still refused.
  const std::vector<Case> cases = {
      {"no pack: 0 by 0", Grid::create(0, 0), "", false, true},
      {"no pack: 1 by 1", Grid::create(1, 1), "", false, false},
      {"no pack: a piece",
       Value{{"w", 0}, {"h", 0}, {"pieces", Value::array({Value{{"id", 1}}})}}, "", false, false},
      {"cloth", cloth, "pack_cloth", false, true},
      {"cloth as a hide pack", cloth, "pack_hide", false, false},
      {"old cloth", old_cloth, "pack_cloth", false, false},
      {"old cloth in a legacy save", old_cloth, "pack_cloth", true, true},
      {"current cloth in a legacy save", cloth, "pack_cloth", true, true},
      {"old size for another kind", Grid::create(7, 5), "pack_hide", true, false},
      {"a pack inside", inner_pack, "pack_cloth", false, false},
      {"a pocket inside", inner_pocket, "pack_cloth", false, false},
      {"not a pack", cloth, "wood", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pack::valid_pocket(c.board, c.kind, c.legacy), c.ok) << c.what;
  }

  const PlayerRecord good = Pack::newcomer();
  EXPECT_TRUE(Pack::valid(good));
  // Changes one key of a valid record and checks it again, so a refusal can be put down to that
  // key. A null value removes the key instead of storing null.
  const auto with = [&](const char* key, Value v) {
    PlayerRecord p = good;
    if (v.is_null()) {
      p.erase(key);
    } else {
      p[key] = std::move(v);
    }
    return Pack::valid(p);
  };
  // Leaving out a required key makes the record invalid; it is not filled with a default.
  EXPECT_FALSE(with("grace", Value()));
  EXPECT_FALSE(with("x", 31.5));
  EXPECT_TRUE(with("x", 31.4));
  EXPECT_FALSE(with("y", -0.6));
  EXPECT_FALSE(with("hp", 100.5));
  EXPECT_FALSE(with("harvested", 1.5));
  // The check looks at the value and not at the JSON number type: 2.0 passes as a count, 1.5 does
  // not.
  EXPECT_TRUE(with("harvested", 2.0)) << "a whole real";
  EXPECT_FALSE(with("training", "lazy"));
  EXPECT_FALSE(with("tutorial_wheat_sown", 1));
  EXPECT_FALSE(with("coast_position", Value::array({3.0, 11.8}))) << "past the pier's head";
  EXPECT_TRUE(with("coast_position", Value::array({3.5, 11.75}))) << "the pier's head";
  EXPECT_TRUE(with("coast_position", Value::array({3.0, -42.0})));
  EXPECT_FALSE(with("short_gather_receipt", {{"item", "hay"}, {"site", 1}, {"amount", 1}}));
  EXPECT_FALSE(with("bag", Grid::pocket("pack_hide"))) << "the bag must fit the worn pack";
  // The pack kind and the bag have to change together here, which with() cannot do since it sets a
  // single key. A 0 by 0 bag is valid once no pack is worn.
  PlayerRecord bare = good;
  bare["pack_kind"] = "";
  bare["bag"] = Grid::create(0, 0);
  EXPECT_TRUE(Pack::valid(bare));
}

TEST_F(PackTest, TablesComeFromTheConfiguration) {
  EXPECT_EQ(Pack::WIDTH(), 12);
  EXPECT_EQ(Pack::HEIGHT(), 2);
  EXPECT_EQ(Pack::PACKS().at("pack_hide"), (Grid::Size{12, 3}));
  EXPECT_TRUE(Pack::RECIPES().contains("steel_hoe"));
  EXPECT_FALSE(Pack::RECIPES().contains("reed_arrow"));
  // The materials keep the order of the row. Sorted by name, hay would come before wood.
  EXPECT_EQ(Pack::PACK_RECIPES().at("reed_arrow"),
            (Pack::Materials{{"wood", 1}, {"hay", 1}})) << "in the row's order";
  EXPECT_EQ(Pack::PERSONAL_RECIPES().at("steel_hoe")->id, "pack_steel_hoe");
  EXPECT_EQ(Craft::station_kind(*Pack::PERSONAL_RECIPES().at("reed_arrow")), "workshop");
}

TEST(PackTables, ALaterRowWithTheSameOutputReplacesAnEarlierOne) {
  // A plain TEST without the fixture, because the extra row has to be part of the configuration
  // when the scope is built.
  testing::VillageScope config(testing::set_row(
      "vl_tbrecipe", "pack_steel_hoe_again",
      {{"station", "workshop"}, {"output", "steel_hoe"}, {"materials", Value::array({Value::array({"rock", 2})})},
       {"scope", "pack_workshop"}, {"craft_seconds", 9.0}}));
  // The tables are keyed by output, so one item can have one personal recipe. The later row takes
  // the place of the earlier, and its materials of 2 rock replace the old ones as well.
  EXPECT_EQ(Pack::PERSONAL_RECIPES().at("steel_hoe")->id, "pack_steel_hoe_again");
  EXPECT_EQ(Pack::PACK_RECIPES().at("steel_hoe"), (Pack::Materials{{"rock", 2}}));
  EXPECT_TRUE(Pack::RECIPES().contains("steel_hoe")) << "the smith's row is still the smith's";
}

TEST_F(PackTest, ClothReflowAndNames) {
  Value board = Grid::create(7, 5);
  for (int i = 0; i < 30; ++i) {
    // Thirty hoes fill the 7-wide board row by row, with ids that record their order: number 13
    // starts at (6,1).
    board["pieces"].push_back(
        {{"id", 100 + i}, {"item", "hoe"}, {"x", i % 7}, {"y", i / 7}, {"rot", 0}, {"amount", 1}});
  }
  // The board shrinks in place from 35 cells to 24, so 30 - 24 = 6 hoes no longer fit. They are
  // handed back to the caller instead of being dropped.
  const std::vector<Value> spilled = Pack::resize_cloth(board);
  ASSERT_EQ(spilled.size(), 6u);
  EXPECT_EQ(board["w"], 12);
  EXPECT_EQ(board["h"], 2);
  ASSERT_EQ(board["pieces"].size(), 24u);
  for (int i = 0; i < 24; ++i) {
    const Value& p = board["pieces"][i];
    EXPECT_EQ(engine::get_int(p, "id"), 100 + i);
    // Reads the cell back as a position in 12-wide rows. Number 13, once at (6,1), is now at
    // (1,1), and 1 + 12 * 1 = 13.
    EXPECT_EQ(engine::get_int(p, "x") + 12 * engine::get_int(p, "y"), i) << "row order kept";
  }
  // The first hoe handed back is 100 + 24, so the overflow comes from the end of the order and the
  // first 24 keep their room.
  EXPECT_EQ(engine::get_int(spilled.front(), "id"), 124);

  struct Name {
    std::string in, out;
  };
  // A name with nothing left after spaces and control characters are removed becomes the default.
  // The limit is 12 characters, not bytes: the last name keeps 12 characters, which take 36 bytes
  // in UTF-8. In the name before it the twelfth character is a space, and the result has 11
  // letters, so the end is trimmed after the cut as well.
  for (const Name& n : std::vector<Name>{
           {"", "阿禾"},
           {"   \t ", "阿禾"},
           {"\x01\x7f", "阿禾"},
           {"  李\x07四 ", "李四"},
           {"abcdefghijk lmnopqrs", "abcdefghijk"},
           {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸", "一二三四五六七八九十甲乙"},
       }) {
    EXPECT_EQ(Pack::normalize_name(n.in), n.out) << n.in;
  }
}

}  // namespace
}  // namespace vellmar
