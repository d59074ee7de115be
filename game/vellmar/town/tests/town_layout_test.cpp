// The town's layout: river, streets, bridges, plots, walkable cells, lane routes, footprints.
#include "game/vellmar/town/town_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/translation.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_plan.hpp"

namespace vellmar {
namespace {

// One layout is built on first use and shared by the tests of this class. That works because it is
// handed out as const, so no test can alter what the next one sees.
class TownLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_shipped_translations(); }
  static const TownLayout& town() {
    static const TownLayout layout;
    return layout;
  }
  // The cell must lie on the grid. For others index() gives -1, which turns into a huge unsigned
  // subscript here.
  int ground(Cell c) const { return town().ground[std::size_t(town().index(c))]; }
  bool lane(Cell c) const { return town().lanes.contains(c); }
};

TEST_F(TownLayoutTest, RiverSpansEaseBetweenTheReaches) {
  // (first row, last row, first water x, past-last x), every row of the grid.
  const struct {
    // Spans are half open: first 30 and past 35 mean water at x = 30 to 34, five cells wide.
    int from, to, first, past;
  } SPANS[] = {{0, 3, 30, 35},   {4, 8, 31, 36},   {9, 10, 32, 37},  {11, 12, 33, 37},
               {13, 14, 34, 38}, {15, 16, 35, 39}, {17, 21, 36, 40}, {22, 22, 37, 41},
               {23, 23, 37, 42}, {24, 25, 38, 43}, {26, 26, 39, 44}, {27, 27, 39, 45},
               {28, 31, 40, 46}, {32, 35, 41, 48}, {36, 36, 40, 46}, {37, 37, 39, 45},
               {38, 38, 38, 43}, {39, 39, 37, 42}, {40, 47, 36, 40}, {48, 48, 37, 41},
               {49, 49, 38, 42}, {50, 51, 39, 44}, {52, 52, 40, 45}, {53, 55, 41, 46},
               {56, 56, 42, 47}, {57, 57, 42, 48}, {58, 58, 43, 49}, {59, 59, 44, 50},
               {60, 60, 45, 51}, {61, 61, 45, 52}, {62, 63, 46, 53}};
  // Counts the rows the table covers. The total must equal the grid's height, so a row forgotten
  // in SPANS fails the test instead of going unchecked.
  int rows = 0;
  for (const auto& s : SPANS) {
    for (int y = s.from; y <= s.to; ++y, ++rows) {
      SCOPED_TRACE(y);
      EXPECT_EQ(TownLayout::river_span(y), std::make_pair(s.first, s.past));
      EXPECT_EQ(town().water_banks[std::size_t(y)], std::make_pair(s.first, s.past));
      // The whole row is compared, not just the span, so stray water elsewhere fails too. Cells
      // under the bridges count as water as well.
      for (int x = 0; x < TownLayout::SIZE.x; ++x) {
        const bool water = ground({x, y}) == Land::WATER;
        EXPECT_EQ(water, x >= s.first && x < s.past) << x;
      }
    }
  }
  EXPECT_EQ(rows, TownLayout::SIZE.y);
  // Beyond the grid the river runs straight on.
  EXPECT_EQ(TownLayout::river_span(-5), std::make_pair(30, 35));
  // Rows past either end take the span of the nearest grid row: 70 gets that of row 63, and -5
  // that of row 0.
  EXPECT_EQ(TownLayout::river_span(70), std::make_pair(46, 53));
  // Cell centres lie on whole numbers, so row 19 with water at 36 to 39 has its centre at 37.5.
  // Between rows the centre is interpolated: row 22 has 38.5 and row 23 has 39, hence 38.75 at
  // 22.5.
  EXPECT_DOUBLE_EQ(TownLayout::river_center(19.0), 37.5);
  EXPECT_DOUBLE_EQ(TownLayout::river_center(22.5), 38.75);
  EXPECT_DOUBLE_EQ(TownLayout::river_center(-8.0), 32.0);
}

TEST_F(TownLayoutTest, StreetsLanesAndConnectors) {
  // The total catches a lane cell gained or lost at places the samples below don't touch.
  EXPECT_EQ(town().lanes.size(), 870u);
  for (const Cell c : town().lanes) {
    // Must come before ground(c), which needs a cell on the grid, and must be fatal for the same
    // reason.
    ASSERT_GE(town().index(c), 0) << "lanes lie on the grid";
    if (ground(c) == Land::WATER) {
      EXPECT_TRUE(c.y == 19 || c.y == 44) << "only the bridges' middle rows cross water";
    }
  }
  // Ground and lane are separate facts. The stall rows are stone without being lanes, and a
  // bridge's middle row is a lane whose ground is still water. Where lanes cross, the one laid
  // later decides the ground, so reordering them changes these cells.
  const struct {
    Cell cell;
    int ground;
    bool lane;
    const char* why;
  } CELLS[] = {
      {{62, 29}, Land::STONE, false, "north stall row"},
      {{62, 33}, Land::STONE, false, "south stall row"},
      {{58, 29}, Land::STONE, true, "the square's west column"},
      {{62, 31}, Land::STONE, true, "the square between the stall rows"},
      {{8, 18}, Land::EARTH, true, "a later lane overwrites the main street"},
      {{10, 18}, Land::STONE, true, "the north main street"},
      {{48, 14}, Land::EARTH, true, "the timber yard's door"},
      {{48, 16}, Land::STONE, true, "the timber yard's connector"},
      {{55, 12}, Land::EARTH, true, "the mine road overwrites the street's top row"},
      {{55, 13}, Land::STONE, true, "the street down from the mine road"},
      {{21, 25}, Land::EARTH, true, "home04's door"},
      {{23, 25}, Land::EARTH, true, "home04's connector"},
      {{56, 48}, Land::STONE, true, "the pottery's connector"},
      {{56, 52}, Land::STONE, true, "the pottery's door"},
      {{37, 19}, Land::WATER, true, "the north bridge's middle row"},
      {{37, 18}, Land::WATER, false, "the north bridge's edge"},
      {{84, 44}, Land::EARTH, true, "the east trail"},
      {{70, 10}, Land::GRASS, false, "open ground"},
  };
  for (const auto& c : CELLS) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ground(c.cell), c.ground);
    EXPECT_EQ(lane(c.cell), c.lane);
  }
  // Both connectors are checked cell by cell, since a single gap would cut the door off from the
  // street.
  for (int y = 45; y <= 52; ++y) EXPECT_TRUE(lane({56, y})) << y;
  for (int x = 21; x <= 25; ++x) EXPECT_TRUE(lane({x, 25})) << x;
  EXPECT_EQ(town().bridges.size(), 2u);
  EXPECT_EQ(town().bridges[1].position.y, TownPlan::ARCH_ROW);
}

// Unlike index(), passable() also answers for cells off the grid: {55, -10} can be walked while
// {-1, 30} can't. It takes no account of plots either: {20, 14} belongs to home01 and still counts
// as walkable here. At the east end the trail's ground goes on past x = 87, but walking stops
// there.
TEST_F(TownLayoutTest, WalkableCells) {
  const struct {
    Cell cell;
    bool walkable;
  } CASES[] = {
      {{37, 19}, true},  {{37, 44}, true},  {{37, 18}, false},  {{37, 20}, false},
      {{85, 44}, true},  {{85, 42}, false}, {{55, -10}, true},  {{47, -4}, false},
      {{79, 30}, true},  {{48, -11}, true}, {{52, -12}, false}, {{30, 64}, false},
      {{-1, 30}, false}, {{33, 10}, false}, {{20, 14}, true},   {{88, 44}, false},
  };
  for (const auto& c : CASES)
    EXPECT_EQ(town().passable(c.cell), c.walkable) << c.cell.x << ", " << c.cell.y;
  EXPECT_EQ(town().index({-1, 0}), -1);
  EXPECT_EQ(town().index({88, 0}), -1);
  // Numbering runs row by row: 63 * 88 + 87 = 5631, the last of 5632 cells. cell() is the inverse.
  EXPECT_EQ(town().index({87, 63}), 5631);
  EXPECT_EQ(town().cell(5631), (Cell{87, 63}));
}

TEST_F(TownLayoutTest, LaneRoutesAreShortestInDirectionOrder) {
  // A route lists both its ends, so its size is the number of steps plus one, and 0 means that no
  // route exists.
  const auto points = [](Cell a, Cell b) { return town().route(a, b).size(); };
  const std::vector<MapPoint> home = town().route({86, 44}, {87, 44});
  ASSERT_EQ(home.size(), 2u);
  EXPECT_EQ(home[0], (MapPoint{86, 44}));
  EXPECT_EQ(home[1], (MapPoint{87, 44}));
  // Start and goal being the same gives one point rather than an empty list, so callers can tell
  // "already there" from "unreachable".
  EXPECT_EQ(town().route({40, 40}, {40, 40}), std::vector<MapPoint>{(MapPoint{40, 40})});
  EXPECT_EQ(points({30, 15}, {62, 28}), 0u) << "from inside home02, whose neighbours are not lanes";
  EXPECT_EQ(points({62, 28}, {62, 29}), 0u) << "onto a stall row";
  EXPECT_EQ(points({62, 28}, {42, 30}), 0u) << "onto the river";
  const std::vector<MapPoint> market = town().route({86, 44}, {62, 28});
  // 24 columns and 16 rows apart make 40 steps and 41 points, the least possible with steps along
  // the axes.
  ASSERT_EQ(market.size(), 41u);
  // Starts at 1 because each point is compared with the one before, and because the start is
  // exempt from lying on a lane.
  for (std::size_t i = 1; i < market.size(); ++i) {
    const Cell c{int(market[i].x), int(market[i].y)};
    EXPECT_TRUE(town().lanes.contains(c)) << i;
    EXPECT_EQ(std::abs(market[i].x - market[i - 1].x) + std::abs(market[i].y - market[i - 1].y),
              1.0);
  }
  // East before south before west before north: from a crossing the first step found wins.
  const std::vector<MapPoint> corner = town().route({71, 44}, {72, 43});
  ASSERT_EQ(corner.size(), 3u);
  EXPECT_EQ(corner[1], (MapPoint{72, 44}));
  // The start need not be a lane: the mine mouth's road leads in from off the grid.
  EXPECT_EQ(points({55, -1}, {55, 3}), 5u);
  // Across the north bridge, on its middle row.
  const std::vector<MapPoint> bridge = town().route({34, 19}, {41, 19});
  // Seven steps from x = 34 to 41. The water between can be crossed only on row 19, so the path
  // has no freedom to leave it.
  ASSERT_EQ(bridge.size(), 8u);
  for (const MapPoint& p : bridge) EXPECT_EQ(p.y, 19.0);
}

TEST_F(TownLayoutTest, BridgeZones) {
  EXPECT_EQ(town().cross_at({40.8, 19.5}).position, (Cell{36, 18}));
  const CellRect none = town().cross_at({41.0, 19.0});
  EXPECT_EQ(none.size, (Cell{0, 0}));
  EXPECT_EQ(town().cross_at({36.0, 44.9}).position, (Cell{36, 43}));
  EXPECT_EQ(town().cross_at({36.0, 45.1}).size, (Cell{0, 0}));
}

TEST_F(TownLayoutTest, PlotsInOrderWithTheirDoorsAndKinds) {
  const char* ORDER[] = {"home01", "home02", "home03",  "home04", "home05", "home06", "home07",
                         "home08", "home09", "home10",  "home11", "home12", "timber", "smith",
                         "fish",   "cloth",  "pottery", "seeds",  "food",   "goods",  "hall",
                         "clinic", "yard",   "landing", "square"};
  // Fatal, because ORDER is read below by a running index. Iteration follows this order: twelve
  // homes, then the shops, then the public places.
  ASSERT_EQ(town().plots.size(), 25u);
  std::size_t i = 0;
  for (const PlotRecord& p : town().plots) EXPECT_EQ(p.id, ORDER[i++]);
  const Cell HOME_DOORS[] = {{22, 17}, {28, 17}, {8, 15},  {21, 25}, {26, 37}, {32, 31},
                             {10, 29}, {17, 39}, {10, 43}, {23, 51}, {31, 52}, {35, 61}};
  for (std::size_t k = 0; k < 12; ++k) {
    const PlotRecord& p = *town().plots.find(ORDER[k]);
    EXPECT_EQ(p.door, HOME_DOORS[k]) << p.id;
    EXPECT_EQ(p.kind, "home");
    // Homes are matched to the plan's entries by position, so both lists have to keep the same
    // order.
    EXPECT_EQ(p.title, TownPlan::HOMES[k].title);
    EXPECT_FALSE(p.room.empty() || p.residents.empty() || p.ties.empty() || p.use.empty());
    EXPECT_TRUE(p.keeper.empty());
  }
  // A kind means a building, and a building has both a lane and a side. The yard, the landing and
  // the square have no kind and neither of the two. A keeper is a further matter: the hall and the
  // clinic are buildings without one.
  const struct {
    const char* id;
    const char* kind;
    const char* keeper;
  } KINDS[] = {{"timber", "timber", "home01_0"},
               {"smith", "smith", "home03_0"},
               {"fish", "weaver", "home02_0"},
               {"cloth", "weaver", "home05_0"},
               {"pottery", "kiln", "home09_0"},
               {"seeds", "workshop", "home12_0"},
               {"food", "inn", "home10_0"},
               {"goods", "warehouse", "home11_0"},
               {"hall", "academy", ""},
               {"clinic", "clinic", ""},
               {"yard", "", ""},
               {"landing", "", ""},
               {"square", "", ""}};
  for (const auto& k : KINDS) {
    const PlotRecord& p = *town().plots.find(k.id);
    EXPECT_EQ(p.kind, k.kind) << k.id;
    EXPECT_EQ(p.keeper, k.keeper) << k.id;
    EXPECT_EQ(p.lane.has_value(), !p.kind.empty()) << k.id;
    EXPECT_EQ(p.side.empty(), p.kind.empty()) << k.id;
  }
  EXPECT_EQ(town().plots.find("seeds")->house, "home12");
  // An unknown id gives null, not an empty record.
  EXPECT_EQ(town().plots.find("nowhere"), nullptr);
  // Every cell of a plot's area is occupied by it; the square's plot covers the square.
  EXPECT_EQ(town().occupied.at({20, 14}), "home01");
  EXPECT_EQ(town().occupied.at({69, 33}), "square");
  EXPECT_FALSE(town().occupied.contains({22, 17})) << "a door lies outside its plot";
  // Occupied cells are keyed by cell, so a cell claimed by two plots is stored once. The sum of
  // the areas would then exceed the number of entries, by one for each doubly claimed cell.
  std::size_t cells = 0;
  for (const PlotRecord& p : town().plots) cells += std::size_t(p.area.size.x * p.area.size.y);
  EXPECT_EQ(town().occupied.size(), cells) << "no two plots overlap";
}

// The river keeps its last span beyond the grid, which is why {32, -4} is water and {35, -4}, the
// first cell past the span, is grass.
TEST_F(TownLayoutTest, GroundAroundTheGrid) {
  const struct {
    Cell cell;
    int ground;
  } CASES[] = {
      {{55, -10}, Land::EARTH}, {{52, -6}, Land::EARTH}, {{53, -7}, Land::EARTH},
      {{50, -5}, Land::GRASS},  {{32, -4}, Land::WATER}, {{35, -4}, Land::GRASS},
      {{49, 70}, Land::WATER},  {{88, 43}, Land::EARTH}, {{91, 45}, Land::EARTH},
      {{92, 45}, Land::GRASS},  {{95, 44}, Land::EARTH}, {{96, 44}, Land::GRASS},
      {{88, 46}, Land::GRASS},  {{-3, 20}, Land::GRASS},
  };
  for (const auto& c : CASES)
    EXPECT_EQ(TownLayout::outside_ground(c.cell), c.ground) << c.cell.x << ", " << c.cell.y;
  // This function knows only the pass east of the grid; for cells inside it answers grass whatever
  // the real ground is.
  EXPECT_EQ(TownLayout::east_pass_ground({70, 44}), Land::GRASS) << "grass inside the grid";
}

// Titles come from the shop's row where there is one and from a TOWN_PLOT_ key otherwise. A
// missing translation shows as the key itself, as "moat" does, so comparing home03 with its key
// proves that the text was found.
TEST_F(TownLayoutTest, TitlesTablesAndTurns) {
  EXPECT_EQ(TownLayout::plot_title("home03"), engine::tr("TOWN_PLOT_HOME03"));
  EXPECT_NE(TownLayout::plot_title("home03"), "TOWN_PLOT_HOME03");
  EXPECT_EQ(TownLayout::plot_title("timber"), engine::tr("data.townshop.timber.title"));
  EXPECT_EQ(TownLayout::plot_title("yard"), engine::tr("TOWN_PLOT_YARD"));
  EXPECT_EQ(TownLayout::plot_title("moat"), "TOWN_PLOT_MOAT");
  EXPECT_EQ(TownLayout::rect({{44, 8, 9, 6}}).size, (Cell{9, 6}));
  EXPECT_EQ(TownLayout::cell_from(62.4, 28.05), (Cell{62, 28}));
  EXPECT_EQ(TownLayout::OUTWARD("west"), (Cell{-1, 0}));
  // An unknown side gives no step at all instead of failing.
  EXPECT_EQ(TownLayout::OUTWARD("up"), (Cell{0, 0}));
  // Doors turn by the same angles as walking residents: north is pi and west is minus half of pi.
  EXPECT_DOUBLE_EQ(TownLayout::DOOR_ROT("north"), std::acos(-1.0));
  EXPECT_DOUBLE_EQ(TownLayout::DOOR_ROT("west"), -std::acos(-1.0) / 2.0);
  EXPECT_EQ(TownLayout::BUILDINGS("yard"), "");
  EXPECT_EQ(TownLayout::GRAIN_STALL.x, TownLayout::STALL_ORIGIN.x + 2.7);
  EXPECT_DOUBLE_EQ(TownLayout::HUNTER_LODGE_ENTRANCE.y, -4.4);
}

TEST_F(TownLayoutTest, FootprintsOfThePlan) {
  const struct {
    const char* id;
    double width, length;
    const char* wings;
  } CASES[] = {
      {"home01", 5.8, 3.65, "both"},  {"home02", 4.82, 2.92, "low"},
      {"home03", 2.82, 3.65, "high"}, {"home04", 4.82, 4.38, "low"},
      {"home05", 4.82, 4.65, "both"}, {"home06", 4.82, 2.2, "low"},
      {"home07", 2.82, 4.65, "high"}, {"home08", 2.82, 2.92, "low"},
      {"home09", 4.82, 4.38, "both"}, {"home10", 4.82, 4.65, "high"},
      {"home11", 4.82, 2.92, "low"},  {"home12", 4.82, 4.38, "both"},
      {"timber", 5.8, 4.38, "low"},   {"smith", 5.8, 4.38, "low"},
      {"fish", 2.82, 4.38, "high"},   {"cloth", 5.8, 4.65, "high"},
      {"pottery", 4.82, 4.65, "low"}, {"seeds", 5.8, 4.38, "high"},
      {"food", 5.8, 4.65, "both"},    {"goods", 2.82, 4.65, "high"},
      {"hall", 5.8, 2.92, "both"},    {"clinic", 4.82, 4.65, "both"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.id);
    const TownFootprint f(*town().plots.find(c.id));
    // Lengths are 0.73 x the depth, shown rounded to hundredths.
    EXPECT_NEAR(f.hall.size.x, c.width, 1e-9);
    EXPECT_NEAR(f.total_depth(), c.length, 0.005);
    // Coordinates have their origin at the middle of the whole footprint, wings included, so the
    // hall alone isn't centred in depth.
    EXPECT_DOUBLE_EQ(f.hall.left(), -c.width / 2.0);
    EXPECT_DOUBLE_EQ(f.hall.top(), -f.total_depth() / 2.0);
    const std::string wings = c.wings;
    ASSERT_EQ(f.wings.size(), wings == "both" ? 2u : 1u);
    // A wing takes its share from the total depth and the hall keeps the rest. For home08 that is
    // 2.92 * 0.38 = 1.1096 for the wing and 1.8104 for the hall.
    const double share = wings == "both" ? 0.32 : 0.38;
    for (const MapRect& w : f.wings) {
      EXPECT_NEAR(w.size.y, f.total_depth() * share, 1e-9);
      EXPECT_DOUBLE_EQ(w.top(), f.hall.bottom()) << "wings stand forward of the hall";
    }
    // Wings are listed from low x to high x. With both, the front one starts at the hall's left
    // edge and the back one ends at its right edge; a single wing is front and back at once.
    EXPECT_EQ(f.wings.front().left() == f.hall.left(), wings != "high");
    EXPECT_NEAR(f.wings.back().right(),
                wings == "low" ? f.hall.left() + f.wings[0].size.x : f.hall.right(), 1e-9);
  }
  // Compared exactly, because these two lengths aren't a whole depth times 0.73: 3 gives 2.19, 6
  // gives 4.38 and 7 gives 5.11.
  EXPECT_DOUBLE_EQ(TownFootprint(*town().plots.find("home06")).total_depth(), 2.2);
  EXPECT_DOUBLE_EQ(TownFootprint(*town().plots.find("pottery")).total_depth(), 4.65);
}

TEST_F(TownLayoutTest, InteriorScaleAndRoomCoordinates) {
  const TownFootprint f(*town().plots.find("home08"));  // 2.82 wide, 1.81 deep
  EXPECT_NEAR(f.hall.size.y, 1.8104, 1e-4);
  // The scale is the larger of two needs. In depth the hall must reach 4.9, and 4.9 / 1.8104 is
  // about 2.71. In width three beds need 6.25, and 6.25 / 2.82 is about 2.22, so depth decides.
  EXPECT_DOUBLE_EQ(f.indoor_scale(3), 4.9 / f.hall.size.y);
  EXPECT_GT(f.indoor_scale(3), 6.25 / 2.82);
  EXPECT_DOUBLE_EQ(f.indoor_scale(0), f.indoor_scale(2)) << "at least two beds";
  // With nine beds width decides: 0.25 + 9 * 2 = 18.25, about 6.47 times the hall's 2.82.
  EXPECT_DOUBLE_EQ(f.indoor_scale(9), 18.25 / 2.82);
  const double s = f.indoor_scale(3);
  const MapRect hall = f.indoor_rect(f.hall, s);
  // Room coordinates put the hall's front edge at y = 2.16 whatever the scale, so a hall 4.9 deep
  // begins at -2.74. The wing starts on that same line, and x is scaled without any shift.
  EXPECT_NEAR(hall.bottom(), 2.16, 1e-12) << "the hall's front edge";
  EXPECT_NEAR(hall.size.y, 4.9, 1e-12);
  const MapRect wing = f.indoor_rect(f.wings[0], s);
  EXPECT_NEAR(wing.top(), 2.16, 1e-12);
  EXPECT_DOUBLE_EQ(wing.left(), f.wings[0].left() * s);
}

TEST(TownTextHash, Djb2OverCodePoints) {
  EXPECT_EQ(town_text_hash(""), 5381u);
  EXPECT_EQ(town_text_hash("a"), 5381u * 33u + 97u);
  // 顾 is 0x987E, or 39038, so the result is 177573 + 39038 = 216611. With 家 it becomes 216611 * 33
  // + 23478 = 7171641.
  EXPECT_EQ(town_text_hash("顾"), 5381u * 33u + 0x987Eu) << "one code point, not three bytes";
  // Long enough to overflow: after "home" the value is 6385302926, of which 32 bits keep
  // 2090335630. The wrapping is part of the result, so a wider type would change it.
  EXPECT_EQ(town_text_hash("home01"), 42835823u);
  EXPECT_EQ(town_text_hash("顾家"), 7171641u);
  // Parity agrees with the single wings in the footprint table: even stands at the low corner, odd
  // at the high one. Changing the hash would move wings and break that table.
  EXPECT_EQ(town_text_hash("pottery") % 2, 0u) << "low-x";
  EXPECT_EQ(town_text_hash("seeds") % 2, 1u) << "high-x";
}

}  // namespace
}  // namespace vellmar
