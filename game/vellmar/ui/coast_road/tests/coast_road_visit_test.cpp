// A visit to the coast road with the scene's own rules, frame by frame: out of the village's
// south mouth, down the road with the village's clock kept by the road's frames, the fort raised
// at the gate panel, and back up the road to the village's coast spawn facing north.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"

namespace vellmar {
namespace {

using testing::CoastRoadTest;

// Keys go through the input layer and the controls overlay, as the program sends them.
struct CoastVisit : CoastRoadTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  CoastVisit() {
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
  }
  // The overlay leaves with the input layer it reads.
  ~CoastVisit() override {
    if (overlay) tree.root()->remove_child(overlay);
  }
  // Frames of 1/60 s until `done` holds (or `limit` frames ran).
  bool run_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame(1.0 / 60.0);
    }
    return done();
  }
  CoastRoad* road_now() const {
    return scene->coastal_watch ? scene->coastal_watch->road.get() : nullptr;
  }
};

TEST_F(CoastVisit, OutOfTheSouthMouthToTheFortAndHome) {
  mount_watch_scene();
  overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
  sim().clock = 0.4;
  sim().copper = 1000;
  engine::Value& bag = sim().player["bag"];
  ASSERT_TRUE(Grid::store_piece(bag, "wood", engine::Value::object(), 40));
  ASSERT_TRUE(Grid::store_piece(bag, "rock", engine::Value::object(), 60));
  // South out of the village, through its coast mouth.
  place_player(Land::COAST_VILLAGE_SPAWN.x, Land::COAST_VILLAGE_SPAWN.y);
  SceneTest::walk = testing::SOUTH;
  ASSERT_TRUE(run_until([&] { return road_now() != nullptr; }, 60 * 20));
  SceneTest::walk = {0.0f, 0.0f};
  road = road_now();
  watch = scene->coastal_watch;
  EXPECT_FALSE(road->arrival);
  EXPECT_TRUE(scene->coast_hud_mounted);
  EXPECT_NEAR(road->position.z, CoastRoad::ROAD_SPAWN_Z, 1e-5);
  ASSERT_TRUE(run_until([&] { return !scene->travel_fan->visible(); }, 60 * 5));

  // The village runs on the road's frames only: one step of 0.05 s per 0.05 s walked, and a long
  // frame banks no more than a quarter of a second.
  const std::int64_t steps = scene->steps_run;
  const double clock = sim().clock;
  run_until([] { return false; }, 120);
  EXPECT_NEAR(double(scene->steps_run - steps), 2.0 / VillageScene::STEP, 1.0);
  EXPECT_GT(sim().clock, clock);
  const std::int64_t before_long = scene->steps_run;
  frame(1.0);
  EXPECT_NEAR(double(scene->steps_run - before_long), VillageScene::FRAME_CAP / VillageScene::STEP,
              1.0);

  // Down the road by click-walk to the gate's court, where X opens the panel.
  ASSERT_TRUE(road->walk_to({3.5, -5.2}));
  ASSERT_TRUE(run_until([&] { return !road->click_walk.active(); }, 60 * 40));
  EXPECT_NEAR(road->position.z, -5.2, 0.05);
  ASSERT_TRUE(road->near_gate);
  input.dispatch(engine::InputEvent::key(engine::KEY_X, true));
  ASSERT_TRUE(road->panel_shown());
  auto* raise = dynamic_cast<engine::ui::Button*>(road->panel->find_child("UpgradeFort"));
  ASSERT_NE(raise, nullptr);
  ASSERT_FALSE(raise->disabled());
  raise->pressed.emit();
  EXPECT_EQ(road->fort_level(), 2);
  EXPECT_EQ(sim().copper, 700);
  auto* close = dynamic_cast<engine::ui::Button*>(road->panel->find_child("CloseGateBook"));
  ASSERT_NE(close, nullptr);
  close->pressed.emit();
  EXPECT_FALSE(road->panel_shown());

  // Back north up the whole road; the fan takes the player home.
  SceneTest::walk = testing::NORTH;
  ASSERT_TRUE(run_until([&] { return scene->coastal_watch == nullptr; }, 60 * 60));
  SceneTest::walk = {0.0f, 0.0f};
  EXPECT_FALSE(scene->coast_hud_mounted);
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "x"), Land::COAST_VILLAGE_SPAWN.x);
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "y"), Land::COAST_VILLAGE_SPAWN.y);
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "facing"), std::numbers::pi);
  EXPECT_EQ(engine::get_int(Defense::state(sim()), "fort_level"), 2);
  ASSERT_TRUE(run_until([&] { return !scene->travel_fan->visible(); }, 60 * 5));
  const std::int64_t home = scene->steps_run;
  run_until([] { return false; }, 30);
  EXPECT_GT(scene->steps_run, home) << "the village goes on at home";
}

}  // namespace
}  // namespace vellmar
