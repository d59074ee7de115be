// The coast road's fort gate and its alarms: the upgrade that raises the barbican pushes a figure
// out of its new walls, the panel refuses while an alarm can be answered, and an alarm calls the
// player to battle as soon as nothing holds the road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"

namespace vellmar {
namespace {

using testing::CoastRoadTest;

// Every label's text under a node, joined.
std::string texts(const engine::Node& n) {
  std::string all;
  if (const auto* l = dynamic_cast<const engine::ui::Label*>(&n)) all += l->text() + "\n";
  for (std::size_t i = 0; i < n.child_count(); ++i) all += texts(*n.child(i));
  return all;
}

struct CoastGateTest : CoastRoadTest {
  // Copper and, in the pack, wood and rock enough for either upgrade.
  void pay_for_upgrades() {
    sim().copper = 5000;
    engine::Value& bag = sim().player["bag"];
    ASSERT_TRUE(Grid::store_piece(bag, "wood", engine::Value::object(), 120));
    ASSERT_TRUE(Grid::store_piece(bag, "rock", engine::Value::object(), 180));
  }
  // The alarm of today, due at once.
  void sound_alarm() {
    Defense::state(sim())["due"] = sim().day;
    Defense::state(sim())["due_clock"] = 0.0;
    ASSERT_TRUE(can_answer_alarm(sim()));
  }
  // Frames until the watch has reopened for the battle (or `frames` ran).
  bool reaches_battle(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (scene->coastal_watch && !scene->coastal_watch->road) return true;
      step(1.0 / 30.0);
    }
    return false;
  }
};

TEST_F(CoastGateTest, TheBarbicansWallsPushAFigureOutWhereTheyRise) {
  struct Case {
    int level;
    MapPoint at;
    double then_z;
  };
  const Case cases[] = {
      {2, {4.0, -3.2}, CoastRoad::BARBICAN_CLEAR_Z},  // where the new walls rise
      {2, {3.5, -3.2}, -3.2},                         // inside the passage
      {2, {4.0, -2.65}, -2.65},                       // south of the new walls
      {1, {4.0, -3.2}, -3.2},                         // level 2 adds no walls here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " at " << c.at.x << ", " << c.at.y);
    open_visit(c.at, c.level);
    pay_for_upgrades();
    road->steer({0.0f, 0.0f}, 1.0 / 30.0, false);
    ASSERT_TRUE(road->near_gate);
    road->rebuild();
    road->upgrade(c.level);
    EXPECT_EQ(road->fort_level(), c.level + 1);
    EXPECT_EQ(count("stone_hit"), 1);
    const std::string done =
        engine::format(engine::tr("FORT_UPGRADE_DONE"),
                       {std::int64_t(c.level + 1), Defense::gate_capacity(c.level + 1)});
    EXPECT_NE(texts(*road->panel).find(done), std::string::npos) << "the receipt line";
    EXPECT_NEAR(road->position.x, c.at.x, 1e-5);
    EXPECT_NEAR(road->position.z, c.then_z, 1e-5);
    EXPECT_NEAR(stored().y, c.then_z, 1e-5);
    // From there every step keeps clear of the walls at the new level.
    road->hide_panel();
    walk(testing::NORTH, 10);
    const double outer = CoastRoad::outer_gate_z(road->fort_level());
    EXPECT_FALSE(CoastRoad::WALL_NORTH < road->position.z && road->position.z < outer &&
                 std::abs(road->position.x - 3.5) > CoastRoad::PASSAGE_HALF);
    close_scene();
  }
}

TEST_F(CoastGateTest, AnAnswerableAlarmKeepsTheFortAsItIsAndNothingIsPaid) {
  open_visit(MapPoint{3.5, -5.0});
  pay_for_upgrades();
  road->steer({0.0f, 0.0f}, 1.0 / 30.0, false);
  road->rebuild();
  sound_alarm();
  const std::string before = sim().player.dump();
  const std::int64_t copper = sim().copper;
  road->upgrade(1);
  EXPECT_EQ(road->fort_level(), 1);
  EXPECT_EQ(sim().copper, copper);
  EXPECT_EQ(sim().player.dump(), before);
  EXPECT_NE(texts(*road->panel).find(engine::tr("FORT_UPGRADE_BUSY")), std::string::npos);
  EXPECT_EQ(count("stone_hit"), 0);
}

TEST_F(CoastGateTest, AnAlarmWhileWalkingCallsThePlayerToBattleAtOnce) {
  open_visit(MapPoint{CoastRoad::path_x(-20.0), -20.0});
  scene->movement = [] { return testing::SOUTH; };
  step(1.0 / 30.0);
  sound_alarm();
  step(1.0 / 30.0);
  const double z = road->position.z;
  EXPECT_TRUE(scene->travel_fan->visible()) << "the trip to the battle";
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  EXPECT_FALSE(can_answer_alarm(sim())) << "answered";
  EXPECT_TRUE(Defense::match_running(sim())) << "the board prepared";
  step(1.0 / 30.0);
  if (scene->coastal_watch && scene->coastal_watch->road) EXPECT_EQ(road->position.z, z);
  EXPECT_TRUE(reaches_battle(300));
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
}

TEST_F(CoastGateTest, AnAlarmWhileTheReelIsOpenWaitsForItToClose) {
  open_visit(MapPoint{3.5, 11.0});
  hold_rod();
  road->follow();
  tap(pixel(4.6, 11.5));
  ASSERT_TRUE(scene->fishing_panel->open());
  sound_alarm();
  for (int i = 0; i < 10; ++i) step(1.0 / 30.0);
  EXPECT_FALSE(scene->travel_fan->visible()) << "the road is held while the reel is open";
  EXPECT_TRUE(can_answer_alarm(sim()));
  EXPECT_TRUE(engine::find(sim().player, "coast_position"));
  scene->fishing_panel->finish("");
  step(1.0 / 30.0);
  EXPECT_TRUE(scene->travel_fan->visible());
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  EXPECT_TRUE(reaches_battle(300));
}

}  // namespace
}  // namespace vellmar
