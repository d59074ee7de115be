// Grid inventories: stacking, all-or-nothing adds, metadata, validation and legacy shapes.
#include "game/vellmar/data/grid.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vellmar {
namespace {

using engine::Value;
using Cell = Grid::Cell;

// Grid keeps its item rules in static state, so they are configured again before each test and no
// test depends on what another one left.
class GridTest : public ::testing::Test {
 protected:
  // The three values of an item are its stack limit, whether it may carry stars, and whether it
  // may be given away. The pack size makes a pocket of 3 by 2 cells.
  void SetUp() override {
    Grid::configure({{"wood", {10, false, true}},
                     {"grain", {10, true, true}},
                     {"hoe", {1, false, true}},
                     {"fishing_rod", {1, false, true}},
                     {"watering_can", {1, false, false}},
                     {"bow", {1, false, true}},
                     {"rock", {10, false, true}},
                     {"gear", {1, false, true}},
                     {"pack_cloth", {1, false, true}}},
                    {{"pack_cloth", {3, 2}}}, {7, 5}, 12);
  }

  // A piece without "amount" counts as one unit. The extra fields are merged last, so they can
  // also replace a default such as "rot".
  static Value piece(int id, const char* item, int x, int y, Value extra = Value::object()) {
    Value p{{"id", id}, {"item", item}, {"x", x}, {"y", y}, {"rot", 0}};
    p.update(extra);
    return p;
  }
  // Pieces are appended directly, without any check by Grid, so that tests can build damaged
  // boards as well.
  static Value board(int w, int h, std::vector<Value> pieces) {
    Value b = Grid::create(w, h);
    for (auto& p : pieces) b["pieces"].push_back(p);
    return b;
  }
  static std::vector<int> amounts(const Value& b) {
    std::vector<int> out;
    for (const Value& p : b["pieces"]) out.push_back(Grid::amount(p));
    return out;
  }
};

// The only cell holds 7 of at most 10 units. Adding 5 would need a second cell and must leave the
// board exactly as it was; adding 3 fills the stack to 10.
TEST_F(GridTest, FullBoardRefusesWhatDoesNotFitAndTakesWhatDoes) {
  Value b = board(1, 1, {piece(1, "wood", 0, 0, {{"amount", 7}})});
  const Value before = b;
  EXPECT_FALSE(Grid::add_units(b, "wood", Value::object(), 5, 2));
  EXPECT_EQ(b, before);
  EXPECT_TRUE(Grid::add_units(b, "wood", Value::object(), 3, 2));
  EXPECT_EQ(amounts(b), std::vector<int>{10});
}

// 25 units split into 10, 10 and 5. Cells fill along x before y, and ids count up from the one
// passed in, so the stacks get 4, 5 and 6.
TEST_F(GridTest, AddSplitsIntoFullStacksInRowMajorCellsWithFreshIds) {
  Value b = Grid::create(2, 2);
  ASSERT_TRUE(Grid::add_units(b, "wood", Value::object(), 25, 4));
  ASSERT_EQ(b["pieces"].size(), 3u);
  const Cell cells[] = {{0, 0}, {1, 0}, {0, 1}};
  const int ids[] = {4, 5, 6}, counts[] = {10, 10, 5};
  for (int i = 0; i < 3; ++i) {
    const Value& p = b["pieces"][i];
    EXPECT_EQ((Cell{p["x"], p["y"]}), cells[i]);
    EXPECT_EQ(p["id"], ids[i]);
    EXPECT_EQ(Grid::amount(p), counts[i]);
  }
}

// The room is 2 units in the part stack plus 10 in the free cell. A request for 13 must not use up
// those 12 first; exactly 12 tops up the old stack and opens a full new one.
TEST_F(GridTest, AddIsAllOrNothingAcrossPartStacksAndFreeCells) {
  Value b = board(2, 1, {piece(1, "wood", 0, 0, {{"amount", 8}})});
  const Value before = b;
  EXPECT_FALSE(Grid::add_units(b, "wood", Value::object(), 13, 2));
  EXPECT_EQ(b, before);
  EXPECT_TRUE(Grid::add_units(b, "wood", Value::object(), 12, 2));
  EXPECT_EQ(amounts(b), (std::vector<int>{10, 10}));
  // Refusals before the room test.
  for (int q : {0, -3}) EXPECT_FALSE(Grid::add_units(b, "wood", Value::object(), q, 9));
  // Nine free cells do not help an item that was never configured.
  Value c = Grid::create(3, 3);
  EXPECT_FALSE(Grid::add_units(c, "unknown", Value::object(), 1, 1));
}

// Wood cannot join a hoe, so ten units would need a cell of their own. The request is refused even
// though no piece lies on (1, 0), and the board must equal its copy.
TEST_F(GridTest, DamagedBoardWithSharedCellsNeverGetsHalfAnAdd) {
  // Two pieces on one cell: the board claims one free cell that is not there.
  Value b = board(2, 1, {piece(1, "hoe", 0, 0), piece(2, "hoe", 0, 0)});
  const Value before = b;
  EXPECT_FALSE(Grid::add_units(b, "wood", Value::object(), 10, 3));
  EXPECT_EQ(b, before);
}

// Units merge only when stars, harvest_site and recovery_harvest agree; a field present on one
// side only counts as a difference. Numbers compare by value, so 2 and 2.0 match.
TEST_F(GridTest, MergeNeedsEqualQualityProvenanceAndRecovery) {
  struct Case {
    const char* name;
    Value stack_meta;
    Value source;
    bool merges;
  };
  const Case cases[] = {
      {"plain into plain", Value::object(), Value::object(), true},
      {"2 stars into plain", Value::object(), {{"stars", 2}}, false},
      {"plain into 2 stars", {{"stars", 2}}, Value::object(), false},
      {"2 stars into 2 stars", {{"stars", 2}}, {{"stars", 2.0}}, true},
      {"farm 3 into farm 4", {{"harvest_site", 3}}, {{"harvest_site", 4}}, false},
      {"farm 3 into no provenance", Value::object(), {{"harvest_site", 3}}, false},
      {"farm 3 into farm 3", {{"harvest_site", 3}}, {{"harvest_site", 3.0}}, true},
      {"recovery into ordinary", Value::object(), {{"recovery_harvest", true}}, false},
      {"ordinary into recovery", {{"recovery_harvest", true}}, Value::object(), false},
  };
  for (const Case& c : cases) {
    Value b = board(2, 1, {piece(1, "grain", 0, 0, c.stack_meta)});
    // The add succeeds in every case because the second cell is free. Whether it merged shows only
    // in the piece count and in the first stack, which goes from 1 to 3 or stays at 1.
    ASSERT_TRUE(Grid::add_units(b, "grain", c.source, 2, 2)) << c.name;
    EXPECT_EQ(b["pieces"].size(), c.merges ? 1u : 2u) << c.name;
    EXPECT_EQ(Grid::amount(b["pieces"][0]), c.merges ? 3 : 1) << c.name;
  }
}

// With a limit of 1 even a hoe and itself are not compatible. Two more hoes therefore take the two
// free cells, and the next one finds the board full.
TEST_F(GridTest, StackLimitOneNeverMerges) {
  Value b = board(3, 1, {piece(1, "hoe", 0, 0)});
  EXPECT_FALSE(Grid::compatible(b["pieces"][0], "hoe", b["pieces"][0]));
  EXPECT_FALSE(Grid::put_at(b, "hoe", Value::object(), 1, {0, 0}, 2));
  ASSERT_TRUE(Grid::add_units(b, "hoe", Value::object(), 2, 2));
  EXPECT_EQ(amounts(b), (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(Grid::add_units(b, "hoe", Value::object(), 1, 9));
}

// The limit of 10 holds for merging and for new stacks: 9 + 2 is refused on the taken cell and 11
// on the free one, while 9 + 1 just fits.
TEST_F(GridTest, PutAtMergesWithoutCopyingAndNewStacksCarryCargo) {
  Value b = board(2, 1, {piece(1, "grain", 0, 0, {{"amount", 9}})});
  EXPECT_FALSE(Grid::put_at(b, "grain", Value::object(), 2, {0, 0}, 5));  // over the limit
  EXPECT_FALSE(Grid::put_at(b, "grain", Value::object(), 11, {1, 0}, 5));
  EXPECT_TRUE(Grid::put_at(b, "grain", Value::object(), 1, {0, 0}, 5));
  EXPECT_EQ(Grid::amount(b["pieces"][0]), 10);
  const Value source{{"stars", 1}, {"harvest_site", 7.0}, {"direct_supply", true}};
  ASSERT_TRUE(Grid::put_at(b, "grain", source, 4, {1, 0}, 5));
  // The reference is taken after the last add, because appending a piece can move the others in
  // memory. The new stack keeps stars and harvest_site, the latter turned from 7.0 into an
  // integer, but drops direct_supply.
  const Value& fresh = b["pieces"][1];
  EXPECT_EQ(fresh["id"], 5);
  EXPECT_EQ(fresh["amount"], 4);
  EXPECT_EQ(fresh["stars"], 1);
  EXPECT_TRUE(fresh["harvest_site"].is_number_integer());
  EXPECT_FALSE(fresh.contains("direct_supply"));
}

// The id is checked before the room: 4 is refused although the unit could simply merge, which
// would need no new id at all.
TEST_F(GridTest, InsertWithTakenIdFailsDespiteRoom) {
  Value b = board(3, 3, {piece(4, "wood", 0, 0)});
  EXPECT_FALSE(Grid::insert(b, "wood", 4));
  EXPECT_TRUE(Grid::insert(b, "wood", 5));
  EXPECT_EQ(amounts(b), std::vector<int>{2});  // the unit merged; id 5 was not needed
}

// take_units returns how many units it really took, which can be fewer than asked for. A piece
// that runs out is removed from the board.
TEST_F(GridTest, TakeUnits) {
  Value b = board(3, 1,
                  {piece(1, "wood", 0, 0, {{"amount", 4}}), piece(2, "wood", 1, 0),
                   piece(3, "wood", 2, 0, {{"amount", -2}})});
  // A quantity of zero and an unknown id both take nothing.
  EXPECT_EQ(Grid::take_units(b, 1, 0), 0);
  EXPECT_EQ(Grid::take_units(b, 9, 1), 0);
  EXPECT_EQ(Grid::take_units(b, 1, 3), 3);
  EXPECT_EQ(b["pieces"][0]["amount"], 1);
  EXPECT_EQ(Grid::take_units(b, 1, 5), 1);  // more than there is: the whole stack goes
  EXPECT_EQ(Grid::find_piece(b, 1), nullptr);
  EXPECT_EQ(Grid::take_units(b, 2, 1), 1);  // no "amount" counts as one
  EXPECT_EQ(Grid::find_piece(b, 2), nullptr);
  // Nothing is handed out, yet the piece is removed, as the empty board below shows.
  EXPECT_EQ(Grid::take_units(b, 3, 5), 0);  // a damaged negative stack yields nothing
  EXPECT_TRUE(b["pieces"].empty());
}

// The next id is the highest one plus one, here 9 + 1, whatever the order of the pieces. An empty
// board starts at 1.
TEST_F(GridTest, QueriesOverPieces) {
  EXPECT_EQ(Grid::next_id(Grid::create(2, 2)), 1);
  Value b = board(
      3, 2,
      {piece(3, "wood", 0, 0, {{"amount", 4}}), piece(9, "wood", 2, 1), piece(5, "rock", 1, 0)});
  EXPECT_EQ(Grid::next_id(b), 10);
  EXPECT_EQ(Grid::used_cells(b), 3);
  // Units are summed over all stacks: 4 plus the single unit of the stack without "amount".
  EXPECT_EQ(Grid::count(b, "wood"), 5);
  EXPECT_EQ(Grid::count(b, "unknown"), 0);
  EXPECT_EQ(Grid::stack_limit("unknown"), 1);
  // The search goes along the first row: (0, 0) and (1, 0) are taken, so (2, 0) is found. When no
  // cell is free the answer is (-1, -1), also for a board of size zero.
  EXPECT_EQ(Grid::empty_cell(b), (Cell{2, 0}));
  EXPECT_EQ((*Grid::at_cell(b, {1, 0}))["id"], 5);
  EXPECT_EQ(Grid::at_cell(b, {1, 1}), nullptr);
  EXPECT_EQ((*Grid::find_piece(b, 9))["item"], "wood");
  EXPECT_EQ(Grid::empty_cell(board(1, 1, {piece(1, "wood", 0, 0)})), (Cell{-1, -1}));
  EXPECT_EQ(Grid::empty_cell(Grid::pocket("")), (Cell{-1, -1}));
}

// A board marked personal takes no packs, so a pack cannot go into a pocket this way. On an
// ordinary board a placed pack gets an empty pocket of its own size.
TEST_F(GridTest, PacksOnPersonalAndOrdinaryBoards) {
  Value bag = Grid::pocket("pack_cloth");
  EXPECT_EQ(bag, (Value{{"w", 3}, {"h", 2}, {"pieces", Value::array()}, {"personal", true}}));
  EXPECT_EQ(Grid::pocket(""),
            (Value{{"w", 0}, {"h", 0}, {"pieces", Value::array()}, {"personal", true}}));
  EXPECT_FALSE(Grid::place(bag, "pack_cloth", 1, {0, 0}));
  EXPECT_FALSE(Grid::add_units(bag, "pack_cloth", Value::object(), 1, 1));
  Value chest = Grid::create(2, 2);
  ASSERT_TRUE(Grid::place(chest, "pack_cloth", 1, {1, 1}, 3));
  // The comparison with bag also shows that the two refused calls left bag empty.
  EXPECT_EQ(chest["pieces"][0]["pocket"], bag);
  // The stored piece has rot 0, although the call passed 3 as its last argument.
  EXPECT_EQ(chest["pieces"][0]["rot"], 0);
  // Storing without a chosen cell or id gives the pack its pocket just the same.
  ASSERT_TRUE(Grid::store_piece(chest, "pack_cloth", Value::object()));
  EXPECT_EQ(chest["pieces"][1]["pocket"], bag);
}

// Each call breaks one rule while the other arguments are fine, so a refusal points to that rule.
// On a board two cells wide, x may be 0 or 1.
TEST_F(GridTest, PlaceRefusals) {
  Value b = board(2, 2, {piece(1, "wood", 0, 0)});
  EXPECT_FALSE(Grid::place(b, "wood", 1, {1, 1}));   // id taken
  EXPECT_FALSE(Grid::place(b, "wood", 2, {0, 0}));   // cell taken
  EXPECT_FALSE(Grid::place(b, "wood", 2, {2, 0}));   // outside
  EXPECT_FALSE(Grid::place(b, "wood", 2, {0, -1}));  // outside
  EXPECT_FALSE(Grid::place(b, "nope", 2, {1, 1}));   // unknown item
  // A record without "pieces" is refused and not silently completed.
  Value not_a_board{{"w", 2}, {"h", 2}};
  EXPECT_FALSE(Grid::place(not_a_board, "wood", 1, {0, 0}));
  EXPECT_FALSE(Grid::add_units(not_a_board, "wood", Value::object(), 1, 1));
}

// The piece wants (2, 1), where the rock lies, so it goes to the first free cell in row order, (1,
// 0). Its id, amount and stars stay with it.
TEST_F(GridTest, StowKeepsIdAndFallsBackToFirstFreeCell) {
  Value b = board(3, 2, {piece(1, "wood", 0, 0), piece(2, "rock", 2, 1)});
  EXPECT_TRUE(Grid::stow(b, piece(7, "grain", 2, 1, {{"amount", 3}, {"stars", 2}})));
  // This reference is used only until the next stow, since appending another piece may move it.
  const Value& moved = b["pieces"][2];
  EXPECT_EQ((Cell{moved["x"], moved["y"]}), (Cell{1, 0}));
  EXPECT_EQ(moved["id"], 7);
  EXPECT_EQ(moved["stars"], 2);
  EXPECT_TRUE(Grid::stow(b, piece(8, "wood", 0, 1, {{"amount", 2}})));  // own cell is free
  EXPECT_EQ(b["pieces"][3]["x"], 0);
  EXPECT_EQ(b["pieces"][3]["y"], 1);
  EXPECT_FALSE(Grid::stow(b, piece(8, "wood", 9, 9)));                    // id taken
  // The wanted cell is free here, so it is the amount of 11 that causes the refusal.
  EXPECT_FALSE(Grid::stow(b, piece(9, "wood", 2, 0, {{"amount", 11}})));  // over the limit
}

// copy_cargo replaces the old metadata instead of adding to it: bait and stars vanish because the
// source lacks them. The pocket is the exception and stays when the source brings none.
TEST_F(GridTest, CargoMetadataTravels) {
  Value target{{"water", 3}, {"bait", 2}, {"pocket", Grid::pocket("pack_cloth")}, {"stars", 1}};
  const Value pocket_before = target["pocket"];
  Grid::copy_cargo({{"water", 5.0}, {"rod_level", 2.0}, {"float", "wide"}}, target);
  EXPECT_EQ(target,
            (Value{{"water", 5}, {"rod_level", 2}, {"float", "wide"}, {"pocket", pocket_before}}));
  EXPECT_TRUE(target["water"].is_number_integer());
  Value inner = Grid::create(1, 1);
  Value source{{"pocket", inner}, {"harvest_site", 2.0}, {"recovery_harvest", true}};
  // This time the source has a pocket, and it takes the place of the one in the target.
  Grid::copy_cargo(source, target);
  source["pocket"]["w"] = 9;  // a deep copy: later changes of the source do not leak
  EXPECT_EQ(target["pocket"], inner);
  EXPECT_EQ(target["harvest_site"], 2);
  Value carrier{{"stars", 3},      {"harvest_site", 1}, {"recovery_harvest", true},
                {"water", 1},      {"rod_level", 3},    {"bait", 4},
                {"float", "wide"}, {"pocket", inner},   {"direct_supply", true},
                {"cargo", "grain"}};
  Value harvest_only = Value::object();
  // Only the three harvest fields are copied; water, rod fields, pocket and direct_supply stay
  // behind.
  Grid::copy_harvest(carrier, harvest_only);
  EXPECT_EQ(harvest_only, (Value{{"stars", 3}, {"harvest_site", 1}, {"recovery_harvest", true}}));
  // Clearing removes every metadata field, the pocket included, and leaves other keys such as
  // "cargo" alone.
  Grid::clear_cargo_metadata(carrier);
  EXPECT_EQ(carrier, (Value{{"cargo", "grain"}}));
}

// One item that may not be given away blocks everything around it: the watering can lies in a pack
// inside another pack, and the outer pack is refused too. An unknown item is refused as well.
TEST_F(GridTest, RelinquishLooksIntoPocketsRecursively) {
  Value bag = piece(1, "pack_cloth", 0, 0, {{"pocket", Grid::pocket("pack_cloth")}});
  EXPECT_TRUE(Grid::can_relinquish(bag));
  Value nested = piece(2, "pack_cloth", 0, 0, {{"pocket", Grid::pocket("pack_cloth")}});
  nested["pocket"]["pieces"].push_back(piece(3, "watering_can", 0, 0));  // may not be given
  bag["pocket"]["pieces"].push_back(nested);
  EXPECT_FALSE(Grid::can_relinquish(bag));
  EXPECT_FALSE(Grid::can_relinquish(piece(4, "unknown", 0, 0)));
  EXPECT_TRUE(Grid::can_relinquish(piece(4, "wood", 0, 0)));
}

// An item without quality may not have a "stars" field at all, not even 0. For grain a whole real
// such as 3.0 passes and 1.5 does not.
TEST_F(GridTest, QualityAndWholeNumbers) {
  EXPECT_TRUE(Grid::valid_quality(piece(1, "wood", 0, 0), "wood"));
  EXPECT_FALSE(Grid::valid_quality(piece(1, "wood", 0, 0, {{"stars", 0}}), "wood"));
  EXPECT_TRUE(Grid::valid_quality(piece(1, "grain", 0, 0, {{"stars", 3.0}}), "grain"));
  EXPECT_FALSE(Grid::valid_quality(piece(1, "grain", 0, 0, {{"stars", 1.5}}), "grain"));
  EXPECT_EQ(Grid::quality(piece(1, "grain", 0, 0, {{"stars", 2.0}})), 2);
  struct Case {
    Value v;
    bool whole;
  };
  // Reals count when they have no fraction and are finite. Strings, null and booleans are not
  // numbers here, even when they look like one.
  const Case cases[] = {{3, true},     {-3, true},
                        {3.0, true},   {3.5, false},
                        {"3", false},  {nullptr, false},
                        {true, false}, {std::numeric_limits<double>::infinity(), false}};
  for (const Case& c : cases) EXPECT_EQ(Grid::integer(c.v), c.whole) << c.v.dump();
}

}  // namespace
}  // namespace vellmar
