// The guide's turnback: where she runs from and stops, the eased profile of her run and the walk
// back, and the scene on the real village walking the player back in through each exit, every
// time, without a fade, bars, bonds, counters or a seen mark.
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/story/director/tests/director_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

bool same(MapPoint a, MapPoint b) { return distance(a, b) < 1e-9; }

TEST(TurnbackPoints, SheComesFromWhereSheStandsOrFromInsideTheVillage) {
  struct Case {
    const char* name;
    const char* exit;
    MapPoint player, guide;
    bool visible;
    MapPoint from, to;
  };
  const Case cases[] = {
      // Beside the player: she stays where she is.
      {"coast beside", "coast", {3.5, 46.9}, {3.9, 46.0}, true, {3.9, 46.0}, {3.9, 46.0}},
      {"town beside", "town", {-3.4, 7.2}, {-2.5, 7.6}, true, {-2.5, 7.6}, {-2.5, 7.6}},
      // Within reach of a run: from where she is to her stop beside the player.
      {"coast near", "coast", {3.5, 46.9}, {4.0, 40.0}, true, {4.0, 40.0}, {3.62, 45.85}},
      {"town near", "town", {-3.4, 7.2}, {2.0, 9.0}, true, {2.0, 9.0}, {-2.35, 7.28}},
      // Too far, or not shown: 5.6 north (column held to 2.2 .. 5.2) or 4.8 east (row 6.8 .. 8.2).
      {"coast far", "coast", {5.4, 47.0}, {5.0, 30.0}, true, {5.2, 41.4}, {4.8, 45.95}},
      {"coast hidden", "coast", {1.0, 47.0}, {3.0, 45.0}, false, {2.2, 41.4}, {2.5, 45.95}},
      {"town far", "town", {-3.4, 8.3}, {8.0, 20.0}, true, {1.4, 8.2}, {-2.35, 8.2}},
      {"town hidden", "town", {-3.6, 6.5}, {-3.0, 7.0}, false, {1.2, 6.8}, {-2.55, 6.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TurnbackPoints t = VillageStoryDirector::turnback_points(c.exit, c.player, c.guide,
                                                                   c.visible);
    EXPECT_LT(distance(t.approach_from, c.from), 1e-9);
    EXPECT_LT(distance(t.approach_to, c.to), 1e-9);
    EXPECT_TRUE(same(t.retreat_player_from, c.player));
    EXPECT_TRUE(same(t.retreat_duvivo_from, t.approach_to));
  }
  // The walk back: north to row 43.2 at most on the coast, east to column -0.7 at least on the
  // town path, on a row held to 7.0 .. 8.0; the guide beside.
  TurnbackPoints t = VillageStoryDirector::turnback_points("coast", {3.0, 47.0}, {}, false);
  EXPECT_TRUE(same(t.retreat_player_to, {3.5, 43.2}));
  EXPECT_TRUE(same(t.retreat_duvivo_to, {3.95, 42.65}));
  t = VillageStoryDirector::turnback_points("coast", {3.0, 46.0}, {}, false);
  EXPECT_TRUE(same(t.retreat_player_to, {3.5, 42.8}));
  t = VillageStoryDirector::turnback_points("town", {-3.4, 8.4}, {}, false);
  EXPECT_TRUE(same(t.retreat_player_to, {-0.6, 8.0}));
  EXPECT_TRUE(same(t.retreat_duvivo_to, {0.15, 8.15}));
  t = VillageStoryDirector::turnback_points("town", {-3.9, 6.5}, {}, false);
  EXPECT_TRUE(same(t.retreat_player_to, {-0.7, 7.0}));
  EXPECT_TRUE(same(t.retreat_duvivo_to, {0.05, 7.15}));
}

TEST(TurnbackProfile, SpeedsUpCruisesAndSlowsWithoutGoingBack) {
  // 0.18 s: the speed-up and slow-down held to 0.4 and 0.45 of it.
  const double d = 0.18;
  auto [f0, s0] = VillageStoryDirector::_trapezoid_sample(0.0, d, 0.14, 0.24);
  EXPECT_DOUBLE_EQ(f0, 0.0);
  EXPECT_DOUBLE_EQ(s0, 0.0);
  auto [fa, sa] = VillageStoryDirector::_trapezoid_sample(0.072, d, 0.14, 0.24);
  EXPECT_NEAR(sa, 1.0, 1e-9) << "full speed once the 0.072 s speed-up is done";
  auto [fb, sb] = VillageStoryDirector::_trapezoid_sample(d - 0.081, d, 0.14, 0.24);
  EXPECT_NEAR(sb, 1.0, 1e-9) << "the 0.081 s slow-down starts at full speed";
  auto [fe, se] = VillageStoryDirector::_trapezoid_sample(d, d, 0.14, 0.24);
  EXPECT_DOUBLE_EQ(fe, 1.0);
  EXPECT_DOUBLE_EQ(se, 0.0);
  (void)fa, (void)fb;
  for (const double duration : {0.18, 0.45, 2.0}) {
    double last = 0.0;
    for (int i = 0; i <= 200; ++i) {
      const auto [f, s] =
          VillageStoryDirector::_trapezoid_sample(duration * i / 200.0, duration, 0.14, 0.22);
      EXPECT_GE(f, last - 1e-12) << duration << " at " << i;
      EXPECT_GE(s, 0.0);
      EXPECT_LE(s, 1.0);
      last = f;
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
  }
  // Beyond its time and before it, held.
  EXPECT_DOUBLE_EQ(VillageStoryDirector::_trapezoid_sample(9.0, 1.0, 0.1, 0.1).first, 1.0);
  EXPECT_DOUBLE_EQ(VillageStoryDirector::_trapezoid_sample(-1.0, 1.0, 0.1, 0.1).first, 0.0);
}

struct TurnbackTest : DirectorTest {
  // The player heading out past the line by one step of the frame's movement.
  std::vector<MapPoint> path;
  std::size_t next = 0;
  void walk_out(MapPoint from, MapPoint to) {
    sim().player["training"] = "guided";
    sim().player["guide_step"] = 2;
    stand_at(from);
    path = {to};
    next = 0;
    visit->movement = [this] {
      if (next < path.size()) stand_at(path[next]), ++next;
      return engine::ui::vec2{0.0f};
    };
    step(1.0 / 60);
  }
};

TEST_F(TurnbackTest, TheGuideBesideThePlayerStandsAndTalksAtOnce) {
  start();
  VillageFigure* own = visit->field_duvivo;
  ASSERT_NE(own, nullptr);
  own->place({-2.5, 7.5});
  stand_at({-3.4, 7.2});
  d().start_turnback("town", SystemStories::build("turnback_town", &sim()));
  ASSERT_TRUE(d().active);
  EXPECT_EQ(d().mode, "turnback_approach");
  EXPECT_FALSE(own->visible());
  VillageFigure* runner = d().duvivo_runner.get();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(d().figure("duvivo"), runner);
  EXPECT_EQ(runner->motion, "Idle");
  EXPECT_FALSE(runner->travel);
  EXPECT_DOUBLE_EQ(d().phase_duration, 0.18);
  EXPECT_TRUE(same(runner->point, {-2.5, 7.5}));
  run(0.2);
  EXPECT_EQ(d().mode, "turnback_talk");
  EXPECT_TRUE(d().dialogue()->visible());
  EXPECT_EQ(d().participants.at("duvivo").name, "vuv");
  EXPECT_FALSE(d().fading);
  EXPECT_FALSE(d().top_bar()->visible());
}

TEST_F(TurnbackTest, ARunLongerThanItsWalkIsRunAndOneOfExactlyOneThirtyFiveWalked) {
  start();
  VillageFigure* own = visit->field_duvivo;
  ASSERT_NE(own, nullptr);
  const MapPoint p{-3.4, 7.2};
  stand_at(p);
  const MapPoint stop = VillageStoryDirector::turnback_points("town", p, {9, 9}, false).approach_to;
  for (const double run_of : {1.35, 1.36, 4.0}) {
    SCOPED_TRACE(run_of);
    MapPoint from{stop.x + run_of, stop.y};
    // The float sum must not land a hair beyond 1.35.
    while (distance(from, stop) > run_of) from.x = std::nextafter(from.x, stop.x);
    own->place(from);
    own->show();
    stand_at(p);  // the last turnback walked the player back
    d().start_turnback("town", SystemStories::build("turnback_town", &sim()));
    VillageFigure* runner = d().duvivo_runner.get();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(same(d().approach_from, from));
    EXPECT_TRUE(runner->travel);
    const bool runs = run_of > 1.35;
    EXPECT_EQ(runner->motion, runs ? "Run" : "Walk");
    const double speed = runs ? Pioneer::RUN_SPEED * 1.04 : Pioneer::WALK_SPEED;
    EXPECT_NEAR(d().phase_duration,
                std::max(0.45, distance(from, stop) / speed + 0.5 * (0.14 + 0.24)), 1e-9);
    // Halfway she is on her way, facing the player.
    run(d().phase_duration * 0.5);
    EXPECT_GT(distance(runner->point, from), 0.1);
    EXPECT_LT(distance(runner->point, stop), distance(from, stop));
    read_all();
    EXPECT_FALSE(d().active);
  }
}

TEST_F(TurnbackTest, EachExitWalksThePlayerBackInEveryTimeAndMarksNothing) {
  start();
  VillageFigure* own = visit->field_duvivo;
  ASSERT_NE(own, nullptr);
  const Value seen = Quests::state(sim())["stories_seen"];
  const Value counts = Quests::state(sim())["counts"];
  const std::int64_t days = sim().day;
  struct Exit {
    const char* kind;
    MapPoint from, to;
  };
  for (const Exit e : {Exit{"coast", {3.5, 46.7}, {3.6, 46.9}}, Exit{"town", {-3.0, 7.4}, {-3.4, 7.4}},
                       Exit{"coast", {3.3, 46.5}, {3.3, 46.85}}, Exit{"town", {-3.2, 8.3}, {-3.5, 8.3}}}) {
    SCOPED_TRACE(e.kind);
    ended.clear();
    visit->reset_duvivo_idle();
    walk_out(e.from, e.to);
    ASSERT_TRUE(d().active) << "the line crossed turns the player back";
    EXPECT_EQ(d().turnback_exit, e.kind);
    EXPECT_EQ(d().current_id, std::string("turnback_") + e.kind);
    EXPECT_FALSE(d().fading);
    EXPECT_EQ(shown_layers(), std::vector<std::string>{});
    read_all();
    EXPECT_EQ(ended, std::vector<std::string>{std::string("turnback_") + e.kind});
    const MapPoint back = visit->pioneer.point();
    if (std::string(e.kind) == "coast") {
      EXPECT_LE(back.y, 43.2 + 1e-9);
      EXPECT_NEAR(back.x, 3.5, 1e-9);
      EXPECT_EQ(visit->duvivo_return_mode, "recede_north") << "she leaves north";
    } else {
      EXPECT_GE(back.x, -0.7 - 1e-9);
      EXPECT_GE(back.y, 7.0 - 1e-9);
      EXPECT_LE(back.y, 8.0 + 1e-9);
      EXPECT_EQ(visit->duvivo_return_mode, "home") << "she walks home";
    }
    EXPECT_TRUE(own->visible());
    EXPECT_FALSE(shown_layers().empty()) << "the HUD is back";
    EXPECT_LT(visit->pioneer.travel_speed(), 0.025) << "the avatar stands";
  }
  EXPECT_EQ(Quests::state(sim())["stories_seen"], seen);
  EXPECT_EQ(Quests::state(sim())["counts"], counts);
  const Value* bonds = engine::find(sim().player, "town_bonds");
  EXPECT_TRUE(!bonds || bonds->empty()) << "no bond from the guide's turnback";
  EXPECT_EQ(sim().day, days);
  EXPECT_FALSE(clock_moved);
}

TEST_F(TurnbackTest, WithoutHerOwnFigureShownTheEndLeavesItAlone) {
  start();
  VillageFigure* own = visit->field_duvivo;
  ASSERT_NE(own, nullptr);
  own->hide();
  const MapPoint p{3.5, 47.0};
  stand_at(p);
  // A record without lines: the talk ends as it begins and the walk back follows.
  d().start_turnback("coast", record("turnback_coast", "A", Value::array({"duvivo"}), Value::array()));
  EXPECT_TRUE(same(d().approach_from, {3.85, 41.4})) << "from the north, inside the village";
  for (int i = 0; i < 400 && d().active; ++i) step();
  EXPECT_FALSE(d().active);
  EXPECT_FALSE(own->visible());
  EXPECT_EQ(visit->duvivo_return_mode, "");
  EXPECT_NEAR(visit->pioneer.point().y, 43.2, 1e-9);
  // A second start while one plays, or an empty record, does nothing.
  d().start_turnback("coast", Value::object());
  EXPECT_FALSE(d().active);
}

}  // namespace
}  // namespace vellmar::testing
