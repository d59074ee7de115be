// The quest journal page over seeded quest books: which sheet it opens on, the tracking buttons,
// claiming a story and the manor's repair under the sheets.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/residence.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;
using engine::ui::Button;

// The qualified call goes to VillageScene's own change_tab and passes over ProbeScene, so the
// tests read the page the player would get.
class JournalScene : public ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

// A test calls start() first: until then the scene pointer is null, and every other helper goes
// through it or through the village's state. The pointer does not own the scene, which was handed
// over to mount().
struct Journal : SceneTest {
  JournalScene* g = nullptr;
  void start(std::int64_t day = 7) {
    g = static_cast<JournalScene*>(mount(std::make_unique<JournalScene>()));
    sim().day = day;
  }
  Value& book() { return Quests::state(sim()); }
  // Choosing the tab that is already open closes it, so an open journal is closed first and then
  // opened again; a single call would leave no page. The layout pass afterwards gives the controls
  // their sizes, which the scroll checks need.
  void open() {
    if (g->tab == "任务") g->change_tab("任务");
    g->change_tab("任务");
    gui.layout();
  }
  // Opens the page and picks the sheet there, as the player does.
  void pick(const char* sheet) {
    // An open page is kept and only the sheet is chosen again. Choosing the same sheet twice still
    // builds it anew, which the tests use to see a changed village, so look controls up again
    // after each pick.
    if (g->tab != "任务") open();
    g->journal_select(sheet);
    gui.layout();
  }
  // Gives null both when nothing has that name and when the control found is of another type, so T
  // must match what the page builds. The default suits buttons; labels, scroll boxes and cards
  // need their type spelled out.
  template <class T = Button>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(g->content->find_child(name));
  }
  // Reads the sheet from the marked button in the list, not from journal_section, so it checks
  // what the player sees. Empty when no button is marked.
  std::string shown() {
    Button* b = find("JournalSelected");
    return b ? b->text() : "";
  }
  // Lists the tracking buttons of the page in tree order. The pointers hold only as long as the
  // sheet that was searched; collect again after a pick or open.
  std::vector<Button*> tracking() {
    std::vector<Button*> out;
    collect(g->content, out);
    return out;
  }
  // Writes the commission straight into the book. The due day counts from the current day, so set
  // the day first: accepted on day 3 it is due on day 6.
  void accept(const char* lane) {
    book()["active"][lane] = Value{{"id", "daily_grain"}, {"due", sim().day + 3}, {"start", 0}};
  }

 private:
  static void collect(engine::ui::Control* at, std::vector<Button*>& out) {
    for (std::size_t i = 0; i < at->child_count(); ++i) {
      auto* c = dynamic_cast<engine::ui::Control*>(at->child(i));
      if (!c) continue;
      // rfind with position 0 can match only at the start of the name, which makes it a prefix
      // test: "QuestTrack_seed" passes, "MyQuestTrack_seed" does not.
      if (auto* b = dynamic_cast<Button*>(c); b && b->name().rfind("QuestTrack_", 0) == 0)
        out.push_back(b);
      // Goes down into every control, matched buttons included, so a button nested in cards and
      // boxes is found at any depth.
      collect(c, out);
    }
  }
};

// The rows pin the order of the defaults: an accepted commission wins even over a claimable story
// (day 12), a claimable story wins over today's sheet (day 8), and with neither, day 7 still opens
// on the stories while day 8 opens on today.
TEST_F(Journal, OpensOnTheDefaultSheetUntilThePlayerChoosesOne) {
  struct Case {
    std::int64_t day;
    bool story_ready, commission;
    const char* sheet;
  };
  const Case cases[] = {
      {7, false, false, "JOURNAL_STORIES"},    {8, false, false, "JOURNAL_TODAY"},
      {8, true, false, "JOURNAL_STORIES"},     {3, false, true, "JOURNAL_COMMISSIONS"},
      {12, true, true, "JOURNAL_COMMISSIONS"},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    // Each row starts from an empty book and economy record. Without this the seed award of the
    // third row would still count in the fourth, which expects no claimable story.
    book() = Value::object();
    sim().player.erase("economy");
    sim().day = c.day;
    if (c.story_ready) Economy::award(sim(), "seed");
    if (c.commission) accept("daily");
    // Checks the setup before the page: if the award did not make the story claimable, the row
    // would test another case than it names.
    ASSERT_EQ(g->story_ready("seed"), c.story_ready);
    // open() and not pick(), since pick() chooses a sheet and the default would no longer show.
    open();
    EXPECT_EQ(shown(), engine::tr(c.sheet));
    EXPECT_NE(find<engine::ui::ScrollContainer>("JournalRightScroll"), nullptr);
  }
  // A chosen sheet sticks, whatever the default would now be.
  pick("来信");
  EXPECT_EQ(g->journal_section, "来信");
  EXPECT_EQ(shown(), engine::tr("JOURNAL_LETTERS"));
  // Closes the page, then sets up the second row's case again, an empty book on day 8, whose
  // default is today's sheet. The letters still show, so the choice lives in the scene and
  // outlasts both the page and the book.
  g->change_tab("");
  book() = Value::object();
  sim().day = 8;
  open();
  EXPECT_EQ(shown(), engine::tr("JOURNAL_LETTERS"));
}

TEST_F(Journal, OnePressRestylesEveryTrackingButtonAndUntrackingLeavesNone) {
  start(30);  // the weekly board is up: the paving story is open
  // Three open stories, none done: each card offers a tracking button. The canteen's story
  // waits for a resident.
  add_resident(sim(), "阿福");
  for (const char* id : {"seed", "woodcraft", "storehouse", "market", "dock", "first_home"})
    book()["claimed"][id] = sim().day;
  pick("乡里纪事");
  // These same pointers are read after each press below, so a press has to change the buttons in
  // place; building the sheet again would leave them dangling.
  const auto buttons = tracking();
  // An ASSERT because buttons[2] is read next.
  ASSERT_GE(buttons.size(), 3u);
  Button* pick = buttons[2];
  // The story's id is what follows the prefix: "QuestTrack_dock" gives "dock".
  const std::string id = pick->name().substr(std::string("QuestTrack_").size());
  // Any value but zero will do: it lets the check below see that tracking another story resets the
  // waypoint's time.
  g->quest_card->waypoint_time = 5.0;
  pick->pressed.emit();
  EXPECT_EQ(engine::get_text(book(), "tracked"), id);
  EXPECT_TRUE(engine::get_bool(book(), "tracked_manual"));
  EXPECT_EQ(g->quest_card->waypoint_time, 0.0);
  for (Button* b : buttons)
    EXPECT_EQ(b->text(), engine::tr(b == pick ? "QUEST_UNTRACK" : "QUEST_TRACK")) << b->name();

  pick->pressed.emit();  // the tracked one: nothing stays tracked
  for (Button* b : buttons) EXPECT_EQ(b->text(), engine::tr("QUEST_TRACK")) << b->name();
  // An empty tracked story after a press is a choice, not a gap to fill: the default must not step
  // in and track something again.
  EXPECT_EQ(g->quest_card->rules.ensure_default_tracked(sim()), "");
  // Opening the page anew shows that the choice is kept in the book and not just in the old
  // buttons' texts.
  open();
  for (Button* b : tracking()) EXPECT_EQ(b->text(), engine::tr("QUEST_TRACK")) << b->name();
}

TEST_F(Journal, AClaimPaysTellsOnceKeepsTheScrollAndARefusalDoesNothing) {
  // A low window makes the sheet taller than its view; the test needs more than 30 units of scroll
  // to have a position worth keeping.
  gui.set_window_size({844, 390});
  start(10);
  // Meets the story's target, so that its card has a claim button.
  Economy::award(sim(), "seed");
  pick("乡里纪事");
  Button* claim = find("Claim_seed");
  ASSERT_NE(claim, nullptr);
  auto* right = find<engine::ui::ScrollContainer>("JournalRightScroll");
  ASSERT_GT(right->max_scroll().y, 30.0f);
  right->set_scroll_vertical(30.0f);
  const std::int64_t before = sim().copper;
  claim->pressed.emit();
  // Title and reward come from the rules, so the test holds when the table's numbers change.
  const auto row = g->quest_card->rules.story("seed");
  const std::string tip =
      engine::format(engine::tr("QUEST_CLAIMED_TIP"), {row->title, row->reward});
  EXPECT_EQ(g->alert_text(), tip);
  EXPECT_EQ(g->last_alert, tip);  // the frame loop does not echo it again
  ASSERT_FALSE(g->toolbar->toast_log.empty());
  EXPECT_EQ(g->toolbar->toast_log.back(), tip);
  EXPECT_EQ(g->cues.back(), "coin");
  EXPECT_EQ(sim().copper, before + row->reward);
  EXPECT_TRUE(Quests::claimed(sim(), "seed"));
  // The claimed story loses its button, so the claim pointer must not be used from here on.
  EXPECT_EQ(find("Claim_seed"), nullptr);
  tree.process_frame(0.0);
  // The scroll box is looked up again after a frame instead of reusing the earlier pointer, as the
  // claim may have replaced it. The position has to come through at 30.
  EXPECT_EQ(find<engine::ui::ScrollContainer>("JournalRightScroll")->scroll_vertical(), 30.0f);

  // Not done, not open or unknown: nothing changes and nothing is said.
  const std::size_t cues = g->cues.size();
  // woodcraft's target is not met, seed has just been claimed and the last id is in no table. The
  // old tip staying up shows that a refusal puts no alert of its own in its place.
  for (const char* id : {"woodcraft", "seed", "no_such_story"}) {
    g->claim_story(id);
    EXPECT_EQ(g->alert_text(), tip) << id;
  }
  // Together with the copper below this proves one payment and one coin sound for the one valid
  // claim.
  EXPECT_EQ(g->cues.size(), cues);
  EXPECT_EQ(sim().copper, before + row->reward);
}

// A first story of target 0 is claimable at once but opens nothing until it is claimed: its
// followers (two of the table's and the built-in sowing story) then open together, and the tip
// names them all in catalogue order.
TEST_F(Journal, AClaimThatOpensSeveralStoriesNamesThemAllInsteadOfTheShortTip) {
  // seed gets target 0, and both other rows get seed as the story that must come before them.
  const Patch rows[] = {set_row("vl_tbstory", "seed", {{"target", 0}}),
                        set_row("vl_tbstory", "woodcraft", {{"prior", "seed"}}),
                        set_row("vl_tbstory", "neighbors", {{"prior", "seed"}})};
  // Declared before start(), so the scene is built over the patched tables, and after rows, which
  // the callback reads by reference.
  VillageScope patched([&rows](std::string_view base, nlohmann::json& table) {
    for (const Patch& p : rows) p(base, table);
  });
  start(10);
  const QuestBookRules& rules = g->quest_card->rules;
  // seed is already claimable here, yet its followers stay closed: what opens them is the claim,
  // not the met target.
  ASSERT_FALSE(rules.story_open(sim(), "woodcraft"));
  ASSERT_FALSE(rules.story_open(sim(), "neighbors"));
  ASSERT_FALSE(rules.story_open(sim(), "plant_crop"));
  const std::int64_t before = sim().copper;
  g->claim_story("seed");
  const auto seed = rules.story("seed");
  const std::string sep = engine::tr("UI_LIST_SEPARATOR");
  // Joined by hand in the expected order, so a change in either the order or the separator shows.
  const std::string opened = rules.story("woodcraft")->title + sep +
                             rules.story("neighbors")->title + sep +
                             rules.story("plant_crop")->title;
  EXPECT_EQ(g->alert_text(),
            engine::format(engine::tr("QUEST_CLAIMED_NEXT"), {seed->title, seed->reward, opened}));
  // Keeps the check above meaningful: it fails if the two texts ever read the same.
  EXPECT_NE(g->alert_text(),
            engine::format(engine::tr("QUEST_CLAIMED_TIP"), {seed->title, seed->reward}));
  EXPECT_EQ(sim().copper, before + seed->reward);
  EXPECT_EQ(g->cues.back(), "coin");
  // Both followers are offered now; a second claim of the same story is refused.
  EXPECT_TRUE(rules.story_open(sim(), "woodcraft"));
  EXPECT_TRUE(rules.story_open(sim(), "neighbors"));
  // The copper afterwards is still the starting sum plus one reward, not two.
  g->claim_story("seed");
  EXPECT_EQ(sim().copper, before + seed->reward);
}

TEST_F(Journal, TheRepairWaitsUnderEverySheetAndRefusesARaidOrAShortfall) {
  start(10);
  BuildingRecord* manor = sim().house(sim().manor_site);
  ASSERT_NE(manor, nullptr);
  // At full integrity no button shows, at half it does. Three unlike sheets stand for the rest, as
  // the repair sits below the sheet and is no part of it.
  for (const char* sheet : {"今日去处", "河海鱼志", "青禾的乡簿"}) {
    (*manor)["integrity"] = Residence::max_hp();
    pick(sheet);
    EXPECT_EQ(find("ManorRepair"), nullptr) << sheet;
    (*manor)["integrity"] = Residence::max_hp() / 2;
    pick(sheet);
    EXPECT_NE(find("ManorRepair"), nullptr) << sheet;
  }
  // Taken while the manor stands at half its integrity, as the loop left it.
  const Value quote = Residence::repair_quote();
  // Short of wood and copper: disabled, with the shortage pills.
  cash_change(sim(), "other", -sim().copper);
  pick("委托");
  EXPECT_TRUE(find("ManorRepair")->disabled());
  EXPECT_NE(find<engine::ui::Control>("BudgetShortages"), nullptr);
  // Paid for: enabled; pressing it repairs.
  cash_change(sim(), "other", engine::get_int(quote, "copper") * 2);
  for (std::int64_t i = 0; i < engine::get_int(quote, "wood"); ++i) player_add_item(sim(), "wood");
  // Makes sure that nothing is missing by the budget's own count, so a disabled button below can
  // only come from the raid.
  ASSERT_TRUE(Budget::plan(sim(), quote).missing.empty());
  pick("委托");
  EXPECT_FALSE(find("ManorRepair")->disabled());
  EXPECT_EQ(find<engine::ui::Control>("BudgetShortages"), nullptr);
  // The village can still pay, so the raid alone disables the button. Each change is followed by a
  // pick, because the button gets its state when the sheet is built.
  sim().battle = 1.0;
  pick("委托");
  EXPECT_TRUE(find("ManorRepair")->disabled());
  sim().battle = 0.0;
  pick("委托");
  find("ManorRepair")->pressed.emit();
  // The record is fetched again after the repair; the check asks for more than half and does not
  // fix how much one repair restores.
  EXPECT_GT(engine::get_int(*sim().house(sim().manor_site), "integrity"), Residence::max_hp() / 2);
}

TEST_F(Journal, TheRaidCardOffersTheFortOnlyFromTheVillage) {
  start(10);
  pick("乡里纪事");
  EXPECT_EQ(find<engine::ui::Control>("RaidCard"), nullptr);
  // Due on day 14 while today is day 10: the card shows days ahead of the raid.
  Defense::state(sim())["due"] = 14;
  pick("乡里纪事");
  ASSERT_NE(find<engine::ui::Control>("RaidCard"), nullptr);
  Button* fort = find("VisitFort");
  ASSERT_NE(fort, nullptr);
  fort->pressed.emit();
  // The probe scene counts the call in place of a battle, so one press must ask for it once.
  EXPECT_EQ(g->calls["battle"], 1);
  // The scene may have no town yet, so one is made. With the town in view the card still warns of
  // the raid but drops its button.
  if (!g->town) g->town = std::make_unique<TownStage>();
  g->town->visible = true;
  pick("乡里纪事");
  EXPECT_NE(find<engine::ui::Control>("RaidCard"), nullptr);
  EXPECT_EQ(find("VisitFort"), nullptr);
}

TEST_F(Journal, LettersReadTheirStatusAndTheSurveyLineIsCapped) {
  start(10);
  Quests::letter(sim(), "old", "旧信", "邻人", "旧信正文", "permanent");
  // Only the older letter is marked as read; the survey letter stays as it was delivered.
  book()["mail_meta"]["old"]["read"] = true;
  Quests::letter(sim(), "survey", "海鲈调查", "沈阿芹", "请去堡外钓两条海鲈。", "permanent",
                 "survey");
  book()["survey_start"] = 1;
  // Nine perch are counted but the survey asks for two, so the line must read 2.
  Quests::set_count(sim(), "sea_perch", 9);
  pick("来信");
  Button* survey = find("Letter_survey");
  Button* old = find("Letter_old");
  ASSERT_NE(survey, nullptr);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(survey->text(), "[" + engine::tr("MAILBOX_STATUS_UNREAD") + "] 海鲈调查");
  EXPECT_EQ(old->text(), "[" + engine::tr("MAILBOX_STATUS_READ") + "] 旧信");
  // A survey can be tracked from its letter, under the same button name that the stories use.
  EXPECT_NE(find("QuestTrack_survey"), nullptr);
  auto* line = find<engine::ui::Label>("SurveyLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), engine::format(engine::tr("JOURNAL_SURVEY_LINE"), {2}));
  // Unread first.
  EXPECT_EQ(Quests::sorted_mail_keys(sim()), (std::vector<std::string>{"survey", "old"}));
}

// With the guide at step 2 the ledger offers to track the guide; at step 5 it moves on to
// woodcraft, as seed and plant_crop are claimed; in free training it offers nothing.
TEST_F(Journal, TheGuidesLedgerTracksTheGuideThenTheOpeningsNextStory) {
  start(4);
  struct Case {
    const char* training;
    int guide_step;
    const char* tracked;  // "" for no tracking button
  };
  const Case cases[] = {{"guided", 2, "guide"}, {"guided", 5, "woodcraft"}, {"free", 2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.training) + std::to_string(c.guide_step));
    book() = Value::object();
    book()["claimed"] = {{"seed", 1}, {"plant_crop", 1}};
    sim().player["training"] = c.training;
    sim().player["guide_step"] = c.guide_step;
    pick("青禾的乡簿");
    const auto buttons = tracking();
    // Reads the first character: the terminating zero of "" is false, so an empty name means that
    // no button is expected.
    if (*c.tracked) {
      ASSERT_EQ(buttons.size(), 1u);
      EXPECT_EQ(buttons[0]->name(), std::string("QuestTrack_") + c.tracked);
    } else {
      EXPECT_TRUE(buttons.empty());
    }
    // Holds in all three cases: the chapters and the objective are there even when there is
    // nothing to track.
    EXPECT_EQ(g->journal_chapters.size(), VillageScene::OPENING_CHAPTERS.size());
    EXPECT_NE(g->journal_objective, nullptr);
  }
  // Another sheet lets go of the ledger's labels, so the guide's refresh no longer writes them.
  pick("来信");
  EXPECT_TRUE(g->journal_chapters.empty());
  EXPECT_EQ(g->journal_objective, nullptr);
}

TEST_F(Journal, ChoosingASheetWithThePadFocusesItsButtonOrTheSeasonFilter) {
  start(10);
  // Set before the pick, as the focus is given while the sheet is being chosen.
  game::Controls::state().mode = game::Controls::PAD;
  for (const char* sheet : {"来信", "河海鱼志", "委托"}) {
    pick(sheet);
    const engine::ui::Control* focus = gui.focus_owner();
    ASSERT_NE(focus, nullptr) << sheet;
    EXPECT_EQ(focus->name(),
              std::string_view(sheet) == "河海鱼志" ? "FishSeasonFilter" : "JournalSelected");
  }
  // Touch sizes the quest buttons for fingers.
  game::Controls::state().mode = game::Controls::TOUCH;
  pick("乡里纪事");
  for (Button* b : tracking()) EXPECT_EQ(b->custom_minimum_size(), (engine::ui::vec2{118, 46}));
}

}  // namespace
}  // namespace vellmar::testing
