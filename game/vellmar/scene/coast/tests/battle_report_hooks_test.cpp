// The battle report over the village: shown for a waiting outcome once no window is open, at most
// one, and closing it dismisses the outcome but keeps the battle's news.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/keys.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Two entries in the defense state drive these tests: pending_report calls up the report, and
// last_report is the news that outlives it. Most tests plant both by hand through wait_outcome and
// then open the report directly or let a frame do it. One instead fights a raid through the watch,
// so that the outcome comes from the settled battle. Reports are counted among the scene's
// children as well as checked through the scene's pointer.
struct BattleReportHooks : testing::SceneTest {
  void wait_outcome() {
    const json outcome = {{"won", true},
                          {"wave", 1},
                          {"gate", 100},
                          {"gate_max", 100},
                          {"coins", 60},
                          {"people", json::object()},
                          {"sites", json::array()},
                          {"rewards", {{"helm", 1}}}};
    Defense::state(sim())["pending_report"] = outcome;
    Defense::state(sim())["last_report"] = {
        {"day", sim().day}, {"battle", outcome}, {"injured", json::array()}};
  }
  // Counts by node name, because the battle_report pointer can name only one report and would not
  // reveal a second.
  int reports() {
    int n = 0;
    for (std::size_t i = 0; i < scene->child_count(); ++i) {
      n += scene->child(i)->name() == "BattleReport";
    }
    return n;
  }
};

TEST_F(BattleReportHooks, AWaitingOutcomeShowsOnceNoWindowIsOpenAndOnlyOnce) {
  mount();
  scene->open_battle_report();
  EXPECT_EQ(scene->battle_report, nullptr) << "nothing waits";
  wait_outcome();  // as a save that was left with the report open
  // Stands for an open window. The frame run under it must leave the outcome waiting, and the
  // first frame after it is cleared shows the report without a direct call.
  scene->world_modal = true;
  frame(0.05);
  EXPECT_EQ(scene->battle_report, nullptr);
  scene->world_modal = false;
  frame(0.05);
  ASSERT_NE(scene->battle_report, nullptr);
  EXPECT_EQ(scene->battle_report->z_index(), BattleReport::LAYER);
  // Both ways in, the direct call and the frame loop, are tried while a report is already open.
  scene->open_battle_report();
  frame(0.05);
  EXPECT_EQ(reports(), 1);
}

TEST_F(BattleReportHooks, ClosingDismissesTheOutcomeAndKeepsTheNews) {
  mount();
  wait_outcome();
  scene->open_battle_report();
  ASSERT_NE(scene->battle_report, nullptr);
  // The button must report itself handled. The pointer is checked at once, the scene's children
  // only after another frame.
  EXPECT_TRUE(scene->battle_report->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_EQ(scene->battle_report, nullptr);
  EXPECT_FALSE(Defense::state(sim()).contains("pending_report"));
  EXPECT_TRUE(Defense::state(sim())["last_report"].is_object());
  frame(0.05);
  EXPECT_EQ(reports(), 0);
  scene->close_battle_report();  // nothing open: nothing happens
  EXPECT_EQ(scene->battle_report, nullptr);
}

TEST_F(BattleReportHooks, TheWatchFightsAtTheFixedStepSettlesAndHandsOverToTheReport) {
  mount(std::make_unique<testing::StageScene>());  // the scene's own coastal watch
  Defense::state(sim())["due"] = sim().day;
  ASSERT_EQ(answer_alarm(sim()), "城外守军集结");
  // The qualified name calls VillageScene's own version, whatever the fixture's scene overrides.
  scene->VillageScene::travel_to_battle();
  EXPECT_EQ(scene->coastal_watch, nullptr) << "the fan covers the trip first";
  // At most 40 frames of 0.05 s, so a trip that never opens the watch fails after two seconds
  // instead of hanging.
  for (int i = 0; i < 40 && scene->coastal_watch == nullptr; ++i) tree.process_frame(0.05);
  ASSERT_NE(scene->coastal_watch, nullptr);
  // The beacon, the landing skipped, the reveal, and Begin with nobody on the board.
  CoastalWatch& watch = *scene->coastal_watch;
  for (int i = 0; i < 200 && watch.beacon_time >= 0.0; ++i) tree.process_frame(0.05);
  watch.end_intro();
  for (int i = 0; i < 40 && watch.revealing; ++i) tree.process_frame(0.05);
  watch.begin();
  const json& board = Defense::state(sim())["match"];
  EXPECT_EQ(board["phase"], "combat");
  // Five steps from 0.25 s make a step 0.05 s long. The 0.02 s checked below is 0.07 minus one
  // step, so it also shows that the long frame left nothing in the bank.
  const std::int64_t fought = engine::get_int(board, "frame");
  tree.process_frame(1.0);  // a long frame banks only 0.25 s: five steps
  EXPECT_EQ(engine::get_int(board, "frame"), fought + 5);
  tree.process_frame(0.07);  // one step, 0.02 s left in the bank
  EXPECT_EQ(engine::get_int(board, "frame"), fought + 6);
  EXPECT_NEAR(scene->coastal_watch->banked(), 0.02, 1e-9);
  // Frames of 0.25 s are the longest that lose no time to the cap, giving the fight up to 500 s.
  // The loop reads the scene's pointer each time, since the watch goes away when the battle
  // settles.
  for (int i = 0; i < 2000 && scene->coastal_watch != nullptr; ++i) tree.process_frame(0.25);
  EXPECT_EQ(scene->coastal_watch, nullptr);
  EXPECT_EQ(sim().wave, 1);
  EXPECT_TRUE(Defense::state(sim())["match"].empty());
  ASSERT_NE(scene->battle_report, nullptr);
  EXPECT_FALSE(Defense::state(sim())["pending_report"]["won"].get<bool>()) << "nobody defended";
}

TEST_F(BattleReportHooks, EachPersonShowsAsABustInTheirLook) {
  mount();
  wait_outcome();
  sim().people.push_back({{"id", 77},
                          {"name", "阿禾"},
                          {"hp", 60},
                          {"appearance", {{"sex", "F"}, {"hair", "Hair_F03"}}},
                          {"head", "helm"}});
  // Replaces the empty map from wait_outcome. Its keys are ids written as text, so "77" has to
  // match the number 77 given to the person above.
  Defense::state(sim())["pending_report"]["people"] = {{"77", "light"}};
  scene->open_battle_report();
  ASSERT_NE(scene->battle_report, nullptr);
  // The cast gives null both for a missing child and for one of another type, so the next check
  // covers both.
  auto* bust = dynamic_cast<ResidentPreview*>(scene->battle_report->find_child("ResidentPreview"));
  ASSERT_NE(bust, nullptr);
  EXPECT_FALSE(bust->full_length);
  EXPECT_EQ(bust->renders(), 1u);
  EXPECT_EQ(engine::get_text(bust->figure()->actor.appearance, "hair"), "Hair_F03");
  // The appearance above names no headwear; this value can only come from the worn "helm".
  EXPECT_EQ(engine::get_text(bust->figure()->actor.appearance, "headwear"), "Headwear_H02");
}

}  // namespace
}  // namespace vellmar
