// The town's furnished rooms: stock walls, display tables and hearths by plot, the bedrooms'
// bays, partition lines and recesses, where the player may stand, the doors' locks; and a real
// visit entering a home, whose room and navigation the scene draws and walks.
#include "game/vellmar/town/stage/town_room.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/render/world.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Compares corner and size within 1e-9, because the expected rectangles are worked out by other
// sums than the room's and may differ in the last bits.
bool same(const MapRect& a, const MapRect& b) {
  return std::abs(a.left() - b.left()) < 1e-9 && std::abs(a.top() - b.top()) < 1e-9 &&
         std::abs(a.size.x - b.size.x) < 1e-9 && std::abs(a.size.y - b.size.y) < 1e-9;
}

MapRect centred(MapPoint c, double w, double d) { return {{c.x - w / 2.0, c.y - d / 2.0}, {w, d}}; }

// Rooms are furnished straight from the town's plan in a bare world, with no stage or village. The
// rooms are locals of each test, so they are gone before the world they put their nodes in.
struct TownRooms : ::testing::Test {
  engine::World world;
  WorldPaints paints;
  static const TownLayout& layout() {
    // Built on first use and shared by the tests, which only read it.
    static const TownLayout l;
    return l;
  }
  std::unique_ptr<TownRoom> furnished(const std::string& id, std::vector<std::string> names = {}) {
    // Each name gives the room one bedroom, so plots without a household pass none. An unknown id
    // fails the test but still hands back a room, unfurnished.
    auto room = std::make_unique<TownRoom>(world, 0, paints);
    const PlotRecord* plot = layout().plots.find(id);
    EXPECT_NE(plot, nullptr) << id;
    if (plot) room->furnish(*plot, names);
    return room;
  }
  bool has(const TownRoom& room, const MapRect& r) {
    return std::any_of(room.furniture.begin(), room.furniture.end(),
                       [&](const MapRect& f) { return same(f, r); });
  }
  bool has_hearth(const TownRoom& room, const MapRect& wing) {
    // The hearth is 1.34 wide unless the wing is too narrow to leave 0.26 over: a wing 2.0 wide
    // gets 1.34, one 1.5 wide gets 1.24. In depth it runs from 0.93 to 0.29 short of the wing's
    // bottom edge.
    const double span = std::min(1.34, wing.size.x - 0.26);
    return has(room, centred({wing.left() + wing.size.x / 2.0, wing.bottom() - 0.61}, span, 0.64));
  }
};

TEST_F(TownRooms, StockBaysDisplayTablesAndCountersFollowTheHall) {
  struct Case {
    const char* plot;
    int bays;
    bool display;
  };
  const Case cases[] = {
      {"goods", 2, false},  // a hall 4.8 wide
      {"hall", 8, false},   // 14.3 wide, but no shop
      {"fish", 2, false},   // narrower than 6
      {"timber", 6, true},  // a shop 10.5 wide
  };
  for (const Case& c : cases) {
    const auto room = furnished(c.plot);
    const MapRect hall = room->floor_parts.front();
    EXPECT_EQ(room->stock_bays, c.bays) << c.plot << " " << hall.size.x;
    // The display table ends 0.35 short of the hall's high-x edge: its centre is 0.95 in and half
    // its width is 0.6. The check runs both ways, so a table where none belongs fails too.
    EXPECT_EQ(has(*room, centred({hall.right() - 0.95, 0.68}, 1.2, 0.7)), c.display) << c.plot;
    // The counter takes 54% of the hall's width, centred on x = 0: a hall 4.8 wide has one from
    // -1.296 to 1.296. It must be among the furniture, which blocks the floor, and also be kept as
    // counter_bounds.
    EXPECT_TRUE(has(*room, {{-0.27 * hall.size.x, -1.455}, {0.54 * hall.size.x, 0.55}}));
    EXPECT_TRUE(
        same(room->counter_bounds, {{-0.27 * hall.size.x, -1.455}, {0.54 * hall.size.x, 0.55}}));
    EXPECT_TRUE(room->bedrooms.empty());
    EXPECT_EQ(room->notice_point, TownRoom::COUNTER);
  }
  EXPECT_EQ(furnished("timber")->notice, "柜台");
  EXPECT_EQ(furnished("hall")->notice, "议事堂");
  const auto home = furnished("home03", {"邵一", "邵二"});
  EXPECT_EQ(home->stock_bays, 0);
  // A width of zero is how a room without a counter shows it.
  EXPECT_EQ(home->counter_bounds.size.x, 0.0);
  EXPECT_EQ(home->notice, "工具间");
}

TEST_F(TownRooms, HearthsOnlyInTwoWingHomesAndTheEateryFirstWing) {
  for (const char* id : {"home01", "home05", "home09", "home12", "home02", "home07"}) {
    const auto room = furnished(id, {"甲", "乙"});
    // The hall is always the first floor part, so three parts mean two wings, at indices 1 and 2.
    const bool two = room->floor_parts.size() == 3;
    EXPECT_EQ(two, std::string(id) == "home01" || std::string(id) == "home05" ||
                       std::string(id) == "home09" || std::string(id) == "home12")
        << id;
    EXPECT_FALSE(has_hearth(*room, room->floor_parts[1])) << id << ": the workroom wing";
    if (two) EXPECT_TRUE(has_hearth(*room, room->floor_parts[2])) << id;
    // The workroom table in the first wing; the notice is read behind it.
    const MapRect& w = room->floor_parts[1];
    // The table is 1.1 deep, so its back edge lies 0.55 behind this centre. The notice point 0.85
    // behind it leaves 0.3 between the reader and the table.
    const MapPoint desk{w.left() + w.size.x / 2.0, w.bottom() - 0.74};
    EXPECT_TRUE(has(*room, centred(desk, 0.73, 1.1))) << id;
    EXPECT_NEAR(room->notice_point.y, desk.y - 0.85, 1e-9);
  }
  const auto food = furnished("food");
  // The other way round from the homes: here the first wing has the hearth and the second has
  // none.
  EXPECT_TRUE(has_hearth(*food, food->floor_parts[1]));
  EXPECT_FALSE(has_hearth(*food, food->floor_parts[2]));
  // Two dining tables mirrored about the middle of the hall, centred at x = -1.9 and 1.9; the left
  // one spans -2.24 to -1.56.
  EXPECT_TRUE(has(*food, {{-1.9 - 0.34, -0.46}, {0.68, 1.12}}));
  EXPECT_TRUE(has(*food, {{1.9 - 0.34, -0.46}, {0.68, 1.12}}));
  // Floor parts: the hall first and `limit` holding every wing.
  for (const MapRect& part : food->floor_parts) {
    EXPECT_LE(food->limit.left(), part.left());
    EXPECT_GE(food->limit.right(), part.right());
    EXPECT_GE(food->limit.bottom(), part.bottom());
  }
  EXPECT_NEAR(food->floor_parts.front().bottom(), 2.16, 1e-9);
}

TEST_F(TownRooms, BedroomsSplitTheRoomWithLinesByNameAndRecessesBySlot) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> lines;
    std::vector<double> recesses;
  };
  // 'A' 65, 'B' 66, 'C' 67; 顾 is U+987E (39038, 2 mod 3).
  const Case cases[] = {
      {{"A", "B"}, {-0.38, -0.64}, {0.4, 0.0}},
      {{"A", "B", "C"}, {-0.38, -0.64, -0.9}, {0.4, 0.0, 0.4}},
      {{"顾大", "B"}, {-0.38, -0.64}, {0.4, 0.0}},
  };
  for (const Case& c : cases) {
    const auto room = furnished("home02", c.names);
    ASSERT_EQ(room->bedrooms.size(), c.names.size());
    // The bays share the full width of the limit equally, whatever the number of names.
    const double bay = room->limit.size.x / double(c.names.size());
    for (std::size_t s = 0; s < c.names.size(); ++s) {
      const BedroomRecord& b = room->bedrooms[s];
      // The expected lines go with the first character's code modulo 3: 65 leaves 2 and has -0.38,
      // 66 leaves 0 and has -0.64, 67 leaves 1 and has -0.9. 顾 leaves 2, so it shares the line of
      // A.
      EXPECT_NEAR(b.point.y, c.lines[s], 1e-9) << c.names[s];
      // Even slots have a corner reaching 0.4 further forward, odd slots have none, whatever the
      // name.
      EXPECT_NEAR(b.recess, c.recesses[s], 1e-9) << s;
      EXPECT_NEAR(b.left, room->limit.left() + s * bay, 1e-9);
      EXPECT_NEAR(b.right, b.left + bay, 1e-9);
      EXPECT_NEAR(b.point.x, b.left + 0.6 * bay, 1e-9);
      EXPECT_NEAR(b.return_x, b.left + 0.27 * bay, 1e-9);
      EXPECT_NEAR(b.pillow.y, room->limit.top() + 0.9, 1e-9);
      EXPECT_FALSE(b.open);
      EXPECT_TRUE(b.locked);
      EXPECT_NE(world.node(b.door), nullptr);
      // A dividing wall from the second bay on, as far forward as the nearer partition reaches.
      if (s > 0) {
        // For A and B the wall reaches -0.38, the line of A, as B stops at -0.64. For B and C it
        // reaches -0.5, since C's recess brings -0.9 forward by 0.4. The previous bay's own recess
        // is left out because it lies at that bay's far, low-x side.
        const double front = std::max(b.point.y + b.recess, room->bedrooms[s - 1].point.y);
        EXPECT_TRUE(
            has(*room, {{b.left - 0.035, room->limit.top()}, {0.07, front - room->limit.top()}}));
      }
    }
  }
}

TEST_F(TownRooms, WhereThePlayerMayStand) {
  auto room = furnished("home02", {"A", "B"});
  const MapRect hall = room->floor_parts.front();
  // A reference into the room, so opening it below changes what accepts sees. Slot 1 has no
  // recess, which leaves its door line straight.
  BedroomRecord& b = room->bedrooms[1];
  struct Case {
    const char* what;
    MapPoint p;
    bool accepted;
  };
  const Case closed[] = {
      {"0.11 inside the hall's high-x edge", {hall.right() - 0.11, 0.0}, false},
      {"0.13 inside it", {hall.right() - 0.13, 0.0}, true},
      {"the entry", TownRoom::ENTRY, true},
      {"in a closed door's opening", b.point, false},
      {"0.15 before a closed door", {b.point.x, b.point.y + 0.15}, false},
      {"0.15 behind it", {b.point.x + 0.2, b.point.y - 0.15}, false},
      {"0.17 before it", {b.point.x, b.point.y + 0.17}, true},
      {"on the counter-less floor", {0.0, 0.3}, true},
      {"at the bedroom's bed", room->bedrooms[0].pillow, false},
      {"off the floor", {0.0, 2.4}, false},
  };
  // The pairs of points close in on two margins: between 0.11 and 0.13 from the floor's edge, and
  // between 0.15 and 0.17 from a closed door, on either side of it.
  for (const Case& c : closed) EXPECT_EQ(room->accepts(c.p), c.accepted) << c.what;
  // The door was furnished locked; set_open swings it without asking the lock, which update_lock
  // looks after.
  room->set_open(b, true);
  EXPECT_TRUE(room->accepts(b.point)) << "an open door frees the strip";
  EXPECT_TRUE(room->accepts({b.point.x, b.point.y + 0.15}));
  // The room's plan carries what the navigation bakes.
  const IndoorPlan plan = room->plan();
  // The doors keep the order of the bedrooms, so index 1 is the one just opened.
  ASSERT_EQ(plan.doors.size(), 2u);
  EXPECT_FALSE(plan.doors[0].open);
  EXPECT_TRUE(plan.doors[1].open);
  EXPECT_EQ(plan.furniture.size(), room->furniture.size());
}

TEST_F(TownRooms, BedroomFrontsLocksAndDoorLeaves) {
  auto room = furnished("home02", {"A", "B", "C"});
  BedroomRecord& first = room->bedrooms[0];
  // Slot 0 has the recess and the name A puts the line at -0.38, so the recessed corner's front is
  // at 0.02. Both fronts have a margin between 0.15 and 0.17, the same as a closed door's.
  const double line = first.point.y;
  // The recessed corner reaches 0.4 further forward.
  EXPECT_TRUE(TownRoom::inside_bedroom({first.return_x - 0.05, line + 0.4 + 0.15}, first));
  EXPECT_FALSE(TownRoom::inside_bedroom({first.return_x - 0.05, line + 0.4 + 0.17}, first));
  EXPECT_TRUE(TownRoom::inside_bedroom({first.return_x + 0.05, line + 0.15}, first));
  EXPECT_FALSE(TownRoom::inside_bedroom({first.return_x + 0.05, line + 0.3}, first));
  // A bay holds its low-x edge but not its high-x edge, so a point on the border belongs to one
  // bedroom only.
  EXPECT_FALSE(TownRoom::inside_bedroom({first.right, line - 0.5}, first)) << "the next bay";
  const MapPoint in_bed{first.left + 0.3, line - 0.3};
  const MapPoint in_hall{0.0, 1.0};
  const auto leaf_turned = [&](const BedroomRecord& b) {
    // The door node's own transform, where element 0 is the cosine of the leaf's turn: 1 while it
    // is shut.
    const engine::Mat4 m = world.node(b.door)->transform;
    return std::abs(m.m[0] - 1.0f) > 1e-4f;  // the leaf's x axis no longer runs along x
  };
  // The second argument says whether the bedroom may be visited, the third where the player
  // stands; the latter matters when the door is being locked.
  room->update_lock(first, true, in_hall);
  EXPECT_FALSE(first.locked);
  room->set_open(first, true);
  EXPECT_TRUE(leaf_turned(first));
  // The player is in the bay here, so shutting the door would close the player in behind a lock.
  room->update_lock(first, false, in_bed);
  EXPECT_TRUE(first.locked);
  EXPECT_TRUE(first.open) << "locking with the player inside leaves it open";
  room->update_lock(first, false, in_hall);
  EXPECT_FALSE(first.open) << "locking with the player outside closes it";
  EXPECT_FALSE(leaf_turned(first));
}

// The real visit: the town built over a real village, its door entering a home.
struct TownRoomVisit : ::testing::Test {
  // The test's own stage uses the village and the pool, and as a local it is gone before these
  // members are.
  testing::VillageScope config;
  Village village{1};
  engine::ThreadPool pool{0};
  TownRoomVisit() { village.player["training"] = "skip"; }
};

TEST_F(TownRoomVisit, EnteringAHomeFurnishesItForItsHouseholdAndWalksItsFloor) {
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_TRUE(town.initialized);
  // The streets were baked from the world's solids once it was complete.
  EXPECT_EQ(town.streets.bakes, 1);
  // A long walk keeps clear of every solid by more than the footprint the walk test asks.
  for (const MapPoint goal :
       {TownLayout::MARKET_WELL, MapPoint{8.0, 30.0}, TownLayout::MINE_MOUTH}) {
    const std::vector<MapPoint> path = town.streets.path(TownStage::ARRIVAL, goal, true);
    ASSERT_FALSE(path.empty()) << goal.x << "," << goal.y;
    MapPoint from = TownStage::ARRIVAL;
    for (const MapPoint to : path) {
      // Splits the leg into steps of at most 0.1, so no solid is jumped over: a leg of 2.35 gets
      // 24 steps. The minimum of 1 keeps a leg of no length from dividing by zero.
      const int n = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / 0.1)));
      for (int i = 0; i <= n; ++i) {
        const MapPoint p{from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n};
        for (const MapRect& r : town.structures) {
          // The solid is padded by 0.12 and the comparisons are strict, so a path may run along
          // the padded edge but not within it.
          const MapRect g = r.grown(0.12);
          ASSERT_FALSE(p.x > g.left() && p.x < g.right() && p.y > g.top() && p.y < g.bottom())
              << "to " << goal.x << "," << goal.y << " at " << p.x << "," << p.y;
        }
        // Cells are not padded, so a corner may sit on an impassable cell's very edge.
        ASSERT_TRUE(town.layout->passable(TownLayout::cell_from(p.x, p.y)) ||
                    std::abs(p.x - std::round(p.x)) > 0.49 ||
                    std::abs(p.y - std::round(p.y)) > 0.49)
            << "to " << goal.x << "," << goal.y << " at " << p.x << "," << p.y;
      }
      from = to;
    }
  }
  // Both refusals must leave the stage outdoors, with no room made.
  EXPECT_FALSE(town.enter_room("square")) << "an open place has no room";
  EXPECT_FALSE(town.enter_room("nowhere"));
  EXPECT_EQ(town.room, nullptr);
  ASSERT_TRUE(town.enter_room("home05"));
  ASSERT_NE(town.room, nullptr);
  ASSERT_NE(town.interior, nullptr);
  EXPECT_EQ(town.room_id, "home05");
  EXPECT_EQ(town.position_2d, TownRoom::ENTRY);
  // Adds 1 for each resident whose home matches; the room must have one bedroom for each of them.
  std::size_t household = 0;
  for (const TownResidentRecord& r : town.residents->people) household += r.home == "home05";
  EXPECT_GT(household, 0u);
  EXPECT_EQ(town.room->bedrooms.size(), household);
  // Drawn: the room's shell under the town's root, the streets hidden.
  const engine::Node3D* shell = town.world.node(town.room->shell);
  ASSERT_NE(shell, nullptr);
  EXPECT_NE(shell->mesh, nullptr);
  EXPECT_TRUE(town.world.visible_in_tree(town.room->shell));
  // The streets are hidden by the stage's tick, so one has to run before their flag is read.
  town.tick(1.0 / 60.0);
  EXPECT_FALSE(town.world.node(town.outdoors)->visible);
  // The player stands at the entry and walks to the exit mat on the baked floor.
  EXPECT_TRUE(town.room->accepts(TownRoom::ENTRY));
  // The navigation works from the plan handed to it here, so it has to be given a new one whenever
  // a door changes.
  town.interior->indoors(town.room->plan());
  const auto path = town.interior->path(TownRoom::ENTRY, TownRoom::EXIT, false);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), TownRoom::EXIT);
  // Behind a closed bedroom door there is no path; opening it makes one.
  const BedroomRecord bed = town.room->bedrooms.front();
  const MapPoint behind{bed.point.x, bed.point.y - 0.45};
  // The spot behind the door is good to stand on, so the missing path is owed to the closed door
  // and not to a blocked goal.
  ASSERT_TRUE(town.room->accepts(behind));
  EXPECT_TRUE(town.interior->path(TownRoom::ENTRY, behind, false).empty());
  town.room->set_open(town.room->bedrooms.front(), true);
  // Without this second bake the navigation would still hold the plan with the door shut.
  town.interior->indoors(town.room->plan());
  EXPECT_FALSE(town.interior->path(TownRoom::ENTRY, behind, false).empty());
  // Kept before closing, since the room that holds the id is gone afterwards; the world must no
  // longer know the node.
  const engine::NodeId root = town.room->root;
  town.close();
  EXPECT_EQ(town.room, nullptr);
  EXPECT_EQ(town.interior, nullptr);
  EXPECT_TRUE(town.room_id.empty());
  EXPECT_FALSE(town.world.alive(root));
}

}  // namespace
}  // namespace vellmar
