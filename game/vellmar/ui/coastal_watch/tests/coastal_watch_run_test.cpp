// Whole raids with the real rules and six enlisted residents, in the scene's own frame loop:
// the alarm stops the village, the trip to the coast, the beacon and the landing, deployment,
// the fight, the march home, the report, and the village's clock moving again; once with the
// gate held and once breached.
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

class RaidScene : public testing::StageScene {
 public:
  void travel_to_battle() override { VillageScene::travel_to_battle(); }
};

struct WatchRun : testing::WatchTest {
  int frames = 0;
  bool saw_prelude = false, saw_landing = false, saw_march = false;
  // One frame of the scene at 60 a second; the player presses Begin once deployment shows.
  void play(const std::function<void(CoastalWatch&)>& at_begin = {}) {
    frame(1.0 / 60.0);
    ++frames;
    CoastalWatch* w = scene->coastal_watch;
    if (!w) return;
    saw_prelude = saw_prelude || w->beacon_time >= 0.0;
    saw_landing = saw_landing || w->intro_time >= 0.0;
    saw_march = saw_march || w->parade != nullptr;
    if (w->active_deployment() && w->runners.empty()) {
      if (at_begin) at_begin(*w);
      w->begin();
    }
  }
  void raid(bool breach) {
    mount(std::make_unique<RaidScene>());
    add_people(6, 3);
    enlist(6);
    sim().clock = 0.4;
    Defense::state(sim())["due"] = sim().day;
    Defense::state(sim())["due_clock"] = 0.0;
    const std::int64_t before = scene->steps_run;
    for (int i = 0; i < 60 * 60 && !scene->coastal_watch; ++i) play();
    ASSERT_NE(scene->coastal_watch, nullptr) << "the alarm took the player to the coast";
    EXPECT_LE(scene->steps_run - before, 2) << "the alarm stops the village";
    EXPECT_EQ(Defense::state(sim())["match"]["allies"].size(), 6u);
    for (int i = 0; i < 60 * 600 && !scene->battle_report; ++i)
      play([breach](CoastalWatch& w) {
        if (!breach) return;
        // Raiders far too strong for six: they break through.
        for (Value& foe : w.board()["foes"]) foe["hp"] = 4000, foe["power"] = 90;
      });
    ASSERT_NE(scene->battle_report, nullptr) << "home with the report";
    EXPECT_TRUE(saw_prelude && saw_landing && saw_march);
    EXPECT_EQ(scene->coastal_watch, nullptr);
    EXPECT_EQ(sim().wave, 1);
    EXPECT_TRUE(Defense::state(sim())["match"].empty());
    const Value& report = Defense::state(sim())["pending_report"];
    EXPECT_EQ(engine::get_bool(report, "won"), !breach);
    EXPECT_FALSE(sim().player.contains("coast_position"));
    const std::int64_t held = scene->steps_run;
    for (int i = 0; i < 30; ++i) play();
    EXPECT_EQ(scene->steps_run, held) << "the report holds the village still";
    scene->close_battle_report();
    for (int i = 0; i < 120; ++i) play();
    EXPECT_GT(scene->steps_run, held) << "the clock moves again";
    EXPECT_EQ(scene->coastal_watch, nullptr) << "no second raid";
  }
};

TEST_F(WatchRun, SixEnlistedHoldTheGate) { raid(false); }

TEST_F(WatchRun, SixEnlistedCannotStopABreach) { raid(true); }

}  // namespace
}  // namespace vellmar
