// The resident roster and a workplace's post slots over real village rules: search and filter
// moving the choice, the post roster's first choice, hiring, exchanging and releasing at a freight
// yard and a mine through the page, the mine's seats kept across rebuilds, drops, and the new page
// taking over the old one's search, filter, scroll and focus after a change.
#include "game/vellmar/ui/residents/resident_roster.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/residents/post_slots.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;
using testing::tile;

// The scene's side of the page: the register is a plain control the page is mounted into again
// after a change, as the register's details page does.
struct FakeHost : RosterHost {
  // Set by the fixture before a page is mounted; sim() dereferences it unchecked.
  Village* v = nullptr;
  // Handed out by reference, so what the page writes as the tab's choice lands here and the tests
  // read it back.
  std::int64_t chosen = -1;
  // Holds the attached data under its names. It belongs to the host, not to a page, so what one
  // page stores is still there for the page mounted after it.
  Value seats = Value::object();
  bool reach = true;
  int visits = 0;
  std::vector<std::string> described;
  // Null stands for a page that lies in no register: describe() then answers false and mounts
  // nothing.
  ui::Control* book = nullptr;
  // Called by describe() without a check, so it has to be set whenever `book` is; open() sets both
  // together.
  std::function<void()> remount;
  Village& sim() override { return *v; }
  std::int64_t& selected_person() override { return chosen; }
  ui::vec2 scene_size() const override { return {1280, 720}; }
  bool ready = false;
  std::vector<std::string> calls;  // what the dossier asked of the scene, in order
  bool household_ready() override { return ready; }
  void choose_building(const std::string& kind) override { calls.push_back("choose " + kind); }
  void close_book() override { calls.push_back("close"); }
  void show_tip(const std::string& text) override { calls.push_back("tip " + text); }
  void show_fitting(std::int64_t id) override { calls.push_back("fit " + std::to_string(id)); }
  void open_duty_record(std::int64_t id) override {
    calls.push_back("record " + std::to_string(id));
  }
  bool in_reach(int) override { return reach; }
  void visit_mine_post(int, std::int64_t) override { ++visits; }
  Value& attached(const std::string& name) override { return seats[name]; }
  // Remounts before returning, so the caller is still running inside the old page when the new one
  // already exists. That works because the old page is only queued for freeing, not destroyed on
  // the spot.
  bool describe(const std::string& text) override {
    if (!book) return false;
    described.push_back(text);
    remount();
    return true;
  }
  ui::ScrollContainer* register_scroll() override { return nullptr; }
  ui::Control* register_page() override { return book; }
  void open_upgrade(int) override {}
};

// Runs real pages over the construction fixture's village. Tests change records directly or press
// the page's buttons, then read both the widgets and the village, since a press has to show in
// both.
class RosterTest : public testing::ConstructionTest {
 public:
  // Declared ahead of `gui`, which is constructed from it; members are built in declaration order.
  engine::SceneTree tree;
  ui::Gui gui{tree};
  ui::Control* root = nullptr;
  FakeHost host;
  // The page now in use. open() and the host's remount both repoint it, so a copy taken before a
  // change in the register refers to the page that is leaving.
  ResidentRoster* page = nullptr;
  const int freight = tile(12, 20), mine = tile(12, 24), home = tile(10, 16);

  RosterTest() {
    // No frame is noted as drawn after this, so the cards ask for no portraits and the tests do
    // not depend on pictures.
    game::reset_display();
    gui.set_window_size({1280, 720});
    auto r = std::make_unique<ui::Control>("Root");
    r->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    root = tree.root()->add_child(std::move(r));
    host.v = &village;
    village.add_house(home, "home");
    // Emptied together with the hotbar below, so that the mine test can begin without a pick and
    // add exactly the ones it needs.
    village.player["bag"]["pieces"] = Value::array();
    village.player["hotbar"]["pieces"] = Value::array();
  }
  // Gives back the id rather than the record; person() looks the record up anew at each use. The
  // order of these calls is the order of the village's people, which the choice of a first
  // resident depends on.
  std::int64_t resident(const std::string& name, int x = 10, int y = 17) {
    ResidentRecord& p = resident_at(x, y);
    p["name"] = name;
    p["home_site"] = home;
    return engine::get_int(p, "id");
  }
  // The id must belong to a resident still in the village, as the result of the search is
  // dereferenced directly.
  ResidentRecord& person(std::int64_t id) { return *Residents::find_resident(village, id); }
  // Mounts the page; with `in_register` a change that took mounts it anew in the same place.
  ResidentRoster* open(int site = -1, bool in_register = false) {
    // The previous page goes at a later frame, while its shell stays under the root; searches
    // therefore start from `page` or `host.book`, not from the root.
    if (page) page->queue_free();
    auto* shell = root->add_child(std::make_unique<ui::Control>("Book"));
    host.book = in_register ? shell : nullptr;
    // The shell is captured by value because the lambda outlives this call. The site is read from
    // `page_site` when the lambda runs, which is why that is a member and not the local argument.
    host.remount = [this, shell] {
      if (ResidentRoster* old = shell->find_named<ResidentRoster>("PostRoster")) {
        // The leaving page stays in the tree until it is freed, so it gives up its name; otherwise
        // a lookup of "PostRoster" under the shell could find it instead of its successor.
        old->set_name("LeavingRoster");
        old->hide();
        old->queue_free();
      }
      // `page` is repointed before mount() runs, so it already names the new page while that page
      // is being built.
      page = shell->add_child(std::make_unique<ResidentRoster>());
      page->mount(host, page_site);
    };
    page_site = site;
    page = shell->add_child(std::make_unique<ResidentRoster>());
    page->mount(host, site);
    frame();
    return page;
  }
  int page_site = -1;
  // Runs the deferred work, queued frees among it, before the layout, so that positions are
  // computed for what is left.
  void frame() {
    tree.process_frame(1.0 / 60);
    gui.layout();
  }
  void search(const std::string& text) {
    page->search->set_text(text);
    page->apply_filter();  // as typing does
  }
  // Ids come in card order, which is the order of the village's people, so tests can compare
  // against an ordered list.
  std::vector<std::int64_t> shown() const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, card] : page->cards)
      if (card->visible()) ids.push_back(id);
    return ids;
  }
  ui::Button* named(const std::string& name) { return page->find_named<ui::Button>(name); }
  // The placeholder keeps a missing button apart from one whose text is empty.
  std::string text_of(const std::string& name) {
    ui::Button* b = named(name);
    return b ? b->text() : "<none>";
  }
  int put(Value& grid, const char* item) {
    const int id = Grid::next_id(grid);
    EXPECT_TRUE(Grid::put_at(grid, item, Value::object(), 1, Grid::empty_cell(grid), id));
    return id;
  }
  std::string tr(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
    return engine::format(engine::tr(key), args);
  }
};

TEST_F(RosterTest, SearchIsCaseSensitiveAndTheIdFindsOnlyNamesakes) {
  const std::int64_t ana = resident("Ana"), ana2 = resident("Ana"), bo = resident("bo");
  open();
  search("ana");
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(page->empty_caption->visible());
  EXPECT_EQ(page->empty_caption->text(), "ROSTER_NO_MATCH");
  EXPECT_EQ(page->selected, -1);
  EXPECT_EQ(host.chosen, -1) << "the tab's chosen resident follows";
  search("  Ana ");
  EXPECT_EQ(shown(), (std::vector<std::int64_t>{ana, ana2})) << "trimmed";
  EXPECT_EQ(page->selected, ana);
  EXPECT_EQ(host.chosen, ana);
  // The label carries "#id" only where two residents share a name, here the two Anas, so the id
  // singles out the second.
  search("#" + std::to_string(ana2));
  EXPECT_EQ(shown(), std::vector<std::int64_t>{ana2}) << "a shared name shows its id";
  search("#" + std::to_string(bo));
  EXPECT_TRUE(shown().empty()) << "an unshared name does not";
  search("");
  EXPECT_FALSE(page->empty_caption->visible());
}

TEST_F(RosterTest, AFilterHidingTheChoiceMovesItAndTheDetailFollows) {
  village.add_house(freight, "freight");
  const std::int64_t worker = resident("Wu"), idle = resident("Li");
  // Written straight into the record, which is enough to make Wu employed: he falls under filter
  // entry 2 and Li under entry 1.
  person(worker)["contract"] = freight;
  host.chosen = worker;
  open();
  EXPECT_EQ(page->selected, worker);
  ASSERT_NE(page->find_named<ui::LineEdit>("ResidentRename"), nullptr);
  EXPECT_EQ(page->find_named<ui::LineEdit>("ResidentRename")->text(), "Wu");
  page->filter->select(1);  // the idle
  page->apply_filter();
  EXPECT_EQ(shown(), std::vector<std::int64_t>{idle});
  EXPECT_EQ(page->selected, idle);
  EXPECT_EQ(host.chosen, idle);
  EXPECT_EQ(page->find_named<ui::LineEdit>("ResidentRename")->text(), "Li")
      << "the dossier follows the choice";
  page->filter->select(2);
  page->apply_filter();
  EXPECT_EQ(page->selected, worker);
  // Planted by hand to stand for an open editor. The choice is the worker at this point, so
  // choosing the idle resident is a real change and has to clear it.
  page->duty_view = Value{{"editor", worker}};
  page->choose(idle);
  EXPECT_TRUE(page->duty_view.empty()) << "a new choice closes the militia editor";
}

TEST_F(RosterTest, APostRosterChoosesAWorkerOrTheFirstIdleAndNeverWritesTheTab) {
  village.add_house(freight, "freight");  // one post at level 1
  // The worker is deliberately second in the list: a page that simply took the first card would
  // choose Idle and fail the first check.
  const std::int64_t idle = resident("Idle"), worker = resident("Worker"), idle2 = resident("Idle2");
  person(worker)["contract"] = freight;
  host.chosen = idle;
  open(freight);
  EXPECT_EQ(page->selected, worker) << "full: its first worker";
  (*village.house(freight))["level"] = 2;
  // The reverse of the first opening: the tab now points at the worker, yet with a second post
  // free the page has to choose the idle one.
  host.chosen = worker;
  open(freight);
  EXPECT_EQ(page->selected, idle) << "room: the first idle one";
  page->filter->select(2);  // the employed: the only visible card is not available
  page->apply_filter();
  EXPECT_EQ(page->selected, worker);
  page->filter->select(1);
  page->apply_filter();
  EXPECT_EQ(page->selected, idle);
  EXPECT_EQ(host.chosen, worker) << "the post roster leaves the tab's choice alone";
  (void)idle2;
  EXPECT_EQ(page->start_drag({}, idle2), (Value{{"staff_site", freight}, {"resident", idle2}}));
  // Starting a drag also chooses the resident, so the detail shows the one being dragged.
  EXPECT_EQ(page->selected, idle2);
}

TEST_F(RosterTest, HiringAndReleasingAtAFreightYardGoThroughTheContractRule) {
  village.add_house(freight, "freight");
  (*village.house(freight))["level"] = 2;
  // Level 2 gives the yard two posts, so after one hire the page shows StaffedPost0 beside
  // EmptyPostSlot1.
  const std::int64_t a = resident("Ana"), b = resident("Bo");
  open(freight);
  ASSERT_EQ(page->selected, a);
  ASSERT_NE(named("AssignSelected"), nullptr);
  EXPECT_FALSE(named("AssignSelected")->disabled());
  EXPECT_EQ(named("ReleaseSelected"), nullptr) << "nobody to release";
  ASSERT_NE(page->find_named<ui::Label>("PostWage"), nullptr);
  EXPECT_NE(page->find_named<ui::Label>("PostWage")->text().find(":00–"), std::string::npos);
  named("AssignSelected")->pressed.emit();
  EXPECT_EQ(engine::get_int(person(a), "contract", -1), freight);
  EXPECT_NE(named("StaffedPost0"), nullptr);
  EXPECT_NE(named("EmptyPostSlot1"), nullptr);
  // The post changed under the page: assigning again is refused with a message.
  page->slots->change_job(a, false, 1);
  EXPECT_EQ(page->notice->text(), engine::tr("ROSTER_POST_CHANGED"));
  // Bo holds no post here, so releasing him is refused just as hiring Ana a second time was.
  page->slots->change_job(b, true, 0);
  EXPECT_EQ(page->notice->text(), engine::tr("ROSTER_POST_CHANGED"));
  page->choose(a);
  ASSERT_NE(named("ReleaseSelected"), nullptr);
  EXPECT_FALSE(named("ReleaseSelected")->disabled());
  named("ReleaseSelected")->pressed.emit();
  EXPECT_EQ(engine::get_int(person(a), "contract", -1), -1);
  // Drops: only this site's payload on a vacant slot.
  ui::Button* vacant = named("EmptyPostSlot0");
  ASSERT_NE(vacant, nullptr);
  EXPECT_FALSE(vacant->can_drop_data({}, std::any(Value{{"staff_site", freight + 1}, {"resident", b}})));
  // The right site alone is not enough; a payload without a resident is turned down.
  EXPECT_FALSE(vacant->can_drop_data({}, std::any(Value{{"staff_site", freight}})));
  EXPECT_TRUE(vacant->can_drop_data({}, std::any(Value{{"staff_site", freight}, {"resident", b}})));
  vacant->drop_data({}, std::any(Value{{"staff_site", freight}, {"resident", b}}));
  EXPECT_EQ(engine::get_int(person(b), "contract", -1), freight);
  // Looked up again after the drop, because the slot has changed from vacant to staffed and goes
  // by another name.
  ui::Button* staffed = named("StaffedPost0");
  ASSERT_NE(staffed, nullptr);
  // A matching payload is still refused on an occupied slot, so a drop cannot push a worker out.
  EXPECT_FALSE(staffed->can_drop_data({}, std::any(Value{{"staff_site", freight}, {"resident", a}})));
}

TEST_F(RosterTest, AMineAssignsExchangesAndKeepsEachMinerInHisSeat) {
  village.add_house(mine, "mine");
  (*village.house(mine))["level"] = 3;
  const std::int64_t a = resident("Ana"), b = resident("Bo"), c = resident("Cai"), d = resident("Du");
  Value& bag = village.player["bag"];
  open(mine);
  // No pick: the page says so.
  ASSERT_NE(named("AssignSelected"), nullptr);
  EXPECT_EQ(text_of("AssignSelected"), engine::tr("MINE_NEED_TOOL"));
  EXPECT_TRUE(named("AssignSelected")->disabled());
  // Five picks for three seats: after the hires a wooden and an iron one can still be offered,
  // which the exchange below needs.
  for (int i = 0; i < 4; ++i) put(bag, "wood_pick");
  put(bag, "iron_pick");
  for (std::int64_t id : {a, b, c}) {
    open(mine);
    page->choose(id);
    page->slots->_update_assign_button();
    EXPECT_FALSE(named("AssignSelected")->disabled()) << id;
    named("AssignSelected")->pressed.emit();
    // A miner's post is read through Mining, not from the `contract` field that the freight yard
    // uses.
    EXPECT_EQ(Mining::site_for(village, id), mine) << id;
  }
  open(mine);
  EXPECT_EQ(text_of("StaffedPost0"), "Ana");
  EXPECT_EQ(text_of("StaffedPost2"), "Cai");
  // Full: a fourth cannot be appointed.
  page->choose(d);
  EXPECT_EQ(text_of("AssignSelected"), engine::tr("POST_MINE_FULL"));
  EXPECT_TRUE(named("AssignSelected")->disabled());
  // The same pick as the miner's own: no exchange; another: an exchange.
  page->choose(b);
  EXPECT_TRUE(named("AssignSelected")->disabled()) << text_of("AssignSelected");
  // Row i of the list stands for picks[i], so the iron pick is found by its item and not by an
  // assumed position.
  int iron = -1;
  for (int i = 0; i < page->slots->pick_list->item_count(); ++i)
    if (engine::get_text(page->slots->picks[std::size_t(i)], "item") == "iron_pick") iron = i;
  ASSERT_GE(iron, 0);
  page->slots->pick_list->select(iron);
  page->slots->_update_assign_button();
  EXPECT_FALSE(named("AssignSelected")->disabled());
  named("AssignSelected")->pressed.emit();
  // The mine keeps its miners keyed by resident id as text, each with the item name of the pick in
  // use.
  EXPECT_EQ(engine::get_text((*village.house(mine))["miners"], std::to_string(b)), "iron_pick");
  // Seat 0 released: the others keep 1 and 2, across a rebuild, and the next hire takes 0.
  open(mine);
  page->choose(a);
  named("ReleaseSelected")->pressed.emit();
  open(mine);
  // Ana, Bo and Cai sat in 0, 1 and 2. With Ana gone, Bo and Cai must not move up to 0 and 1,
  // although the page was built anew.
  EXPECT_NE(named("EmptyPostSlot0"), nullptr);
  EXPECT_EQ(text_of("StaffedPost1"), "Bo");
  EXPECT_EQ(text_of("StaffedPost2"), "Cai");
  page->choose(d);
  page->slots->_update_assign_button();
  named("AssignSelected")->pressed.emit();
  open(mine);
  EXPECT_EQ(text_of("StaffedPost0"), "Du");
  EXPECT_EQ(text_of("StaffedPost1"), "Bo");
  // Away from the mine: the assign button walks there, release is disabled.
  host.reach = false;
  open(mine);
  page->choose(b);
  EXPECT_EQ(text_of("AssignSelected"), engine::tr("MINE_VISIT"));
  EXPECT_TRUE(named("ReleaseSelected")->disabled());
  EXPECT_EQ(named("ReleaseSelected")->tooltip_text(), engine::tr("ROSTER_APPROACH_MINE"));
  // Out of reach, the same button asks the host for the walk instead of changing the mine's staff.
  named("AssignSelected")->pressed.emit();
  EXPECT_EQ(host.visits, 1);
}

TEST_F(RosterTest, AChangeThatTookHandsSearchFilterAndFocusToTheNewPage) {
  village.add_house(freight, "freight");
  (*village.house(freight))["level"] = 3;
  // Both names match "An" while Bo does not, so one match is left to choose once Ana is hired.
  const std::int64_t a = resident("Ana"), b = resident("Anb");
  resident("Bo");
  open(freight, true);
  // Placed under the book and not under the page, so remounting the page alone would not remove
  // it.
  host.book->add_child(std::make_unique<ui::Control>("GuideCard_tip_post_assign"));
  search("An");
  page->filter->select(1);
  page->apply_filter();
  ASSERT_EQ(page->selected, a);
  // Kept only to compare addresses; the old page is not freed before the next frame, so the new
  // one cannot reuse its address.
  ResidentRoster* old = page;
  named("AssignSelected")->pressed.emit();
  ASSERT_NE(page, old) << "the register mounted a new page";
  EXPECT_EQ(host.described.size(), 1u);
  EXPECT_EQ(page->search->text(), "An");
  EXPECT_EQ(page->filter->selected(), 1);
  // Ana is employed now and hidden by the idle filter carried over, which leaves Anb as the first
  // available match.
  EXPECT_EQ(page->selected, b) << "a yard with room keeps its own choice";
  EXPECT_TRUE(Quests::story_seen(village, "tip_post_assign"));
  // The guide card's removal and the focus are checked only after a frame has run.
  frame();
  EXPECT_EQ(host.book->find_named<ui::Control>("GuideCard_tip_post_assign"), nullptr);
  EXPECT_EQ(gui.focus_owner(), named("StaffedPost0"));
  // A release focuses the slot it left empty.
  page->choose(a);
  // Back to the entry for all residents, since the idle filter hides Ana while she works; she is
  // then chosen again, whatever apply_filter() settled on.
  page->filter->select(0);
  page->apply_filter();
  page->choose(a);
  ASSERT_NE(named("ReleaseSelected"), nullptr);
  EXPECT_FALSE(named("ReleaseSelected")->disabled());
  named("ReleaseSelected")->pressed.emit();
  EXPECT_EQ(engine::get_int(person(a), "contract", -1), -1);
  EXPECT_EQ(host.described.size(), 2u);
  frame();
  // Idle again and first in the list, Ana is the choice of the newly mounted page.
  EXPECT_EQ(page->selected, a);
  EXPECT_EQ(gui.focus_owner(), named("EmptyPostSlot0"));
}

}  // namespace
}  // namespace vellmar
