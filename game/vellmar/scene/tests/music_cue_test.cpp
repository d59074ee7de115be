// The scene's music cue, rule by rule, and the music player that asks it; and the bubbles drawn
// over the village view: the mailbox's "！" and the official's alarm.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/label.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/music.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

// A music output that loads every track at once and plays until stopped.
struct InstantOutput : MusicOutput {
  // The only state of this output: play sets it, while stop and clear_stream both reset it.
  bool is_playing = false;
  bool has_audio_output() const override { return true; }
  bool threaded() const override { return false; }
  bool request_load(const std::string&) override { return true; }
  // Polling and loading directly both succeed on the first call, so whichever way the player loads
  // a track, no test has to wait for it.
  LoadStatus poll_load() override { return LoadStatus::LOADED; }
  LoadStatus load_now(const std::string&) override { return LoadStatus::LOADED; }
  void use_loaded() override {}
  void drop_load() override {}
  void clear_stream() override { is_playing = false; }
  void play() override { is_playing = true; }
  void stop() override { is_playing = false; }
  bool playing() const override { return is_playing; }
  double length() const override { return 120.0; }
  // The position stays at 0 of 120 seconds, so a track never comes to its end by itself and only
  // the player's own calls stop it.
  double position() const override { return 0.0; }
  void set_volume_linear(double) override {}
};

// The output is declared before the player because members are built in order and the player is
// constructed from it.
struct MusicCueTest : testing::SceneTest {
  InstantOutput output;
  MusicPlayer player{output};
  void SetUp() override {
    mount(std::make_unique<testing::StageScene>());
    // The scene must be mounted first, since it is the scene that hands its cue over. From then on
    // the player's wanted_pool follows the scene's answer.
    scene->hand_music_cue(&player);
  }
  std::string cue() { return scene->music_cue(); }
};

TEST_F(MusicCueTest, TheDayPoolPlaysFromSixToBeforeSixAndNightsAreSilent) {
  // The clock is a fraction of the day: 0.25 × 24 is 6:00 and 0.75 × 24 is 18:00. The first bound
  // is included and the last is not, so 0.2499 is silent, 0.25 plays, 0.7499 still plays and 0.75
  // is silent.
  const struct {
    double clock;
    const char* pool;
  } cases[] = {{0.0, ""}, {0.2499, ""}, {0.25, "day"}, {0.5, "day"}, {0.7499, "day"}, {0.75, ""}};
  for (const auto& c : cases) {
    sim().clock = c.clock;
    EXPECT_EQ(cue(), c.pool) << c.clock;
    EXPECT_EQ(player.wanted_pool(), c.pool) << "the player asks the scene";
  }
}

TEST_F(MusicCueTest, TheMountainsFloorsPlayTheMinePoolButItsCampsTheDays) {
  // At noon the day pool is the plain answer, so "mine" can come only from the expedition.
  sim().clock = 0.5;
  scene->town = std::make_unique<TownStage>();
  scene->town->visible = true;
  scene->town->position_2d = TownStage::MINE_MOUTH;
  sim().player["range_survey"] = {{"day", sim().day}, {"deepest", 20}};
  scene->_show_village_book("井下", 1, sim().day);
  ASSERT_TRUE(scene->expedition_book_open());
  const struct {
    int depth;
    const char* pool;
  } cases[] = {{0, "day"}, {1, "mine"}, {20, "day"}, {21, "mine"}};
  for (const auto& c : cases) {
    // The depth is set directly on the open expedition, so 21 can be tried although the survey's
    // deepest is 20. Depths 0 and 20 are camps and keep the day pool; 1 and 21, one step past
    // each, play the mine's.
    scene->expedition->depth = c.depth;
    EXPECT_EQ(cue(), c.pool) << c.depth;
  }
}

TEST_F(MusicCueTest, TheCoastPlaysDefenceOnlyOnTheBattleScreenInAMatch) {
  sim().clock = 0.5;
  scene->open_coastal_watch(true);
  EXPECT_EQ(cue(), "") << "the coast road is quiet";
  scene->close_coastal_watch();
  // The alarm is made due today before it is answered. The answer is asserted because the battle
  // screen below has nothing to play for without a match.
  Defense::state(sim())["due"] = sim().day;
  ASSERT_EQ(answer_alarm(sim()), "城外守军集结");
  scene->open_coastal_watch(false);
  ASSERT_NE(scene->coastal_watch, nullptr);
  EXPECT_EQ(cue(), "defense");
  // The match is emptied while the battle screen stays open, so the open screen alone must not
  // keep the defence music going.
  Defense::state(sim())["match"] = engine::Value::object();
  EXPECT_EQ(cue(), "") << "the match is over";
}

TEST_F(MusicCueTest, TheOpeningStagingEndingAndAFreedSceneHaveTheirOwnPools) {
  sim().clock = 0.5;
  // No scene frame runs in this test, so the flags stay as they are set by hand and each cue is
  // read from exactly that state.
  scene->play_opening_on_mount = true;
  EXPECT_EQ(cue(), "opening");
  scene->stage_initial_terrain = true;
  EXPECT_EQ(cue(), "opening") << "staging before the opening, nothing playing yet";
  scene->play_opening_on_mount = false;
  EXPECT_EQ(cue(), "day");
  // Staging keeps whatever already plays, even at night.
  scene->stage_initial_terrain = false;
  // At most ten steps of 0.05 s, half a second in all, are given for the day track to start. The
  // bound makes a player that never starts fail the assertion below instead of looping forever.
  for (int i = 0; i < 10 && player.current_pool().empty(); ++i) player.frame(0.05);
  ASSERT_EQ(player.current_pool(), "day");
  // 0.9 is 21:36, when the clock alone gives silence, so "day" here can come only from the staging
  // rule. Dropping the flag brings the silence back.
  sim().clock = 0.9;
  scene->stage_initial_terrain = true;
  EXPECT_EQ(cue(), "day");
  scene->stage_initial_terrain = false;
  EXPECT_EQ(cue(), "");
  // Back to noon, so that the silence that follows is due to `ended` and not to the night.
  sim().clock = 0.5;
  scene->ended = true;
  EXPECT_EQ(cue(), "");
  scene->ended = false;
  // Out of the tree, then freed: silence, and the player stops asking.
  engine::Node* host = scene->parent();
  // remove_child hands over ownership, so `held` keeps the scene alive outside the tree and its
  // cue can still be asked. The reset then frees it, and `scene` is cleared so that nothing uses
  // the dangling pointer.
  std::unique_ptr<engine::Node> held = host->remove_child(scene);
  EXPECT_EQ(scene->music_cue(), "");
  held.reset();
  scene = nullptr;
  EXPECT_EQ(player.wanted_pool(), "");
}

struct MapBubbles : testing::SceneTest {
  void SetUp() override {
    mount();
    sim().clock = 0.5;
  }
};

TEST_F(MapBubbles, TheMailboxBobsOverItsModelWhileLettersWaitUnread) {
  auto* view = dynamic_cast<VillageView*>(scene->view3d);
  ASSERT_NE(view, nullptr);
  frame(0.05);
  EXPECT_FALSE(scene->mailbox_bubble->visible()) << "no letters";
  // A skip leaves the test at once, so without a mailbox model only the check for no letters has
  // run.
  if (!view->mailbox.node) GTEST_SKIP() << "the mailbox model is built with the props";
  Quests::letter(sim(), "hello", "NEWS", "邻人", "邻人：问声好。", "neighbour");
  frame(0.05);
  ASSERT_TRUE(scene->mailbox_bubble->visible());
  const engine::ui::vec2 at = scene->mailbox_bubble->position();
  // Each coordinate equals its own rounding, so the bubble sits on whole pixels even while it
  // bobs.
  EXPECT_EQ(at.x, std::round(at.x));
  EXPECT_EQ(at.y, std::round(at.y));
  const double clock = scene->mail_bubble_clock;
  EXPECT_GT(clock, 0.0);
  scene->tab = "科技";  // a book page hides it, and its clock stands still
  frame(0.05);
  EXPECT_FALSE(scene->mailbox_bubble->visible());
  EXPECT_DOUBLE_EQ(scene->mail_bubble_clock, clock);
  scene->tab.clear();
  scene->prompt_target = {{"kind", "mailbox"}};
  scene->action_label->show();
  // The update is called directly, with no scene frame in between, so it reads the prompt and
  // label just set by hand. The tab was cleared first, or the book page would still be what hides
  // the bubble.
  scene->update_mailbox_bubble(0.05);
  EXPECT_FALSE(scene->mailbox_bubble->visible()) << "the prompt names the mailbox";
}

TEST_F(MapBubbles, TheAlarmBubbleShowsOnlyInAVillageBattleOverItsOfficial) {
  frame(0.05);  // the view takes its size
  scene->update_alarm_bubble();
  EXPECT_FALSE(scene->official_bubble->visible());
  // The conditions are added one at a time: a battle, then an official, then a figure in the view.
  // The bubble must stay hidden until all three hold.
  sim().battle = 1.0;
  scene->update_alarm_bubble();
  EXPECT_FALSE(scene->official_bubble->visible()) << "no official";
  sim().official = {{"id", 901}, {"name", "里正"}};
  scene->update_alarm_bubble();
  EXPECT_FALSE(scene->official_bubble->visible()) << "the view shows no figure of them";
  auto* view = dynamic_cast<VillageView*>(scene->view3d);
  ASSERT_NE(view, nullptr);
  const MapPoint gate = scene->manor_gate();
  // The key matches the official's id, 901. The map's y becomes the view's z, with the height left
  // at 0.
  view->actors[901].at = {float(gate.x), 0.0f, float(gate.y)};
  scene->update_alarm_bubble();
  ASSERT_TRUE(scene->official_bubble->visible());
  EXPECT_EQ(scene->official_bubble->text(), "WORLD_ENEMIES");
  // A HUD panel within three pixels of the bubble hides it.
  const engine::ui::Rect2 bubble{scene->official_bubble->global_rect()};
  // The position is relative to the parent, so the parent's origin is taken off. With the bubble
  // ending at (100, 50) and the parent at (10, 5), the panel is set to (92, 47) and lands at (102,
  // 52), near the bubble without overlapping it.
  scene->vital_hud->set_position(bubble.end() + engine::ui::vec2{2.0f, 2.0f} -
                                 scene->vital_hud->parent_control()->global_rect().position);
  scene->update_alarm_bubble();
  EXPECT_FALSE(scene->official_bubble->visible());
  sim().battle = 0.0;
  // The panel is moved far away so that it cannot be what hides the bubble; only the ended battle
  // is left to do that.
  scene->vital_hud->set_position({-5000.0f, -5000.0f});
  scene->update_alarm_bubble();
  EXPECT_FALSE(scene->official_bubble->visible()) << "no battle";
}

}  // namespace
}  // namespace vellmar
