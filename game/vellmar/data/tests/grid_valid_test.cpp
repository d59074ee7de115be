// Grid inventories: validation of loaded boards and the legacy multi-cell shapes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid.hpp"

namespace vellmar {

// This must stay outside the unnamed namespace: GoogleTest finds it by the namespace of Cell,
// which is vellmar, and would otherwise print raw bytes when a test fails.
void PrintTo(const Grid::Cell& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

namespace {

using engine::Value;
using Cells = std::vector<Grid::Cell>;

// These tests use Grid only to judge boards, never to build them, so a board may break any rule.
class GridValidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Grid::configure({{"wood", {10, false, true}},
                     {"grain", {10, true, true}},
                     {"rock", {10, false, true}},
                     {"bow", {1, false, true}},
                     {"iron_pick", {1, false, true}},
                     {"fishing_rod", {1, false, true}},
                     {"watering_can", {1, false, true}},
                     {"lantern", {1, false, true}}},
                    {}, {7, 5}, 12);
  }
  // The position is a Value and not an int, so that a case can pass 1.0 or 0.5 as a loaded file
  // might.
  static Value piece(int id, const char* item, Value x, Value y, Value extra = Value::object()) {
    Value p{{"id", id}, {"item", item}, {"x", x}, {"y", y}, {"rot", 0}};
    p.update(extra);
    return p;
  }
  // The record is put together by hand because the cases need sizes such as 0, 33 or 2.5.
  static Value board(Value w, Value h, std::vector<Value> pieces) {
    Value b{{"w", w}, {"h", h}, {"pieces", Value::array()}};
    for (auto& p : pieces) b["pieces"].push_back(p);
    return b;
  }
};

// Nearly every refused board differs from a good one in a single point, and the case name says
// which.
TEST_F(GridValidTest, ValidatesLoadedBoards) {
  const Value rod = piece(1, "fishing_rod", 0, 0);
  // The piece is passed by value, so the shared rod stays plain for the next case.
  auto with = [](Value p, Value extra) {
    p.update(extra);
    return p;
  };
  struct Case {
    const char* name;
    Value data;
    bool ok;
  };
  // Sides run from 1 to 32, amounts from 1 to the stack limit, and stars up to 3. Bait needs
  // rod_level 2 or more and a float needs 3; a rod without the field counts as too low for bait.
  // Water belongs to the can alone and ends at the configured 12.
  const Case cases[] = {
      {"32 columns, piece in the last one", board(32, 1, {piece(1, "wood", 31, 0)}), true},
      {"33 columns", board(33, 1, {}), false},
      {"33 rows", board(1, 33, {}), false},
      {"zero width", board(0, 1, {}), false},
      {"whole reals", board(2.0, 1.0, {piece(1, "wood", 1.0, 0.0, {{"amount", 10.0}})}), true},
      {"fractional width", board(2.5, 1, {}), false},
      {"not a record", Value::array(), false},
      {"no pieces", Value{{"w", 1}, {"h", 1}}, false},
      {"more pieces than cells", board(1, 1, {piece(1, "wood", 0, 0), piece(2, "wood", 0, 0)}),
       false},
      {"two pieces on one cell", board(2, 1, {piece(1, "wood", 0, 0), piece(2, "rock", 0, 0)}),
       false},
      {"repeated id", board(2, 1, {piece(1, "wood", 0, 0), piece(1, "rock", 1, 0)}), false},
      {"unknown item", board(1, 1, {piece(1, "nope", 0, 0)}), false},
      {"outside", board(2, 1, {piece(1, "wood", 2, 0)}), false},
      {"negative cell", board(2, 1, {piece(1, "wood", -1, 0)}), false},
      {"fractional x", board(2, 1, {piece(1, "wood", 0.5, 0)}), false},
      {"missing rot", board(1, 1, {Value{{"id", 1}, {"item", "wood"}, {"x", 0}, {"y", 0}}}), false},
      {"rot 4", board(1, 1, {piece(1, "wood", 0, 0, {{"rot", 4}})}), false},
      {"amount 0", board(1, 1, {piece(1, "wood", 0, 0, {{"amount", 0}})}), false},
      {"amount over the limit", board(1, 1, {piece(1, "wood", 0, 0, {{"amount", 11}})}), false},
      {"stars on an item without quality", board(1, 1, {piece(1, "wood", 0, 0, {{"stars", 1}})}),
       false},
      {"3 stars", board(1, 1, {piece(1, "grain", 0, 0, {{"stars", 3}})}), true},
      {"4 stars", board(1, 1, {piece(1, "grain", 0, 0, {{"stars", 4}})}), false},
      {"bait on a level 1 rod", board(1, 1, {with(rod, {{"bait", 2}})}), false},
      {"bait on a level 2 rod", board(1, 1, {with(rod, {{"bait", 2}, {"rod_level", 2}})}), true},
      {"negative bait", board(1, 1, {with(rod, {{"bait", -1}, {"rod_level", 2}})}), false},
      {"rod level 4", board(1, 1, {with(rod, {{"rod_level", 4}})}), false},
      {"steady float", board(1, 1, {with(rod, {{"float", "steady"}, {"rod_level", 3}})}), true},
      {"other float", board(1, 1, {with(rod, {{"float", "cork"}, {"rod_level", 3}})}), false},
      {"float below level 3", board(1, 1, {with(rod, {{"float", "wide"}, {"rod_level", 2}})}),
       false},
      {"rod level on a hoe", board(1, 1, {piece(1, "wood", 0, 0, {{"rod_level", 1}})}), false},
      {"full can", board(1, 1, {piece(1, "watering_can", 0, 0, {{"water", 12}})}), true},
      {"water above capacity", board(1, 1, {piece(1, "watering_can", 0, 0, {{"water", 13}})}),
       false},
      {"water in a rod", board(1, 1, {with(rod, {{"water", 1}})}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Grid::valid(c.data), c.ok) << c.name;
}

// A quarter turn maps (x, y) to (-y, x), then shifts the shape so that its smallest x and y are 0.
// For bow, (1, 2) becomes (-2, 1), and after a shift by 2 it is (0, 1). Cells come sorted by x,
// then y, and the comparison depends on that order.
TEST_F(GridValidTest, LegacyShapesRotateAndNormalise) {
  struct Case {
    const char* item;
    int rot;
    bool old_shapes;
    Cells cells;
  };
  // Turns wrap around after four, so 5 acts like 1. The straight wood piece also stands upright
  // for -1.
  const Case cases[] = {
      {"wood", 0, false, {{0, 0}, {1, 0}, {2, 0}}},
      {"wood", 1, false, {{0, 0}, {0, 1}, {0, 2}}},
      {"wood", 5, false, {{0, 0}, {0, 1}, {0, 2}}},
      {"wood", -1, false, {{0, 0}, {0, 1}, {0, 2}}},
      {"bow", 0, false, {{0, 1}, {1, 0}, {1, 1}, {1, 2}}},
      {"bow", 1, false, {{0, 1}, {1, 0}, {1, 1}, {2, 1}}},
      {"iron_pick", 2, false, {{0, 1}, {1, 0}, {1, 1}, {2, 1}}},
      {"iron_pick", 3, false, {{0, 0}, {0, 1}, {0, 2}, {1, 1}}},
      {"rock", 0, false, {{0, 0}}},
      {"rock", 0, true, {{0, 0}, {0, 1}, {1, 0}}},
      {"wood", 0, true, {{0, 0}, {1, 0}, {2, 0}}},  // no old pattern: the newer one holds
      {"lantern", 0, false, {}},                    // known item without a pattern
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Grid::shape(c.item, c.rot, c.old_shapes, !c.old_shapes), c.cells)
        << c.item << " rot " << c.rot;
    // The same question is asked twice, so that a stored answer is checked as well as a newly
    // computed one.
    EXPECT_EQ(Grid::shape(c.item, c.rot, c.old_shapes, !c.old_shapes), c.cells) << "cached";
  }
  // With neither legacy flag every known item covers one cell, whatever its turn. An unknown item
  // covers none.
  EXPECT_EQ(Grid::shape("bow", 1), (Cells{{0, 0}}));
  EXPECT_EQ(Grid::shape("nope", 0), Cells{});
}

// The second argument of valid selects the old patterns and the third the newer ones. With both
// set, an old pattern wins where the item has one.
TEST_F(GridValidTest, LegacyBoardsUseTheirShapes) {
  const Value wood_corner = board(3, 2, {piece(1, "wood", 0, 0)});
  EXPECT_TRUE(Grid::valid(wood_corner, false, true));
  // Wood is three cells wide in the legacy form. From x = 1 it would cover columns 1 to 3 of a
  // board that ends at 2, while as a single cell it fits.
  const Value wood_shifted = board(3, 2, {piece(1, "wood", 1, 0)});
  EXPECT_TRUE(Grid::valid(wood_shifted));
  EXPECT_FALSE(Grid::valid(wood_shifted, false, true));  // reaches beyond the last column
  // The two pieces start on different cells, but the wood reaches over (1, 0), where the rock
  // lies.
  const Value overlap = board(3, 2, {piece(1, "wood", 0, 0), piece(2, "rock", 1, 0)});
  EXPECT_FALSE(Grid::valid(overlap, false, true));
  // Turned once, the wood covers only column 0, which leaves both cells in column 1 free for the
  // rocks.
  const Value stood_up = board(
      3, 3, {piece(1, "wood", 0, 0, {{"rot", 1}}), piece(2, "rock", 1, 0), piece(3, "rock", 1, 1)});
  EXPECT_TRUE(Grid::valid(stood_up, false, true));
  EXPECT_FALSE(Grid::valid(stood_up, true, true));  // the old rock covers (1, 1) too
  // An item without a pattern has no legacy shape, so a legacy board may not contain it.
  EXPECT_FALSE(Grid::valid(board(1, 1, {piece(1, "lantern", 0, 0)}), false, true));
  // Bit masks reach the 32nd column.
  EXPECT_TRUE(Grid::valid(board(32, 1, {piece(1, "wood", 29, 0)}), false, true));
  // From x = 29 the wood ends in column 31, the last one. From 30 it would need column 32, which
  // must be refused and not lost at the edge of the mask.
  EXPECT_FALSE(Grid::valid(board(32, 1, {piece(1, "wood", 30, 0)}), false, true));
}

}  // namespace
}  // namespace vellmar
