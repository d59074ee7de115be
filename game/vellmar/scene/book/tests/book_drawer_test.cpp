// The book: changing pages, the pause book, the rebuild's tabs and stacking by place, the pack
// kept in step with its page, the pad focus and the notice dots from seeded quest states.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using nlohmann::json;

// The probe scene with the book's own page changes.
class BookScene : public ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

// Fixture for the book: a mounted scene plus a bare control that serves as the pause screen, which
// the drawer moves to while the pause book is open. book is null until start() runs, so a test
// calls it before touching the scene.
struct BookDrawer : SceneTest {
  BookScene* book = nullptr;
  engine::ui::Control* pause_screen = nullptr;

  void start() {
    book = static_cast<BookScene*>(mount(std::make_unique<BookScene>()));
    // The menu shell's part of the pause book: resuming closes it.
    book->resume_book.connect([this] {
      ++resumes;
      if (book->book_is_pause()) book->close_pause_book();
    });
    auto host = std::make_unique<engine::ui::Control>("PauseHost");
    pause_screen = tree.root()->add_child(std::move(host));
  }
  // Lists the visible tabs in the order of PAGES, so comparing the result with a literal list
  // checks the order as well.
  std::vector<std::string> offered() const {
    std::vector<std::string> out;
    for (const BookPage& p : VillageScene::PAGES)
      if (book->page_tabs.at(std::string(p.id))->visible()) out.emplace_back(p.id);
    return out;
  }
  int resumes = 0;
};

TEST_F(BookDrawer, ChangingPagesTogglesEndsPlacementAndKeepsItsLocks) {
  start();
  book->change_tab("科技");
  EXPECT_EQ(book->tab, "科技");
  EXPECT_TRUE(book->drawer_panel->opened);
  book->change_tab("科技");  // the open page closes
  EXPECT_EQ(book->tab, "");
  EXPECT_FALSE(book->drawer_panel->opened);

  // Every change that reaches the toggle ends placement, a road's pending end included.
  book->set_tool("road");
  // Real values here give the later checks something to see: 12 and 40 have to turn into -1, the
  // value for none.
  book->set_bridge_start(12);
  book->pending_build_lot = 40;
  book->change_tab("日报");
  EXPECT_EQ(book->tool(), "");
  EXPECT_EQ(book->bridge_start(), -1);
  EXPECT_EQ(book->pending_build_lot, -1);
  // Closes the reports first; otherwise the refusals below would leave that page open and the
  // check for an empty tab would fail.
  book->change_tab("");

  // The construction page is refused under the coast HUD.
  book->coast_hud_mounted = true;
  book->change_tab("营造");
  EXPECT_EQ(book->tab, "");
  book->coast_hud_mounted = false;

  // The hotbar lesson keeps the pack open: other pages are refused outside the pause book.
  book->hotbar_tutorial->step = HotbarTutorialOverlay::PLACE_IN_HOTBAR;
  book->change_tab("地图");
  EXPECT_EQ(book->tab, "");
  book->open_pause_book(pause_screen);  // the pause book cancels the lesson
  EXPECT_EQ(book->hotbar_tutorial->step, HotbarTutorialOverlay::NONE);
  book->close_pause_book();
}

TEST_F(BookDrawer, ThePauseBookLendsTheDrawerAndItsVillagePagesResumePlay) {
  start();
  book->open_pause_book(pause_screen);
  EXPECT_TRUE(book->book_is_pause());
  EXPECT_EQ(book->tab, "设置");
  EXPECT_EQ(book->drawer_panel->parent(), pause_screen);
  EXPECT_FALSE(book->drawer_backdrop->visible()) << "no veil in the pause book";
  EXPECT_FALSE(book->pause_over_activity);

  // The construction page resumes play and opens in the village.
  book->change_tab("营造");
  // resume_book ties the two books together here: the scene emits it, the handler from start()
  // closes the pause book, the drawer returns to the scene, and the requested village page ends up
  // open there.
  EXPECT_EQ(resumes, 1);
  EXPECT_FALSE(book->book_is_pause());
  EXPECT_EQ(book->drawer_panel->parent(), book);
  EXPECT_EQ(book->tab, "营造");
  book->change_tab("");

  // "" and the open page resume play and open nothing.
  for (const char* page : {"", "设置"}) {
    // 设置 is the page the pause book opens on, so asking for it amounts to closing the open page.
    // The count is read afresh in each round, since the construction page above has already raised
    // it to 1.
    book->open_pause_book(pause_screen);
    const int before = resumes;
    book->change_tab(page);
    EXPECT_EQ(resumes, before + 1) << page;
    EXPECT_FALSE(book->book_is_pause()) << page;
    EXPECT_EQ(book->tab, "") << page;
  }
  // Another page stays in the pause book.
  book->open_pause_book(pause_screen);
  book->change_tab("操作");
  EXPECT_TRUE(book->book_is_pause());
  EXPECT_EQ(book->tab, "操作");
}

TEST_F(BookDrawer, PausingInFreePlayOffersTheVillagePagesButNotUnderTheManorStage) {
  start();
  frame(0.05);  // a real frame: the scene has made its manor stage, hidden
  ASSERT_NE(book->manor_stage, nullptr);
  auto has = [this](const char* page) {
    const std::vector<std::string> pages = offered();
    return std::find(pages.begin(), pages.end(), page) != pages.end();
  };
  book->open_pause_book(pause_screen);
  EXPECT_FALSE(book->pause_over_activity);
  EXPECT_TRUE(has("营造"));
  EXPECT_TRUE(has("乡民"));
  book->close_pause_book();
  // In the manor the stage covers the village: both are held back.
  book->enter_manor();
  ASSERT_TRUE(book->outdoor_blocked());
  book->open_pause_book(pause_screen);
  EXPECT_TRUE(book->pause_over_activity);
  EXPECT_FALSE(has("营造"));
  EXPECT_FALSE(has("乡民"));
  book->close_pause_book();
}

// Runs the same checks in four places, with the map page open in each. A place is entered and left
// by its own pair of functions, and leave has to undo enter, or the next case would inherit its
// state.
TEST_F(BookDrawer, TheRebuildOffersTabsAndStacksByPlace) {
  start();
  const std::vector<std::string> all = {"行囊", "营造", "任务", "乡民", "科技", "地图",
                                        "历法", "日报", "操作", "设置", "退出"};
  // Seven of the eleven: the town drops construction, residents, calendar and reports. The manor
  // list below has nine, with the calendar and reports back.
  const std::vector<std::string> town = {"行囊", "任务", "科技", "地图", "操作", "设置", "退出"};
  const std::vector<std::string> manor = {"行囊", "任务", "科技", "地图", "历法",
                                          "日报", "操作", "设置", "退出"};
  auto no_build = all;
  no_build.erase(no_build.begin() + 1);
  struct Case {
    const char* place;
    std::function<void()> enter, leave;
    std::vector<std::string> tabs;
    // Expected stacking of the drawer; its backdrop sits one lower, so 85 in the manor means 84
    // for the backdrop and 20 elsewhere means 19.
    int z;
  };
  const Case cases[] = {
      {"village", [] {}, [] {}, all, 20},
      {"manor",
       [this] {
         book->setup_homestead_stage();
         book->enter_manor(true);
       },
       [this] { book->leave_manor(); }, manor, 85},
      {"town",
       [this] {
         book->town = std::make_unique<TownStage>();
         book->town->visible = true;
       },
       [this] { book->town.reset(); }, town, 20},
      {"coast HUD", [this] { book->coast_hud_mounted = true; },
       [this] { book->coast_hud_mounted = false; }, no_build, 20},
  };
  for (const Case& c : cases) {
    c.enter();
    book->change_tab("地图");
    EXPECT_EQ(offered(), c.tabs) << c.place;
    EXPECT_EQ(book->drawer_panel->z_index(), c.z) << c.place;
    EXPECT_EQ(book->drawer_backdrop->z_index(), c.z - 1) << c.place;
    EXPECT_TRUE(book->map_page->visible()) << c.place;
    EXPECT_FALSE(book->page_scroll->visible()) << c.place;
    book->change_tab("");
    c.leave();
  }
  // The town's pause book, opened over an activity, offers the calendar and the reports.
  book->town = std::make_unique<TownStage>();
  book->town->visible = true;
  book->open_pause_book(pause_screen);
  EXPECT_TRUE(book->pause_over_activity);
  EXPECT_EQ(offered(), manor);
  book->change_tab("营造");  // not offered, and not a way back to play either
  EXPECT_TRUE(book->book_is_pause());
}

TEST_F(BookDrawer, ARebuildWithNoPageKeepsTheContentAndThePackFollowsItsPage) {
  start();
  book->change_tab("操作");
  const std::size_t built = book->content->child_count();
  ASSERT_GT(built, 0u);
  EXPECT_EQ(std::string(book->heading->text()), "BOOK_CONTROLS_TITLE");
  EXPECT_TRUE(book->page_scroll->vertical_enabled());
  book->change_tab("");
  gui.layout();
  EXPECT_EQ(book->content->child_count(), built) << "the last page stays until the next";
  EXPECT_FALSE(book->drawer_backdrop->visible());
  for (const auto& [page, b] : book->nav_buttons) EXPECT_FALSE(b->button_pressed()) << page;

  // The journal scrolls itself.
  book->change_tab("任务");
  EXPECT_FALSE(book->page_scroll->vertical_enabled());
  EXPECT_TRUE(book->nav_buttons.at("任务")->button_pressed());

  // Opening another page hides the pack; showing the pack turns the book to it; hiding it
  // closes the book.
  book->open_pack();
  EXPECT_EQ(book->tab, "行囊");
  EXPECT_TRUE(book->pack_view->visible());
  book->change_tab("科技");
  EXPECT_FALSE(book->pack_view->visible());
  EXPECT_EQ(book->tab, "科技");
  // Here the pack view is opened directly instead of through change_tab, which tests the other
  // direction: showing the view turns the book to its page, and closing the view empties the tab.
  book->pack_view->open(book->pack_link.get());
  EXPECT_EQ(book->tab, "行囊");
  book->pack_view->close();
  EXPECT_EQ(book->tab, "");
  EXPECT_FALSE(book->drawer_panel->opened);
}

TEST_F(BookDrawer, WithAPadTheOpenPageTakesTheFocusUnlessItIsAlreadyInTheDrawer) {
  start();
  game::Controls::state().mode = game::Controls::PAD;
  book->change_tab("科技");
  EXPECT_TRUE(book->page_tabs.at("科技")->has_focus());
  // Moves the focus to a tab other than the open page's; had it stayed on 科技, a rebuild that grabs
  // the focus again could not be told from one that leaves it alone.
  book->page_tabs.at("日报")->grab_focus();
  book->rebuild();
  EXPECT_TRUE(book->page_tabs.at("日报")->has_focus()) << "focus inside the drawer stays";
  book->change_tab("");
  book->open_pack();
  EXPECT_FALSE(book->page_tabs.at("行囊")->has_focus()) << "the pack keeps its own focus";
}

TEST_F(BookDrawer, ReportsPagesClampAndStartOverWhenEntered) {
  start();
  sim().reports = json::array();
  for (int i = 0; i < 30; ++i) sim().log_event("第1日　新闻");
  book->report_page = 5;
  book->change_tab("日报");
  EXPECT_EQ(book->report_page, 0) << "entering starts at the first page";
  ASSERT_EQ(sim().reports.size(), 30u);
  book->report_page = 9;
  book->rebuild();
  // Thirty reports make two pages, so 9 comes down to index 1, the last.
  EXPECT_EQ(book->report_page, 1) << "clamped to the pages there are";
  EXPECT_EQ(book->cached_report_count, sim().reports.size());
}

struct Notices : BookDrawer {
  bool dot(const char* page) const { return VillageScene::notice(book->nav_buttons.at(page)); }
  bool tab_dot(const char* page) const { return VillageScene::notice(book->page_tabs.at(page)); }
  // Empties the quest state and the list of seen techniques. With that list empty, learned
  // techniques count as unseen again, so the callers mark them seen afterwards; otherwise the 科技
  // dot could be up before a case begins. The bag, hotbar, ledger and residents are left as they
  // are.
  void clear_quests() {
    json& q = Quests::state(sim());
    q["mail"] = json::object();
    q["mail_meta"] = json::object();
    q["active"] = json::object();
    q["counts"] = json::object();
    sim().player["seen_tech"] = json::array();
  }
};

TEST_F(Notices, AStoryOfTargetZeroIsReadyAtOnceAsItsClaimIs) {
  // Created before start() so the zero target is already in the table when the scene is mounted.
  VillageScope zero{set_row("vl_tbstory", "seed", {{"target", 0}})};
  start();
  clear_quests();
  for (const std::string& id : book->unseen_tech()) sim().player["seen_tech"].push_back(id);
  const auto row = book->quest_card->quest_rules().story("seed");
  ASSERT_TRUE(row && row->target == 0);
  EXPECT_TRUE(book->story_ready("seed"));
  book->refresh_notices();
  EXPECT_TRUE(dot("任务"));
  // The claim agrees: it goes through.
  book->claim_story("seed");
  EXPECT_FALSE(book->story_ready("seed"));
}

TEST_F(Notices, FlagsFollowSeededQuestStatesOnDockTabAndTownDock) {
  start();
  clear_quests();
  sim().people = json::array();
  // Everything learned is already seen.
  for (const std::string& id : book->unseen_tech()) sim().player["seen_tech"].push_back(id);
  book->refresh_notices();
  ASSERT_FALSE(dot("任务"));
  ASSERT_FALSE(dot("科技"));
  ASSERT_FALSE(dot("乡民"));

  struct Case {
    const char* name;
    const char* page;
    std::function<void()> seed;
    bool raised;
  };
  const Case cases[] = {
      {"a story ready", "任务", [this] { Economy::award(sim(), "seed"); }, true},
      {"a commission past due", "任务",
       [this] {
         // The goods are in hand, but the due day was yesterday. The next case differs in the due
         // day alone, tomorrow instead, and expects the dot up.
         Quests::state(sim())["active"]["daily"] = {
             {"id", "daily_grain"}, {"due", sim().day - 1}, {"start", 0}};
         for (int i = 0; i < 6; ++i) player_add_item(sim(), "grain");
       },
       false},
      {"a commission ready", "任务",
       [this] {
         Quests::state(sim())["active"]["daily"] = {
             {"id", "daily_grain"}, {"due", sim().day + 1}, {"start", 0}};
         for (int i = 0; i < 6; ++i) player_add_item(sim(), "grain");
       },
       true},
      {"a fresh counter short", "任务",
       [this] {
         // This commission is measured by the growth of a counter since it was taken: 10 now less
         // 3 at the start is 7, one short. The ten rocks put in the bag would be enough if
         // holdings counted, and the dot must stay down in spite of them.
         Quests::state(sim())["active"]["daily"] = {
             {"id", "daily_rock"}, {"due", sim().day + 1}, {"start", 3}};
         Quests::set_count(sim(), "fresh_rock", 10);  // grown by 7 of 8
         for (int i = 0; i < 10; ++i) player_add_item(sim(), "rock");
       },
       false},
      {"an unseen technique", "科技",
       [this] { Economy::ledger(sim())["tech"].push_back("granary"); }, true},
      {"an unread recipe", "科技",
       [this] { Economy::ledger(sim())["recipes"].push_back("probe_recipe"); }, true},
      {"a resident, no worker yet", "乡民",
       [this] {
         sim().people = json::array({json{{"id", 1}, {"name", "阿禾"}}});
       },
       true},
  };
  // Copies taken before any case runs, because player_add_item changes what the player carries and
  // six grain left from one commission could make a later one ready.
  const json bag = sim().player["bag"], hotbar = sim().player["hotbar"];
  for (const Case& c : cases) {
    clear_quests();
    sim().player["hotbar"] = hotbar;
    for (const std::string& id : book->unseen_tech()) sim().player["seen_tech"].push_back(id);
    sim().people = json::array();
    sim().player["bag"] = bag;
    Economy::ledger(sim())["recipes"] = json::array();
    // Takes back the award made by the first case; left in place, it could keep the story ready
    // and the 任务 dot up in later cases.
    Economy::ledger(sim())["achieved"] = json::object();
    // Refreshing before the seed takes down a dot left from the previous case, so the second
    // refresh shows the effect of the seed alone.
    book->refresh_notices();
    c.seed();
    book->refresh_notices();
    EXPECT_EQ(dot(c.page), c.raised) << c.name;
    EXPECT_EQ(tab_dot(c.page), c.raised) << c.name;
    // The technique list is cleared at the end of a round, unlike the rest, so the learned granary
    // does not carry into the recipe case.
    Economy::ledger(sim())["tech"] = json::array();
  }

  // The worker achievement takes the residents' dot away.
  sim().people = json::array({json{{"id", 1}, {"name", "阿禾"}}});
  Economy::award(sim(), "worker");
  book->refresh_notices();
  EXPECT_FALSE(dot("乡民"));

  // Redrawn only on change; the town's dock buttons tagged with the page carry it too.
  auto redraws = [](engine::ui::Control* b) {
    // A button that has no such counter yet counts as 0 redraws. The stored type must be int, as
    // the cast does not check it.
    auto n = std::static_pointer_cast<int>(b->meta("notice_redraws"));
    return n ? *n : 0;
  };
  Economy::award(sim(), "seed");
  book->refresh_notices();
  // Read after the refresh that may redraw the dot, so the five that follow with nothing changed
  // have to leave it equal.
  const int before = redraws(book->nav_buttons.at("任务"));
  for (int i = 0; i < 5; ++i) book->refresh_notices();
  EXPECT_EQ(redraws(book->nav_buttons.at("任务")), before);
  auto dock = std::make_unique<engine::ui::VBoxContainer>("TownDock");
  book->town_dock = book->add_child(std::move(dock));
  auto* quests = book->town_dock->add_child(std::make_unique<engine::ui::Button>("TownQuests"));
  // The tag is a shared std::string holding the page id; it is what links this town button to the
  // 任务 notice once the town is visible.
  quests->set_meta("page", std::make_shared<std::string>("任务"));
  book->town = std::make_unique<TownStage>();
  book->town->visible = true;
  book->refresh_notices();
  EXPECT_TRUE(VillageScene::notice(quests));
  EXPECT_TRUE(dot("任务"));
  EXPECT_TRUE(tab_dot("任务"));
}

}  // namespace
}  // namespace vellmar::testing
