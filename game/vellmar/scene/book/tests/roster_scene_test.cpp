// The resident roster on the real scene and the real rules: the residents tab replaces the book's
// old list, a carter and two miners are hired through the register's post roster, three days
// run on the village's own clock with the carter on shift, and reopened, each keeps his seat.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/ui/residents/post_slots.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::ui::Button;

class BookScene : public testing::ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct RosterScene : testing::SceneTest {
  int yard = -1, mine = -1, home = -1;
  void SetUp() override {
    mount(std::make_unique<BookScene>());
    std::vector<int> free;
    for (int site = 0; site < Land::CELL_COUNT && free.size() < 3; site += 7)
      if (!sim().house(site) && site != sim().manor_site) free.push_back(site);
    ASSERT_EQ(free.size(), 3u);
    yard = free[0], mine = free[1], home = free[2];
    sim().add_house(yard, "freight");
    sim().add_house(mine, "mine");
    (*sim().house(mine))["level"] = 3;
    sim().add_house(home, "home");
    (*sim().house(home))["level"] = 3;
  }
  std::int64_t resident(const std::string& name) {
    ResidentRecord& p = testing::add_resident(sim(), name);
    p["home_site"] = home;
    return engine::get_int(p, "id");
  }
  ResidentRoster* roster() {
    return scene->village_book ? scene->village_book->find_named<ResidentRoster>("PostRoster")
                               : nullptr;
  }
  Button* named(const std::string& name) {
    return scene->village_book ? scene->village_book->find_named<Button>(name) : nullptr;
  }
  // Puts the player where the avatar can act on the site.
  bool stand_by(int site) {
    const MapPoint at = Land::lot_point(site);
    for (double dx = -2.0; dx <= 2.0; dx += 0.25)
      for (double dy = -2.0; dy <= 2.0; dy += 0.25) {
        place_player(at.x + dx, at.y + dy);
        if (scene->pioneer.in_reach("site", site)) return true;
      }
    return false;
  }
  void hire(int site, std::int64_t id) {
    scene->close_village_book();
    scene->selected_person = id;
    scene->open_village_book("详情", site);
    ASSERT_NE(roster(), nullptr) << site;
    roster()->choose(id);
    ASSERT_NE(named("AssignSelected"), nullptr);
    ASSERT_FALSE(named("AssignSelected")->disabled()) << named("AssignSelected")->text();
    named("AssignSelected")->pressed.emit();
    frame(0.05);
  }
};

TEST_F(RosterScene, TheResidentsTabIsTheRoster) {
  const std::int64_t a = resident("Ana");
  resident("Bo");
  scene->change_tab("乡民");
  for (int i = 0; i < 3; ++i) frame(0.05);
  auto* page = scene->content->find_named<ResidentRoster>("ResidentRoster");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cards.size(), 2u);
  EXPECT_EQ(page->selected, a);
  EXPECT_EQ(scene->selected_person, a);
  ASSERT_NE(page->find_named<engine::ui::LineEdit>("ResidentRename"), nullptr);
  EXPECT_EQ(page->find_named<engine::ui::LineEdit>("ResidentRename")->text(), "Ana");
  EXPECT_NE(scene->content->find_child("Issue" + std::to_string(a)), nullptr);
}

TEST_F(RosterScene, ACarterAndTwoMinersHiredThroughThePaneWorkThreeDaysAndKeepTheirSeats) {
  const std::int64_t carter = resident("Carter"), m1 = resident("Miner"), m2 = resident("Digger");
  for (int i = 0; i < 2; ++i) Grid::store_piece(sim().player["bag"], "wood_pick", engine::Value::object(), 1);
  hire(yard, carter);
  EXPECT_EQ(engine::get_int(*Residents::find_resident(sim(), carter), "contract", -1), yard);
  ASSERT_TRUE(stand_by(mine)) << "the avatar reaches the mine";
  hire(mine, m1);
  hire(mine, m2);
  ASSERT_EQ(Mining::site_for(sim(), m1), mine);
  ASSERT_EQ(Mining::site_for(sim(), m2), mine);
  scene->close_village_book();
  // Three days on the village's clock; the carter's shift sees him on the move.
  bool carter_moved = false;
  const std::int64_t first_day = sim().day;
  for (int d = 0; d < 3; ++d) {
    for (int step = 0; step < 20000 && sim().clock < 0.8 &&
                       !engine::get_bool(sim().player, "passed_out");
         ++step) {
      update(sim(), 0.5);
      const ResidentRecord* c = Residents::find_resident(sim(), carter);
      ASSERT_NE(c, nullptr);
      if (engine::get_bool(*c, "moving")) carter_moved = true;
    }
    ASSERT_TRUE(sleep_until_dawn(sim(), engine::get_bool(sim().player, "passed_out")));
  }
  EXPECT_EQ(sim().day, first_day + 3);
  EXPECT_TRUE(carter_moved);
  EXPECT_EQ(engine::get_int(*Residents::find_resident(sim(), carter), "contract", -1), yard);
  // Reopened: each miner in his seat, the carter in the yard's.
  scene->open_village_book("详情", mine);
  ASSERT_NE(roster(), nullptr);
  EXPECT_EQ(named("StaffedPost0")->text(), "Miner");
  EXPECT_EQ(named("StaffedPost1")->text(), "Digger");
  EXPECT_NE(named("EmptyPostSlot2"), nullptr);
  // The staff stage at the head of the posts shows both miners on their seats' marks, each with
  // the pick he took along, and points at the chosen one.
  auto* stage = scene->village_book->find_named<StaffStage>("StaffStage");
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->workers.size(), 2u);
  EXPECT_EQ(engine::get_int(stage->workers[0].record, "id"), m1);
  EXPECT_EQ(stage->workers[0].seat, 0);
  EXPECT_EQ(stage->workers[1].seat, 1);
  EXPECT_EQ(engine::get_text(stage->workers[1].record, "work_tool"), "wood_pick");
  EXPECT_TRUE(stage->split_slots);
  roster()->choose(m2);
  frame(0.05);
  EXPECT_EQ(stage->selected_id, m2);
  EXPECT_TRUE(stage->pointer_shown);
  scene->close_village_book();
  scene->open_village_book("详情", yard);
  EXPECT_EQ(named("StaffedPost0")->text(), "Carter");
  // The carter pushes his cart on the yard's stage; the village's own record stays as it was.
  const ResidentRecord before = *Residents::find_resident(sim(), carter);
  stage = scene->village_book->find_named<StaffStage>("StaffStage");
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->workers.size(), 1u);
  for (int i = 0; i < 40; ++i) frame(0.05);
  EXPECT_GT(stage->elapsed, 1.0);
  EXPECT_FALSE(stage->pointer_shown);  // a lone worker gets no pointer
  EXPECT_TRUE(stage->stage.node(stage->loads.handcart(stage->workers[0].figure.node))->visible);
  EXPECT_EQ(*Residents::find_resident(sim(), carter), before);
}

// A worker's and an occupant's row in the building window lead to the resident's dossier in the
// book's residents tab.
TEST_F(RosterScene, AResidentsRowInTheBuildingWindowOpensTheirDossier) {
  const std::int64_t carter = resident("Carter"), lodger = resident("Lodger");
  resident("Other");
  Economy::sign(sim(), *Residents::find_resident(sim(), carter), yard);
  const struct {
    int site;
    std::int64_t id;
    const char* name;
  } rows[] = {{yard, carter, "Carter"}, {home, lodger, "Lodger"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    scene->close_page();
    scene->selected = r.site;
    scene->open_building_page("details");
    ASSERT_EQ(scene->building_book->mode, "details");
    auto* row = scene->building_book->find_named<Button>("Resident" + std::to_string(r.id));
    ASSERT_NE(row, nullptr);
    row->pressed.emit();
    for (int i = 0; i < 20; ++i) frame(0.05);
    EXPECT_TRUE(scene->building_book->mode.empty()) << "the window closed first";
    EXPECT_FALSE(scene->building_book->visible());
    EXPECT_EQ(scene->tab, "乡民");
    auto* page = scene->content->find_named<ResidentRoster>("ResidentRoster");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->selected, r.id);
    EXPECT_EQ(scene->selected_person, r.id);
    auto* name = page->find_named<engine::ui::LineEdit>("ResidentRename");
    ASSERT_NE(name, nullptr) << "the dossier shows";
    EXPECT_EQ(name->text(), r.name);
  }
}

// Forty residents make a list far taller than the book: the list scrolls on its own, so the last
// card, reached by the wheel over the list and clicked, shows its dossier in sight, and a rename
// keeps the list where it was.
TEST_F(RosterScene, TheResidentsListScrollsOnItsOwn) {
  std::int64_t last = -1;
  for (int i = 0; i < 40; ++i) last = resident("Resident " + std::to_string(i));
  scene->change_tab("乡民");
  for (int i = 0; i < 3; ++i) {
    frame(0.05);
    gui.layout();
  }
  auto* page = scene->content->find_named<ResidentRoster>("ResidentRoster");
  ASSERT_NE(page, nullptr);
  Button* card = page->card_of(last);
  ASSERT_NE(card, nullptr);
  // In sight: inside the book's page and inside every scrolling list around it.
  const auto in_sight = [&](const engine::ui::Control* c) {
    const engine::ui::Rect2 r = c->global_rect();
    if (r.size.y <= 0.0f) return false;
    for (const engine::Node* n = c->parent(); n; n = n->parent()) {
      auto* scroll = dynamic_cast<const engine::ui::ScrollContainer*>(n);
      if (!scroll) continue;
      const engine::ui::Rect2 view = scroll->global_rect();
      if (r.position.y < view.position.y - 0.5f || r.end().y > view.end().y + 0.5f) return false;
    }
    return true;
  };
  // The wheel over the list, as a player turns it, until the last card is in sight.
  ASSERT_NE(page->list_scroll, nullptr);
  const engine::ui::vec2 over = page->list_scroll->global_rect().center();
  for (int turn = 0; turn < 200 && !in_sight(card); ++turn) {
    engine::InputEvent wheel =
        engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_WHEEL_DOWN, true, over);
    tree.input(wheel);
    frame(0.05);
    gui.layout();
  }
  ASSERT_TRUE(in_sight(card));
  EXPECT_GT(page->list_scroll->scroll_vertical(), 0.0f) << "the list turned";
  EXPECT_EQ(scene->page_scroll->scroll_vertical(), 0.0f) << "the page did not";
  const engine::ui::vec2 at = card->global_rect().center();
  for (const bool down : {true, false}) {
    engine::InputEvent click =
        engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, down, at);
    tree.input(click);
  }
  frame(0.05);
  gui.layout();
  ASSERT_EQ(page->selected, last);
  auto* name = page->find_named<engine::ui::LineEdit>("ResidentRename");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Resident 39");
  EXPECT_TRUE(in_sight(name)) << "the dossier beside the list";
  // A rename reloads the list, which keeps its scroll.
  const float scrolled = page->list_scroll->scroll_vertical();
  name->set_text("Last");
  page->find_named<Button>("RenameResident")->pressed.emit();
  for (int i = 0; i < 2; ++i) {
    frame(0.05);
    gui.layout();
  }
  EXPECT_EQ(engine::get_text(*Residents::find_resident(sim(), last), "name"), "Last");
  EXPECT_FLOAT_EQ(page->list_scroll->scroll_vertical(), scrolled);
  EXPECT_TRUE(in_sight(page->card_of(last)));
}

// A low window keeps its height for a mine's slots and picks: the detail card drops its title
// there; a tall window, and any other post, keep it.
TEST_F(RosterScene, ALowWindowAtAMineDropsTheDetailTitle) {
  resident("Miner");
  const struct {
    float height;
    int* site;
    bool titled;
  } cases[] = {{500, &mine, false}, {720, &mine, true}, {500, &yard, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.height)) + (c.site == &mine ? " mine" : " yard"));
    scene->close_village_book();
    gui.set_window_size({1280, c.height});
    gui.layout();
    frame(0.05);
    scene->open_village_book("详情", *c.site);
    gui.layout();
    frame(0.05);
    ASSERT_NE(roster(), nullptr);
    auto* title = dynamic_cast<engine::ui::Control*>(roster()->detail->child(0));
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->name(), "SectionTitle");
    EXPECT_EQ(title->visible(), c.titled);
    auto* preview = roster()->find_named<engine::ui::Control>("PostPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->custom_minimum_size().y, c.height < 540 ? 90.0f : 200.0f);
  }
}

// A hire that took rebuilds the register's page: the new post roster keeps the search, both
// scrolls and the focus, which goes back to the search field when it was there and otherwise to
// the slot the hire filled.
TEST_F(RosterScene, AHireHandsTheSearchScrollsAndFocusToTheRebuiltPage) {
  (*sim().house(yard))["level"] = 3;
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 30; ++i) ids.push_back(resident("Hand " + std::to_string(i)));
  gui.set_window_size({1280, 620});  // a register shorter than its page
  gui.layout();
  const struct {
    const char* what;
    bool typing;
  } cases[] = {{"typing in the search field", true}, {"pressing the button", false}};
  int hired = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scene->close_village_book();
    frame(0.05);
    scene->open_village_book("详情", yard);
    gui.layout();
    frame(0.05);
    ResidentRoster* old = roster();
    ASSERT_NE(old, nullptr);
    old->search->set_text("Hand");
    old->apply_filter();
    const std::int64_t chosen = ids[std::size_t(20 + hired)];
    old->choose(chosen);
    gui.layout();
    if (c.typing)
      old->search->grab_focus();
    else
      old->card_of(chosen)->grab_focus();
    old->list_scroll->set_scroll_vertical(old->list_scroll->max_scroll().y * 0.6f);
    const float list_at = old->list_scroll->scroll_vertical();
    ASSERT_GT(list_at, 0.0f);
    auto* book = dynamic_cast<VillageRegister*>(scene->village_book);
    ASSERT_NE(book, nullptr);
    engine::ui::ScrollContainer* page = book->scroll;
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->max_scroll().y, 0.0f) << "the register's page scrolls too";
    page->set_scroll_vertical(page->max_scroll().y * 0.5f);
    const float page_at = page->scroll_vertical();
    named("AssignSelected")->pressed.emit();
    for (int i = 0; i < 3; ++i) frame(0.05);
    ++hired;
    ASSERT_EQ(engine::get_int(*Residents::find_resident(sim(), chosen), "contract", -1), yard);
    ResidentRoster* now = roster();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, old) << "the register mounted a new page";
    EXPECT_EQ(now->search->text(), "Hand");
    EXPECT_FLOAT_EQ(now->list_scroll->scroll_vertical(), list_at);
    EXPECT_FLOAT_EQ(dynamic_cast<VillageRegister*>(scene->village_book)->scroll->scroll_vertical(),
                    page_at);
    engine::ui::Control* focus = gui.focus_owner();
    ASSERT_NE(focus, nullptr);
    const std::string expected =
        c.typing ? std::string("ResidentSearch") : "StaffedPost" + std::to_string(hired - 1);
    EXPECT_EQ(focus->name(), expected);
    EXPECT_TRUE(now->is_ancestor_of(focus)) << "on the new page";
  }
}

// The arrival summary at the head of the residents tab, over the village's own arrival rule:
// homes on the manor's roads or off them, services and meals.
struct ArrivalScene : testing::SceneTest {
  void SetUp() override { fresh(); }
  // A new scene over a new village.
  void fresh() {
    if (scene) {
      std::unique_ptr<engine::Node> gone = tree.root()->remove_child(scene->parent());
      scene = nullptr;
    }
    mount(std::make_unique<BookScene>());
    frame(0.05);
  }
  // A building of the kind on the first lot the player could build it on that the manor's
  // roads reach, or do not.
  int lot(const char* kind, bool reached) {
    for (int site = 0; site < Land::CELL_COUNT; ++site) {
      if (sim().house(site) || site == sim().manor_site) continue;
      if (!check_placement(sim(), kind, {site}, -1, -1, false, false).ok) continue;
      if (cached_route(sim(), sim().manor_site, site, true).empty() == reached) continue;
      sim().add_house(site, kind);
      return site;
    }
    return -1;
  }
  void residents_in(int home, int n) {
    for (int i = 0; i < n; ++i)
      testing::add_resident(sim(), "阿" + std::to_string(i))["home_site"] = home;
  }
  ResidentRoster* tab() {
    scene->close_page();
    scene->change_tab("乡民");
    frame(0.05);
    return scene->content->find_named<ResidentRoster>("ResidentRoster");
  }
  // The status lines under the pills, in order, with whether each is in the good ink.
  static void status(const engine::Node* n, std::vector<std::pair<std::string, bool>>& out) {
    if (auto* l = dynamic_cast<const engine::ui::Label*>(n); l && l->name() == "ArrivalStatus")
      out.emplace_back(l->text(), l->theme_color("font_color") == HudArt::ACCENT);
    for (std::size_t i = 0; i < n->child_count(); ++i) status(n->child(i), out);
  }
  static std::string texts(const engine::Node* n) {
    std::string out;
    if (auto* l = dynamic_cast<const engine::ui::Label*>(n)) out += l->text() + "\n";
    for (std::size_t i = 0; i < n->child_count(); ++i) out += texts(n->child(i));
    return out;
  }
  static std::string line(const char* key, std::initializer_list<engine::FormatArg> args = {}) {
    return engine::format(engine::tr(key), args);
  }
};

TEST_F(ArrivalScene, TheSummaryTellsWhatKeepsTheNextHouseholdAway) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const struct Case {
    const char* what;
    std::function<void()> set_up;
    std::vector<std::string> keys;  // the status lines, in order
  } cases[] = {
      {"ready: a free bed, a kitchen with rice",
       [&] {
         residents_in(lot("home", true), 1);
         store_batch(sim(), *sim().house(lot("canteen", true)), "steamed_rice",
                     engine::Value::object(), 20);
       },
       {"ARRIVAL_READY"}},
      {"the one home is full",
       [&] {
         residents_in(lot("home", true), 4);
         lot("clinic", true);
       },
       {"ARRIVAL_HOUSE"}},
      {"the free beds are off the road",
       [&] {
         residents_in(lot("home", true), 4);
         ASSERT_GE(lot("home", false), 0) << "a lot the manor's roads do not reach";
         lot("clinic", true);
       },
       {"ARRIVAL_ACCESS"}},
      {"too little prosperity, and no meals for the newcomer",
       [&] { residents_in(lot("home", true), 1); },
       {"ARRIVAL_PROSPERITY", "ARRIVAL_FOOD_SHORT"}},
      {"prosperous enough but short of meals",
       [&] {
         residents_in(lot("home", true), 1);
         lot("clinic", true);
       },
       {"ARRIVAL_FOOD_SHORT"}},
      {"nobody yet: the score is no reason", [&] { lot("home", true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    c.set_up();
    const Economy::ArrivalRecord a = Economy::arrival(sim());
    std::vector<std::pair<std::string, bool>> want;
    for (const std::string& key : c.keys) {
      if (key == "ARRIVAL_PROSPERITY") {
        ASSERT_LT(a.score, a.required);
        want.emplace_back(line("ARRIVAL_PROSPERITY", {a.required, a.required - a.score}), false);
      } else if (key == "ARRIVAL_FOOD_SHORT") {
        ASSERT_GT(a.meals, 0);
        want.emplace_back(line("ARRIVAL_FOOD_SHORT", {a.meals}), false);
      } else {
        want.emplace_back(engine::tr(key), key == "ARRIVAL_READY");
      }
    }
    ResidentRoster* page = tab();
    ASSERT_NE(page, nullptr);
    std::vector<std::pair<std::string, bool>> lines;
    status(page, lines);
    EXPECT_EQ(lines, want);
  }
  // The details: hidden at first, the four parts and the rules once pressed, hidden again.
  ResidentRoster* page = tab();
  auto* block = page->find_named<engine::ui::Control>("ArrivalBlock");
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->visible());
  page->find_named<Button>("ArrivalDetails")->pressed.emit();
  EXPECT_TRUE(block->visible());
  const auto parts = Economy::prosperity_parts(sim());
  const std::string shown = texts(block);
  const char* names[4] = {"ROSTER_SALES", "ROSTER_FOOD", "ROSTER_TRADES", "ROSTER_SERVICES"};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NE(shown.find(line(names[i], {parts[i]})), std::string::npos) << names[i];
  EXPECT_NE(
      shown.find(line("ARRIVAL_RULES", {cfg.prosperity_arrive_min, cfg.prosperity_alarm_min, 40})),
      std::string::npos);
  page->find_named<Button>("ArrivalDetails")->pressed.emit();
  EXPECT_FALSE(block->visible());
}

}  // namespace
}  // namespace vellmar
