// The hotbar lesson over a real pack screen and belt: when it starts, what it asks to move and
// where, the pack's gates, the hand-over and completion, retargeting, the starter tools, pauses,
// cancelling and the tab guides.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/ui/pack/tests/pack_fixture.hpp"

namespace vellmar::testing {
namespace {

using Lesson = HotbarTutorialOverlay;

// Answers the lesson's questions from plain fields that a test sets directly, and records the
// lesson's calls as counters or log entries. The pointers are borrowed from the fixture and start
// null; a test nulls one to act out a missing part.
class FakeLessonHost : public HotbarLessonHost {
 public:
  Village* village = nullptr;
  PersonalPack* pack_view = nullptr;
  ActiveToolbar* toolbar = nullptr;
  bool is_paused = false, modal = false, town = false, blocked = false;
  // Both an input and a record: a test sets it to act out an open page, and close_book() empties
  // it, so an empty page after a step shows that the book was closed.
  std::string page;
  std::map<std::string, engine::ui::Control*> buttons;
  // Every sound's level in call order. Comparing the whole vector proves both the level and that
  // nothing else was played.
  std::vector<double> cloth;
  int pause_syncs = 0, guide_updates = 0, welcome_dismissed = 0, belt_shown = 0;

  Village* sim() const override { return village; }
  PersonalPack* pack() const override { return pack_view; }
  ActiveToolbar* belt() const override { return toolbar; }
  bool paused() const override { return is_paused; }
  std::string open_page() const override { return page; }
  void close_book() override { page.clear(); }
  void dismiss_welcome() override { ++welcome_dismissed; }
  void play_cloth(double db) override { cloth.push_back(db); }
  void sync_world_pause() override { ++pause_syncs; }
  void update_guide() override { ++guide_updates; }
  // Looks up with find() because the method is const and an unknown page has to give nullptr
  // instead of a new entry. That null is what the "no button for the page" check relies on.
  engine::ui::Control* tab_button(const std::string& p) const override {
    const auto it = buttons.find(p);
    return it == buttons.end() ? nullptr : it->second;
  }
  bool has_world_modal() const override { return modal; }
  bool visiting_town() const override { return town; }
  bool outdoor_blocked() const override { return blocked; }
  void show_belt() override { ++belt_shown; }
  // Knows just two keys; any other command gives an empty page name. J leads to the page whose
  // guide the tab tests start.
  std::string page_for_key(int command) const override {
    return command == engine::KEY_J ? "任务" : command == engine::KEY_H ? "乡民" : "";
  }
};

// Puts the lesson, a real belt and a tab button beside the pack screen of PackTest, and leaves the
// player in a state where only a stocked locker has to be opened for the lesson to start.
struct LessonTest : PackTest {
  engine::Input input;
  // Takes a reference to input, so it must be declared after it: members are built in order and
  // destroyed in reverse, which ends the scope while input still exists.
  engine::Input::Scope scope{input};
  FakeLessonHost host;
  ActiveToolbar* belt_bar = nullptr;
  Lesson* lesson = nullptr;
  engine::ui::Button* quest_tab = nullptr;

  LessonTest() {
    game::Controls::add_game_actions(input.map());
    belt_bar = add(std::make_unique<ActiveToolbar>());
    BeltHost bh;
    bh.sim = [this] { return &v; };
    belt_bar->mount(bh);
    lesson = add(std::make_unique<Lesson>());
    // The host is filled in before mount() hands over its address, so the lesson meets a complete
    // host from its first call on. The lesson keeps working with this same object, which is why
    // tests can change its fields midway.
    host.village = &v;
    host.pack_view = pack;
    host.toolbar = belt_bar;
    quest_tab = add(std::make_unique<engine::ui::Button>("QuestTab"));
    quest_tab->set_position({700, 10});
    quest_tab->set_size({60, 40});
    host.buttons["任务"] = quest_tab;
    lesson->mount(&host);
    game.running = lesson;
    // These two values and the empty belt below are start conditions. The first test breaks each
    // in turn to show that it is needed.
    v.player["training"] = "guided";
    v.player["hotbar_guided"] = false;
    belt() = Grid::create(12, 1);
    frame();
  }
  // Opens the pack and runs one frame, so tests see the settled state whether a change comes from
  // the opening itself or from the frame after it.
  void open_locker() {
    pack->open(&game, locker);
    frame();
  }
  // Returns the new piece's id, which the tests pass on to _select(), find_piece() and drag
  // records.
  int put_shelf(const char* item) { return put(stock(locker), item); }
  int put_bag(const char* item) { return put(bag(), item); }
  int slot() const { return int(engine::get_int(v.player, "hotbar_slot")); }
  // Advances in fixed steps of 1/60 s. The small slack stops rounding in the summed time from
  // adding a frame: run(0.2) makes 12 frames, since t is about 0.2 after the twelfth.
  void run(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60) frame(1.0 / 60);
  }
};

// Each case starts from a state that would start the lesson, spoils one thing, then opens the
// locker. A refusal must also leave the step as it was, not just avoid the first step.
TEST_F(LessonTest, StepOneStartsOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    // Runs after the reset and before the locker opens, so it changes exactly what that opening
    // will see.
    std::function<void(LessonTest&)> spoil;
    bool starts;
  };
  const std::vector<Case> cases = {
      {"every condition holds", [](LessonTest&) {}, true},
      {"a tab guide runs",
       [](LessonTest& t) { ASSERT_TRUE(t.lesson->start_tab_guide("任务", "A", "B")); }, false},
      {"free training", [](LessonTest& t) { t.v.player["training"] = "free"; }, false},
      {"already guided", [](LessonTest& t) { t.v.player["hotbar_guided"] = true; }, false},
      {"inside the manor", [](LessonTest& t) { t.v.player["inside_manor"] = true; }, false},
      {"not a locker", [](LessonTest& t) { (*t.v.house(t.locker))["kind"] = "warehouse"; }, false},
      {"no belt", [](LessonTest& t) { t.host.toolbar = nullptr; }, false},
      {"a piece on the belt", [](LessonTest& t) { put(t.belt(), "scythe"); }, false},
      {"nothing movable",
       [](LessonTest& t) {
         // The reset has already put a hoe on the shelf, so the whole grid is replaced. What
         // remains is a bag, which the lesson does not ask the player to move.
         t.stock(t.locker) = Grid::create(6, 4);
         put(t.stock(t.locker), "pack_cloth");
       },
       false},
  };
  for (const Case& c : cases) {
    LessonTest* t = this;
    // Cancelling comes first because a case can leave a step running: the tab guide outlives the
    // hidden pack and would turn the next case's start into a refusal.
    t->lesson->cancel();
    t->v.player["training"] = "guided";
    t->v.player["hotbar_guided"] = false;
    t->v.player["inside_manor"] = false;
    (*t->v.house(locker))["kind"] = "locker";
    t->host.toolbar = belt_bar;
    // Fresh grids also clear out pieces that earlier cases left behind, such as the scythe on the
    // belt.
    belt() = Grid::create(12, 1);
    stock(locker) = Grid::create(6, 4);
    put_shelf("hoe");
    c.spoil(*this);
    // Read after the spoiling. With a tab guide running it is OPEN_TAB, and the refusal check then
    // demands that the guide is still up after the locker opens.
    const Lesson::Step before = lesson->step;
    open_locker();
    EXPECT_EQ(lesson->step == Lesson::PLACE_IN_HOTBAR && before == Lesson::NONE, c.starts)
        << c.name;
    if (!c.starts) EXPECT_EQ(lesson->step, before) << c.name << ": a refusal changes nothing";
    // Hiding the pack and running a frame lets the lesson notice the closed screen, so the next
    // case is a new opening.
    pack->hide();
    frame();
  }
  // The indoor chest never starts it.
  lesson->cancel();
  (*v.house(locker))["kind"] = "locker";
  game.inside = true;
  pack->open_indoor_chest(&game);
  EXPECT_EQ(lesson->step, Lesson::NONE);
}

// Checks the order of choice: a hoe in the bag, a hoe on the shelf, another tool on the shelf,
// another tool in the bag. A bag is never chosen, even when nothing else is there.
TEST_F(LessonTest, TheSourceIsAHoeFirstNeverABagAndTheDestinationTheFirstGap) {
  struct Case {
    const char* name;
    std::vector<const char*> shelf, bag;
    // The empty string also means that the lesson must not start, which the is_active() check in
    // the loop reads from it.
    const char* board;  // "shelf", "bag" or "" for none
    const char* item;
  };
  const std::vector<Case> cases = {
      {"shelf hoe before earlier tools", {"scythe", "watering_can", "hoe"}, {}, "shelf", "hoe"},
      {"bag hoe before the shelf hoe", {"hoe"}, {"scythe", "hoe"}, "bag", "hoe"},
      {"shelf tool before bag tool", {"pack_cloth", "scythe"}, {"watering_can"}, "shelf", "scythe"},
      {"bag tool when the shelf holds only bags",
       {"pack_cloth"},
       {"watering_can"},
       "bag",
       "watering_can"},
      {"only bags", {"pack_cloth"}, {}, "", ""},
  };
  for (const Case& c : cases) {
    lesson->cancel();
    stock(locker) = Grid::create(6, 4);
    bag() = Grid::pocket("pack_cloth");
    for (const char* i : c.shelf) put_shelf(i);
    for (const char* i : c.bag) put_bag(i);
    open_locker();
    const Lesson::Source s = lesson->designated_source(pack);
    EXPECT_EQ(lesson->is_active(), *c.board != '\0') << c.name;
    // Compares board pointers, not just items: in the second case both boards hold a hoe, and only
    // the pointer tells which one was chosen.
    const Board* expected = std::string(c.board) == "shelf" ? pack->shelf
                            : std::string(c.board) == "bag" ? pack->bag
                                                            : nullptr;
    EXPECT_EQ(s.board, expected) << c.name;
    EXPECT_EQ(engine::get_text(s.piece, "item"), c.item) << c.name;
    pack->hide();
    frame();
  }
  // Columns 0, 1 and 3 are taken, so the first gap is column 2 although column 4 onward is free
  // too.
  for (int x : {0, 1, 3}) Grid::place(belt(), "scythe", 50 + x, {x, 0});
  EXPECT_EQ(lesson->designated_dest_cell(), (Grid::Cell{2, 0}));
  // Fills every column under ids 70 to 81, which do not clash with 50, 51 and 53 above. With no
  // gap left, the destination falls back to the first cell.
  for (int x = 0; x < 12; ++x) Grid::place(belt(), "scythe", 70 + x, {x, 0});
  EXPECT_EQ(lesson->designated_dest_cell(), (Grid::Cell{0, 0})) << "a full belt";
}

// Calls the pack's own checks directly, as a drag would, to show that the running lesson narrows
// them to one piece, one board and one cell.
TEST_F(LessonTest, TheGatesLetOnlyTheSourceOntoTheDestinationCell) {
  put_shelf("scythe");
  // Put in second but still the source, since a hoe goes before other tools. The belt is empty, so
  // the destination is {0, 0}.
  const int hoe = put_shelf("hoe");
  const int can_bag = put_bag("scythe");
  open_locker();
  ASSERT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR);
  const ItemPieceRecord* hoe_piece = Grid::find_piece(pack->shelf->board, hoe);
  const ItemPieceRecord* bag_piece = Grid::find_piece(pack->bag->board, can_bag);
  EXPECT_TRUE(pack->_can_start_drag(pack->shelf, hoe_piece));
  EXPECT_FALSE(pack->_can_start_drag(pack->bag, bag_piece)) << "another piece";
  GridDragRecord drag;
  drag.id = hoe;
  EXPECT_TRUE(pack->_can_drop_at(pack->shelf, drag, {0, 0}, pack->hotbar));
  EXPECT_FALSE(pack->_can_drop_at(pack->shelf, drag, {3, 0}, pack->hotbar)) << "another cell";
  EXPECT_FALSE(pack->_can_drop_at(pack->shelf, drag, {0, 0}, pack->bag)) << "another board";
  // The group holds nothing but the right piece and aims at the right cell, so the refusal can
  // only come from its being a group.
  drag.ids = std::vector<int>{hoe};
  EXPECT_FALSE(pack->_can_drop_at(pack->shelf, drag, {0, 0}, pack->hotbar)) << "a group";
  pack->_select(can_bag, pack->bag);
  EXPECT_TRUE(belt()["pieces"].empty()) << "pressing another board's piece does nothing";
  // The drop itself is gated as well as the check made before it: column 4 is free, but it is not
  // the destination.
  EXPECT_FALSE(pack->_drop(pack->shelf, hoe, {4, 0}, -1, pack->hotbar));
  // After cancelling, the same bag piece that was refused above may be dragged, so the earlier
  // refusal came from the lesson.
  lesson->cancel();
  EXPECT_TRUE(pack->_can_start_drag(pack->bag, bag_piece)) << "idle, everything passes";
}

TEST_F(LessonTest, MovingTheHoeOntoTheSelectedColumnForcesAReselectThenSelectingCompletes) {
  put_shelf("scythe");
  const int hoe = put_shelf("hoe");
  // Selects the very column where the hoe will land. Without the forced move to another column,
  // the second step would ask for a selection that is already made.
  v.player["hotbar_slot"] = 0;
  open_locker();
  ASSERT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR);
  EXPECT_EQ(host.welcome_dismissed, 1);
  // Set after the lesson has started, so that the empty page checked below can only come from the
  // hand-over.
  host.page = "行囊";
  // Pressing the source is enough to move it to the destination; no drag is needed. The hand-over
  // to the second step happens within this call, as no frame runs before the checks.
  pack->_select(hoe, pack->shelf);
  ASSERT_EQ(lesson->step, Lesson::SELECT_HOTBAR);
  EXPECT_EQ(lesson->target_slot, 0);
  EXPECT_EQ(lesson->target_item, "hoe");
  EXPECT_EQ(slot(), 1) << "the first empty column other than the target";
  EXPECT_EQ(host.cloth, (std::vector<double>{-13.0}));
  EXPECT_EQ(host.page, "") << "the book closes";
  EXPECT_GE(host.pause_syncs, 1);
  EXPECT_EQ(host.belt_shown, 1);
  EXPECT_EQ(pack->lesson_source, nullptr);
  EXPECT_TRUE(lesson->blocks_world());
  EXPECT_EQ(lesson->badge_label()->text(), "2 / 2");
  EXPECT_FALSE(lesson->take_button()->visible());

  // Selects through the village, not through the lesson, and completion is expected at once
  // without a frame in between.
  hotbar_select(v, 0);
  EXPECT_EQ(lesson->step, Lesson::NONE);
  EXPECT_TRUE(engine::get_bool(v.player, "hotbar_guided"));
  EXPECT_EQ(host.cloth.back(), -12.0);
  EXPECT_EQ(host.guide_updates, 1);
  // An ASSERT, because back() on an empty log would be undefined behaviour.
  ASSERT_FALSE(belt_bar->toast_log.empty());
  EXPECT_EQ(belt_bar->toast_log.back(),
            engine::format(engine::tr("TUTORIAL_HOTBAR_DONE"), {Catalog::NAMES().at("hoe")}));
  EXPECT_TRUE(lesson->visible()) << "fading out";
  // The step is already NONE while the card fades, so state and visibility are checked apart.
  // Twelve frames are enough for the fade, and the opacity must then be back at 1 for the next
  // showing.
  run(0.2);
  EXPECT_FALSE(lesson->visible());
  EXPECT_EQ(lesson->modulate().a, 1.0f);
  // Never again, even with an empty belt.
  belt() = Grid::create(12, 1);
  pack->hide();
  open_locker();
  EXPECT_EQ(lesson->step, Lesson::NONE);
}

TEST_F(LessonTest, StepTwoRetargetsWhenItsPieceLeavesAndCancelsUnmarkedWithNoneLeft) {
  const int hoe = put_shelf("hoe");
  open_locker();
  pack->_select(hoe, pack->shelf);
  ASSERT_EQ(lesson->step, Lesson::SELECT_HOTBAR);
  // Swapping the grid takes the target away behind the lesson's back. It looks again on the next
  // frame and picks the scythe in column 5.
  belt() = Grid::create(12, 1);
  Grid::place(belt(), "scythe", 40, {5, 0});
  frame();
  EXPECT_EQ(lesson->step, Lesson::SELECT_HOTBAR);
  EXPECT_EQ(lesson->target_slot, 5);
  EXPECT_EQ(lesson->target_item, "scythe");
  // With no piece left to select, the lesson gives up without setting hotbar_guided, so a later
  // opening can start it again. It also disappears at once, without the fade of a completed
  // lesson.
  belt() = Grid::create(12, 1);
  frame();
  EXPECT_EQ(lesson->step, Lesson::NONE);
  EXPECT_FALSE(engine::get_bool(v.player, "hotbar_guided"));
  EXPECT_FALSE(lesson->visible());
}

TEST_F(LessonTest, StarterToolsMoveTogetherOnlyWithinReachAndWithoutACarry) {
  (*v.house(locker))["starter"] = true;
  for (const std::string& item : Homestead::starter_items()) put_shelf(item.c_str());
  // Not a starter item: its staying on the shelf shows that the button does not simply empty the
  // locker.
  put_shelf("rock");
  open_locker();
  ASSERT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR);
  ASSERT_TRUE(lesson->take_button()->visible());
  const std::int64_t revision = v.inventory_revision;
  // The next two calls go straight to the method, to show that it checks reach and a running carry
  // itself and does not rely on the button being hidden.
  game.far = true;
  lesson->take_starter_tools();
  EXPECT_TRUE(belt()["pieces"].empty()) << "out of reach";
  game.far = false;
  pack->pad->source = pack->shelf;
  lesson->take_starter_tools();
  EXPECT_TRUE(belt()["pieces"].empty()) << "a pad carry in progress";
  pack->pad->source = nullptr;
  // A marker entry, so that an empty cache afterwards proves that the move cleared it.
  v.fit_cache["x"] = true;
  // Goes through the button's signal this time, which also proves that the button is wired to the
  // method.
  lesson->take_button()->pressed.emit();
  EXPECT_EQ(belt()["pieces"].size(), Homestead::starter_items().size());
  EXPECT_EQ(Grid::count(stock(locker), "rock"), 1) << "only the starter items";
  EXPECT_GE(v.inventory_revision, revision + 1);
  EXPECT_TRUE(v.fit_cache.empty());
  EXPECT_EQ(lesson->step, Lesson::SELECT_HOTBAR) << "the refresh handed over";
}

TEST_F(LessonTest, CardTextsFollowStepAndInputMode) {
  const int hoe = put_shelf("hoe");
  open_locker();
  const std::string hoe_name = Catalog::NAMES().at("hoe");
  EXPECT_EQ(lesson->badge_label()->text(), "1 / 2");
  EXPECT_EQ(lesson->body_label()->text(),
            engine::format(engine::tr("TUTORIAL_HOTBAR_STEP1_MOUSE"), {hoe_name}));
  EXPECT_EQ(lesson->skip_key()->text(), "Esc");
  EXPECT_FALSE(lesson->take_button()->visible()) << "not the starter chest";
  // The step stays the same while the input mode changes, so the card has to rewrite its text and
  // key without the pack being opened again.
  switch_to(game::Controls::PAD);
  EXPECT_EQ(lesson->body_label()->text(), engine::tr("TUTORIAL_HOTBAR_STEP1_PAD"));
  EXPECT_EQ(lesson->skip_key()->text(), "B");
  switch_to(game::Controls::TOUCH);
  EXPECT_EQ(lesson->skip_key()->text(), "");
  // Back to the keyboard before the hand-over, because the second step's mouse text is checked
  // next. Its "1" is target column 0 counted from one.
  switch_to(game::Controls::KEYBOARD);
  pack->_select(hoe, pack->shelf);
  EXPECT_EQ(lesson->body_label()->text(),
            engine::format(engine::tr("TUTORIAL_HOTBAR_STEP2_MOUSE"), {"1", hoe_name}));
}

// In these checks true means that the lesson keeps the button, and false that it passes on to the
// grid or the rest of the screen.
TEST_F(LessonTest, PadButtonsFocusTheSourceReadyTheCursorsAndPassOnlyWhatTheStepAllows) {
  put_shelf("scythe");
  const int hoe = put_shelf("hoe");
  open_locker();
  ASSERT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR);
  // Takes the focus off the grids. X is then kept without moving the focus, while the D-pad brings
  // it to the source.
  root->grab_focus(false);
  EXPECT_TRUE(lesson->handle_pad_button(engine::PAD_BUTTON_X, true)) << "no grid has the focus";
  EXPECT_FALSE(pack->shelf->has_focus());
  EXPECT_TRUE(lesson->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true));
  EXPECT_TRUE(pack->shelf->has_focus());
  EXPECT_EQ(pack->shelf->pad_cell, (Grid::Cell{1, 0})) << "on the hoe";
  // Parked away from the destination, so that the jump to {0, 0} is visible.
  pack->hotbar->pad_cell = {7, 0};
  EXPECT_FALSE(lesson->handle_pad_button(engine::PAD_BUTTON_RIGHT_SHOULDER, true))
      << "a shoulder passes on to switch grids";
  EXPECT_EQ(pack->hotbar->pad_cell, (Grid::Cell{0, 0})) << "onto the destination";
  EXPECT_FALSE(lesson->handle_pad_button(engine::PAD_BUTTON_A, true)) << "A lifts on the grid";
  EXPECT_FALSE(lesson->handle_pad_button(engine::PAD_BUTTON_A, false)) << "releases act on nothing";

  pack->_select(hoe, pack->shelf);
  ASSERT_EQ(lesson->step, Lesson::SELECT_HOTBAR);
  EXPECT_TRUE(lesson->handle_pad_button(engine::PAD_BUTTON_X, true));
  EXPECT_TRUE(lesson->handle_pad_button(engine::PAD_BUTTON_A, true)) << "no pad pointer";
  // A on the pad is passed on only while it acts as a click of the virtual pointer; letting it
  // through does not advance the step by itself.
  game::Controls::state().pad_pointer_active = true;
  EXPECT_FALSE(lesson->handle_pad_button(engine::PAD_BUTTON_A, true)) << "the virtual click";
  EXPECT_EQ(lesson->step, Lesson::SELECT_HOTBAR);
  // In this step the lesson handles the shoulder itself and keeps it. One step left lands on
  // column 0, the target, and that completes the lesson.
  EXPECT_TRUE(lesson->handle_pad_button(engine::PAD_BUTTON_LEFT_SHOULDER, true));
  EXPECT_EQ(slot(), 0);
  EXPECT_EQ(lesson->step, Lesson::NONE);
  EXPECT_FALSE(lesson->handle_pad_button(engine::PAD_BUTTON_B, true)) << "idle";
}

TEST_F(LessonTest, APausedGameFreezesTheLessonAndTheHiddenPackCancelsForANewStart) {
  put_shelf("hoe");
  open_locker();
  ASSERT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR);
  host.is_paused = true;
  const double at = lesson->elapsed;
  // Hidden during the pause on purpose: the lesson must overlook it for 30 frames, and cancel on
  // the first frame after the pause.
  pack->hide();
  run(0.5);
  EXPECT_EQ(lesson->elapsed, at);
  EXPECT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR) << "not even the hidden pack is seen";
  EXPECT_FALSE(lesson->handle_input(engine::InputEvent::key(engine::KEY_E, true)));
  EXPECT_FALSE(lesson->handle_pad_button(engine::PAD_BUTTON_B, true));
  host.is_paused = false;
  frame();
  EXPECT_EQ(lesson->step, Lesson::NONE);
  EXPECT_FALSE(engine::get_bool(v.player, "hotbar_guided"));
  open_locker();
  EXPECT_EQ(lesson->step, Lesson::PLACE_IN_HOTBAR) << "the next opening starts again";
}

// Each case is a separate way to end a running tab guide. Where a key ends it, the case also
// checks whether the key is kept or goes on to its normal use.
TEST_F(LessonTest, ATabGuideEndsOnTimePageCardPressOrItsRulesAndIsRefusedWhenHidden) {
  struct Case {
    const char* name;
    std::function<void(LessonTest&)> act;
  };
  const std::vector<Case> ends = {
      {"12 s", [](LessonTest& t) { t.run(12.05); }},
      {"any page", [](LessonTest& t) { t.lesson->on_tab_opened("营造"); }},
      {"a page open on a frame", [](LessonTest& t) { t.host.page = "科技", t.frame(); }},
      {"a world modal", [](LessonTest& t) { t.host.modal = true, t.frame(); }},
      {"the town", [](LessonTest& t) { t.host.town = true, t.frame(); }},
      {"a story stage", [](LessonTest& t) { t.host.blocked = true, t.frame(); }},
      {"a card press",
       [](LessonTest& t) {
         // Sent through the whole interface at a point 4 units inside the card's corner, so
         // finding the card under the pointer is tested too.
         engine::InputEvent e = engine::InputEvent::mouse_button(
             engine::MOUSE_BUTTON_LEFT, true,
             t.lesson->card()->global_rect().position + engine::ui::vec2{4, 4});
         e.button_mask = 1;
         t.gui.input(e);
       }},
      {"its page key",
       [](LessonTest& t) {
         // J belongs to the guide's own page. It ends the guide and is passed on, so that the page
         // can still open.
         EXPECT_FALSE(t.lesson->handle_input(engine::InputEvent::key(engine::KEY_J, true)));
       }},
      {"the cancel key, which it keeps",
       [](LessonTest& t) {
         EXPECT_TRUE(t.lesson->handle_input(engine::InputEvent::key(engine::KEY_ESCAPE, true)));
       }},
      // By touch the cancel key is the Menu button's tap: it ends the tip and still opens the
      // book, at the first tap.
      {"the Menu button's tap, which goes on",
       [](LessonTest& t) {
         t.switch_to(game::Controls::TOUCH);
         EXPECT_FALSE(t.lesson->handle_input(engine::InputEvent::key(engine::KEY_ESCAPE, true)));
         t.switch_to(game::Controls::KEYBOARD);
       }},
  };
  // Taken before any guide runs and compared at the end, to show that starting and ending guides
  // leaves no trace in the player's data apart from stamps.
  const engine::Value before = v.player;
  for (const Case& c : ends) {
    // A page or flag left over from the last case would end the new guide on its first frame,
    // before the case's own action.
    host.page.clear(), host.modal = host.town = host.blocked = false;
    ASSERT_TRUE(
        lesson->start_tab_guide("任务", "TUTORIAL_TAB_QUEST_TITLE", "TUTORIAL_TAB_QUEST_BODY"))
        << c.name;
    EXPECT_FALSE(lesson->mask()->visible());
    EXPECT_TRUE(lesson->card()->visible());
    EXPECT_EQ(lesson->title_label()->text(), engine::tr("TUTORIAL_TAB_QUEST_TITLE"));
    frame();
    c.act(*this);
    EXPECT_EQ(lesson->step, Lesson::NONE) << c.name;
  }
  ASSERT_TRUE(lesson->start_tab_guide("任务", "A", "B"));
  // Together with the 12.05 s case this brackets the time limit: 714 frames leave the guide up,
  // and a little over 720 end it.
  run(11.9);
  EXPECT_EQ(lesson->step, Lesson::OPEN_TAB) << "still up just before 12 s";
  lesson->cancel();
  EXPECT_EQ(Pack::without_stamps(v.player), Pack::without_stamps(before)) << "writes nothing";
  // A guide needs a visible tab to point at, so a hidden button is refused just like a missing
  // one.
  quest_tab->hide();
  EXPECT_FALSE(lesson->start_tab_guide("任务", "A", "B"));
  EXPECT_FALSE(lesson->start_tab_guide("营造", "A", "B")) << "no button for the page";
}

}  // namespace
}  // namespace vellmar::testing
