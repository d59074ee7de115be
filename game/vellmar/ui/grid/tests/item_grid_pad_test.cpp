// The grid pad driver: cursor moves in display cells, lifting and placing whole stacks or single
// units through the page's move, putting back, the quick action, board cycling, the pad pointer,
// the legend line and the keyboard mapping.
#include "game/vellmar/ui/grid/item_grid_pad.hpp"

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"

namespace vellmar {
namespace {

using Cell = Grid::Cell;
using game::Controls;

// Two real boards, a 4 x 2 bag above a 4 x 1 belt, share one pad driver. Button presses go
// straight to the driver, which calls `move` when units change place, and the tests then read the
// boards' grids. The pointers are null until `start` has run, so a test calls it first.
struct PadTest : testing::GridTest {
  Board* bag = nullptr;
  Board* belt = nullptr;
  ItemGridPad* pad = nullptr;
  // Counts calls of `move`, refused ones included, so a test can tell a put-back inside the driver
  // from a move the page was asked to make.
  int moves = 0;

  // The page's move: all or nothing, as the pack rules move pieces.
  bool move(Board* source, int id, Cell cell, int units, Board* target) {
    ++moves;
    ItemGridRecord from = source->board;
    const ItemPieceRecord* piece = Grid::find_piece(from, id);
    if (!piece || Grid::amount(*piece) < units) return false;
    // The record is read out before `take_units` runs, because between two boards the units are
    // taken from the very grid that `piece` points into.
    const engine::Value copy = *piece;
    // A move within one board has to take and put in the same working grid, `to`. Moving 1 of 5
    // from (0, 0) to (1, 0) then leaves 4 and 1 side by side; with two separate grids the second
    // `set_grid` would undo half of the move.
    ItemGridRecord to = source == target ? from : target->board;
    Grid::take_units(source == target ? to : from, id, units);
    // The units have already left the working grid here. Returning before either `set_grid` is
    // what keeps a refused move from showing on the boards.
    if (!Grid::put_at(to, engine::get_text(copy, "item"), copy, units, cell, Grid::next_id(to)))
      return false;
    source->set_grid(source == target ? to : from);
    target->set_grid(to);
    return true;
  }

  // The input mode is switched before the driver is mounted, so it starts out in the mode under
  // test. `keyboard` decides whether the driver also takes keys, and the closing frame lets the
  // new controls settle before the first press.
  void start(bool keyboard = false, Controls::Mode mode = Controls::PAD) {
    switch_to(mode);
    bag = board_at({0, 0}, 4, 2);
    belt = board_at({0, 200}, 4, 1);
    pad = add(std::make_unique<ItemGridPad>());
    pad->set_position({0, 400});
    pad->mount(
        {bag, belt},
        [this](Board* s, int id, Cell c, int u, Board* t) { return move(s, id, c, u, t); },
        keyboard);
    frame();
  }
  // True means the driver consumed the press; false leaves it to focus movement or to the page.
  bool press(int button) { return pad->handle_pad_button(button, true); }
  int amount_at(Board* b, Cell c) {
    const ItemPieceRecord* p = Grid::at_cell(b->board, c);
    return p ? Grid::amount(*p) : 0;
  }
};

TEST_F(PadTest, MovesStayOnTheBoardAndEdgesAreConsumedOnlyWhileHolding) {
  start();
  put(bag, "wood", {0, 0}, 5);
  bag->grab_focus(false);
  ASSERT_TRUE(pad->legend_visible());
  bag->pad_cell = {3, 0};
  EXPECT_FALSE(press(engine::PAD_BUTTON_DPAD_RIGHT)) << "no wrap; focus may leave";
  EXPECT_EQ(bag->pad_cell, (Cell{3, 0}));
  EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_DOWN));
  EXPECT_EQ(bag->pad_cell, (Cell{3, 1}));

  // Reflowed: 8 cells in 3 display columns; the last row holds two.
  bag->display_columns = 3;
  bag->relayout();
  // Stored column 2 still has a neighbour at column 3, but it is the last of the three display
  // columns, so the edge follows the display and not the stored shape.
  bag->pad_cell = {2, 0};  // display (2, 0)
  EXPECT_FALSE(press(engine::PAD_BUTTON_DPAD_RIGHT));
  bag->pad_cell = {1, 1};  // index 5, display (2, 1)
  EXPECT_FALSE(press(engine::PAD_BUTTON_DPAD_DOWN)) << "display (2, 2) is past the capacity";
  // One step left from display (2, 1) is index 1 * 3 + 1 = 4, which in the bag's own four columns
  // is stored cell (0, 1).
  EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_LEFT));
  EXPECT_EQ(bag->pad_cell, (Cell{0, 1}));

  bag->pad_cell = {0, 0};
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_LEFT)) << "holding: the edge keeps the cursor";
  EXPECT_EQ(bag->pad_cell, (Cell{0, 0}));
  EXPECT_TRUE(pad->holding());
}

TEST_F(PadTest, LiftingAndPlacingWholeStacksAndSingleUnits) {
  start();
  const int id = put(bag, "wood", {0, 0}, 5);
  bag->grab_focus(false);
  // Lifting only marks units as held. They stay in the bag's grid until a place press goes through
  // `move`.
  EXPECT_TRUE(press(engine::PAD_BUTTON_X));
  EXPECT_EQ(pad->quantity, 1);
  EXPECT_EQ(bag->pad_held_id, id);
  // Ids are handed out per grid, so the bag's id could name some other piece on the belt. The item
  // and quantity carry no such risk and are mirrored on both boards.
  EXPECT_EQ(belt->pad_held_id, -1) << "the id only on the source";
  EXPECT_EQ(belt->pad_held_item, "wood");
  EXPECT_EQ(belt->pad_held_qty, 1);
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  EXPECT_EQ(amount_at(bag, {1, 0}), 1);
  EXPECT_EQ(amount_at(bag, {0, 0}), 4);
  EXPECT_FALSE(pad->holding());
  EXPECT_EQ(bag->pad_held_item, "");

  // A lifts all 4; X on the belt places one and the line names the 3 still held.
  bag->pad_cell = {0, 0};
  press(engine::PAD_BUTTON_A);
  EXPECT_EQ(pad->quantity, 4);
  belt->grab_focus(false);
  EXPECT_TRUE(pad->holding()) << "focus moved between the driver's boards";
  // A partial placement keeps the rest in hand: the bag's stack and the held quantity both go from
  // 4 to 3.
  EXPECT_TRUE(press(engine::PAD_BUTTON_X));
  EXPECT_EQ(amount_at(belt, {0, 0}), 1);
  EXPECT_EQ(pad->quantity, 3);
  EXPECT_EQ(belt->pad_held_qty, 3);
  const std::string name = Catalog::NAMES().at("wood");
  EXPECT_EQ(pad->selection_label()->text(), engine::format(engine::tr("PAD_GRID_HELD"), {name, 3}));
  EXPECT_TRUE(pad->selection_label()->visible());
  // The last three join the one already on the belt, 1 + 3 = 4, and the bag's cell becomes empty.
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  EXPECT_EQ(amount_at(belt, {0, 0}), 4);
  EXPECT_EQ(amount_at(bag, {0, 0}), 0);
  EXPECT_FALSE(pad->holding());
  // With nothing held, the same label describes the stack under the cursor instead.
  EXPECT_EQ(pad->selection_label()->text(), name + " × 4");
}

TEST_F(PadTest, PuttingBackQuickActionAndCancelling) {
  start();
  const int id = put(bag, "wood", {0, 0}, 5);
  std::vector<int> quick;
  // The quick action reaches the page through the board's own `piece_pressed` signal, the one a
  // mouse press emits, with the piece's id.
  bag->piece_pressed.connect([&](int p) { quick.push_back(p); });
  bag->grab_focus(false);
  EXPECT_FALSE(press(engine::PAD_BUTTON_B)) << "nothing held: left to the page";
  EXPECT_TRUE(press(engine::PAD_BUTTON_Y));
  EXPECT_EQ(quick, std::vector<int>{id});
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  EXPECT_TRUE(press(engine::PAD_BUTTON_Y)) << "consumed while holding";
  EXPECT_EQ(quick.size(), 1u);
  EXPECT_TRUE(pad->holding());
  // The cursor never left the source cell, so this A is a put-back and `move` isn't called.
  EXPECT_TRUE(press(engine::PAD_BUTTON_A)) << "on its own cell";
  EXPECT_FALSE(pad->holding());
  EXPECT_EQ(moves, 0) << "put back without the page";
  EXPECT_TRUE(press(engine::PAD_BUTTON_X));
  EXPECT_TRUE(press(engine::PAD_BUTTON_B));
  EXPECT_FALSE(pad->holding());
  EXPECT_EQ(amount_at(bag, {0, 0}), 5);
  EXPECT_FALSE(pad->handle_pad_button(engine::PAD_BUTTON_A, false)) << "releases are not taken";

  // A piece changed since it was lifted is never moved: the place press cancels.
  press(engine::PAD_BUTTON_A);
  ItemGridRecord g = bag->board;
  // The driver still holds 5 units of this id while the grid now has 4.
  Grid::take_units(g, id, 1);
  bag->set_grid(g);
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  EXPECT_FALSE(pad->holding());
  // `move` would have counted even a refused call, so zero shows that the driver noticed the
  // change itself before asking the page.
  EXPECT_EQ(moves, 0);
}

TEST_F(PadTest, PadPointerShouldersAndInputModes) {
  start();
  put(bag, "wood", {0, 0}, 5);
  bag->grab_focus(false);
  Controls::state().pad_pointer_active = true;
  EXPECT_FALSE(press(engine::PAD_BUTTON_A)) << "the platform clicks at the pointer";
  // Makes sure the next A starts from empty hands, whatever the press above did.
  pad->cancel();
  Controls::state().pad_pointer_active = false;
  press(engine::PAD_BUTTON_A);
  // The pointer is switched on after the lift this time: an active pointer blocks picking up with
  // A but not finishing a placement.
  Controls::state().pad_pointer_active = true;
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(press(engine::PAD_BUTTON_A)) << "holding: places as usual";
  EXPECT_EQ(amount_at(bag, {1, 0}), 5);

  // Changing boards by shoulder button also turns the pointer off, so the board cursor is in
  // charge again.
  EXPECT_TRUE(press(engine::PAD_BUTTON_RIGHT_SHOULDER));
  EXPECT_FALSE(Controls::state().pad_pointer_active);
  EXPECT_TRUE(belt->has_focus());
  EXPECT_FALSE(gui.focus_shown()) << "hidden in pad mode";
  // Leaves the bag as the only board the shoulder buttons can reach.
  belt->hide();
  bag->grab_focus(false);
  EXPECT_TRUE(press(engine::PAD_BUTTON_LEFT_SHOULDER));
  EXPECT_TRUE(bag->has_focus()) << "the only usable board takes focus back";

  // The cursor still rests on (1, 0), where the five units were placed, so A lifts them again.
  press(engine::PAD_BUTTON_A);
  ASSERT_TRUE(pad->holding());
  pad->hide();
  EXPECT_FALSE(pad->holding()) << "a hidden driver drops what it held";
  pad->show();
  press(engine::PAD_BUTTON_A);
  ASSERT_TRUE(pad->holding());
  switch_to(Controls::KEYBOARD);
  EXPECT_FALSE(pad->holding()) << "a mode change cancels";
  EXPECT_FALSE(pad->legend_visible());
  // `start` was called without `keyboard`, so outside pad mode the boards give up focus
  // altogether.
  EXPECT_EQ(bag->focus_mode(), engine::ui::FocusMode::NONE) << "no keyboard driving";
}

TEST_F(PadTest, KeyboardDrivesTheBoardsAndAMousePressDropsTheHeldPiece) {
  start(true, Controls::KEYBOARD);
  put(bag, "wood", {0, 0}, 5);
  EXPECT_EQ(bag->focus_mode(), engine::ui::FocusMode::ALL);
  EXPECT_FALSE(pad->legend_visible());
  bag->grab_focus(false);
  EXPECT_FALSE(pad->legend_visible()) << "focus taken hidden shows no legend";
  // The first arrow key does two things at once: it makes the hidden focus visible and it moves
  // the cursor, from (0, 0) to (1, 0).
  key(engine::KEY_RIGHT);
  EXPECT_TRUE(pad->legend_visible());
  EXPECT_TRUE(gui.focus_shown());
  EXPECT_EQ(bag->pad_cell, (Cell{1, 0}));
  EXPECT_TRUE(bag->cursor_visible());
  EXPECT_EQ(pad->cap(2)->text(), "Enter");
  // Back onto the wood, since Enter lifts from the cursor's cell.
  key(engine::KEY_LEFT);
  key(engine::KEY_ENTER, true);
  EXPECT_EQ(pad->quantity, 1) << "Shift+Enter lifts one";
  key(engine::KEY_BACKSPACE);
  EXPECT_FALSE(pad->holding());
  key(engine::KEY_ENTER);
  EXPECT_EQ(pad->quantity, 5);
  // Cell (2, 1) is empty, so the press picks nothing new and its effect is on the held piece
  // alone. The five units had never left the bag's grid.
  down(centre(bag, {2, 1}));
  up(centre(bag, {2, 1}));
  EXPECT_FALSE(pad->holding());
  EXPECT_FALSE(pad->legend_visible());
  EXPECT_EQ(amount_at(bag, {0, 0}), 5);
}

}  // namespace
}  // namespace vellmar
