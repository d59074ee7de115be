// The tips of free play on a fake clock: new letters announced by sequence number, once per
// frame and after any window closes; main stories accepted automatically named after the first
// silent look; the tab tutorials' rows; and the bubble over the mailbox.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

struct MailTips : testing::SceneTest {
  int letters = 0;
  void SetUp() override { mount(); }
  std::string send(bool read = false) {
    const std::string key = "note_" + std::to_string(++letters);
    Quests::letter(sim(), key, "NEWS", "邻人", "邻人：问声好。", "neighbour");
    if (read) Quests::state(sim())["mail_meta"][key]["read"] = true;
    return key;
  }
  std::string tip_for(int unread) { return engine::format(engine::tr("MAIL_NEW_TIP"), {unread}); }
};

TEST_F(MailTips, LettersAreAnnouncedOnceBySequenceNumberNotByCount) {
  send();  // present before the scene looked: no tip
  scene->alerted_mail_seq = -1;
  scene->check_new_mail_tip();
  EXPECT_EQ(scene->alerted_mail_seq, 1) << "the first look only primes";
  EXPECT_EQ(scene->mail_chimes, 0);
  send();
  send();
  frame(0.05);  // two letters in one frame: one tip with the count
  EXPECT_EQ(scene->mail_chimes, 1);
  EXPECT_EQ(scene->alert_text(), tip_for(3));
  EXPECT_EQ(scene->last_alert, tip_for(3));
  EXPECT_EQ(std::count(scene->toolbar->toast_log.begin(), scene->toolbar->toast_log.end(), tip_for(3)), 1);
  frame(0.05);
  EXPECT_EQ(scene->mail_chimes, 1) << "announced once";
  // Under a window the letter waits; it is announced once the window has closed.
  scene->world_modal = true;
  send();
  frame(0.05);
  EXPECT_EQ(scene->mail_chimes, 1);
  scene->world_modal = false;
  frame(0.05);
  EXPECT_EQ(scene->mail_chimes, 2);
  EXPECT_EQ(scene->alert_text(), tip_for(4));
  // A letter that arrives read moves the mark on without a word, once nothing is unread.
  for (const auto& [key, meta] : Quests::state(sim())["mail_meta"].items())
    Quests::state(sim())["mail_meta"][key]["read"] = true;
  send(true);
  frame(0.05);
  EXPECT_EQ(scene->mail_chimes, 2);
  EXPECT_EQ(scene->alerted_mail_seq, 5);
}

TEST_F(MailTips, TheFirstAutomaticAcceptanceIsSilentTheNextNamesEveryTitle) {
  scene->check_auto_accepted_quests();
  EXPECT_TRUE(scene->auto_accept_primed);
  const auto open = Quests::open_stories_by_kind(sim(), "main");
  ASSERT_FALSE(open.empty());
  for (const std::string& id : open) EXPECT_TRUE(Quests::story_seen(sim(), "auto_" + id));
  const std::string before = scene->alert_text();
  scene->check_auto_accepted_quests();
  EXPECT_EQ(scene->alert_text(), before) << "nothing new";
  // Two stories open anew (their marks forgotten): one tip names both, in the main order.
  std::vector<std::string> fresh = {open.front()};
  if (open.size() > 1) fresh.push_back(open[1]);
  for (const std::string& id : fresh) Quests::state(sim())["stories_seen"].erase("auto_" + id);
  scene->quest_card->waypoint_time = 5.0;
  scene->check_auto_accepted_quests();
  std::string titles;
  for (const std::string& id : fresh) {
    if (!titles.empty()) titles += engine::tr("UI_LIST_SEPARATOR");
    titles += scene->quest_card->rules.story(id)->title;
  }
  EXPECT_EQ(scene->alert_text(), engine::format(engine::tr("QUEST_AUTO_ACCEPTED"), {titles}));
  EXPECT_EQ(scene->last_alert, scene->alert_text());
  EXPECT_EQ(scene->toolbar->toast_log.back(), scene->alert_text());
  EXPECT_DOUBLE_EQ(scene->quest_card->waypoint_time, 0.0);
}

TEST_F(MailTips, TipsWaitForFreePlayInTheVillage) {
  scene->check_new_mail_tip();  // primed at assembly already
  const std::function<void(testing::ProbeScene&, bool)> gates[] = {
      [](testing::ProbeScene& s, bool on) { s.world_modal = on; },
      [](testing::ProbeScene& s, bool on) { s.play_opening_on_mount = on; },
      [](testing::ProbeScene& s, bool on) { s.sim().player["intro_seen"] = !on; },
      [](testing::ProbeScene& s, bool on) {
        if (!s.town) s.town = std::make_unique<TownStage>();
        s.town->visible = on;
      },
  };
  for (const auto& gate : gates) {
    gate(*scene, true);
    send();
    scene->check_new_mail_tip();
    EXPECT_EQ(scene->mail_chimes, 0);
    gate(*scene, false);
  }
  scene->check_new_mail_tip();
  EXPECT_EQ(scene->mail_chimes, 1);
  EXPECT_EQ(scene->alert_text(), tip_for(4));
}

struct TabTutorials : testing::SceneTest {
  void SetUp() override {
    mount();
    sim().player["training"] = "guided";
    sim().player["hotbar_guided"] = true;
  }
  void step(int n) { sim().player["guide_step"] = n; }
  bool seen(const char* flag) { return Quests::story_seen(sim(), flag); }
  HotbarTutorialOverlay& lesson() { return *scene->hotbar_tutorial; }
  void reset() {
    lesson().cancel();
    Quests::state(sim())["stories_seen"] = engine::Value::object();
  }
  void afford_storehouse() {
    const ConstructionQuoteRecord q = construction_quote(sim(), "warehouse");
    for (int i = 0; i < 400 && construction_stock(sim(), "wood") < q.wood; ++i)
      ASSERT_TRUE(player_add_item(sim(), "wood"));
    for (int i = 0; i < 400 && construction_stock(sim(), "rock") < q.rock; ++i)
      ASSERT_TRUE(player_add_item(sim(), "rock"));
  }
};

TEST_F(TabTutorials, EachRowPointsAtItsTabWhileItsConditionHolds) {
  ASSERT_TRUE(player_add_item(sim(), "seed_wild"));
  step(2);
  scene->check_tab_tutorials();
  EXPECT_TRUE(seen("tab_tip_bag_seed"));
  EXPECT_EQ(lesson().step, HotbarTutorialOverlay::OPEN_TAB);
  EXPECT_EQ(lesson().target_tab, "行囊");
  EXPECT_EQ(lesson().tab_title_key, "TUTORIAL_TAB_BAG_SEED_TITLE");
  EXPECT_EQ(lesson().tab_body_key, "TUTORIAL_TAB_BAG_SEED_BODY");
  EXPECT_FALSE(scene->has_world_modal()) << "the arrow does not stop play";
  reset();
  step(3);
  scene->check_tab_tutorials();
  EXPECT_FALSE(seen("tab_tip_bag_seed")) << "never once the guide reached step 3";
  EXPECT_FALSE(lesson().is_active());
  // Later in the guide: the quest book once two main stories are open, else the storehouse once
  // its wood and rock are at hand.
  step(5);
  afford_storehouse();
  // Past the sowing, the axe's story alone is open.
  Quests::state(sim())["claimed"] = {{"seed", 1}, {"plant_crop", 1}};
  ASSERT_EQ(Quests::open_stories_by_kind(sim(), "main").size(), 1u);
  scene->check_tab_tutorials();
  EXPECT_FALSE(seen("tab_tip_quest_journal"));
  EXPECT_TRUE(seen("tab_tip_build_catalog"));
  EXPECT_EQ(lesson().target_tab, "营造");
  reset();
  Quests::record(sim(), "made_wood_axe");  // the axe made opens the storehouse's story
  scene->check_tab_tutorials();
  EXPECT_TRUE(seen("tab_tip_quest_journal"));
  EXPECT_FALSE(seen("tab_tip_build_catalog")) << "one tip a frame";
  EXPECT_EQ(lesson().target_tab, "任务");
  // A standing storehouse ends the building tip.
  reset();
  Quests::mark_story_seen(sim(), "tab_tip_quest_journal");
  const int site = Land::index({6, 20});
  sim().add_house(site, "warehouse");
  scene->check_tab_tutorials();
  EXPECT_FALSE(seen("tab_tip_build_catalog"));
  sim().houses.erase(std::to_string(site));
  scene->check_tab_tutorials();
  EXPECT_TRUE(seen("tab_tip_build_catalog"));
}

TEST_F(TabTutorials, ARefusedGuideLeavesItsFlagAndTheNextRowIsTried) {
  step(5);
  afford_storehouse();
  ASSERT_GE(Quests::open_stories_by_kind(sim(), "main").size(), 2u);
  // The quest row is refused while its tab is hidden; the building row follows.
  scene->nav_buttons.at("任务")->hide();
  scene->check_tab_tutorials();
  EXPECT_FALSE(seen("tab_tip_quest_journal"));
  EXPECT_TRUE(seen("tab_tip_build_catalog"));
  // Another lesson running refuses every row.
  lesson().cancel();
  Quests::state(sim())["stories_seen"].erase("tab_tip_build_catalog");
  lesson().step = HotbarTutorialOverlay::PLACE_IN_HOTBAR;
  scene->check_tab_tutorials();
  EXPECT_FALSE(seen("tab_tip_build_catalog"));
  lesson().cancel();
  // Nothing while a page is open, a tool is chosen or outside guided training.
  for (const auto& block : std::vector<std::function<void(bool)>>{
           [&](bool on) { scene->tab = on ? "科技" : ""; },
           [&](bool on) { scene->set_tool(on ? "earth" : ""); },
           [&](bool on) { sim().player["training"] = on ? "free" : "guided"; },
           [&](bool on) { sim().player["inside_manor"] = on; }}) {
    block(true);
    scene->check_tab_tutorials();
    EXPECT_FALSE(seen("tab_tip_build_catalog"));
    block(false);
  }
  scene->check_tab_tutorials();
  EXPECT_TRUE(seen("tab_tip_build_catalog"));
}

}  // namespace
}  // namespace vellmar
