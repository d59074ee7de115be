// A headless run through the coast hooks in 1/60-s frames: a raid comes due and the frame loop
// takes the player to the watch, the settled raid brings the report home, closing it returns to
// play; then the player walks out of the village's coast mouth, along the coast road and home.
// A fight saved halfway and finished in a new scene ends as the unbroken fight does.
#include <gtest/gtest.h>

#include <numbers>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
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
  // Frames until the raid's report is home; the player meets the raiders as soon as the landing
  // is over. With `save_after` combat frames, the village is saved at that point of the fight
  // (through the save's own encoding and checks), loaded into a new scene and fought to its end
  // there. The report, or null when none came.
  engine::Value fight(int save_after = -1) {
    mount(std::make_unique<CoastScene>());
    sim().player["training"] = "done";  // the fixture's own value is not one a save holds
    sim().clock = 0.4;
    Defense::state(sim())["due"] = sim().day;
    Defense::state(sim())["due_clock"] = 0.0;
    int combat = 0;
    bool saved = false;
    std::int64_t saved_turn = -1, first_turn_after = -1;
    const auto until_report = [&] {
      if (scene->coastal_watch && scene->coastal_watch->active_deployment())
        scene->coastal_watch->begin();
      const engine::Value& match = Defense::state(sim())["match"];
      if (engine::get_text(match, "phase") == "combat") {
        ++combat;
        if (saved && first_turn_after < 0) first_turn_after = engine::get_int(match, "turn");
      }
      return scene->battle_report != nullptr || (!saved && save_after >= 0 && combat > save_after);
    };
    run_until(until_report, 60 * 600);
    if (save_after >= 0 && scene->battle_report != nullptr)
      ADD_FAILURE() << "the fight ended before its save";
    if (save_after >= 0 && scene->battle_report == nullptr) {
      saved = true;
      EXPECT_EQ(engine::get_text(Defense::state(sim())["match"], "phase"), "combat");
      saved_turn = engine::get_int(Defense::state(sim())["match"], "turn");
      EXPECT_GT(saved_turn, 0);
      const engine::Value data = Snapshot::build_data(sim(), {});
      Snapshot::DecodedSectionRecord decoded =
          Snapshot::decode_section(Snapshot::make_section(data));
      EXPECT_EQ(decoded.error, engine::Error::OK);
      auto loaded = std::make_unique<Village>(0);
      if (!Migration::restore_sim(*loaded, decoded, "vellmar")) {
        ADD_FAILURE() << "the mid-fight save does not load";
        return nullptr;
      }
      EXPECT_EQ(Snapshot::build_data(*loaded, {}), data);
      tree.root()->remove_child(scene->parent());
      auto again = std::make_unique<CoastScene>();
      again->install(std::move(loaded));
      mount(std::move(again));
      run_until(until_report, 60 * 600);
      EXPECT_GE(first_turn_after, saved_turn) << "the new scene goes on with the saved fight";
    }
    if (scene->battle_report == nullptr) return nullptr;
    EXPECT_GT(combat, save_after) << "the fight went on past the save";
    return Defense::state(sim())["pending_report"];
  }
};

TEST_F(CoastRun, AFightSavedHalfwayEndsAsTheUnbrokenFight) {
  const engine::Value whole = fight();
  ASSERT_TRUE(whole.is_object() && !whole.empty());
  tree.root()->remove_child(scene->parent());
  const engine::Value resumed = fight(300);
  EXPECT_EQ(resumed, whole);
}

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
