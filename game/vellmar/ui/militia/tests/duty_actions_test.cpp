// The militia row on real villages: the line in each state, the roster's limit, the two-press
// post that ends a contract, a child's row, the gear editor's sources, slots and offers, and one
// editor open across a page's redraws.
#include "game/vellmar/ui/militia/duty_actions.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {
namespace {

using json = nlohmann::json;
using engine::ui::Button;
using engine::ui::Label;
using testing::at;

// A village at nine in the morning with an optional armory, and a page that mounts one row a
// resident and redraws them all when a row reports a change, as the book's pages do.
class DutyTest : public testing::StockTest {
 protected:
  // The clock, the window and the page are set before a row is mounted. The page is a plain column
  // owned by the tree, and redraw() fills it.
  DutyTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    village.clock = testing::hour(9);
    gui.set_window_size({900, 700});
    auto p = std::make_unique<engine::ui::VBoxContainer>("Page");
    p->set_size({900, 700});
    page = tree.root()->add_child(std::move(p));
  }
  ~DutyTest() override { engine::set_locale(locale_); }

  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::ui::VBoxContainer* page = nullptr;
  // The view shared by the rows: "editor" holds the id of the resident whose editor is open,
  // "source" the stock shown. It lives outside the rows, so it survives their being rebuilt; an
  // empty object means no editor is open.
  engine::Value state = engine::Value::object();
  std::vector<std::string> messages;
  int site = -1;  // the page's armory: -1 for the roster
  // The site index of the cell that add_armory() builds on. The two must stay at the same
  // coordinates.
  const int armory = at(6, 30);

  void add_armory() { build(6, 30, "armory"); }
  // Merges extra keys into a new resident and returns the id, not the record. Tests go back
  // through person() whenever they need the record itself.
  std::int64_t resident(const std::string& name, json keys = json::object()) {
    ResidentRecord& p = testing::add_resident(village, name);
    p.update(keys);
    return engine::get_int(p, "id");
  }
  ResidentRecord& person(std::int64_t id) {
    for (ResidentRecord& p : village.people)
      if (engine::get_int(p, "id") == id) return p;
    // An unknown id throws, so a mistake in a test stops it at once.
    throw std::out_of_range("no resident");
  }
  engine::Value& roster() { return Defense::state(village)["roster"]; }
  // Writes to the roster directly, without going through the Muster button. That lets a test set
  // up membership without a message or a redraw.
  void enlist(std::int64_t id) { roster().push_back(id); }
  engine::Value& bag() { return village.player["bag"]; }
  // Dereferences the house at the armory's site, so add_armory() has to run first.
  engine::Value& armory_stock() { return (*village.house(armory))["grid"]; }
  void put(engine::Value& grid, const char* item, int n = 1) {
    // An ASSERT in a helper returns from the helper only: the failure is recorded, but the calling
    // test goes on.
    ASSERT_TRUE(Grid::store_piece(grid, item, engine::Value::object(), n)) << item;
  }

  // Throws the rows away and mounts new ones, one for each resident. A row's callback runs it too,
  // so after a press a test should look rows and buttons up again and not reuse earlier pointers.
  void redraw() {
    SheetKit::clear(page);
    for (const ResidentRecord& p : village.people) {
      auto* row = page->add_child(std::make_unique<DutyActions>());
      row->mount(village, engine::get_int(p, "id"), site, state, [this](const std::string& m) {
        // An empty message means a change of view only, such as opening an editor: the page is
        // redrawn but nothing is recorded.
        if (!m.empty()) messages.push_back(m);
        redraw();
      });
    }
    // The frame and the layout pass give the new controls their sizes, which the finger-height
    // check depends on.
    tree.process_frame(1.0 / 60);
    gui.layout();
  }
  DutyActions* row(std::int64_t id) {
    // Matches by resident id among the page's direct children and returns null when that resident
    // has no row.
    for (std::size_t i = 0; i < page->child_count(); ++i)
      if (auto* r = dynamic_cast<DutyActions*>(page->child(i)); r && r->id == id) return r;
    return nullptr;
  }
  // Searches below the whole page, which works because each name carries its resident's id. A
  // missing name gives null, and some tests rely on that.
  Button* button(const std::string& name) { return dynamic_cast<Button*>(page->find_child(name)); }
  void press(const std::string& name) {
    Button* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    // The signal is emitted directly, not through a mouse press, so the disabled state has to be
    // checked here or a disabled button would act anyway.
    ASSERT_FALSE(b->disabled()) << name;
    b->pressed.emit();
  }
  // The line's controls as text: pills by their text, buttons as "name:title", "!" if disabled.
  std::vector<std::string> line(std::int64_t id) {
    std::vector<std::string> out;
    DutyActions* r = row(id);
    if (!r || !r->line) return out;
    // Child order is kept, so a comparison also fixes the order of the controls. An enabled post
    // button of resident 7 reads "GuardPost7:MILITIA_POST", and with "!" at the end when disabled.
    for (std::size_t i = 0; i < r->line->child_count(); ++i) {
      engine::Node* c = r->line->child(i);
      if (auto* b = dynamic_cast<Button*>(c)) {
        out.push_back(b->name() + ":" + b->text() + (b->disabled() ? "!" : ""));
      } else if (auto* l = c->find_child("Text")) {
        out.push_back(static_cast<Label*>(l)->text());
      }
    }
    return out;
  }
  bool editor_shown(std::int64_t id) {
    DutyActions* r = row(id);
    // False also when the row has no editor at all, as with a child.
    return r && r->editor && r->editor->visible();
  }

  std::string locale_ = engine::locale();
};

TEST_F(DutyTest, WithoutAnArmoryOnlyMembersGetButtonsAndTheirPostIsDisabled) {
  const std::int64_t civil = resident("Civil");
  const std::int64_t member = resident("Member");
  enlist(member);
  redraw();
  const std::string c = std::to_string(civil), m = std::to_string(member);
  // With no armory, a resident off the roll is left with the gear button alone. The member keeps
  // the leave button, so the roll can still be shortened.
  EXPECT_EQ(line(civil), (std::vector<std::string>{"Issue" + c + ":PEOPLE_GIVE_GEAR"}));
  EXPECT_EQ(line(member), (std::vector<std::string>{
                              "MILITIA_MEMBER", "GuardPost" + m + ":MILITIA_POST!",
                              "Muster" + m + ":MILITIA_LEAVE", "Issue" + m + ":PEOPLE_GIVE_GEAR"}));
  EXPECT_EQ(row(member)->camp, -1);
}

TEST_F(DutyTest, TheLineInEachState) {
  add_armory();
  const std::int64_t fresh = resident("Fresh");
  const std::int64_t member = resident("Member");
  const std::int64_t guard = resident("Guard");
  // Two days ahead of the village's day, so the resident is still recovering when the row is
  // drawn.
  const std::int64_t hurt = resident("Hurt", {{"recover_day", village.day + 2}});
  const std::int64_t child = resident("Child", {{"young_until", village.day + 30}});
  for (std::int64_t id : {member, guard, hurt}) enlist(id);
  // Posting goes through the real rule, so the guard's row reflects a post that Militia accepted.
  ASSERT_TRUE(Militia::post(village, guard, armory).ok);
  state = {{"editor", child}, {"source", -1}};  // a child never shows an editor
  redraw();
  const auto tag = [](std::int64_t id) { return std::to_string(id); };
  const struct {
    std::int64_t id;
    std::vector<std::string> line;
  } cases[] = {
      {fresh,
       {"Muster" + tag(fresh) + ":MILITIA_JOIN", "Issue" + tag(fresh) + ":PEOPLE_GIVE_GEAR"}},
      {member,
       {"MILITIA_MEMBER", "GuardPost" + tag(member) + ":MILITIA_POST",
        "Muster" + tag(member) + ":MILITIA_LEAVE", "Issue" + tag(member) + ":PEOPLE_GIVE_GEAR"}},
      {guard,
       {"MILITIA_REGULAR", "GuardPost" + tag(guard) + ":MILITIA_STAND_DOWN",
        "Muster" + tag(guard) + ":MILITIA_LEAVE", "Issue" + tag(guard) + ":PEOPLE_GIVE_GEAR"}},
      {hurt,
       {"MILITIA_MEMBER", "GuardPost" + tag(hurt) + ":MILITIA_POST!",
        "Muster" + tag(hurt) + ":MILITIA_LEAVE", "Issue" + tag(hurt) + ":PEOPLE_GIVE_GEAR",
        "RESIDENT_RECOVERING"}},
      {child, {"Muster" + tag(child) + ":MILITIA_JOIN!", "RESIDENT_CHILD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(line(c.id), c.line);
    // Each row finds the armory by itself, even though the page passes -1 as its site.
    EXPECT_EQ(row(c.id)->camp, armory);
  }
  EXPECT_EQ(row(child)->editor, nullptr);
  EXPECT_EQ(button("Issue" + tag(child)), nullptr);
  // The pills' tones, and every button tall enough for a finger.
  const auto fill = [&](std::int64_t id) {
    // Reads the first control of the line as a pill. Use it only for residents whose line starts
    // with one: the fresh resident's starts with a button.
    auto* pill = dynamic_cast<engine::ui::Control*>(row(id)->line->child(0));
    return pill->theme_stylebox("panel")->bg_color;
  };
  EXPECT_EQ(fill(guard), SheetKit::tone("jade")[0]);
  EXPECT_EQ(fill(member), SheetKit::tone("amber")[0]);
  for (const char* name : {"GuardPost", "Muster", "Issue"}) {
    Button* b = button(name + tag(member));
    ASSERT_NE(b, nullptr);
    // Compares the laid-out size, not the requested minimum, so a container that squeezed the
    // button would be noticed.
    EXPECT_GE(b->size().y, DutyActions::BUTTON_HEIGHT) << name;
  }
  // A raid on the board makes nobody a recipient.
  Defense::state(village)["match"] = {{"phase", "deployment"}};
  redraw();
  EXPECT_TRUE(button("Issue" + tag(fresh))->disabled());
}

TEST_F(DutyTest, MembershipCountsTheRollAndAnEleventhFindsItFull) {
  add_armory();
  std::vector<std::int64_t> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(resident("M" + std::to_string(i)));
  // Ten members fill the roll, so the eleventh resident finds no place left.
  for (std::int64_t id : ten) enlist(id);
  const std::int64_t eleventh = resident("Eleventh");
  // The eleventh's editor starts open so that the test can see a membership change close it.
  state = {{"editor", eleventh}, {"source", -1}};
  redraw();
  Button* full = button("Muster" + std::to_string(eleventh));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->text(), "MILITIA_FULL");
  EXPECT_TRUE(full->disabled());
  // One member leaves, 10 becomes 9, and the place freed is what lets the eleventh join further
  // down.
  press("Muster" + std::to_string(ten[0]));
  EXPECT_EQ(messages, std::vector<std::string>{"The militia roll now holds 9."});
  EXPECT_TRUE(state.empty()) << "membership empties the view";
  EXPECT_FALSE(editor_shown(eleventh));
  press("Muster" + std::to_string(eleventh));
  EXPECT_EQ(messages.back(), "The militia roll now holds 10.");
  // Index 1, because index 0 is now the membership pill.
  EXPECT_EQ(line(eleventh)[1], "GuardPost" + std::to_string(eleventh) + ":MILITIA_POST");
}

TEST_F(DutyTest, PostingAWorkerAsksTwiceAndEndsTheContract) {
  add_armory();
  build(4, 30, "timber");
  const std::int64_t id = resident("Worker");
  enlist(id);
  // The contract is stored as the workplace's site index, which is why it is compared with at(4,
  // 30).
  Economy::sign(village, person(id), at(4, 30));
  ASSERT_EQ(engine::get_int(person(id), "contract"), at(4, 30));
  redraw();
  const std::string post = "GuardPost" + std::to_string(id);
  press(post);
  // The first press changes the button and adds the warning inside the existing row. It reports
  // nothing, so the page is not rebuilt.
  EXPECT_TRUE(messages.empty()) << "the first press sends nothing";
  EXPECT_EQ(button(post)->text(), "MILITIA_CONFIRM_POST");
  Label* warning = row(id)->warning;
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->parent(), row(id));
  EXPECT_EQ(warning->index(), row(id)->line->index() + 1) << "right below the line";
  // Pins the wage that the warning must quote, so a changed balance fails here before the long
  // text below does.
  EXPECT_EQ(Economy::operating(village, "armory"), 12);
  EXPECT_EQ(warning->text(),
            "The post means giving up the work at the Woodyard, for the armoury's daily wage of 12 "
            "copper.");
  EXPECT_EQ(warning->theme_font_size(), 14);
  EXPECT_EQ(warning->theme_color("font_color"), engine::Color::rgb8(0x8A3A2A));
  // The contract must survive the first press: asking alone costs the worker nothing.
  EXPECT_EQ(engine::get_int(person(id), "contract"), at(4, 30));
  // A redraw forgets the pending confirmation.
  redraw();
  EXPECT_EQ(button(post)->text(), "MILITIA_POST");
  EXPECT_EQ(row(id)->warning, nullptr);
  // After the redraw the count starts over: the first press asks again and the second one posts.
  press(post);
  press(post);
  EXPECT_EQ(messages, std::vector<std::string>{"Worker now stands guard at the armory."});
  // The default of -1 makes a removed contract and one stored as -1 read the same.
  EXPECT_EQ(engine::get_int(person(id), "contract", -1), -1);
  EXPECT_EQ(engine::get_int(person(id), "guard_site"), armory);
  EXPECT_EQ(line(id)[0], "MILITIA_REGULAR");
  // The same button now stands the guard down, and it takes one press. The old contract does not
  // come back, so the post that follows needs no confirmation either.
  press(post);
  EXPECT_EQ(messages.back(), "Worker has stood down from guard duty.");
  EXPECT_FALSE(engine::has(person(id), "guard_site"));
  // Without a workplace one press posts.
  press(post);
  EXPECT_EQ(messages.back(), "Worker now stands guard at the armory.");
}

TEST_F(DutyTest, TheRosterEditorStartsOnThePackAndTheRegistersOnTheArmory) {
  add_armory();
  const std::int64_t id = resident("Recruit");
  // A different item in each stock makes the offers reveal which source is shown: blade for the
  // pack, helm for the armory.
  put(bag(), "blade");
  put(armory_stock(), "helm");
  const std::string tag = std::to_string(id);
  for (const int page_site : {-1, armory}) {
    SCOPED_TRACE(page_site);
    site = page_site;
    // The view is emptied for each page, so the first press has to choose the starting source
    // itself.
    state = engine::Value::object();
    redraw();
    press("Issue" + tag);
    EXPECT_EQ(engine::get_int(state, "editor"), id);
    EXPECT_EQ(engine::get_int(state, "source"), page_site);
    ASSERT_TRUE(editor_shown(id));
    const bool on_pack = page_site == -1;
    EXPECT_EQ(button("IssueBag" + tag)->text(), "MILITIA_BAG");
    EXPECT_EQ(button("IssueCamp" + tag)->text(), "BUILD_ARMORY_STOCK");
    // The selected tab is recognised by its light lettering.
    const auto dark = [&](const std::string& name) {
      return button(name)->theme_color("font_color") == HudArt::PEARL;
    };
    EXPECT_EQ(dark("IssueBag" + tag), on_pack) << "the shown source's tab is dark";
    EXPECT_EQ(dark("IssueCamp" + tag), !on_pack);
    EXPECT_EQ(button("Issue_blade" + tag) != nullptr, on_pack);
    EXPECT_EQ(button("Issue_helm" + tag) != nullptr, !on_pack);
    // The other tab switches the source, and it stays across a redraw.
    press(on_pack ? "IssueCamp" + tag : "IssueBag" + tag);
    EXPECT_EQ(engine::get_int(state, "source"), on_pack ? armory : -1);
    redraw();
    // The expectation is the reverse of the one before the switch: a page that started on the pack
    // now shows the armory's helm.
    EXPECT_EQ(button("Issue_helm" + tag) != nullptr, on_pack);
  }
}

TEST_F(DutyTest, OffersSlotsAndTheirExchanges) {
  add_armory();
  // The helm already worn serves twice: it gives the take-off button and it disables the matching
  // offer.
  const std::int64_t id = resident("Recruit", {{"head", "helm"}, {"gear", true}});
  const std::string tag = std::to_string(id);
  // The blades go in by two calls with wood between them, so a single "Broadsword ×2" shows that
  // the count covers the whole stock and not one piece.
  put(bag(), "blade", 1);
  put(bag(), "wood", 4);
  put(bag(), "blade", 1);
  put(bag(), "helm");
  put(bag(), "gear");
  state = {{"editor", id}, {"source", -1}};
  redraw();
  ASSERT_TRUE(editor_shown(id));
  // Worn slots: head worn, body and weapon empty.
  Button* remove = button("Remove_head" + tag);
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(remove->text(), "Take off Iron Helm");
  DutyActions* r = row(id);
  auto* worn = r->editor->find_child("GearWorn");
  ASSERT_NE(worn, nullptr);
  std::vector<std::string> slots;
  for (std::size_t i = 0; i < worn->child_count(); ++i) {
    engine::Node* c = worn->child(i);
    if (auto* b = dynamic_cast<Button*>(c))
      slots.push_back(b->name());
    else
      slots.push_back(static_cast<Label*>(c->find_child("Text"))->text());
  }
  // The order is head, body, weapon. The worn slot is a button, and the empty ones are pills with
  // a dash.
  EXPECT_EQ(slots, (std::vector<std::string>{"Remove_head" + tag, "Body —", "Weapon —"}));
  // Offers: one a wearable item, counted over the stock; nothing for wood.
  auto* offers = r->editor->find_child("GearOffers");
  std::vector<std::string> offered;
  for (std::size_t i = 0; i < offers->child_count(); ++i) {
    auto* b = static_cast<Button*>(offers->child(i));
    offered.push_back(b->text() + (b->disabled() ? "!" : ""));
  }
  // Offers follow the order in which items first appear in the stock. Only the helm is disabled,
  // since the resident has one on.
  EXPECT_EQ(offered, (std::vector<std::string>{"Broadsword ×2", "Iron Helm ×1!",
                                               engine::tr("data.item.gear.title") + " ×1"}));
  EXPECT_EQ(static_cast<Label*>(r->editor->find_child("GearTip"))->text(), "MILITIA_SOURCE_TIP");
  // A full kit is offered even to a resident who wears every part, and then refused.
  person(id).update({{"weapon", "blade"}, {"body", "armor"}});
  redraw();
  press("Issue_gear" + tag);
  EXPECT_EQ(messages.back(), engine::tr("GEAR_ALREADY_WORN"));
  // Taking off puts the piece into the shown source.
  const int helms = Grid::count(bag(), "helm");
  press("Remove_head" + tag);
  EXPECT_EQ(messages.back(), "Recruit is equipped.");
  EXPECT_EQ(engine::get_text(person(id), "head"), "");
  EXPECT_EQ(Grid::count(bag(), "helm"), helms + 1);
  // Issuing hands one piece over.
  press("Issue_helm" + tag);
  EXPECT_EQ(engine::get_text(person(id), "head"), "helm");
  EXPECT_EQ(Grid::count(bag(), "helm"), helms);
  // An armory with nothing wearable says so.
  press("IssueCamp" + tag);
  EXPECT_EQ(static_cast<Label*>(row(id)->editor->find_child("GearTip"))->text(), "MILITIA_EMPTY");
  EXPECT_EQ(row(id)->editor->find_child("GearOffers")->child_count(), 0u);
}

TEST_F(DutyTest, FillTakesFromTheArmoryThenThePack) {
  add_armory();
  const std::int64_t id = resident("Recruit");
  const std::string tag = std::to_string(id);
  put(armory_stock(), "helm");
  put(bag(), "armor");
  // The editor shows the pack, yet the fill below also takes the helm from the armory: the shown
  // source does not limit it.
  state = {{"editor", id}, {"source", -1}};
  redraw();
  press("FillSlots" + tag);
  // Two of the three slots are filled. No weapon is in either stock, so that slot stays empty
  // without spoiling the rest.
  EXPECT_EQ(messages.back(), "2 gear slots filled.");
  EXPECT_EQ(engine::get_text(person(id), "head"), "helm");
  EXPECT_EQ(engine::get_text(person(id), "body"), "armor");
  EXPECT_TRUE(editor_shown(id)) << "the editor stays open after the redraw";
}

TEST_F(DutyTest, OneEditorStaysOpenAcrossRedraws) {
  add_armory();
  const std::int64_t a = resident("Alpha");
  const std::int64_t b = resident("Beta");
  const std::string ta = std::to_string(a), tb = std::to_string(b);
  redraw();
  press("Issue" + ta);
  EXPECT_TRUE(editor_shown(a));
  press("Issue" + tb);
  EXPECT_FALSE(editor_shown(a));
  EXPECT_TRUE(editor_shown(b));
  // Compared as a whole object: opening Beta's editor replaces Alpha's entry, and no other key may
  // remain.
  EXPECT_EQ(state, (engine::Value{{"editor", b}, {"source", -1}}));
  press("IssueCamp" + tb);
  // Two redraws in a row show that the open editor and its source come from the shared view and
  // not from the row objects, which are new each time.
  redraw();
  redraw();
  EXPECT_FALSE(editor_shown(a));
  EXPECT_TRUE(editor_shown(b));
  EXPECT_EQ(engine::get_int(state, "source"), armory);
  // Pressing the gear button of the open editor closes it and empties the view, so a later redraw
  // has nothing to reopen.
  press("Issue" + tb);
  EXPECT_FALSE(editor_shown(b));
  EXPECT_TRUE(state.empty());
  EXPECT_TRUE(messages.empty()) << "opening and closing tells nothing";
}

}  // namespace
}  // namespace vellmar
