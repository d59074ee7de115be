// The people book over a village of real rules: the talk page's choices by age and their pages,
// the chatter pools and greeting's draws, gossip told once (also across a save), the gift page's
// gifts and the hat, dismissal from near and afar, the duty record and the sheet's width.
#include "game/vellmar/ui/people/people_book.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/people/resident_equipment.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// Drives a PeopleBook over a real village, with a host that answers from plain fields and writes
// the book's requests into `calls` as text. The fixture ties host, village and book together; a
// test then adds residents, opens a page by name and id, and acts through the dialogue's entries
// or by emitting a button's signal. `frame` runs after most actions, and the checks then read the
// book's page and note, its named children, the host's fields and the village's records.
// `selected_person` hands out a reference, so the book can change the choice that the tests read
// in `chosen`.
struct FakeHost : PeopleBookHost {
  Village* v = nullptr;
  std::int64_t chosen = -1;
  std::string alert;
  std::vector<std::string> calls;
  Village& sim() override { return *v; }
  void set_alert(const std::string& text) override { alert = text; }
  std::int64_t& selected_person() override { return chosen; }
  void rebuild() override { calls.push_back("rebuild"); }
  void open_residents_tab(std::int64_t id) override {
    calls.push_back("residents " + std::to_string(id));
  }
  void visit_mine_post(int site, std::int64_t id) override {
    calls.push_back("mine " + std::to_string(site) + " " + std::to_string(id));
  }
  void open_village_book(const std::string& page, int site) override {
    calls.push_back("book " + page + " " + std::to_string(site));
  }
};

// `tree` is declared before `gui`, which is built from it, and so also outlives it. `root` and
// `book` are plain pointers to nodes that the tree owns.
class PeopleBookTest : public testing::ConstructionTest {
 public:
  engine::SceneTree tree;
  ui::Gui gui{tree};
  ui::Control* root = nullptr;
  FakeHost host;
  PeopleBook* book = nullptr;
  const int home = testing::tile(10, 16);

  // The window is fixed at 1280 by 720 so that the layout is the same in each run. The reports are
  // emptied after the house is added, so a test begins with no news, and greetings draw on chatter
  // alone until it logs some.
  PeopleBookTest() {
    game::reset_display();
    gui.set_window_size({1280, 720});
    auto r = std::make_unique<ui::Control>("Root");
    r->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    root = tree.root()->add_child(std::move(r));
    host.v = &village;
    village.add_house(home, "home");
    village.player["hp"] = 100;
    village.reports = Value::array();
    book = root->add_child(std::make_unique<PeopleBook>());
    frame();
  }
  // A grown-up standing `dx` cells east of the player (beside it by default).
  std::int64_t resident(const std::string& name, double dx = 1.0) {
    const double x = engine::get_real(village.player, "x") + dx;
    const double y = engine::get_real(village.player, "y");
    // The helper takes whole cells, so the exact position is written over it afterwards. The other
    // values make an ordinary adult: no `young_until`, unhurt, fed, with a stored look and a
    // trait. The chatter test starts from this state and changes one value at a time.
    ResidentRecord& p = resident_at(int(x), int(y));
    p["x"] = x;
    p["y"] = y;
    p["name"] = name;
    p["home_site"] = home;
    p["hp"] = 100;
    p["hunger"] = 80.0;
    p["appearance"] = Value{{"sex", "F"}};
    p["trait"] = "farming";
    return engine::get_int(p, "id");
  }
  // Looks the record up on each call, so no reference is kept while the village changes. The id
  // must belong to someone who still lives here, because the result is dereferenced unchecked; the
  // dismissal test calls `find_resident` itself for that reason.
  ResidentRecord& person(std::int64_t id) { return *Residents::find_resident(village, id); }
  // One tick of a sixtieth of a second and one draw into a list that is thrown away; only the
  // effects on the tree matter.
  void frame() {
    tree.process_frame(1.0 / 60);
    engine::DrawList list;
    gui.draw(list);
  }
  void open(const std::string& page, std::int64_t id) {
    book->open(host, page, id);
    frame();
  }
  // Reads the dialogue's full list of entries, so choices on a later page are included, unlike in
  // `choice_count`.
  std::vector<std::string> choices() const {
    std::vector<std::string> out;
    for (const ActionDialogue::Entry& e : book->dialogue->entries()) out.push_back(e.text);
    return out;
  }
  // Runs the talk page's entry with that label.
  void choose(const std::string& key) {
    const std::vector<std::string> all = choices();
    const auto it = std::find(all.begin(), all.end(), engine::tr(key));
    // A failed ASSERT here leaves only this helper, not the test that called it, so later failures
    // in the same test may merely follow from this one.
    ASSERT_NE(it, all.end()) << key;
    // An entry's id is its place in the full list: for an adult PEOPLE_GIVE_GEAR is third, so its
    // id is "action_2". This reaches entries that the shown page does not hold.
    book->dialogue->select("action_" + std::to_string(it - all.begin()));
    frame();
  }
  // Whether a label under the book reads exactly `text`.
  static bool shows(const engine::Node* at, const std::string& text) {
    // Compares the text stored in the label, so for labels that are set by key the tests pass the
    // bare key, such as GOV_CHILD, and not its translation.
    if (const auto* l = dynamic_cast<const ui::Label*>(at); l && l->text() == text) return true;
    for (std::size_t i = 0; i < at->child_count(); ++i)
      if (shows(at->child(i), text)) return true;
    return false;
  }
  static std::vector<std::string> keys(std::initializer_list<const char*> list) {
    std::vector<std::string> out;
    for (const char* k : list) out.push_back(engine::tr(k));
    return out;
  }
  // The village goes through text and back into a second village, from which only the player and
  // the reports are copied over. Residents, houses and the open book stay as they were, so a test
  // can go on with the same ids.
  void save_and_load() {
    const Value first = testing::through_text(testing::section_of(village));
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(first);
    ASSERT_EQ(decoded.error, engine::Error::OK) << engine::error_name(decoded.error);
    Village back(0);
    ASSERT_TRUE(Migration::restore_sim(back, decoded, "vellmar"));
    village.player = back.player;
    village.reports = back.reports;
  }
};

TEST_F(PeopleBookTest, TheTalkPageOffersByAgeAndPagesItsChoicesByFour) {
  const std::int64_t adult = resident("Ana"), child = resident("Bo", -1.0);
  // A resident counts as a child while this day lies ahead; `resident` leaves the field out, which
  // makes an adult.
  person(child)["young_until"] = village.day + 30;
  open("talk", adult);
  EXPECT_TRUE(book->visible());
  EXPECT_TRUE(book->dialogue->visible());
  EXPECT_TRUE(book->dialogue->show_world);
  EXPECT_EQ(choices(), keys({"PEOPLE_GREET", "SHORT_GATHER_TITLE", "PEOPLE_GIVE_GEAR",
                             "PEOPLE_GOODBYE", "PEOPLE_DISMISS"}));
  EXPECT_EQ(book->dialogue->choice_count(), 5) << "four and the page turn";
  book->dialogue->select(ActionDialogue::MORE_ID);
  EXPECT_EQ(book->dialogue->choice_count(), 2) << "the fifth and the page turn";
  EXPECT_EQ(book->dialogue->speaker()->text(), "Ana");
  EXPECT_EQ(book->dialogue->line()->text(), book->note);
  EXPECT_TRUE(book->trait_pill->visible());
  open("talk", child);
  // Three choices fit on one page, so no page turn is added and the count is 3, against 5 on the
  // adult's first page.
  EXPECT_EQ(choices(), keys({"PEOPLE_GREET", "PEOPLE_GOODBYE", "PEOPLE_DISMISS"}));
  EXPECT_EQ(book->dialogue->choice_count(), 3);
  const std::vector<std::string_view> pool = PeopleBook::chatter_pool(village, person(child));
  for (int i = 0; i < 20; ++i) {
    book->greet();
    // With no reports logged, no gossip can come in between, so each of the 20 notes has to be in
    // the child's pool.
    EXPECT_NE(std::find(pool.begin(), pool.end(), book->note), pool.end()) << book->note;
  }
  choose("PEOPLE_GOODBYE");
  EXPECT_FALSE(book->visible());
  EXPECT_EQ(book->page, "");
}

// The changes pile up on one resident, which also shows what comes first: childhood before injury,
// injury before hunger, and hunger before the ordinary lines.
TEST_F(PeopleBookTest, ChatterFollowsAgeHealthHungerTheCanteenAndTheLook) {
  const std::int64_t id = resident("Ana");
  const auto pool = [&] { return PeopleBook::chatter_pool(village, person(id)); };
  const std::vector<std::string_view> woman = pool();
  EXPECT_EQ(woman.size(), 4u + 3u + 1u) << "common, women's and the trait's";
  person(id)["appearance"] = Value{{"sex", "M"}};
  const std::vector<std::string_view> man = pool();
  // Both pools hold 8 lines, so the size cannot tell them apart and the contents are compared as
  // well.
  EXPECT_EQ(man.size(), 8u);
  EXPECT_NE(man, woman);
  person(id)["trait"] = "";
  EXPECT_EQ(pool().size(), 7u) << "no trait, no trait line";
  // Without a stored look the crowd's look for the id decides.
  person(id).erase("appearance");
  // 7 either way: four common lines and three for whichever look the id gives, with the trait
  // still empty.
  EXPECT_EQ(pool().size(), 7u);

  person(id)["hunger"] = 30.0;
  const std::vector<std::string_view> hungry = pool();
  EXPECT_EQ(hungry.size(), 2u);
  // Hunger stays at 30, so the canteen is the only difference between the two pools.
  village.add_house(testing::tile(14, 20), "canteen");
  const std::vector<std::string_view> fed = pool();
  EXPECT_EQ(fed.size(), 2u);
  EXPECT_NE(fed, hungry) << "a standing canteen changes the hungry lines";
  person(id)["hp"] = 40;
  const std::vector<std::string_view> hurt = pool();
  EXPECT_EQ(hurt.size(), 2u);
  EXPECT_NE(hurt, fed) << "below 50 health only the injured lines, whatever the hunger";
  // Health is still 40. Were hunger mixed into the injured lines, feeding her would change the
  // pool.
  person(id)["hunger"] = 90.0;
  EXPECT_EQ(pool(), hurt);
  person(id)["young_until"] = village.day + 1;
  const std::vector<std::string_view> young = pool();
  EXPECT_EQ(young.size(), 3u) << "a child chatters as a child, hurt or not";
  for (std::string_view line : young)
    EXPECT_EQ(std::count(hurt.begin(), hurt.end(), line), 0);
}

TEST_F(PeopleBookTest, SeededGreetingsNeverRepeatTheLineOnShow) {
  const std::int64_t id = resident("Ana");
  for (std::uint64_t seed : {1u, 7u, 12345u}) {
    // Seeded before the page opens, so that a draw made on opening also comes from this seed and a
    // failure can be repeated.
    book->rng.set_seed(seed);
    open("talk", id);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      // Copied, because `greet` overwrites the note that it must differ from.
      const std::string before = book->note;
      book->greet();
      ASSERT_NE(book->note, before) << "seed " << seed << ", greeting " << i;
      seen.insert(book->note);
    }
    // Ana's pool has 8 lines and 200 greetings are ample to meet them all. Comparing sizes works
    // because there are no reports: gossip would add a ninth text to the set.
    EXPECT_EQ(seen.size(), PeopleBook::chatter_pool(village, person(id)).size())
        << "every line comes up";
  }
}

TEST_F(PeopleBookTest, OnlyTheNewestReportIsToldAndOnlyOnceAlsoAfterASave) {
  const std::int64_t id = resident("Ana");
  open("talk", id);
  EXPECT_EQ(book->latest_news(), "") << "no reports";
  village.reports = Value::array();
  village.reports.push_back("第1天\u3000老码头修好了");
  EXPECT_EQ(book->latest_news(), engine::format(engine::tr("NEWS_GOSSIP"), {"老码头修好了"}))
      << "an old text report: what follows the first ideographic space";
  village.log_key("NEWS_LEFT", Value::array({"Wu"}));
  // The expected text is built from the newest report before the book is asked, since asking marks
  // that report as told.
  const std::string told = engine::format(engine::tr("NEWS_GOSSIP"),
                                          {News::body(village.reports.back())});
  EXPECT_EQ(book->latest_news(), told);
  EXPECT_EQ(book->latest_news(), "") << "told once";
  save_and_load();
  EXPECT_EQ(book->latest_news(), "") << "the village remembers across a save";
  EXPECT_TRUE(village.player["heard_reports"].is_object());
  // The same key with another name: what is remembered is the single report, not its kind, so this
  // one is news again.
  village.log_key("NEWS_LEFT", Value::array({"Li"}));
  EXPECT_NE(book->latest_news(), "") << "a newer report";
  // Gossip through greeting: a quarter of the greetings, then never again.
  village.log_key("NEWS_LEFT", Value::array({"Zhao"}));
  const std::string newest =
      engine::format(engine::tr("NEWS_GOSSIP"), {News::body(village.reports.back())});
  // At a chance of one in four, 100 greetings that all miss the gossip have odds of about 3 in
  // 10^13, so the test needs no seed. A count above 1 would mean that a told report came back.
  int heard = 0;
  for (int i = 0; i < 100; ++i) {
    book->greet();
    heard += book->note == newest;
  }
  EXPECT_EQ(heard, 1);
}

TEST_F(PeopleBookTest, TheGiftPageGivesFromTheBagAndTakesTheHatBack) {
  const std::int64_t id = resident("Ana");
  // An empty bag leaves the first cell free for the helm and makes the counts below depend on this
  // one piece.
  village.player["bag"]["pieces"] = Value::array();
  const int helm = Grid::next_id(village.player["bag"]);
  ASSERT_TRUE(Grid::put_at(village.player["bag"], "helm", Value::object(), 1, {0, 0}, helm));
  open("talk", id);
  choose("PEOPLE_GIVE_GEAR");
  EXPECT_EQ(book->page, "gift");
  EXPECT_TRUE(book->sheet->visible());
  EXPECT_FALSE(book->dialogue->visible());
  ASSERT_NE(book->equipment, nullptr);
  EXPECT_EQ(book->find_child("TakeHat"), nullptr) << "nothing on the head yet";
  // Choosing comes first: the button's handler gives whatever id the panel has stored, and without
  // a choice it does nothing.
  book->equipment->_select(helm);
  book->equipment->give_button->pressed.emit();
  frame();
  EXPECT_EQ(engine::get_text(person(id), "head"), "helm");
  EXPECT_EQ(Grid::count(village.player["bag"], "helm"), 0);
  EXPECT_FALSE(book->note.empty());
  auto* note = book->find_named<ui::Label>("GiftNote");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), book->note);
  // Looked up only now, because the button is there once the head is covered; the same search
  // found nothing before the gift.
  auto* hat = dynamic_cast<ui::Button*>(book->find_child("TakeHat"));
  ASSERT_NE(hat, nullptr);
  hat->pressed.emit();
  frame();
  EXPECT_EQ(engine::get_text(person(id), "head"), "");
  EXPECT_EQ(Grid::count(village.player["bag"], "helm"), 1);
  dynamic_cast<ui::Button*>(book->find_child("BackToTalk"))->pressed.emit();
  frame();
  EXPECT_EQ(book->page, "talk");
  EXPECT_FALSE(book->sheet->visible());
}

TEST_F(PeopleBookTest, DismissingNeedsThePlayerCloseAndAlwaysCloses) {
  const std::int64_t near = resident("Ana"), far = resident("Bo", 6.0);
  // Both are on the roster, so the last check can show that only the dismissed resident is struck
  // off.
  Defense::state(village)["roster"] = Value::array({near, far});
  host.chosen = far;
  open("talk", far);
  choose("PEOPLE_DISMISS");
  EXPECT_EQ(book->page, "dismiss");
  EXPECT_EQ(book->dialogue->line()->text(), engine::tr("PEOPLE_DISMISS_PROMPT"));
  EXPECT_EQ(choices(), keys({"PEOPLE_RECONSIDER", "PEOPLE_DISMISS_CONFIRM"}));
  // Bo stands 6 cells away, which is too far: the resident and the choice stay, and the host gets
  // the alert and a single rebuild. The book closes all the same.
  choose("PEOPLE_DISMISS_CONFIRM");
  EXPECT_NE(Residents::find_resident(village, far), nullptr);
  EXPECT_EQ(host.alert, engine::tr("RESIDENT_MOVE_CLOSER"));
  EXPECT_FALSE(book->visible());
  EXPECT_EQ(host.chosen, far);
  EXPECT_EQ(host.calls, std::vector<std::string>{"rebuild"});

  // Ana, one cell away, is close enough. The dismiss page is opened directly this time, without
  // passing through the talk page.
  host.chosen = near;
  open("dismiss", near);
  choose("PEOPLE_RECONSIDER");
  EXPECT_EQ(book->page, "talk") << "reconsidering greets again";
  choose("PEOPLE_DISMISS");
  choose("PEOPLE_DISMISS_CONFIRM");
  // A dismissal that succeeds reaches four places: the resident list, the village's reports, the
  // defense roster and the host's choice, which falls back to -1.
  EXPECT_EQ(Residents::find_resident(village, near), nullptr);
  EXPECT_EQ(host.alert, engine::format(engine::tr("NEWS_LEFT"), {"Ana"}));
  EXPECT_EQ(engine::get_text(village.reports.back(), "key"), "NEWS_LEFT");
  EXPECT_EQ(Defense::state(village)["roster"], Value::array({far}));
  EXPECT_EQ(host.chosen, -1);
  EXPECT_FALSE(book->visible());
}

TEST_F(PeopleBookTest, TheDutyRecordShowsTheFirstWhenItsResidentHasLeft) {
  open("policy", 42);
  EXPECT_TRUE(shows(book, "GOV_NEWCOMERS")) << "nobody lives here";
  const std::int64_t first = resident("Ana"), child = resident("Bo", -1.0);
  person(child)["young_until"] = village.day + 30;
  book->close();
  // 999 belongs to nobody, so the book must replace the id it was given and not merely show
  // another resident under it.
  open("policy", 999);
  EXPECT_EQ(book->actor_id, first) << "the first resident stands in for one who left";
  EXPECT_TRUE(book->sheet->visible());
  EXPECT_FALSE(book->dialogue->visible());
  auto* picker = book->find_named<ui::OptionButton>("ResidentPicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->item_count(), 2);
  // No workplace, no mine: no way to a workplace.
  EXPECT_EQ(book->find_child("VisitWork"), nullptr);
  EXPECT_EQ(book->find_child("VisitMinePost"), nullptr);
  const int mine = testing::tile(16, 24);
  village.add_house(mine, "mine");
  // Drawn again by hand, since the mine was added while the page was open.
  book->draw_page();
  auto* visit = dynamic_cast<ui::Button*>(book->find_child("VisitMinePost"));
  ASSERT_NE(visit, nullptr);
  visit->pressed.emit();
  EXPECT_EQ(host.calls.back(), "mine " + std::to_string(mine) + " " + std::to_string(first));
  // An empty page name means that the visit closed the book, which is why the page is opened anew
  // below.
  EXPECT_EQ(book->page, "");
  // The picker changes the resident; a child has only its caption.
  open("policy", first);
  // Index 1 is the second resident, the child. The mine still stands, so it is the child's age
  // that removes the visit button.
  book->find_named<ui::OptionButton>("ResidentPicker")->item_selected.emit(1);
  EXPECT_EQ(book->actor_id, child);
  EXPECT_TRUE(shows(book, "GOV_CHILD"));
  EXPECT_EQ(book->find_child("VisitMinePost"), nullptr);
}

TEST_F(PeopleBookTest, TheSheetKeepsToItsWidths) {
  // The rows fit one rule: the window less 32, at most 460 or 880 on the gift page, and at least
  // 240. So 844 gives 812 and 400 gives 368, while 200 would give 168 and is raised to 240.
  const struct {
    float width;
    bool gift;
    float sheet;
  } cases[] = {{1280, false, 460}, {1280, true, 880}, {844, true, 812},
               {400, false, 368}, {200, true, 240}, {100, false, 240}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(PeopleBook::sheet_width(c.width, c.gift), c.sheet) << c.width << c.gift;
}

}  // namespace
}  // namespace vellmar
