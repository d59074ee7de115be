// A headless run through the coast hooks in 1/60-s frames: a raid comes due and the frame loop
// takes the player to the watch, the settled raid brings the report home, closing it returns to
// play; then the player walks out of the village's coast mouth, along the coast road and home.
#include <gtest/gtest.h>

#include <numbers>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar {
namespace {

// The scene's own coast hooks, raid trip included.
class CoastScene : public testing::StageScene {
 public:
  void travel_to_battle() override { VillageScene::travel_to_battle(); }
};

struct CoastRun : testing::SceneTest {
  void run_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) frame(1.0 / 60);
  }
};

TEST_F(CoastRun, ARaidThenAVisitToTheCoastRoadAndTheWalkHome) {
  mount(std::make_unique<CoastScene>());
  sim().clock = 0.4;
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  bool watched = false;
  run_until(
      [&] {
        watched = watched || (scene->coastal_watch && !scene->coastal_watch->road);
        // The landing plays out by itself; then the player meets the raiders at once.
        if (scene->coastal_watch && scene->coastal_watch->active_deployment())
          scene->coastal_watch->begin();
        return scene->battle_report != nullptr;
      },
      60 * 600);
  EXPECT_TRUE(watched) << "the raid was fought on the watch";
  ASSERT_NE(scene->battle_report, nullptr);
  EXPECT_EQ(scene->coastal_watch, nullptr) << "home before the report";
  EXPECT_TRUE(Defense::state(sim())["match"].empty());
  EXPECT_TRUE(Defense::state(sim()).contains("pending_report"));
  const std::int64_t held = scene->steps_run;
  run_until([] { return false; }, 30);
  EXPECT_EQ(scene->steps_run, held) << "the report holds the village still";
  scene->close_battle_report();
  EXPECT_FALSE(Defense::state(sim()).contains("pending_report"));
  run_until([] { return false; }, 120);
  EXPECT_EQ(scene->battle_report, nullptr) << "shown once";
  EXPECT_GT(scene->steps_run, held) << "play goes on";

  // Out through the coast mouth: the fan, then the road with the HUD lent to it.
  const std::vector<MapPoint> path = {{3.5, 48.2}, {3.5, 48.4}};
  std::size_t next = 0;
  scene->movement = [&] {
    if (next < path.size()) place_player(path[next].x, path[next].y), ++next;
    return next >= path.size() && scene->coastal_watch ? engine::ui::vec2{0.0f, -1.0f}
                                                       : engine::ui::vec2{0.0f};
  };
  run_until([&] { return scene->coastal_watch != nullptr; }, 120);
  ASSERT_NE(scene->coastal_watch, nullptr);
  ASSERT_NE(scene->coastal_watch->road, nullptr);
  EXPECT_FALSE(scene->coast_hud_slots.empty());
  EXPECT_TRUE(scene->has_world_modal());
  // Up the road to its north end and home under the fan.
  run_until([&] { return scene->coastal_watch == nullptr; }, 60 * 60);
  scene->movement = [] { return engine::ui::vec2{0.0f}; };
  ASSERT_EQ(scene->coastal_watch, nullptr);
  EXPECT_TRUE(scene->coast_hud_slots.empty());
  EXPECT_FALSE(sim().player.contains("coast_position"));
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "facing"), std::numbers::pi);
  run_until([&] { return !scene->travel_fan->visible(); }, 120);
  const std::int64_t steps = scene->steps_run;
  run_until([] { return false; }, 30);
  EXPECT_GT(scene->steps_run, steps) << "back in the village, play goes on";
  EXPECT_NEAR(engine::get_real(sim().player, "y"), 47.0, 0.5);
}

}  // namespace
}  // namespace vellmar
