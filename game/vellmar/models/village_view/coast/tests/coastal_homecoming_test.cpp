// The homecoming march without a window: its length held and breached, missiles finishing at the
// fixed rate, who marches and who is hidden, the crowd, the walkers' and runners' ways, the gate
// doors and what finishing puts back.
#include "game/vellmar/models/village_view/coast/coastal_homecoming.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace BS = BattleShapes;
using engine::Value;
using view::CoastalHomecoming;
constexpr float PI = std::numbers::pi_v<float>;

Value piece(std::int64_t id, std::int64_t cell, std::int64_t hp = 30) {
  return Value{{"id", id}, {"cell", cell}, {"role", 0}, {"hp", hp}, {"power", 6}};
}

Value missile(std::int64_t age, std::int64_t duration) {
  return Value{{"active", true}, {"device_slot", -1}, {"enemy", false},
               {"x", 3.0},       {"z", 1.0},          {"tx", 3.0},
               {"tz", 6.0},      {"age", age},        {"duration", duration},
               {"target", 0},    {"power", 4},        {"splash", 0}};
}

class HomecomingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.build(false, 1);
    village.people = Value::array();
  }
  // A report board with militia ids 1.. and raiders ids 1.., every resident at home named by id.
  Value report(bool held, std::size_t allies, std::size_t foes, std::size_t residents) {
    Value board{{"allies", Value::array()},
                {"foes", Value::array()},
                {"phase", "report"},
                {"result", held ? "held" : "breached"},
                {"introduced", true},
                {"missiles", Value::array()},
                {"frame", 300},
                {"gate", held ? 40 : 0},
                {"gate_max", 100}};
    for (std::size_t i = 0; i < allies; ++i)
      board["allies"].push_back(piece(std::int64_t(i + 1), std::int64_t(i)));
    for (std::size_t i = 0; i < foes; ++i)
      board["foes"].push_back(piece(std::int64_t(i + 1), std::int64_t(40 + i)));
    for (std::size_t i = 0; i < residents; ++i)
      village.people.push_back({{"id", std::int64_t(i + 1)}, {"name", "人"}, {"hp", 100}});
    return board;
  }
  view::HomecomingHost host() {
    view::HomecomingHost h;
    h.field = &field;
    h.world = &world;
    h.camera = &camera;
    h.sim = &village;
    h.hide_panels = [this] { ++panels_hidden; };
    h.curtain = [this](float a) { curtain = a; };
    return h;
  }
  void show(const Value& board) { field.display(board, Value::array()); }
  // Steps at 100 frames a second until done; the seconds it took.
  double run(CoastalHomecoming& march, double limit = 30.0) {
    double t = 0.0;
    while (t < limit) {
      t += 0.01;
      if (march.step(0.01f)) return t;
    }
    return -1.0;
  }
  view::BoardFigure* troop(const std::string& key) {
    auto it = field.troops.find(key);
    return it == field.troops.end() ? nullptr : it->second.get();
  }
  bool shown(engine::NodeId id) const { return world.visible_in_tree(id); }

  testing::VillageScope scope;
  Village village{5};
  engine::World world;
  view::ModelMaterials materials;
  view::Battlefield field{world, materials};
  engine::Camera camera;
  int panels_hidden = 0;
  float curtain = -1.0f;
};

TEST_F(HomecomingTest, HeldEndsAt1163AndBreachedAt1073) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "breached");
    Value board = report(held, 2, 3, 4);
    show(board);
    CoastalHomecoming march;
    march.start(host(), board);
    EXPECT_EQ(march.won, held);
    EXPECT_EQ(panels_hidden, 1);
    for (auto& [key, figure] : field.troops) EXPECT_FALSE(shown(figure->health)) << key;
    EXPECT_NEAR(run(march), held ? 11.63 : 10.73, 0.011);
    EXPECT_TRUE(march.staged);
    EXPECT_NEAR(curtain, 1.0f, 0.02f);  // the fade out closed
    march.finish();
    panels_hidden = 0;
    village.people = Value::array();
  }
}

TEST_F(HomecomingTest, TheCurtainFollowsTheTimeline) {
  Value board = report(true, 1, 0, 0);
  show(board);
  CoastalHomecoming march;
  march.start(host(), board);
  // Seconds since the last missile landed, and the curtain then.
  struct Moment {
    double at;
    float alpha;
  };
  const Moment moments[] = {{0.5, -1.0f}, {2.9, 0.0f}, {3.4, 0.5f},  {3.85, 1.0f},
                            {4.3, 0.5f},  {6.0, 0.0f}, {11.26, 0.5f}};
  double t = 0.0;
  for (const Moment& m : moments) {
    while (t + 1e-9 < m.at) {
      t += 0.01;
      march.step(0.01f);
    }
    EXPECT_NEAR(curtain, m.alpha, 0.03f) << m.at;
  }
}

TEST_F(HomecomingTest, MissilesInFlightLandAtTwentyStepsASecondWithTheFractionCarried) {
  Value board = report(true, 1, 1, 0);
  board["missiles"].push_back(missile(3, 8));
  board["missiles"].push_back(missile(6, 8));
  show(board);
  CoastalHomecoming march;
  march.start(host(), board);
  EXPECT_FALSE(march.step(0.08f));
  EXPECT_NEAR(march.flight_clock, 0.6, 1e-6);
  EXPECT_EQ(engine::get_int(board["missiles"][0], "age"), 4);
  EXPECT_EQ(engine::get_int(board["missiles"][1], "age"), 7);
  EXPECT_FALSE(march.step(0.08f));  // 2.2 steps: two more, 0.2 carried
  EXPECT_NEAR(march.flight_clock, 0.2, 1e-6);
  EXPECT_FALSE(engine::get_bool(board["missiles"][1], "active"));
  EXPECT_EQ(engine::get_int(board["missiles"][1], "age"), 8);
  EXPECT_EQ(engine::get_int(board["missiles"][0], "age"), 6);
  EXPECT_TRUE(engine::get_bool(board["missiles"][0], "active"));
  EXPECT_EQ(march.wait_clock, 0.0);
  // The board was drawn again each frame, labels kept hidden; nothing else on the board moved.
  for (auto& [key, figure] : field.troops) EXPECT_FALSE(shown(figure->health)) << key;
  EXPECT_EQ(engine::get_int(board["foes"][0], "hp"), 30);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(march.step(0.08f));
  EXPECT_FALSE(engine::get_bool(board["missiles"][0], "active"));
  EXPECT_EQ(engine::get_int(board["missiles"][0], "age"), 8);
  // With nothing in flight the pause counts from the next call.
  march.step(0.1f);
  EXPECT_NEAR(march.wait_clock, 0.1, 1e-6);
}

TEST_F(HomecomingTest, WithNothingInFlightTheFirstCallStartsThePause) {
  Value board = report(false, 1, 1, 0);
  show(board);
  CoastalHomecoming march;
  march.start(host(), board);
  march.step(0.25f);
  EXPECT_NEAR(march.wait_clock, 0.25, 1e-6);
  EXPECT_EQ(march.clock, 0.0);
  march.step(0.6f);  // the pause ends 0.1 s into this frame
  EXPECT_NEAR(march.clock, 0.1, 1e-6);
}

TEST_F(HomecomingTest, HeldWalkersGoInPairsAndTheCrowdLinesTheRoad) {
  // Three fighters; residents 4.. stayed home, 5 is wounded to 0.
  Value board = report(true, 3, 2, 15);
  village.people[4]["hp"] = 0;
  show(board);
  CoastalHomecoming march;
  march.start(host(), board);
  march.stage_gate();
  ASSERT_EQ(march.walkers.size(), 3u);
  EXPECT_EQ(march.crowd.size(), 10u);  // of the eleven left, ten come out
  EXPECT_EQ(march.gestures.size(), march.crowd.size());
  EXPECT_TRUE(march.gestures[0]->clap);
  EXPECT_TRUE(march.raiders.empty());
  for (const char* key : {"foes1", "foes2"}) EXPECT_FALSE(shown(troop(key)->actor.root())) << key;
  EXPECT_FALSE(shown(field.doors));  // the gateway stays open
  EXPECT_FALSE(shown(field.grid));
  EXPECT_NEAR(camera.position.z, -14.5f, 1e-5f);

  using view::homecoming::walker_leg;
  EXPECT_NEAR(walker_leg(0).from.x, 3.28f, 1e-5f);
  EXPECT_NEAR(walker_leg(1).from.x, 3.72f, 1e-5f);
  EXPECT_NEAR(walker_leg(0).from.z, -4.7f, 1e-5f);
  EXPECT_NEAR(walker_leg(1).from.z, -4.7f, 1e-5f);
  EXPECT_NEAR(walker_leg(2).from.x, 3.28f, 1e-5f);
  EXPECT_NEAR(walker_leg(2).from.z, -4.05f, 1e-5f);
  EXPECT_NEAR(walker_leg(2).delay - walker_leg(0).delay, 0.2f, 1e-5f);
  EXPECT_NEAR(walker_leg(2).from.z - walker_leg(2).to.z, 7.3f, 1e-5f);
  EXPECT_NEAR(walker_leg(2).progress(0.2f + 5.2f), 1.0f, 1e-5f);

  // Crowd: evens on the left facing right, odds on the right facing left, two by two inland.
  using view::homecoming::crowd_spot;
  EXPECT_NEAR(crowd_spot(0).x, 2.46f, 1e-5f);
  EXPECT_NEAR(crowd_spot(3).x, 4.54f, 1e-5f);
  EXPECT_NEAR(crowd_spot(3).z, -8.42f, 1e-5f);
  EXPECT_NEAR(view::homecoming::crowd_yaw(0), PI / 2, 1e-5f);

  // Clapping out of step, then a walker midway along its walk.
  march.clock = 3.05 + 2.7;
  march.wait_clock = 1.0;
  march.step(0.0f);
  EXPECT_NEAR(march.gestures[2]->beat - march.gestures[0]->beat, 0.78f, 1e-5f);
  view::BoardFigure& w1 = *march.walkers[1];
  EXPECT_NEAR(w1.actor.position.z, -4.7f - 7.3f * (2.7f - 0.1f) / 5.2f, 1e-4f);
  EXPECT_NEAR(w1.actor.yaw, PI, 1e-4f);  // facing inland, toward -z
  EXPECT_EQ(w1.clip(), "Walk");
  EXPECT_NEAR(march.crowd[1]->actor.position.x, 4.54f, 1e-5f);
}

TEST_F(HomecomingTest, OnlyTheStandingMarchAndAnEmptyCrowdLeavesTheWalkers) {
  // Fighter 2 fell on the board, fighter 3 is no longer a living resident; everyone fought.
  Value board = report(true, 3, 1, 3);
  board["allies"][1]["hp"] = 0;
  village.people[2]["hp"] = 0;
  show(board);
  view::BoardFigure* third = troop("allies3");
  ASSERT_NE(third, nullptr);
  CoastalHomecoming march;
  march.start(host(), board);
  march.stage_gate();
  ASSERT_EQ(march.walkers.size(), 1u);
  EXPECT_EQ(march.walkers[0], troop("allies1"));
  EXPECT_FALSE(shown(third->actor.root()));
  EXPECT_EQ(troop("allies2"), nullptr);  // a fallen piece never had a figure
  EXPECT_TRUE(march.crowd.empty());
}

TEST_F(HomecomingTest, BreachedRunnersRaidersCameraAndFallingDoors) {
  // Two militia, four of six residents come out, three raiders of which one fell.
  Value board = report(false, 2, 3, 8);
  board["foes"][1]["hp"] = 0;
  show(board);
  CoastalHomecoming march;
  march.start(host(), board);
  march.stage_gate();
  EXPECT_EQ(march.crowd.size(), 4u);
  EXPECT_TRUE(march.gestures.empty());
  EXPECT_EQ(march.walkers.size(), 2u);
  ASSERT_EQ(march.raiders.size(), 2u);
  EXPECT_TRUE(shown(field.doors));
  // Six runners, the last leaving 0.6 s after the first.
  using view::homecoming::runner_leg;
  EXPECT_NEAR(runner_leg(5).delay - runner_leg(0).delay, 0.6f, 1e-5f);
  EXPECT_NEAR(runner_leg(0).to.x, 4.07f, 1e-5f);
  EXPECT_NEAR(runner_leg(5).from.z, -8.1f, 1e-5f);
  // The first raider starts as the leaves land.
  EXPECT_NEAR(view::homecoming::raider_leg(0).delay, 2.65f, 1e-5f);

  march.wait_clock = 1.0;
  march.clock = 1.45 + 2.7;
  march.step(0.0f);
  // The leaves lie fallen inward; the camera has swung to the sea side.
  int leaves = 0;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.parent != field.doors) return;
    ++leaves;
    const engine::Mat4 m = world.global_transform(id);
    // The leaf's up axis (column 1) turned toward -z by 0.49 pi.
    EXPECT_NEAR(m.m[4 + 1], std::cos(0.49f * PI), 1e-4f);
    EXPECT_NEAR(m.m[4 + 2], -std::sin(0.49f * PI), 1e-4f);
  });
  EXPECT_EQ(leaves, 2);
  EXPECT_NEAR(camera.position.z, -4.55f + 5.6f, 1e-4f);
  EXPECT_NEAR(camera.target.y, 0.54f, 1e-5f);
  EXPECT_EQ(march.walkers[1]->clip(), "ProjectWalk");
  EXPECT_EQ(march.raiders[0]->clip(), "ProjectWalk");
  EXPECT_EQ(march.raiders[1]->clip(), "Idle");  // 0.095 s behind the first
  march.clock += 4.0;
  march.step(0.0f);
  EXPECT_EQ(march.walkers[1]->clip(), "Idle");  // home
  EXPECT_LT(march.walkers[1]->actor.position.z, -14.9f);

  march.finish();
  EXPECT_FALSE(shown(field.doors));
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.parent != field.doors) return;
    EXPECT_NEAR(world.node(id)->transform.m[5], 1.0f, 1e-6f);
  });
  EXPECT_TRUE(march.crowd.empty());
  EXPECT_EQ(march.walkers.size(), 2u);  // the board keeps its own figures
}

TEST_F(HomecomingTest, MarchFacesItsWayAndIdlesOutsideIt) {
  Value board = report(true, 1, 0, 0);
  show(board);
  view::BoardFigure& f = *troop("allies1");
  struct Case {
    float f;
    bool run;
    const char* clip;
    float z;
  };
  for (const Case& c : {Case{-0.2f, true, "Idle", 0.0f}, Case{0.5f, true, "ProjectWalk", 2.0f},
                        Case{0.5f, false, "Walk", 2.0f}, Case{1.3f, false, "Idle", 4.0f}}) {
    CoastalHomecoming::march(f, {1, 0, 0}, {1, 0, 4}, c.f, c.run);
    EXPECT_EQ(f.clip(), c.clip) << c.f;
    EXPECT_NEAR(f.actor.position.z, c.z, 1e-5f);
    EXPECT_NEAR(f.actor.yaw, 0.0f, 1e-6f);  // already facing its way
  }
}

}  // namespace
}  // namespace vellmar
