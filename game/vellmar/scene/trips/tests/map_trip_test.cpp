// Trips of the village scene, headless: off the west edge behind the travel fan to the town and
// home again, the frame loop idling while the fan is up, and a pick on the map page starting a
// map trip.
#include <gtest/gtest.h>

#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/book/map_page_host.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar {
namespace {

struct TripTest : testing::SceneTest {
  void run(double seconds) {
    for (int i = 0, n = int(std::lround(seconds * 100)); i < n; ++i) frame(0.01);
  }
};

TEST_F(TripTest, OffTheWestEdgeToTheTownAndHome) {
  mount();
  place_player(-3.95, 7.0);
  frame(0.01);
  TravelFan* fan = scene->travel_fan;
  ASSERT_TRUE(fan->visible());
  EXPECT_EQ(fan->destination, "market");
  int home = 0;
  fan->travel("home", [&] { ++home; });  // one trip at a time
  run(0.45);
  EXPECT_EQ(scene->calls["town"], 1);
  place_player(5.0, 7.0);  // the town stand-in does not take the player; back in the village
  EXPECT_EQ(scene->last_frame_end, 5) << "the frame idles while the fan is up";
  EXPECT_TRUE(fan->hint_shown());
  run(1.7);
  EXPECT_FALSE(fan->visible());
  EXPECT_EQ(home, 0);
  // The town asks to go home.
  fan->travel("home", [&] { ++home; });
  run(0.45);
  EXPECT_EQ(home, 1);
  run(1.7);
  EXPECT_FALSE(fan->visible());
  frame(0.01);
  EXPECT_NE(scene->last_frame_end, 5);
}

TEST_F(TripTest, APickOnTheMapStartsAMapTrip) {
  game::reset_display();
  mount();
  SettlementMap* map = scene->map_page;
  ASSERT_NE(map, nullptr);
  map->set_size({1000, 520});
  map->show();
  map->mount(scene->map_host.get());
  ASSERT_TRUE(map->built());
  ASSERT_TRUE(map->backdrop.frozen()) << "the village view stands still behind the map";
  auto* view = dynamic_cast<game::WorldPicture*>(scene->view3d);
  EXPECT_EQ(map->backdrop.picture(), view);
  EXPECT_EQ(view->picture_update, game::WorldPicture::Update::DISABLED);
  map->shown.landmarks.clear();
  map->frame_camera();
  const engine::Vec3 at = map->atlas()->world_point(map->atlas()->village, {12.0f, 30.0f});
  engine::Vec2 px;
  ASSERT_TRUE(engine::world_to_screen(*map->shown.camera, at, map->shown.view_size.x,
                                      map->shown.view_size.y, px));
  map->pick_at({px.x, px.y});
  auto* host = static_cast<SceneMapHost*>(scene->map_host.get());
  ASSERT_EQ(host->trips.size(), 1u);
  EXPECT_EQ(host->trips[0].region, "village");
  EXPECT_FALSE(host->trips[0].landmark);
  EXPECT_NEAR(host->trips[0].point.x, 12.0, 0.05);
  map->hide();
  EXPECT_EQ(view->picture_update, game::WorldPicture::Update::ALWAYS);
}

}  // namespace
}  // namespace vellmar
