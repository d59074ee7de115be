// The watch opened for a visit to the coast: the raid's boat and deployment grid give way to the
// road, and the player's figure stands and walks where the road puts the traveller.
#include "engine/render/math3d.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using testing::WatchTest;

struct WatchVisit : WatchTest {
  void open_visit() {
    mount_watch_scene();
    sim().player["coast_position"] = engine::Value::array({2.0, 4.0});
    scene->VillageScene::open_coastal_watch(true);
    watch = scene->coastal_watch;
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->road);
    gui.layout();
    step();
  }
  bool shown(engine::NodeId node) const { return watch->world3d.visible_in_tree(node); }
  engine::NodeId figure() const { return watch->road->traveler->actor.root(); }
  engine::Vec3 figure_at() const {
    return engine::translation_of(watch->world3d.global_transform(figure()));
  }
};

TEST_F(WatchVisit, NoRaidBoatNorGridOnAVisitButTheGateDoors) {
  open_visit();
  ASSERT_NE(watch->field->grid, 0u);
  EXPECT_FALSE(shown(watch->field->grid));
  EXPECT_FALSE(shown(watch->field->boat));
  EXPECT_TRUE(shown(watch->field->doors));
  EXPECT_FALSE(watch->status->visible());
  EXPECT_FALSE(watch->command->visible());
}

TEST_F(WatchVisit, TheTravellerStandsAndWalksWhereTheRoadPutsIt) {
  open_visit();
  ASSERT_TRUE(watch->road->traveler);
  ASSERT_NE(figure(), 0u);
  EXPECT_TRUE(shown(figure()));
  // The saved coast position, on level ground.
  engine::Vec3 at = figure_at();
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.0f, 1e-4f);
  EXPECT_NEAR(at.z, 4.0f, 1e-4f);
  // Walking north up the road: the figure follows.
  watch->road->place(2.0, 3.0);
  step();
  at = figure_at();
  EXPECT_NEAR(at.z, 3.0f, 1e-4f);
  // On the landing steps by the pier the figure stands on the step.
  watch->road->place(3.5, 8.3);
  step();
  EXPECT_NEAR(figure_at().y, 0.035f, 1e-4f);
  // The figure goes with the watch.
  watch->close();
  step();
  EXPECT_EQ(scene->coastal_watch, nullptr);
}

}  // namespace
}  // namespace vellmar
