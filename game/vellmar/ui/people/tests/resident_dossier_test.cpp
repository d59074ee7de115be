// The dossier in the residents tab: renaming (blank, long, literal and shared names), organising
// namesakes, the errand buttons and their refusals, a malformed receipt, the first household's
// offer, a change's banner and the trait tips.
#include "game/vellmar/ui/people/resident_dossier.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// Stands in for the host of the residents page. It hands over the fixture's village and turns the
// page's requests into strings in calls, so a test can check which action ran, for whom and in
// what order. Every site counts as in reach, and the requests no test here looks at get false,
// null or nothing.
struct DossierHost : RosterHost {
  // Not owned. The DossierTest constructor sets it, and sim() dereferences it unchecked, so it
  // must be set before a page is mounted.
  Village* v = nullptr;
  std::int64_t chosen = -1;
  bool ready = false;
  // Nothing empties this within a test, so a check sees every call since the fixture was built,
  // across all pages opened.
  std::vector<std::string> calls;
  Village& sim() override { return *v; }
  std::int64_t& selected_person() override { return chosen; }
  ui::vec2 scene_size() const override { return {1280, 720}; }
  bool household_ready() override { return ready; }
  void choose_building(const std::string& kind) override { calls.push_back("choose " + kind); }
  void close_book() override { calls.push_back("close"); }
  void show_tip(const std::string& text) override { calls.push_back("tip " + text); }
  void show_fitting(std::int64_t id) override { calls.push_back("fit " + std::to_string(id)); }
  void open_duty_record(std::int64_t id) override {
    calls.push_back("record " + std::to_string(id));
  }
  bool in_reach(int) override { return true; }
  void visit_mine_post(int site, std::int64_t id) override {
    calls.push_back("mine " + std::to_string(site) + " " + std::to_string(id));
  }
  // The reference points into seats, which belongs to the host, so what is stored under a name
  // outlasts a page that open() replaces.
  Value& attached(const std::string& name) override { return seats[name]; }
  bool describe(const std::string&) override { return false; }
  ui::ScrollContainer* register_scroll() override { return nullptr; }
  ui::Control* register_page() override { return nullptr; }
  void open_upgrade(int) override {}
  Value seats = Value::object();
};

// Mounts a real ResidentRoster in a scene tree and drives it by emitting its buttons' signals,
// then reads back the village data, the labels and the host's calls.
class DossierTest : public testing::ConstructionTest {
 public:
  // Declared before gui, which is built from it: members are initialised in the order of their
  // declaration.
  engine::SceneTree tree;
  ui::Gui gui{tree};
  ui::Control* root = nullptr;
  DossierHost host;
  // The tree owns the page; this pointer is replaced at each open().
  ResidentRoster* page = nullptr;
  const int home = testing::tile(10, 16);

  DossierTest() {
    game::reset_display();
    gui.set_window_size({1280, 720});
    auto r = std::make_unique<ui::Control>("Root");
    r->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    root = tree.root()->add_child(std::move(r));
    host.v = &village;
    village.add_house(home, "home");
  }
  // Returns the id instead of the record; the tests fetch the record again through person() for
  // each check.
  std::int64_t resident(const std::string& name) {
    ResidentRecord& p = resident_at(10, 17);
    p["name"] = name;
    p["home_site"] = home;
    return engine::get_int(p, "id");
  }
  // Dereferences the lookup unchecked, so the id must belong to a resident of this village.
  ResidentRecord& person(std::int64_t id) { return *Residents::find_resident(village, id); }
  // The selection is set before mounting, so the page starts on that resident; -1 selects nobody.
  // The old page is only queued for freeing while the pointer moves on at once, so widgets kept
  // from an earlier page must not be used after this call.
  void open(std::int64_t chosen = -1) {
    if (page) page->queue_free();
    host.chosen = chosen;
    page = root->add_child(std::make_unique<ResidentRoster>());
    page->mount(host);
    frame();
  }
  // One step of a sixtieth of a second, then a full draw whose list is dropped.
  void frame() {
    tree.process_frame(1.0 / 60);
    engine::DrawList list;
    gui.draw(list);
  }
  ui::LineEdit* field() { return page->find_named<ui::LineEdit>("ResidentRename"); }
  // Null when there is no such button; the tests rely on this to check that an action is not
  // offered.
  ui::Button* button(const std::string& name) { return page->find_named<ui::Button>(name); }
  // The placeholder turns a missing label into a failed comparison instead of a null dereference.
  std::string label() {
    ui::Label* l = page->find_named<ui::Label>("DossierLabel");
    return l ? l->text() : "<none>";
  }
  // Types the name and presses the button as the player would. Both widgets are used unchecked, so
  // the page must be showing a resident.
  void rename(const std::string& to) {
    field()->set_text(to);
    button("RenameResident")->pressed.emit();
    frame();
  }
  // Every red refusal under the errand buttons, in order.
  std::vector<std::string> refusals() {
    std::vector<std::string> out;
    collect(page, out);
    return out;
  }
  // Depth first, a node before its children, so the texts come in tree order. It matches by node
  // name and ignores visibility: a hidden refusal would be listed too.
  static void collect(engine::Node* at, std::vector<std::string>& out) {
    if (at->name() == "ErrandRefusal")
      if (auto* l = dynamic_cast<ui::Label*>(at)) out.push_back(l->text());
    for (std::size_t i = 0; i < at->child_count(); ++i) collect(at->child(i), out);
  }
  std::string tr(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
    return engine::format(engine::tr(key), args);
  }
};

TEST_F(DossierTest, RenamingTrimsRefusesBlanksKeepsTheLimitAndShowsNamesAsWritten) {
  const std::int64_t ana = resident("Ana"), bo = resident("Bo");
  open(ana);
  ASSERT_NE(field(), nullptr);
  // An ideographic space sits between ordinary ones, so the name is blank only if trimming knows
  // more than ASCII spaces.
  rename("  \u3000 ");
  EXPECT_EQ(engine::get_text(person(ana), "name"), "Ana") << "a blank name keeps the old one";
  ASSERT_NE(page->feedback, nullptr);
  EXPECT_EQ(page->feedback->text(), tr("ROSTER_NAME_REQUIRED"));
  EXPECT_TRUE(page->feedback->is_visible_in_tree());
  // Sixteen characters fit, a seventeenth does not.
  field()->set_text("");
  // Sixteen characters but 48 bytes in UTF-8, so a limit counted in bytes would fail here.
  field()->insert_text("一二三四五六七八九十甲乙丙丁戊己");
  field()->insert_text("庚");
  EXPECT_EQ(field()->text(), "一二三四五六七八九十甲乙丙丁戊己");
  // Eighteen characters set at once are cut to the first sixteen: the limit holds for set_text as
  // well as for typing.
  field()->set_text("一二三四五六七八九十甲乙丙丁戊己庚辛");
  EXPECT_EQ(field()->text(), "一二三四五六七八九十甲乙丙丁戊己");
  // A name that looks like a template stays as written, in the label and in the news.
  rename("  %s%d ");
  EXPECT_EQ(engine::get_text(person(ana), "name"), "%s%d");
  // Organising namesakes goes by this flag, which the next test sets by hand.
  EXPECT_TRUE(engine::get_bool(person(ana), "named_by_player"));
  EXPECT_EQ(page->feedback->text(), tr("ROSTER_RENAMED", {"%s%d"}));
  EXPECT_EQ(label(), "%s%d");
  Value news = Value::object();
  news["day"] = 1;
  news["key"] = "NEWS_LEFT";
  news["args"] = Value::array({"%s%d"});
  EXPECT_EQ(News::body(news), tr("NEWS_LEFT", {"%s%d"}));
  // The comparison above would also pass if both sides garbled the name alike; this one looks for
  // the name itself.
  EXPECT_NE(News::body(news).find("%s%d"), std::string::npos);
  // Another resident's name: both labels carry their ids.
  rename("Bo");
  // A shared name is accepted, and only the label gains the id; the stored name stays plain.
  EXPECT_EQ(label(), "Bo  #" + std::to_string(ana));
  page->choose(bo);
  EXPECT_EQ(label(), "Bo  #" + std::to_string(bo));
}

TEST_F(DossierTest, OrganisingAsksOnceThenRenamesAutomaticNamesakesOnly) {
  ASSERT_FALSE(Catalog::LOCALS.empty());
  const auto n = std::int64_t(Catalog::LOCALS.size());
  // Three residents whose ids give them the same automatic name, and one the player named so.
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 3; ++i) {
    ResidentRecord& p = resident_at(10, 17);
    // The ids differ by multiples of n, so all leave remainder 3, the index of the name set below.
    // With n = 10 they would be 1003, 1013 and 1023.
    p["id"] = 100 * n + 3 + i * n;
    ids.push_back(engine::get_int(p, "id"));
    p["name"] = Catalog::LOCALS[3];
    p["home_site"] = home;
  }
  // Two the player named alike, one of them with the automatic name of its id.
  std::vector<std::int64_t> named;
  for (int i = 0; i < 2; ++i) {
    ResidentRecord& p = resident_at(10, 17);
    // With n = 10 these would be 2005 and 2006: the first matches index 5 of the name below, the
    // second does not.
    p["id"] = 200 * n + 5 + i;
    p["name"] = Catalog::LOCALS[5];
    p["named_by_player"] = true;
    named.push_back(engine::get_int(p, "id"));
  }
  open(ids[0]);
  ASSERT_NE(page->organize, nullptr);
  EXPECT_TRUE(page->organize->visible());
  page->organize->pressed.emit();
  // Two, not three or five: the first of the three automatic namesakes keeps its name, and the two
  // named by the player are not counted.
  EXPECT_EQ(page->organize->text(), tr("MILITIA_NAMES_CONFIRM", {2}));
  EXPECT_EQ(engine::get_text(person(ids[1]), "name"), Catalog::LOCALS[3]) << "asked, not done";
  // Any reload cancels the question.
  page->reload();
  EXPECT_EQ(page->organize->text(), engine::tr("MILITIA_NAMES"));
  // The reload dropped the question, so it takes two presses again: one to ask, one to rename.
  page->organize->pressed.emit();
  page->organize->pressed.emit();
  frame();
  EXPECT_EQ(engine::get_text(person(ids[0]), "name"), Catalog::LOCALS[3]) << "the first keeps it";
  EXPECT_NE(engine::get_text(person(ids[1]), "name"), Catalog::LOCALS[3]);
  EXPECT_NE(engine::get_text(person(ids[2]), "name"), Catalog::LOCALS[3]);
  // The new names must also differ from each other, or organising would only move the clash.
  EXPECT_NE(engine::get_text(person(ids[1]), "name"), engine::get_text(person(ids[2]), "name"));
  for (std::int64_t id : named)
    EXPECT_EQ(engine::get_text(person(id), "name"), Catalog::LOCALS[5]) << "the player's choice";
  EXPECT_EQ(page->feedback->text(), tr("MILITIA_RENAMED", {2}));
}

TEST_F(DossierTest, ErrandButtonsTellEachRefusalOnce) {
  const std::int64_t id = resident("Ana");
  const std::string wood = engine::tr("SHORT_GATHER_WOOD"), rock = engine::tr("SHORT_GATHER_ROCK");
  const std::string policy = engine::tr("SHORT_GATHER_POLICY"),
                    storage = engine::tr("SHORT_GATHER_STORAGE"),
                    busy = engine::tr("SHORT_GATHER_BUSY");
  // One state of village and resident with the expected outcome: wood_on and rock_on say whether
  // each button is enabled, shown whether they are visible, and refusals lists the red texts in
  // order.
  struct Case {
    const char* name;
    bool store;
    Value bans;
    bool contract;
    bool wood_on, rock_on, shown;
    std::vector<std::string> refusals;
  };
  // A reason stands alone when both errands share it or only one is refused; two different reasons
  // each get their errand's name in front. In the second case the storehouse is missing as well,
  // yet wood reports the ban: policy is told ahead of storage.
  const Case cases[] = {
      {"no storehouse: one reason for both", false, Value::array(), false, false, false, true,
       {storage}},
      {"timber barred, no room for stone", false, Value::array({"timber"}), false, false, false,
       true, {wood + " (" + policy + ")", rock + " (" + storage + ")"}},
      {"quarrying barred", true, Value::array({"quarry"}), false, true, false, true, {policy}},
      {"free to go", true, Value::array(), false, true, true, true, {}},
      {"busy at a post: no buttons", true, Value::array(), true, false, false, false, {busy}},
  };
  const int store = testing::tile(13, 17);
  // On open ground a few steps from the storehouse (the home's lot is no place to start from).
  person(id)["x"] = 14.0;
  person(id)["y"] = 21.0;
  // Only the storehouse of the cases: the new village's own lockers go.
  std::vector<std::string> stores;
  // The sites are gathered first and erased afterwards, so the houses do not change while they are
  // being walked.
  for (const auto& [site, house] : village.houses.items())
    if (engine::get_text(house, "kind") == "warehouse" || engine::get_text(house, "kind") == "locker")
      stores.push_back(site);
  for (const std::string& site : stores) village.houses.erase(site);
  // Every change to the houses in this test is followed by these two steps, so that lots and
  // cached fits match the buildings that now stand.
  village.land.register_lots(village.houses);
  village.fit_cache.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one village. In table order the storehouse is missing for the first two and
    // is built once, for the third.
    if (c.store && !village.house(store)) {
      village.add_house(store, "warehouse");
      inventory_grid(*village.house(store));
      village.land.register_lots(village.houses);
      village.fit_cache.clear();
    }
    if (!c.store && village.house(store)) {
      village.houses.erase(std::to_string(store));
      village.land.register_lots(village.houses);
      village.fit_cache.clear();
    }
    person(id)["work_bans"] = c.bans;
    // The home's site serves as the post; -1 means no post.
    person(id)["contract"] = c.contract ? home : -1;
    open(id);
    // Looked up by name and expected in every case, even the busy one, where the button exists but
    // is hidden.
    ui::Button* w = button("Errand_wood");
    ui::Button* r = button("Errand_rock");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(!w->disabled(), c.wood_on);
    EXPECT_EQ(!r->disabled(), c.rock_on);
    EXPECT_EQ(w->is_visible_in_tree(), c.shown);
    EXPECT_EQ(refusals(), c.refusals);
    if (!c.wood_on && c.shown) {
      EXPECT_FALSE(w->tooltip_text().empty());
    }
  }
  // Sent on an errand: the book closes and the toolbar tells it; the dossier then shows it.
  person(id)["work_bans"] = Value::array();
  person(id)["contract"] = -1;
  open(id);
  button("Errand_wood")->pressed.emit();
  EXPECT_EQ(engine::get_text(person(id), "short_gather"), "wood");
  // Exactly two, so none of the pages opened above called the host on its own.
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0], "close");
  // A prefix check: the wording of the tip is left open.
  EXPECT_EQ(host.calls[1].rfind("tip ", 0), 0u);
  open(id);
  // During an errand the button is absent altogether, not merely hidden as for a resident at a
  // post.
  EXPECT_EQ(button("Errand_wood"), nullptr);
  EXPECT_NE(page->find_named<ui::Label>("ErrandActive"), nullptr);
}

TEST_F(DossierTest, OnlyAReceiptOfAStandingStoreShowsItsBalance) {
  const std::int64_t id = resident("Ana");
  const int store = testing::tile(13, 17);
  village.add_house(store, "warehouse");
  inventory_grid(*village.house(store));
  // Each breaks one or more needs of a receipt: it is no object, its site is text, has no building
  // or is a fraction, or the item is missing.
  const Value receipts[] = {
      Value("wood"),
      Value{{"site", "abc"}, {"item", "wood"}, {"amount", 1}},
      Value{{"site", 4}, {"item", "wood"}, {"amount", 1}},  // no building there
      Value{{"site", store}, {"amount", 1}},
      Value{{"site", 1.5}, {"item", "wood"}},
  };
  for (const Value& r : receipts) {
    village.player["short_gather_receipt"] = r;
    open(id);
    EXPECT_EQ(page->find_named<ui::Label>("ErrandBalance"), nullptr) << r.dump();
    // A bad receipt costs only the balance line; the rest of the dossier is still built.
    EXPECT_NE(button("Errand_wood"), nullptr) << r.dump();
  }
  village.player["short_gather_receipt"] = Value{{"site", store}, {"item", "wood"}, {"amount", 1}};
  open(id);
  EXPECT_NE(page->find_named<ui::Label>("ErrandBalance"), nullptr);
}

TEST_F(DossierTest, TheFirstHouseholdIsOfferedAHomeOrTomorrow) {
  // The fixture's constructor builds a home, and the button for placing one is expected only
  // without it.
  village.houses.erase(std::to_string(home));
  open();
  EXPECT_NE(page->find_named<ui::Label>("DossierEmpty"), nullptr) << "nobody waits";
  host.ready = true;
  open();
  EXPECT_NE(page->find_named<ui::Label>("HouseholdOffer"), nullptr);
  ASSERT_NE(button("HouseholdPlace"), nullptr) << "no home, none ordered";
  EXPECT_EQ(button("HouseholdStay"), nullptr);
  ASSERT_NE(button("HouseholdTomorrow"), nullptr);
  // Read before the press, so the check below compares with the day on which the button was used.
  const std::int64_t today = village.day;
  button("HouseholdTomorrow")->pressed.emit();
  EXPECT_EQ(engine::get_int(village.player, "household_return_day"), today + 1);
  EXPECT_TRUE(engine::get_bool(village.player, "first_household_invited"));
  EXPECT_EQ(host.calls, std::vector<std::string>{"close"});
  // Cleared so that the check after the next press shows this button setting the flag itself, not
  // a leftover from the press before.
  village.player.erase("first_household_invited");
  open();
  button("HouseholdPlace")->pressed.emit();
  EXPECT_TRUE(engine::get_bool(village.player, "first_household_invited"));
  // The earlier "close" is still in the list, so only the newest call is compared.
  EXPECT_EQ(host.calls.back(), "choose home");
  // A home on order: the caption tells to build it.
  village.orders = Value::array({Value{{"id", 1}, {"kind", "home"}}});
  open();
  EXPECT_EQ(button("HouseholdPlace"), nullptr);
  EXPECT_NE(page->find_named<ui::Label>("HouseholdSite"), nullptr);
  EXPECT_NE(button("HouseholdTomorrow"), nullptr);
}

TEST_F(DossierTest, AChangeForgetsThePortraitAndTellsItInTheNewBanner) {
  const std::int64_t id = resident("Ana");
  open(id);
  // An empty picture is enough: the test only asks whether the entry for this id is gone after the
  // change.
  page->studio->portraits[id] = ui::TextureInfo{};
  ResidentDossier::duty_changed(*page, "MESSAGE");
  EXPECT_EQ(page->studio->portraits.count(id), 0u);
  ASSERT_NE(page->feedback, nullptr);
  EXPECT_EQ(page->feedback->text(), "MESSAGE");
  // Rebuilding the detail a second time must not repeat the message.
  page->show_detail();
  EXPECT_FALSE(page->feedback->is_visible_in_tree()) << "told once";
  button("InspectKit")->pressed.emit();
  button("DutyRecord")->pressed.emit();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"fit " + std::to_string(id),
                                                  "record " + std::to_string(id)}));
  // The first five traits have a tip of their own; an empty trait and one without an entry, such
  // as "fishing", fall back to the general tip. trait_tip returns the translation key, so the
  // comparison does not depend on the language.
  const struct {
    const char* trait;
    const char* tip;
  } tips[] = {{"farming", "ROSTER_FARMING_TIP"}, {"crafting", "ROSTER_CRAFTING_TIP"},
              {"hauling", "ROSTER_HAULING_TIP"}, {"archery", "ROSTER_ARCHERY_TIP"},
              {"sturdy", "ROSTER_STURDY_TIP"},   {"", "ROSTER_TRAIT_TIP"},
              {"fishing", "ROSTER_TRAIT_TIP"}};
  for (const auto& t : tips) EXPECT_EQ(ResidentDossier::trait_tip(t.trait), t.tip) << t.trait;
}

}  // namespace
}  // namespace vellmar
