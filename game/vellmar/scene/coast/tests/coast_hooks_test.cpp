// The trip to the coast and back: a raid trip from the pause book, the raid screen only for a due
// raid, the HUD lent to the coast road and returned in its old order, the walk home, and the
// opening's arrival that lends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"

namespace vellmar {
namespace {

struct CoastHooks : testing::SceneTest {
  void SetUp() override { mount(std::make_unique<testing::StageScene>()); }
  std::vector<std::string> children() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scene->child_count(); ++i) {
      const engine::Node* c = scene->child(i);
      const auto* layer = dynamic_cast<const HudMotionLayer*>(c);
      names.push_back(layer && layer->widget ? "layer:" + layer->widget->name() : c->name());
    }
    return names;
  }
  // Frames of the tree (fan and road) until the test holds or two seconds went by.
  template <class F>
  void frames_until(F done, int limit = 40) {
    for (int i = 0; i < limit && !done(); ++i) tree.process_frame(0.05);
  }
};

TEST_F(CoastHooks, ATripToBattleFromThePauseBookResumesFirstAndStaysWhileStillPaused) {
  Defense::state(sim())["due"] = sim().day;
  ASSERT_EQ(answer_alarm(sim()), "城外守军集结");
  int resumed = 0;
  bool stays_paused = true;
  scene->resume_book.connect(scene->tracker(), [&] {
    ++resumed;
    tree.set_paused(stays_paused);
  });
  scene->book_is_pause_ = true;
  tree.set_paused(true);
  scene->VillageScene::travel_to_battle();
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(scene->travel_fan->visible()) << "still paused: no trip";
  stays_paused = false;
  scene->VillageScene::travel_to_battle();
  EXPECT_EQ(resumed, 2);
  EXPECT_TRUE(scene->travel_fan->visible());
  EXPECT_EQ(scene->travel_fan->destination, "river");
  EXPECT_DOUBLE_EQ(scene->travel_fan->hold, VillageScene::RIVER_HOLD);
  frames_until([&] { return scene->coastal_watch != nullptr; });
  ASSERT_NE(scene->coastal_watch, nullptr);
  EXPECT_EQ(scene->coastal_watch->road, nullptr) << "the raid board";
  EXPECT_TRUE(scene->coast_hud_slots.empty()) << "the raid screen borrows no HUD";
}

TEST_F(CoastHooks, TheRaidScreenOpensOnlyForADueRaidAndOnlyOnce) {
  scene->open_coastal_watch(false);
  EXPECT_EQ(scene->coastal_watch, nullptr) << "due 0: ignored";
  scene->open_coastal_watch(true);
  ASSERT_NE(scene->coastal_watch, nullptr);
  CoastalWatch* first = scene->coastal_watch;
  scene->open_coastal_watch(true);
  EXPECT_EQ(scene->coastal_watch, first);
  const std::vector<std::string> names = children();
  EXPECT_EQ(std::count(names.begin(), names.end(), "CoastalWatch"), 1);
}

TEST_F(CoastHooks, TheCoastRoadBorrowsTheHudAndGivesItBackInItsOldOrder) {
  scene->change_tab("任务");
  const std::vector<std::string> before = [&] {
    scene->change_tab("");
    return children();
  }();
  scene->change_tab("任务");
  scene->open_coastal_watch(true);
  ASSERT_NE(scene->coastal_watch, nullptr);
  EXPECT_TRUE(scene->tab.empty()) << "the book page closed";
  EXPECT_EQ(scene->coast_hud_slots.size(), 5u);
  EXPECT_TRUE(scene->coast_hud_mounted);
  for (auto& [layer, at] : scene->coast_hud_slots) EXPECT_EQ(layer->parent(), scene->coastal_watch);
  EXPECT_FALSE(scene->nav_buttons.at("营造")->visible());
  EXPECT_FALSE(scene->map_frame->visible());
  EXPECT_EQ(scene->child(scene->child_count() - 1), scene->tracked_quest_hud);
  EXPECT_TRUE(scene->toolbar->visible()) << "the road's gear shows the toolbar";
  scene->change_tab("营造");
  EXPECT_TRUE(scene->tab.empty()) << "no building from the coast";
  scene->close_coastal_watch();
  EXPECT_EQ(scene->coastal_watch, nullptr);
  EXPECT_TRUE(scene->coast_hud_slots.empty());
  EXPECT_FALSE(scene->coast_hud_mounted);
  EXPECT_TRUE(scene->nav_buttons.at("营造")->visible());
  EXPECT_TRUE(scene->map_frame->visible());
  // The quest card was raised; every other child is where it was.
  std::vector<std::string> after = children();
  std::vector<std::string> expected = before;
  std::erase(expected, scene->tracked_quest_hud->name());
  std::erase(after, scene->tracked_quest_hud->name());
  std::erase(after, "CoastalWatch");  // freed at the end of the frame
  EXPECT_EQ(after, expected);
}

// The HUD's slide in from the edge (a new game, a continued save) may still run when the road
// borrows it; moving a layer to the watch ends its tween where it stands, so the HUD stayed half
// faded for the whole visit. Lent or given back, a sliding layer finishes its slide.
TEST_F(CoastHooks, AHudStillSlidingInWhenLentOrGivenBackFinishesItsSlide) {
  const auto start_sliding = [&] {
    for (auto& [widget, layer] : scene->rest_hud_layers) {
      layer->motion.enter(layer, layer, nullptr, layer->widget, true);
      ASSERT_TRUE(layer->motion.running());
      ASSERT_LT(layer->modulate().a, 0.5f);
    }
  };
  const auto expect_at_rest = [&](const char* when) {
    for (int i = 0; i < 10; ++i) tree.process_frame(0.05);
    for (auto& [widget, layer] : scene->rest_hud_layers) {
      if (!widget->visible()) continue;
      EXPECT_FLOAT_EQ(layer->modulate().a, 1.0f) << widget->name() << " " << when;
      EXPECT_EQ(layer->motion.displacement(), engine::ui::vec2(0.0f))
          << widget->name() << " " << when;
    }
  };
  ASSERT_FALSE(scene->rest_hud_layers.empty());
  start_sliding();
  scene->open_coastal_watch(true);
  ASSERT_TRUE(scene->coast_hud_mounted);
  expect_at_rest("lent to the road");
  start_sliding();
  scene->close_coastal_watch();
  expect_at_rest("given back");
}

TEST_F(CoastHooks, WalkingHomeFromTheRoadEndsAtTheCoastSpawnFacingNorth) {
  sim().player["coast_position"] = engine::Value::array({3.5, 0.0});
  scene->frame(0.05);  // the frame loop resumes the visit
  ASSERT_NE(scene->coastal_watch, nullptr);
  ASSERT_NE(scene->coastal_watch->road, nullptr);
  EXPECT_FALSE(scene->coastal_watch->road->arrival);
  const std::int64_t steps = scene->steps_run;
  walk = {0.70710678f, -0.70710678f};  // up and right: straight north through the gate
  // At the figure's walking pace the 41 units up the road take about 27 seconds.
  frames_until([&] { return scene->coastal_watch == nullptr; }, 1000);
  walk = {0.0f, 0.0f};
  ASSERT_EQ(scene->coastal_watch, nullptr);
  EXPECT_GT(scene->steps_run, steps) << "the village lived on while the road was walked";
  EXPECT_EQ(scene->travel_fan->destination, "home");
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "x"), 3.5);
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "y"), 47.0);
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "facing"), std::numbers::pi);
  EXPECT_FALSE(sim().player.contains("coast_position"));
  EXPECT_TRUE(scene->coast_hud_slots.empty());
  EXPECT_TRUE(scene->map_frame->visible());
}

TEST_F(CoastHooks, TheOpeningsArrivalLendsNothingAndLeavesTheCoastPositionToTheOpening) {
  scene->play_opening_on_mount = true;
  sim().player["coast_position"] = engine::Value::array({3.5, 8.2});
  scene->open_coastal_watch(true);
  ASSERT_NE(scene->coastal_watch, nullptr);
  EXPECT_TRUE(scene->coastal_watch->road->arrival);
  EXPECT_TRUE(scene->coast_hud_slots.empty());
  EXPECT_TRUE(scene->map_frame->visible());
  scene->close_coastal_watch();
  EXPECT_TRUE(sim().player.contains("coast_position"));
  scene->play_opening_on_mount = false;
}

}  // namespace
}  // namespace vellmar
