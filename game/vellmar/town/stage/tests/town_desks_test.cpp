// The hunters' camp desks on a real town stage over a real village: the mine mouth's refusals and
// its picker with departures that became invalid, the gate hunter's first meeting, the gate's
// and the lodge's desks with the lodge's sign-up, and the trade page's barter, sales and
// recoveries with the place it keeps across a rebuild.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::tr;

// Drives a TownStage over a real Village and checks what the camp desks say and do. A test sets
// quest counts, goods and copper straight on the village, opens a desk through the stage, and
// reads the answer from the dialogue box, or from the panel for pages and the picker. Presses are
// made by emitting a control's signal or selecting a dialogue entry. After opening or pressing,
// frame() runs a tree step and a layout before page controls are looked up. The stage works on the
// same village object as the test, so effects are checked on the village as well as on screen.
struct CampDesks : ::testing::Test {
  testing::VillageScope config;
  Village v{1};
  // Declared ahead of the stage, which is built on it. Members are destroyed in reverse order, so
  // the tree with the layer goes first, then the stage, then the pool.
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  ui::Gui gui{tree};
  TownLayer* layer = nullptr;
  ActionDialogue* box = nullptr;
  std::vector<std::pair<std::string, int>> books;  // what the desk asked the village scene
  // Read by the member initialiser, before the constructor body switches to English, so it holds
  // the locale that the destructor puts back.
  std::string locale = engine::locale();

  CampDesks() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    game::Controls::reset_state();
    v.player["training"] = "skip";
    v.clock = 10.0 / 24.0;
    v.day = 6;
    town.sim = &v;
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards. The
    // tree owns the layer from then on, and layer only borrows it.
    std::unique_ptr<TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    box = town.make_dialogue(*layer);
    // Replaces the stage's way out to the village scene with a recorder. A departure therefore
    // leaves one page and site pair in books, and an empty books proves that nothing was asked
    // for.
    town.open_village_book = [this](const std::string& page, int site) {
      books.emplace_back(page, site);
    };
    resize(1280, 720);
  }
  // The locale and the control state live outside the fixture, so they are put back here or the
  // next test in the process would inherit them.
  ~CampDesks() override {
    engine::set_locale(locale);
    game::Controls::reset_state();
  }

  // The window gets its size before the layer is anchored to the full rectangle and the stage is
  // told the same size. The closing frame lays the controls out, so positions read afterwards
  // belong to the new size.
  void resize(float w, float h) {
    gui.set_window_size({w, h});
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    town.frame(w, h);
    frame();
  }
  void frame() {
    tree.process_frame(0.016);
    gui.layout();
  }
  // Only the quest count is set, which is enough for the desks to treat the hunter as met. No
  // sword reaches the bag.
  void meet_hunter() { Quests::set_count(v, "hunter_sword", 1); }
  // The board is "bag" or "hotbar". A failed ASSERT leaves only this helper: the test is marked as
  // failed but runs on.
  void give(const char* board, const char* item, int n) {
    ItemGridRecord& grid = v.player[board];
    ASSERT_TRUE(Grid::add_units(grid, item, engine::Value::object(), n, Grid::next_id(grid)));
  }
  int in(const char* board, const char* item) { return Grid::count(v.player[board], item); }
  std::vector<std::string> options() const {
    std::vector<std::string> out;
    for (const ActionDialogue::Entry& e : box->entries()) out.push_back(e.text);
    return out;
  }
  // The entry with that text, run.
  void choose(const std::string& text) {
    for (std::size_t i = 0; i < box->entries().size(); ++i)
      if (box->entries()[i].text == text) {
        // An entry is selected by an id made of the prefix and its index, so the third entry gets
        // the prefix followed by 2. The return comes straight after because running an entry can
        // replace the list being walked, as the sign-up does.
        box->select(ActionDialogue::ENTRY_PREFIX + std::to_string(i));
        return;
      }
    // A missing option fails the test without stopping it, so the checks that follow still report
    // what the box shows.
    ADD_FAILURE() << "no option " << text;
  }
  template <class T = ui::Control>
  T* named(const std::string& name) const {
    // The search starts at the panel, so dialogue entries are not found this way. Tests rely on
    // null for a control that is absent.
    return layer->panel->find_named<T>(name);
  }
  ui::Button* button(const std::string& name) const { return named<ui::Button>(name); }
  // A label that exists but is hidden counts as no feedback, the same as a missing one.
  std::string feedback() const {
    const auto* l = named<ui::Label>("FeedbackText");
    return l && l->is_visible_in_tree() ? l->text() : "";
  }
  std::string pill(const std::string& name) const {
    const auto* p = named<ui::PanelContainer>(name);
    const auto* l = p ? p->find<ui::Label>("Text") : nullptr;
    return l ? l->text() : "";
  }
  MineStops* shown_picker() const { return named<MineStops>("MineStops"); }
};

// --- The mine mouth -----------------------------------------------------------------------------

TEST_F(CampDesks, TheMineDeskRefusesTheClosedPassAndABusyDayInTheDialogue) {
  // The first case has no meeting, so the closed pass is the reason. The other two have met the
  // hunter, which leaves the alarm or the faint as the only cause of the busy answer.
  const struct {
    const char* name;
    bool met, alarm, fainted;
    const char* title;
    const char* text;
  } cases[] = {
      {"the pass is closed", false, false, false, "HUNTER_UI_GATE", "HUNTER_UI_PASS_CLOSED"},
      {"an alarm to answer", true, true, false, "RANGE_UI_DESK", "RANGE_UI_BUSY"},
      {"passed out", true, false, true, "RANGE_UI_DESK", "RANGE_UI_BUSY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes all three conditions, including the false ones, so nothing carries over
    // from the case before.
    Quests::set_count(v, "hunter_sword", c.met ? 1 : 0);
    Defense::state(v)["due"] = c.alarm ? v.day : 0;
    v.player["passed_out"] = c.fainted;
    // Confirms that the due day written above really produces an alarm on day 6, and that the
    // value 0 produces none, before the desk is judged on it.
    ASSERT_EQ(can_answer_alarm(v), c.alarm);
    EXPECT_EQ(town.open_mine_stops(), nullptr);
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->heading(), tr(c.title));
    EXPECT_EQ(box->words(), tr(c.text));
    EXPECT_EQ(options(), std::vector<std::string>{tr("HUNTER_UI_ACK")});
    EXPECT_TRUE(town.panel_id.empty()) << "no picker";
    choose(tr("HUNTER_UI_ACK"));
    // The box may stay visible while it closes. Twenty frames of 0.016 give it 0.32 seconds to
    // finish.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(box->visible());
  }
  EXPECT_TRUE(books.empty()) << "no expedition";
}

TEST_F(CampDesks, TheMineDeskOpensThePickerAndLeavesOnlyOnTheDayItOpened) {
  meet_hunter();
  // With 23 as the deepest point, the desk is expected to accept 5 further down and to refuse 40.
  Mining::survey(v)["deepest"] = 23;
  MineStops* picker = town.open_mine_stops();
  frame();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(town.panel_id, "mine_stops");
  EXPECT_EQ(town.mine_stops_day, v.day);
  ASSERT_NE(button("Close"), nullptr);
  EXPECT_EQ(button("Close")->text(), tr("RANGE_UI_CANCEL"));
  EXPECT_EQ(named("MoneyBadge"), nullptr) << "no copper on the mine desk";
  EXPECT_LE(layer->panel->custom_minimum_size().x, 924.0f);
  EXPECT_EQ(picker->card(0), nullptr) << "no stop 0";
  EXPECT_EQ(picker->card(125), nullptr) << "nor past the summit";

  // Past midnight: the press reopens the desk for the new day instead of leaving.
  v.day += 1;
  // The picker was opened on day 6 and the village is now on day 7, so even stop 1 is refused. The
  // reopened desk must be a new control that carries day 7, or its next departure would be refused
  // too.
  picker->departed.emit(1);
  frame();
  EXPECT_TRUE(books.empty());
  MineStops* again = shown_picker();
  ASSERT_NE(again, nullptr) << "the desk came back";
  EXPECT_NE(again, picker);
  EXPECT_EQ(town.mine_stops_day, v.day);

  // A station the trip rules refuse (and stops that are none) reopen the desk as well.
  for (int depth : {7, 0, 125, 40}) {
    SCOPED_TRACE(depth);
    // The picker is looked up on each round because a refusal replaces it. A pointer kept from the
    // previous round could refer to a destroyed control.
    MineStops* before = shown_picker();
    before->departed.emit(depth);
    frame();
    EXPECT_TRUE(books.empty());
    EXPECT_NE(shown_picker(), nullptr);
  }
  EXPECT_EQ(Mining::day_start(v), -1) << "no trip began";

  // A valid station: the panel closes and the village scene is asked for the expedition.
  shown_picker()->card(5)->pressed.emit();
  frame();
  // Comparing the whole list shows that this departure was asked for once and that the five
  // refused ones before it left no entry.
  EXPECT_EQ(books, (std::vector<std::pair<std::string, int>>{{"井下", 5}}));
  EXPECT_TRUE(town.panel_id.empty());
  EXPECT_FALSE(layer->panel->is_visible_in_tree());
}

TEST_F(CampDesks, APickerThatNoLongerShowsIgnoresItsDeparture) {
  meet_hunter();
  MineStops* picker = town.open_mine_stops();
  frame();
  ASSERT_NE(picker, nullptr);
  // The handle is asked again after the panel has closed, since the plain pointer may dangle by
  // then. If it yields null, the cast gives null and the emit is skipped, while the checks below
  // still hold.
  const ui::ControlRef kept = picker;
  town.close_panel();
  frame();
  if (MineStops* p = dynamic_cast<MineStops*>(kept.get())) p->departed.emit(1);
  EXPECT_TRUE(books.empty());
  EXPECT_TRUE(town.panel_id.empty()) << "nothing reopened";
}

// --- The gate hunter and the desks ------------------------------------------------------------

TEST_F(CampDesks, TheFirstMeetingGivesTheSwordOrLeavesItAtTheManor) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full bag" : "room in the bag");
    // Both rounds share one village, so the quest counts, the bag and the ground piles are reset.
    // Otherwise the second round would start with the hunter already met.
    Quests::set_count(v, "mountain_visit", 0);
    Quests::set_count(v, "hunter_sword", 0);
    v.player["bag"] = Grid::create(4, 3);
    v.ground_piles = engine::Value::array();
    // Swords are added until one is refused, which leaves no place for the gift without the test
    // having to know how many fit.
    if (full)
      while (player_add_item(v, "sword")) {
      }
    // Counted after the filling, so the expected result is one more sword when there was room and
    // the same number when there was none.
    const int swords = in("bag", "sword");
    ASSERT_FALSE(Hunter::unlocked(v));
    town.grant_hunter_sword_at_gate();
    EXPECT_TRUE(Hunter::unlocked(v));
    EXPECT_EQ(Quests::count(v, "mountain_visit"), 1);
    EXPECT_EQ(in("bag", "sword"), full ? swords : swords + 1);
    int piles = 0;
    // The piles were emptied above, so a sword found here is the gift itself. It must be bound for
    // the manor and not left lying at the gate.
    for (const engine::Value& pile : v.ground_piles)
      if (engine::get_text(pile, "item") == "sword") {
        ++piles;
        EXPECT_EQ(engine::get_int(pile, "destination"), v.manor_site);
      }
    EXPECT_EQ(piles, full ? 1 : 0);
    EXPECT_TRUE(town.playing_story);
    EXPECT_TRUE(town.controls_blocked());
    std::vector<std::string> pages;
    // The limit of eight keeps a dialogue that does not end from hanging the test. A box that is
    // closing can still be visible, so both states are checked before a page is counted.
    for (int i = 0; i < 8 && box->visible() && !box->closing(); ++i) {
      pages.push_back(box->line() ? box->line()->text() : "");
      box->finish_reveal();
      box->advance();
    }
    // The full bag adds one page, the last, about where the sword went. Being an ASSERT, it also
    // keeps front() and back() away from an empty list.
    ASSERT_EQ(pages.size(), full ? 5u : 4u);
    EXPECT_EQ(pages.front().empty(), false);
    if (full) EXPECT_EQ(pages.back(), tr("HUNTER_UI_SWORD_TOWN"));
    EXPECT_FALSE(town.playing_story) << "the controls come back when the pages end";
  }
}

TEST_F(CampDesks, TheDesksOfferWhatTheHuntersStandingAllows) {
  const auto letter = [this] {
    ASSERT_TRUE(Quests::letter(v, "initiation", "Lodge", "Lu", "Come and sign.", "story"));
  };
  // The order of the cases matters: each standing runs inside the loop and adds to what earlier
  // cases left. The letter from the trial case still applies to the two after it, and so does
  // hunt_start at 10.
  const struct {
    const char* name;
    bool at_gate;
    std::function<void()> standing;
    const char* title;
    std::string text;
    std::vector<std::string> options;
  } cases[] = {
      {"the gate before the meeting", true, [] {}, "HUNTER_UI_GATE", tr("HUNTER_UI_GATE_IDLE"),
       {tr("HUNTER_UI_LEAVE")}},
      {"the gate after it", true, [this] { meet_hunter(); }, "HUNTER_UI_GATE",
       tr("HUNTER_UI_TRADE_INTRO"), {tr("HUNTER_UI_BROWSE_GOODS"), tr("HUNTER_UI_LEAVE")}},
      {"the lodge without its letter", false, [] {}, "HUNTER_UI_LODGE", tr("HUNTER_UI_LODGE_IDLE"),
       {tr("HUNTER_UI_LEAVE")}},
      {"the lodge during the trial", false,
       [&, this] {
         letter();
         // Progress is the hunt count less its start: 13 - 10 gives the 3 in the sign option. The
         // next case has 40 - 10 = 30 and shows 10, the cap.
         Quests::set_count(v, "hunt", 13);
         Quests::set_count(v, "hunt_start", 10);
       },
       "HUNTER_UI_LODGE", tr("HUNTER_UI_TRIAL_INTRO"),
       {tr("HUNTER_UI_BROWSE_GOODS"), engine::format(tr("HUNTER_UI_SIGN"), {3}),
        tr("HUNTER_UI_LEAVE")}},
      {"the trial past ten shows ten", false,
       [this] { Quests::set_count(v, "hunt", 40); }, "HUNTER_UI_LODGE",
       tr("HUNTER_UI_TRIAL_INTRO"),
       {tr("HUNTER_UI_BROWSE_GOODS"), engine::format(tr("HUNTER_UI_SIGN"), {10}),
        tr("HUNTER_UI_LEAVE")}},
      {"a member", false, [this] { Quests::set_count(v, "hunter_member", 1); }, "HUNTER_UI_LODGE",
       tr("HUNTER_UI_MEMBER_INTRO"),
       {tr("HUNTER_UI_BROWSE_GOODS"), tr("HUNTER_BOARD"), tr("HUNTER_UI_LEAVE")}},
  };
  v.day = 4;  // before the hunter may come
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.standing();
    // The empty first argument lets the desk use its own greeting. The call after the loop passes
    // words to show that they take its place.
    town.hunter_desk("", c.at_gate);
    EXPECT_EQ(box->heading(), tr(c.title));
    EXPECT_EQ(box->words(), c.text);
    EXPECT_EQ(options(), c.options);
  }
  town.hunter_desk("A word first.", false);
  EXPECT_EQ(box->words(), "A word first.") << "the feedback replaces the greeting";
}

TEST_F(CampDesks, SigningBeforeTenAsksForMoreAndAtTenAddsTheBoardAtOnce) {
  ASSERT_TRUE(Quests::letter(v, "initiation", "Lodge", "Lu", "Come and sign.", "story"));
  Quests::set_count(v, "hunt_start", 0);
  Quests::set_count(v, "hunt", 9);
  town.hunter_desk();
  choose(engine::format(tr("HUNTER_UI_SIGN"), {9}));
  EXPECT_EQ(box->words(), tr("HUNTER_UI_TRIAL_MORE"));
  EXPECT_EQ(Quests::count(v, "hunter_member"), 0);
  Quests::set_count(v, "hunt", 10);
  // The desk is opened again because the sign option was worded with 9. The text with 10 exists
  // only once the options are rebuilt.
  town.hunter_desk();
  choose(engine::format(tr("HUNTER_UI_SIGN"), {10}));
  EXPECT_EQ(Quests::count(v, "hunter_member"), 1);
  EXPECT_EQ(box->words(), tr("HUNTER_UI_REGISTERED"));
  EXPECT_EQ(options(), (std::vector<std::string>{tr("HUNTER_UI_BROWSE_GOODS"), tr("HUNTER_BOARD"),
                                                 tr("HUNTER_UI_LEAVE")}));
  choose(tr("HUNTER_BOARD"));
  frame();
  EXPECT_EQ(town.panel_id, "bounties");
  // The box may still be visible while it fades, so one that is already closing counts as closed.
  EXPECT_FALSE(box->visible() && !box->closing()) << "the board closes the dialogue";
}

// --- The trade page ----------------------------------------------------------------------------

TEST_F(CampDesks, ABarterTakesEveryGoodOrNothing) {
  meet_hunter();
  // The bow takes five fangs and three bristles. The fangs are complete and the bristles stop at
  // two, so one missing good has to block the whole swap.
  give("bag", "fang", 5);
  give("bag", "bristle", 2);
  town.open_hunter_trade(true);
  frame();
  EXPECT_EQ(town.panel_id, "hunter_trade");
  ASSERT_NE(named("Section_Barter"), nullptr);
  EXPECT_EQ(pill("OfferCount"), "5");
  ui::Button* bow = button("Trade_bow");
  ASSERT_NE(bow, nullptr);
  EXPECT_TRUE(bow->disabled()) << "a bristle short";
  const std::string fang = Economy::result_name("fang");
  EXPECT_EQ(pill("Need_fang"), fang + " 5/5");
  // The search begins at the bow's own row, because another offer may hold a pill of the same
  // name.
  EXPECT_EQ(named("Barter_bow")->find_named<ui::PanelContainer>("Need_fang")->tooltip_text(),
            tr("HUNTER_SOURCE_FANG"));
  EXPECT_NE(named("Barter_helm")->find_named("FruitHint"), nullptr) << "no wild fruit carried";
  EXPECT_EQ(named("Barter_bronze_blade")->find_named("FruitHint"), nullptr);

  // The whole player record is compared, so a partial payment from either the bag or the hotbar
  // would show up.
  const engine::Value before = v.player;
  EXPECT_EQ(town.hunter_barter("bow"), tr("HUNTER_UI_SWAP_NEED"));
  EXPECT_EQ(v.player, before) << "nothing taken";
  EXPECT_EQ(town.hunter_barter("no_such_gear"), tr("HUNTER_UI_SWAP_NEED"));
  EXPECT_EQ(v.player, before);

  // The third bristle goes to the hotbar while two are in the bag, so the swap has to count and
  // take goods across both.
  give("hotbar", "bristle", 1);
  town.open_hunter_trade(true);
  frame();
  // Opening the page again rebuilds its buttons, so the pointer from the first page must not be
  // used any more.
  bow = button("Trade_bow");
  ASSERT_FALSE(bow->disabled());
  EXPECT_TRUE(bow->has_focus()) << "the first action that can be pressed";
  bow->pressed.emit();
  frame();
  EXPECT_EQ(in("bag", "bow"), 1);
  EXPECT_EQ(town._carried_count("fang"), 0);
  EXPECT_EQ(town._carried_count("bristle"), 0);
  EXPECT_EQ(feedback(), engine::format(tr("HUNTER_UI_SWAPPED"), {Economy::result_name("bow")}));
}

TEST_F(CampDesks, SalesTakeTheBagFirstAndPayTheUnitsTaken) {
  meet_hunter();
  v.copper = 10;
  // A fang sells for 5. Two in the bag and two on the hotbar make the sell-all read 20, so the
  // offer covers both places.
  give("bag", "fang", 2);
  give("hotbar", "fang", 2);
  give("bag", "rock", 1);
  town.open_hunter_trade(true);
  frame();
  // One rock: only the sell-all, for one unit.
  EXPECT_EQ(button("SellOne_rock"), nullptr);
  ASSERT_NE(button("SellAll_rock"), nullptr);
  EXPECT_EQ(button("SellAll_rock")->text(), engine::format(tr("HUNTER_UI_SELL_ALL"), {2}));
  EXPECT_EQ(button("SellAll_fang")->text(), engine::format(tr("HUNTER_UI_SELL_ALL"), {20}));

  button("SellOne_fang")->pressed.emit();
  frame();
  EXPECT_EQ(in("bag", "fang"), 1);
  EXPECT_EQ(in("hotbar", "fang"), 2);
  EXPECT_EQ(v.copper, 15);
  const std::string one = engine::format(tr("HUNTER_UI_PAID"), {Economy::result_name("fang"), 1, 5});
  EXPECT_EQ(feedback(), engine::format(tr("TOWN_CHANGE"), {one, 15}));

  // The second argument asks for all units and the third means the gate. The first of these calls
  // takes the last fang from the bag, and the second has to turn to the hotbar.
  town.hunter_sell("fang", false, true);
  town.hunter_sell("fang", false, true);
  EXPECT_EQ(in("bag", "fang"), 0);
  EXPECT_EQ(in("hotbar", "fang"), 1) << "the hotbar only once the bag had none";
  town.hunter_sell("fang", true, true);
  EXPECT_EQ(town._carried_count("fang"), 0);
  // Four fangs at 5 each were sold on top of the starting 10, and 10 + 20 = 30. The last call
  // asked for all but was paid for the single fang left.
  EXPECT_EQ(v.copper, 30);

  // The lodge buys no raid goods and has no barter; at the gate nothing left but the rock.
  town.open_hunter_trade(false);
  frame();
  EXPECT_EQ(town.panel_id, "lodge_trade");
  EXPECT_EQ(named("Section_Barter"), nullptr);
  EXPECT_EQ(button("SellAll_rock"), nullptr);
  EXPECT_NE(named("SellEmpty"), nullptr);
  const engine::Value before = v.player;
  // A good this desk does not buy and a good that is not carried both give an empty answer, with
  // goods and copper unchanged.
  EXPECT_EQ(town.hunter_sell("rock", true, false), "");
  EXPECT_EQ(town.hunter_sell("fang", true, true), "") << "none carried";
  EXPECT_EQ(v.player, before);
  EXPECT_EQ(v.copper, 30);
}

TEST_F(CampDesks, HeldTrophiesComeBackOneAtATimeForTheFee) {
  // The fee for a fang is 3, so 7 copper goes to 4 and then to 1. Both fangs can be paid for, and
  // what remains is too little for the bristle tried later.
  v.copper = 7;
  Quests::set_count(v, "lost_fang", 2);
  Quests::set_count(v, "lost_wood", 2);  // no drop: never listed, never returned
  town.open_hunter_trade(false);
  frame();
  ASSERT_NE(named("Section_Recover"), nullptr);
  EXPECT_NE(named("Lost_fang"), nullptr);
  EXPECT_EQ(named("Lost_wood"), nullptr);
  for (int left : {1, 0}) {
    // The button is looked up before each press, since recovering one trophy rebuilds the page.
    button("Recover_fang")->pressed.emit();
    frame();
    EXPECT_EQ(Quests::count(v, "lost_fang"), left);
  }
  EXPECT_EQ(in("bag", "fang"), 2);
  EXPECT_EQ(v.copper, 1);
  const std::string back =
      engine::format(tr("HUNTER_UI_RECOVERED"), {Economy::result_name("fang")});
  EXPECT_EQ(feedback(), engine::format(tr("TOWN_CHANGE"), {back, 1}));
  // Two lost pieces of wood are still counted at this point, so the section goes by what can be
  // returned and not by the raw counts.
  EXPECT_EQ(named("Section_Recover"), nullptr) << "nothing left to return";

  Quests::set_count(v, "lost_bristle", 1);
  const engine::Value before = v.player;
  // Called directly because the page offers no button for wood. It gives an empty answer, while
  // the bristle, which can be recovered, gets the message about the fee.
  EXPECT_EQ(town.hunter_recover("wood"), "");
  EXPECT_EQ(town.hunter_recover("bristle"), tr("HUNTER_UI_RECOVER_NEED")) << "1 copper";
  EXPECT_EQ(v.player, before);
  EXPECT_EQ(Quests::count(v, "lost_bristle"), 1);
  EXPECT_EQ(v.copper, 1);
  EXPECT_EQ(Quests::count(v, "lost_wood"), 2);
  EXPECT_EQ(in("bag", "bristle"), 0);
  EXPECT_EQ(in("bag", "wood"), 0);
}

TEST_F(CampDesks, ARebuiltPageKeepsItsScrollAndTheFocusedSlot) {
  meet_hunter();
  // The small window makes the page longer than its view. Without that the scroll would stay at 0
  // and there would be no place to keep.
  resize(844, 390);
  // Three of each item matter: selling one leaves two, and a good carried only once has no
  // sell-one button, so the focused action would be gone after the rebuild.
  for (const char* item : {"fang", "bristle", "wild_fruit", "shed_antler", "wood", "rock",
                           "reed_arrow", "copper_ore"})
    give("bag", item, 3);
  // A page that already shows a message in its footer, so both pages have the same room.
  town.open_hunter_trade(true, "A message.");
  frame();
  frame();
  auto* scroll = named<ui::ScrollContainer>(TownStage::TRADE_SCROLL);
  ASSERT_NE(scroll, nullptr);
  const std::vector<ui::Button*> actions = town._trade_actions(scroll);
  ASSERT_GT(actions.size(), 6u);
  ui::Button* third_sale = button("SellOne_wild_fruit");
  ASSERT_NE(third_sale, nullptr);
  third_sale->grab_focus();
  // Focus alone is not relied on to move the view, so the button is scrolled into sight before the
  // position is recorded.
  scroll->ensure_visible(third_sale);
  frame();
  const float y = scroll->scroll_vertical();
  EXPECT_GT(y, 0.0f);
  // The place is remembered as an index among the page's actions, because the button itself does
  // not outlast the rebuild.
  int slot = -1;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i] == third_sale) slot = int(i);
  third_sale->pressed.emit();
  frame();
  frame();
  auto* again = named<ui::ScrollContainer>(TownStage::TRADE_SCROLL);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, scroll);
  EXPECT_FLOAT_EQ(again->scroll_vertical(), y);
  const std::vector<ui::Button*> now = town._trade_actions(again);
  // The size is cast to int so that it compares as signed with slot, and the check guards the
  // indexing below.
  ASSERT_GT(int(now.size()), slot);
  EXPECT_TRUE(now[std::size_t(slot)]->has_focus());
  // The name is checked besides the focus: the same index must still mean the same sale, which
  // holds because no action before it came or went.
  EXPECT_EQ(now[std::size_t(slot)]->name(), "SellOne_wild_fruit");
}

}  // namespace
}  // namespace vellmar
