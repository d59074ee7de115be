// The coast road on a visit with the real rules: where it opens, the walk home and the arrival's
// end, the fort gate's walls at each level, the pier, and the stored position the save accepts.
#include "game/vellmar/ui/coast_road/coast_road.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"

namespace vellmar {
namespace {

using testing::CoastRoadTest;
using testing::NORTH;
using testing::SOUTH;

TEST_F(CoastRoadTest, AVisitOpensClearOfTheRoadExitAndStoresWhereItStands) {
  struct Case {
    std::optional<MapPoint> stored;
    MapPoint expect;
  };
  const Case cases[] = {
      {std::nullopt, {CoastRoad::path_x(-39.6), -39.6}},
      {MapPoint{3.5, -41.0}, {3.5, -40.85}},
      {MapPoint{3.2, -30.0}, {3.2, -30.0}},
      {MapPoint{3.5, 11.75}, {3.5, 11.75}},  // the pier's end, as a save there left it
  };
  for (const Case& c : cases) {
    open_visit(c.stored);
    EXPECT_NEAR(road->position.x, c.expect.x, 1e-5);
    EXPECT_NEAR(road->position.z, c.expect.y, 1e-5);
    EXPECT_NEAR(stored().x, c.expect.x, 1e-5);
    EXPECT_NEAR(stored().y, c.expect.y, 1e-5);
    EXPECT_FALSE(road->arrival);
    tree.root()->remove_child(scene->parent());
    scene = nullptr;
  }
}

TEST_F(CoastRoadTest, WalkingNorthPastTheExitGoesHomeOnceAndTheArrivalFadesFirst) {
  open_visit(MapPoint{CoastRoad::path_x(-40.6), -40.6});
  engine::ui::vec2 input = NORTH;
  scene->movement = [&input] { return input; };
  int frames = 0;
  while (road->position.z > CoastRoad::EXIT_Z && frames++ < 200) step(1.0 / 30.0);
  ASSERT_LE(road->position.z, CoastRoad::EXIT_Z);
  EXPECT_TRUE(scene->travel_fan->visible()) << "the way home started";
  // On past the exit, nothing starts again: the fan's trip ends in the village.
  for (int i = 0; i < 200 && scene->coastal_watch; ++i) step(1.0 / 30.0);
  EXPECT_EQ(scene->coastal_watch, nullptr);
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  EXPECT_NEAR(engine::to_real(sim().player["x"]), Land::COAST_VILLAGE_SPAWN.x, 1e-9);
  EXPECT_NEAR(engine::to_real(sim().player["y"]), Land::COAST_VILLAGE_SPAWN.y, 1e-9);
}

TEST_F(CoastRoadTest, TheArrivalEndsInItsFadeBeforeTheRoadExit) {
  open_visit(MapPoint{CoastRoad::path_x(-39.8), -39.8});
  road->arrival = true;
  scene->movement = [] { return NORTH; };
  for (int i = 0; i < 60 && !road->returning; ++i) step(1.0 / 30.0);
  ASSERT_TRUE(road->returning);
  EXPECT_LE(road->position.z, CoastRoad::ARRIVAL_END_Z);
  EXPECT_GT(road->position.z, CoastRoad::EXIT_Z) << "never as far as the way home";
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  const double z = road->position.z;
  step(1.0 / 30.0);
  EXPECT_EQ(road->position.z, z) << "once the fade runs the road does nothing more";
}

TEST_F(CoastRoadTest, TheGateWallsRefuseAWholeStepAtEachLevel) {
  struct Case {
    int level;
    MapPoint from;
    bool passes;
  };
  const Case cases[] = {
      {1, {4.0, -3.65}, false},  // into the band beside the passage: the step is refused
      {2, {3.0, -3.65}, false}, {1, {3.7, -3.65}, true},  // inside the passage's width
      {1, {4.0, -2.70}, true},   // south of the walls at levels 1 and 2, as far as them
      {3, {4.0, -2.70}, false},  // the barbican's walls reach -2.76
      {3, {3.5, -2.70}, true},
  };
  for (const Case& c : cases) {
    open_visit(MapPoint{c.from.x, c.from.y}, c.level);
    const engine::Vec3 before = road->position;
    walk(NORTH, 20);
    const double outer = CoastRoad::outer_gate_z(c.level);
    if (c.passes) {
      EXPECT_LT(road->position.z, before.z - 0.05) << c.level << " " << c.from.x;
    } else {
      // No sliding along the wall: x stays and the figure halts short of the band.
      EXPECT_EQ(road->position.x, before.x) << c.level << " " << c.from.x;
      EXPECT_GT(road->position.z, outer) << c.level << " " << c.from.x;
      const engine::Vec3 halted = road->position;
      road->steer(NORTH, 1.0 / 30.0, false);
      EXPECT_EQ(road->position.x, halted.x);
      EXPECT_EQ(road->position.z, halted.z) << "the step into the band is refused whole";
    }
    tree.root()->remove_child(scene->parent());
    scene = nullptr;
  }
}

TEST_F(CoastRoadTest, ThePierIsEnteredOnlyOnItsAxisAndEndsAtItsEnd) {
  // Off the axis the walk stops at the pier's root.
  open_visit(MapPoint{4.3, 7.9});
  walk(SOUTH, 90);
  EXPECT_NEAR(road->position.z, CoastRoad::PIER_Z, 1e-5);
  EXPECT_NEAR(road->position.x, 4.3, 1e-5);
  tree.root()->remove_child(scene->parent());
  // On it, x keeps within its width whichever way the figure pushes, to the walkable end.
  open_visit(MapPoint{3.5, 8.0});
  walk(SOUTH, 30);
  walk({0.0f, 1.0f}, 200);  // screen down: south-east, into the pier's side
  EXPECT_NEAR(road->position.z, CoastRoad::SOUTH_Z, 1e-5);
  EXPECT_GE(road->position.x, 3.07f - 1e-5f);
  EXPECT_LE(road->position.x, 3.93f + 1e-5f);
  EXPECT_NEAR(stored().y, 11.75, 1e-5);
}

// The player walking under the gate roof shows through the fort as a figure, not a pale blob.
TEST_F(CoastRoadTest, TheFortOpensAroundThePlayerInItsGatePassageAndNotOnTheShore) {
  struct Case {
    const char* where;
    MapPoint at;
    bool opened;
  };
  for (const Case& c : {Case{"on the shore, the fort behind", {3.5, 6.0}, false},
                        Case{"in the gate's passage", {3.5, -4.6}, true}}) {
    SCOPED_TRACE(c.where);
    open_visit(c.at);
    for (int i = 0; i < 3; ++i) step(1.0 / 30.0);
    ASSERT_TRUE(watch->field && road->traveler);
    const view::ActorOcclusion& cut = *watch->field->occlusion;
    ASSERT_TRUE(cut.blockers().contains(watch->field->fort_body)) << "the gate complex is known";
    const bool open = std::find(cut.active().begin(), cut.active().end(),
                                watch->field->fort_body) != cut.active().end();
    EXPECT_EQ(open, c.opened);
    if (open) {
      // Opened round the player with no wash over the opening: the gate tower's many layers
      // would stack their washes until the player was hidden again.
      const view::ActorOcclusion::Blocker& fort = cut.blockers().at(watch->field->fort_body);
      ASSERT_TRUE(fort.player.has_value());
      EXPECT_GT(fort.player->radius, 0.0f);
      ASSERT_NE(fort.material, nullptr);
      EXPECT_EQ(fort.material->next_pass, nullptr);
    }
    close_scene();
  }
}

TEST_F(CoastRoadTest, ClickWalkRoutesStayOnWalkableGround) {
  open_visit(MapPoint{3.5, -8.5});
  EXPECT_FALSE(road->walk_to({6.5, -5.0})) << "inside the gate's walls";
  EXPECT_FALSE(road->walk_to({5.0, 10.0})) << "the sea beside the pier";
  ASSERT_TRUE(road->walk_to({3.5, 6.0}));
  for (int i = 0; i < 600 && road->click_walk.active(); ++i) step(1.0 / 30.0);
  EXPECT_FALSE(road->click_walk.active());
  EXPECT_NEAR(road->position.x, 3.5, 0.05);
  EXPECT_NEAR(road->position.z, 6.0, 0.05);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

TEST_F(CoastRoadTest, TheLandingKnocksTwiceClimbsAshoreAndCastsTheSkiffOff) {
  open_visit();
  road->arrival = true;
  road->begin_landing();
  ASSERT_TRUE(road->skiff);
  std::vector<double> knocks;
  double t = 0.0;
  std::size_t heard = 0;
  while (road->landing_time >= 0.0 && t < 10.0) {
    road->step(0.05);
    t += 0.05;
    for (; heard < watch->sounds_played.size(); ++heard)
      if (watch->sounds_played[heard].id == "wood_hit") knocks.push_back(t);
  }
  ASSERT_EQ(knocks.size(), 2u);
  EXPECT_NEAR(knocks[0], CoastRoad::DOCK_TIME, 0.051);
  EXPECT_NEAR(knocks[1], CoastRoad::DOCK_TIME + 1.5, 0.051);
  EXPECT_NEAR(t, CoastRoad::LAND_TIME, 0.051) << "the scene's landing save starts here";
  EXPECT_NEAR(road->position.x, CoastRoad::ASHORE.x, 1e-3);
  EXPECT_NEAR(road->position.z, CoastRoad::ASHORE.z, 1e-3);
  road->finish_landing();
  EXPECT_EQ(road->hint, engine::tr("ROAD_TO_VILLAGE"));
  for (int i = 0; i < 90 && road->skiff; ++i) road->step(0.05);
  EXPECT_FALSE(road->skiff) << "the skiff sailed off and was freed";
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// Every label's text under a node, joined.
std::string texts(const engine::Node& n) {
  std::string all;
  if (const auto* l = dynamic_cast<const engine::ui::Label*>(&n)) all += l->text() + "\n";
  if (const auto* b = dynamic_cast<const engine::ui::Button*>(&n)) all += b->text() + "\n";
  for (std::size_t i = 0; i < n.child_count(); ++i) all += texts(*n.child(i));
  return all;
}

TEST_F(CoastRoadTest, TheGatePanelShowsTheStageItsCostsAndWhatIsMissing) {
  struct Case {
    int level;
    const char* stage;
    bool upgrade;
  };
  for (const Case c : {Case{1, "FORT_ORIGINAL", true}, Case{3, "FORT_BARBICAN", false}}) {
    open_visit(MapPoint{3.5, -5.0}, c.level);
    sim().copper = 0;  // nothing to pay with
    road->steer({0.0f, 0.0f}, 1.0 / 30.0, false);
    ASSERT_TRUE(road->near_gate);
    road->rebuild();
    ASSERT_TRUE(road->panel_shown());
    EXPECT_FALSE(road->can_use_gear()) << "the panel holds the hotbar";
    const std::string all = texts(*road->panel);
    EXPECT_NE(all.find(engine::tr(c.stage)), std::string::npos) << all;
    auto* button = dynamic_cast<engine::ui::Button*>(road->panel->find_child("UpgradeFort"));
    if (c.upgrade) {
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->disabled()) << "copper is missing";
      EXPECT_NE(road->panel->find_child("GateShortages"), nullptr);
      // A panel built for another level is stale.
      road->upgrade(2);
      EXPECT_NE(texts(*road->panel).find(engine::tr("FORT_UPGRADE_STALE")), std::string::npos);
    } else {
      EXPECT_EQ(button, nullptr) << "no stage after the barbican";
      EXPECT_EQ(road->panel->find_child("GateShortages"), nullptr);
    }
    EXPECT_TRUE(watch->close_gate_panel());
    EXPECT_FALSE(road->panel_shown());
    tree.root()->remove_child(scene->parent());
    scene = nullptr;
  }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

TEST_F(CoastRoadTest, ATapUnderNinePixelsWalksAndOneOnTheSeaWithoutARodIsUnreachable) {
  open_visit(MapPoint{3.5, 6.0});
  road->follow();
  tap(pixel(3.5, 4.0), 9.0f);
  EXPECT_FALSE(road->click_walk.active()) << "9 pixels apart is a drag, not a tap";
  tap(pixel(3.5, 4.0), 8.0f);
  EXPECT_TRUE(road->click_walk.active());
  road->click_walk.clear();
  tap(pixel(5.5, 13.0), 0.0f);
  EXPECT_FALSE(road->click_walk.active());
  ASSERT_NE(scene->toolbar->toast, nullptr);
  EXPECT_EQ(scene->toolbar->toast->text(), engine::tr("CLICK_UNREACHABLE"));
}

}  // namespace
}  // namespace vellmar
