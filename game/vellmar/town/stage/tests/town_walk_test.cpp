// The hero's walk on the real town layout (sliding along what blocks it, the longest stride, the
// click path's fall-backs, the road home), the ferry's run and its oar cues, and the one target
// the prompt names: counters, the grain stall, the well before a door, bedrooms, the mine mouth.
#include "game/vellmar/town/stage/town_walk.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/anim/animator.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// A town over the real layout and timetables, not built into a world: enough for walking, the
// ferry and the targets.
struct TownWalking : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
  TownStage town{engine::ThreadPool::shared()};
  engine::ui::vec2 input{0.0f};
  WorldPaints paints;

  TownWalking() {
    town.sim = &village;
    town.layout = std::make_unique<TownLayout>();
    town.residents = std::make_unique<TownResidents>(*town.layout);
    town.movement = [this] { return input; };
  }
  // The open square east of the well: passable, nothing standing.
  static constexpr MapPoint OPEN{66.0, 37.0};
  // A room with a counter across the back (a shop's, as furnished).
  void enter_shop(const std::string& id) {
    town.room = std::make_unique<TownRoom>(town.world, 0, paints);
    town.room->counter_bounds = {{-1.2, -1.455}, {2.4, 0.55}};
    town.room->notice = "柜台";
    town.room_id = id;
  }
  double pace() const { return figure::WALK_PACE * town.travel_rate(); }
};

TEST_F(TownWalking, AFrameWalksAtMostThreeFortiethsOfASecondAndSlidesAlongWhatBlocks) {
  ASSERT_TRUE(walkable(town, OPEN));
  // Screen right and down: the town's +x.
  input = {0.70710678f, 0.70710678f};
  town.position_2d = OPEN;
  move_hero(town, 0.2);
  EXPECT_NEAR(town.position_2d.x - OPEN.x, pace() * 0.075, 1e-6) << "a long frame walks 0.075 s";
  EXPECT_NEAR(town.position_2d.y, OPEN.y, 1e-9);
  // A wall just east of the hero: the diagonal south-east keeps only its free axis.
  town.structures = {{{OPEN.x + 0.125, OPEN.y - 5.0}, {1.0, 10.0}}};
  input = {1.0f, 0.0f};  // screen right: +x and -y at once
  town.position_2d = OPEN;
  move_hero(town, 0.05);
  EXPECT_DOUBLE_EQ(town.position_2d.x, OPEN.x) << "the blocked axis stays";
  EXPECT_NEAR(OPEN.y - town.position_2d.y, pace() * 0.05 / std::sqrt(2.0), 1e-6)
      << "the free axis at its share of the speed";
}

TEST_F(TownWalking, TheHerosFeetSlowWithTheGroundItCoversAlongAWall) {
  engine::ThreadPool none(0);
  TownStage built(none);
  village.player["training"] = "skip";
  built.start(village, false, false);
  built.movement = [this] { return input; };
  ASSERT_TRUE(built.hero && built.hero->animator());
  const auto stride_rate = [&](std::vector<MapRect> walls) {
    built.structures = std::move(walls);
    built.position_2d = OPEN;
    move_hero(built, 1.0 / 60.0);
    return built.hero->animator()->player().speed_scale();
  };
  input = {1.0f, 0.0f};  // screen right: +x and -y
  const float free = stride_rate({});
  EXPECT_EQ(built.hero_motion, "Walk");
  const float sliding = stride_rate({{{OPEN.x + 0.125, OPEN.y - 5.0}, {1.0, 10.0}}});
  EXPECT_GT(free, 0.0f);
  EXPECT_NEAR(sliding / free, 1.0 / std::sqrt(2.0), 1e-3) << "the clip slows with the slide";
  // Standing still idles at the normal speed.
  input = {0.0f, 0.0f};
  stride_rate({});
  EXPECT_EQ(built.hero_motion, "Idle");
  EXPECT_FLOAT_EQ(built.hero->animator()->player().speed_scale(), 1.0f);
}

TEST_F(TownWalking, TheClickPathRunsFallsBackToSlidingAndIsDroppedWhenStuck) {
  // A free path is followed at a run, each frame's point taken whole.
  town.position_2d = OPEN;
  town.click_walk.points = {{OPEN.x, OPEN.y + 2.0}};
  move_hero(town, 0.05);
  EXPECT_NEAR(town.position_2d.y - OPEN.y, figure::RUN_PACE * town.travel_rate() * 0.05, 1e-6);
  // The next point lies behind a post: the hero slides along the free axis instead.
  town.position_2d = OPEN;
  town.structures = {{{OPEN.x + 0.125, OPEN.y + 0.05}, {0.3, 0.3}}};
  town.click_walk.clear();
  town.click_walk.points = {{OPEN.x + 2.0, OPEN.y + 2.0}};
  move_hero(town, 0.05);
  EXPECT_GT(town.position_2d.y, OPEN.y) << "the step slid";
  // Walking into a wall for 0.8 s gives the path up.
  town.structures = {{{OPEN.x + 0.125, OPEN.y - 5.0}, {1.0, 10.0}}};
  town.position_2d = OPEN;
  town.click_walk.clear();
  town.click_walk.points = {{OPEN.x + 3.0, OPEN.y}};
  for (int i = 0; i < 15; ++i) move_hero(town, 0.05);
  EXPECT_TRUE(town.click_walk.active()) << "still trying after 0.75 s";
  for (int i = 0; i < 3; ++i) move_hero(town, 0.05);
  EXPECT_FALSE(town.click_walk.active());
  // Any direction input clears a path.
  town.click_walk.points = {{OPEN.x - 3.0, OPEN.y}};
  input = {0.0f, 1.0f};
  move_hero(town, 0.05);
  EXPECT_FALSE(town.click_walk.active());
}

TEST_F(TownWalking, TheEastTrailsLastColumnAsksForHomeOnce) {
  int asked = 0;
  engine::Tracker links;
  town.home_requested.connect(links, [&] { ++asked; });
  town.position_2d = {86.4, 44.0};  // the arrival cell
  EXPECT_FALSE(take_east_exit(town));
  town.position_2d = {86.6, 44.2};
  EXPECT_TRUE(take_east_exit(town));
  EXPECT_FALSE(take_east_exit(town)) << "once a visit";
  EXPECT_EQ(asked, 1);
}

TEST_F(TownWalking, TheFerryRowsDownRestsAndComesBackUpWithOneCueAStroke) {
  town.boat = std::make_unique<Ferry>(town.world, 0);
  const auto shown = [&] { return town.world.node(town.boat->node)->visible; };
  const auto boat_y = [&] {
    return double(engine::translation_of(town.world.global_transform(town.boat->node)).z);
  };
  struct Case {
    double seconds;
    bool afloat;
    double y;
  } cases[] = {{0.0, true, -3.0},     {23.5, true, 31.5},   {46.99, true, 65.99},
               {47.0, false, 0.0},    {81.9, false, 0.0},   {82.0, true, 66.0},
               {82.0 + 23.5, true, 31.5}, {164.0, true, -3.0}};
  for (const Case& c : cases) {
    town.seconds = c.seconds;
    update_boat(town, false);
    EXPECT_EQ(shown(), c.afloat) << c.seconds;
    if (c.afloat) EXPECT_NEAR(boat_y(), c.y, 0.01) << c.seconds;
  }
  // A run's worth of frames beside the river: one cue a stroke, none on reappearing, none in
  // the showcase.
  int cues = 0;
  town.cue = [&](std::string_view id, engine::Vec3) { cues += id == "oar"; };
  for (const bool foley : {true, false}) {
    cues = 0;
    town.last_oar_cycle = -1;
    for (town.seconds = 70.0; town.seconds < 82.0 + 20.0; town.seconds += 1.0 / 60.0) {
      const double y = 63.0 - (-3.0 + 69.0 * std::fmod(town.seconds, 82.0) / 47.0);
      town.position_2d = {TownLayout::river_center(y) + 2.0, y};
      update_boat(town, foley);
    }
    const double strokes = 20.0 * 4.6 / (2.0 * std::numbers::pi);
    if (foley) {
      EXPECT_NEAR(cues, strokes, 1.0) << "about one cue every 1.37 s";
      EXPECT_LT(cues, int(strokes) + 1) << "none on the stroke it reappears on";
    } else {
      EXPECT_EQ(cues, 0);
    }
  }
  // Far from the river nothing is heard.
  cues = 0;
  town.position_2d = {80.0, 10.0};
  for (town.seconds = 0.0; town.seconds < 20.0; town.seconds += 1.0 / 60.0) update_boat(town, true);
  EXPECT_EQ(cues, 0);
}

TEST_F(TownWalking, TheCustomerNearerThanTheCounterIsTalkedToOtherwiseTheKeeper) {
  enter_shop("goods");
  const PlotRecord* plot = town.layout->plots.find("goods");
  ASSERT_NE(plot, nullptr);
  const TownResidentRecord* keeper = town.residents->find(plot->keeper);
  ASSERT_NE(keeper, nullptr);
  const int customer = keeper->index == 0 ? 1 : 0;
  // The shop open, its keeper behind the counter.
  village.clock = 10.0 / 24.0;
  town.actor_points = {{keeper->index, {0.0, -1.76}}};
  EXPECT_TRUE(behind_counter(town, keeper->index));
  // The counter's front edge is y -0.905. With the player 0.2 before it, a customer 0.5 away is beyond 0.2 + 0.18.
  town.position_2d = {0.0, -0.705};
  town.actor_points[customer] = {0.5, -0.705};
  EXPECT_NEAR(counter_distance(town, town.position_2d), 0.2, 1e-9);
  EXPECT_EQ(engine::get_int(current_interaction(town), "id", -1), keeper->index);
  // With the player 0.4 before it, 0.5 is within 0.4 + 0.18.
  town.position_2d = {0.0, -0.505};
  town.actor_points[customer] = {0.5, -0.505};
  EXPECT_EQ(engine::get_int(current_interaction(town), "id", -1), customer);
  // Closed, the keeper drawn nowhere: nobody behind the counter answers.
  town.actor_points = {};
  EXPECT_EQ(counter_target(town, town.position_2d), -1);
  // Outside any counter the tests answer plainly.
  town.room->counter_bounds = {};
  EXPECT_FALSE(behind_counter(town, keeper->index));
  EXPECT_EQ(counter_distance(town, town.position_2d), std::numeric_limits<double>::infinity());
  EXPECT_EQ(counter_target(town, town.position_2d), -1);
}

TEST_F(TownWalking, OutdoorsTheOrderOfTargetsHolds) {
  // The grain seller over a nearer resident during market hours.
  const TownResidentRecord* seller = town.residents->find(TownResidents::MARKET_SELLER);
  ASSERT_NE(seller, nullptr);
  const int other = seller->index == 0 ? 1 : 0;
  const MapPoint stall = TownLayout::GRAIN_STALL;
  town.position_2d = {stall.x, stall.y + 0.9};
  town.stall_seller = seller->index;
  town.actor_points = {{seller->index, {stall.x, stall.y - 0.6}},
                       {other, {stall.x + 0.3, stall.y + 0.9}}};
  village.clock = 7.0 / 24.0;
  InteractionTargetRecord t = current_interaction(town);
  EXPECT_EQ(engine::get_text(t, "kind"), "talk");
  EXPECT_EQ(engine::get_int(t, "id", -1), seller->index);
  village.clock = 12.0 / 24.0;  // after the market the nearer resident
  EXPECT_EQ(engine::get_int(current_interaction(town), "id", -1), other);
  town.actor_points.clear();
  town.stall_seller = -1;
  // The well at 1.1 before a door at 1.0: put a plot's court point 1.0 away.
  const MapPoint well = TownLayout::MARKET_WELL;
  town.position_2d = {well.x + 1.1, well.y};
  town.thresholds["goods"] = {well.x + 2.1, well.y};
  EXPECT_EQ(engine::get_text(current_interaction(town), "kind"), "water");
  town.position_2d = {well.x + 1.2, well.y};
  t = current_interaction(town);
  EXPECT_EQ(engine::get_text(t, "kind"), "door");
  EXPECT_EQ(engine::get_text(t, "id"), "goods");
  // Held controls: nothing.
  town.blocked = true;
  EXPECT_TRUE(current_interaction(town).empty());
}

TEST_F(TownWalking, TheMineMouthsRectangleHoldsItsNearEdgesOnly) {
  const struct {
    MapPoint p;
    bool in;
  } cases[] = {{{53.65, -10.35}, true},  {{56.34, -7.91}, true}, {{56.35, -9.0}, false},
               {{55.0, -7.9}, false},    {{53.64, -9.0}, false}, {{55.0, -10.36}, false}};
  for (const auto& c : cases) {
    town.position_2d = c.p;
    EXPECT_EQ(near_mine_mouth(town), c.in) << c.p.x << ", " << c.p.y;
  }
  town.position_2d = TownStage::MINE_MOUTH;
  EXPECT_EQ(engine::get_text(current_interaction(town), "kind"), "range");
  town.room = std::make_unique<TownRoom>(town.world, 0, paints);
  EXPECT_FALSE(near_mine_mouth(town)) << "never inside";
}

TEST_F(TownWalking, ABedroomDoorNamesItsOwnerAndWhatTheDoorWillDo) {
  town.room = std::make_unique<TownRoom>(town.world, 0, paints);
  town.room_id = "home01";
  BedroomRecord bed;
  bed.point = {-1.0, -0.9};
  bed.left = -2.0;
  bed.right = 0.0;
  bed.return_x = -1.5;
  town.room->bedrooms = {bed};
  town.position_2d = {-1.0, -0.4};
  const std::string owner = town.room_owner(0);
  ASSERT_FALSE(owner.empty());
  struct Case {
    bool open, locked;
    const char* action;
  } cases[] = {{true, false, "TOWN_ROOM_CLOSE"},
               {false, true, "TOWN_ROOM_LOCKED"},
               {false, false, "TOWN_ROOM_OPEN"}};
  for (const Case& c : cases) {
    town.room->bedrooms[0].open = c.open;
    town.room->bedrooms[0].locked = c.locked;
    const InteractionTargetRecord t = current_interaction(town);
    EXPECT_EQ(engine::get_text(t, "kind"), "bedroom");
    EXPECT_EQ(engine::get_text(t, "label"),
              engine::format(engine::tr("TOWN_ROOM_ACTION"), {owner, engine::tr(c.action)}));
  }
  // The exit mat comes first.
  town.position_2d = TownRoom::EXIT;
  EXPECT_EQ(engine::get_text(current_interaction(town), "kind"), "exit");
}

}  // namespace
}  // namespace vellmar
