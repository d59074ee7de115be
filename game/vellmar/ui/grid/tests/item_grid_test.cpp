// The grid control: its display mapping, showing new grids, tooltips, and pointer input through
// the real interface (presses, the selection band, drags, drops and their refusals).
#include "game/vellmar/ui/grid/item_grid.hpp"

#include "engine/core/translation.hpp"
#include "engine/ui/option_button.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"

namespace vellmar {
namespace {

using testing::GridTest;
using Cell = Grid::Cell;
using engine::ui::vec2;
namespace ui = engine::ui;

// A divisor of the cell count gives full rows with no ragged last one. For example, 7 x 5 is 35
// cells, whose divisors are 1, 5, 7 and 35, so a limit of 6 gives 5 columns. A prime count above
// the limit, such as 13, falls back to 1, and so does a grid with no cells.
TEST(BoardMapping, StorageColumnsIsTheLargestDivisorWithinTheLimit) {
  const struct {
    int w, h, limit, columns;
  } cases[] = {{6, 5, 12, 10}, {12, 2, 12, 12}, {9, 2, 12, 9}, {13, 1, 12, 1},
               {7, 1, 12, 7},  {0, 0, 12, 1},   {7, 5, 6, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w * c.h) + " cells, limit " + std::to_string(c.limit));
    EXPECT_EQ(Board::storage_columns(Grid::create(c.w, c.h), c.limit), c.columns);
  }
}

// Both mappings go through the running index. The 35 cells fill 12 display columns in three rows,
// the last holding 35 - 24 = 11, so display (11, 2) would be index 35, one past the end. Stored
// (6, 1) is index 1 * 7 + 6 = 13, which is display (1, 1).
TEST_F(GridTest, ReflowedCellsMapBothWaysAndSizeTheBoard) {
  Board* bag = board_at({0, 0}, 7, 5);
  bag->display_columns = 12;
  EXPECT_EQ(bag->combined_minimum_size(), vec2(12 * 32, 3 * 32));
  EXPECT_EQ(bag->stored_cell({11, 2}), (Cell{-1, -1})) << "past the capacity";
  EXPECT_EQ(bag->stored_cell({12, 0}), (Cell{-1, -1})) << "past the display width";
  EXPECT_EQ(bag->visual_cell({6, 1}), (Cell{1, 1}));
  EXPECT_EQ(bag->stored_cell({1, 1}), (Cell{6, 1}));
  EXPECT_EQ(bag->cell_at({32 + 5, 32 + 5}), (Cell{6, 1}));

  Board* small = board_at({0, 200}, 3, 1);
  small->display_columns = 8;
  EXPECT_EQ(small->combined_minimum_size(), vec2(3 * 32, 32)) << "one row as wide as the capacity";
  // Zero display columns turns reflowing off, and the cell comes back as given even though this
  // board is only 3 x 1. Code that asks has to check the range itself.
  small->display_columns = 0;
  EXPECT_EQ(small->stored_cell({5, 4}), (Cell{5, 4})) << "own shape: callers bound it";
  // Cell sizes have a floor of 8, so 5 is raised to it.
  small->set_cell_size(5);
  EXPECT_EQ(small->cell_size(), 8);

  // The scale is the smaller of 36 / 64 and 32 / 32, so the icon is 36 x 18. It is centred down
  // the area: 2 + (32 - 18) / 2 = 9 from the top.
  const auto r = Board::icon_rect({64, 32}, 40, true);
  EXPECT_EQ(r.size, vec2(36, 18)) << "width-bound in the 36 x 32 area";
  EXPECT_EQ(r.position, vec2(2, 2 + (32 - 18) / 2.0f));
}

TEST_F(GridTest, SetGridKeepsLiveSelectionAndMarksAndClampsTheCursor) {
  Board* b = board_at({0, 0}, 10, 5);
  const int a = put(b, "wood", {0, 0}), c = put(b, "rock", {1, 0}), d = put(b, "hay", {2, 0});
  b->selected_ids = {a, c, d};
  // 99 is the id of no piece. It shows that marks are kept as given, while selected ids are
  // dropped once their piece is gone.
  b->marked_ids = {c, 99};
  b->pad_cell = {9, 4};
  ItemGridRecord next = Grid::create(4, 3);
  // The rock keeps its id but changes cell, so the selection has to follow ids and not places.
  ASSERT_TRUE(Grid::put_at(next, "rock", engine::Value::object(), 1, {1, 1}, c));
  b->set_grid(next);
  EXPECT_EQ(b->selected_ids, std::vector<int>{c});
  EXPECT_EQ(b->marked_ids, (std::vector<int>{c, 99}));
  // Each axis is clamped on its own to the last cell of the 4 x 3 grid: 9 becomes 3 and 4 becomes
  // 2.
  EXPECT_EQ(b->pad_cell, (Cell{3, 2}));
  // With no cells there is no last one, and the cursor rests at (0, 0) instead of going negative.
  b->set_grid(Grid::create(0, 0));
  EXPECT_EQ(b->pad_cell, (Cell{0, 0}));
}

TEST_F(GridTest, TooltipsNameThePieceOrTheCansWater) {
  Board* b = board_at({0, 0}, 4, 1);
  put(b, "wood", {0, 0}, 5);
  put(b, "watering_can", {1, 0}, 1, {{"water", 0}});
  put(b, "watering_can", {2, 0}, 1, {{"water", 7}});
  frame();
  const std::string wood = Catalog::NAMES().at("wood");
  // Cells are 32 wide, so x = 5, 37, 69 and 101 are each 5 units inside cells 0 to 3.
  EXPECT_EQ(b->tooltip_at({5, 5}), wood + "\u3000" + "5 / 30");
  // An empty can shows the refill hint; one holding water shows its level instead, never both.
  EXPECT_NE(b->tooltip_at({37, 5}).find(engine::tr("ITEM_CAN_REFILL")), std::string::npos);
  const std::string full = b->tooltip_at({69, 5});
  EXPECT_NE(full.find("7 / 12"), std::string::npos) << full;
  EXPECT_EQ(full.find(engine::tr("ITEM_CAN_REFILL")), std::string::npos);
  EXPECT_EQ(b->tooltip_at({101, 5}), "") << "empty cell";
  b->show_item_names = false;
  EXPECT_EQ(b->tooltip_at({5, 5}), "");
}

TEST_F(GridTest, PressesEmitOnlyOnTheSamePieceAndGroupsStay) {
  Board* b = board_at({0, 0}, 4, 2);
  const int a = put(b, "wood", {0, 0}), c = put(b, "rock", {1, 0});
  put(b, "hay", {2, 0});
  std::vector<int> pressed;
  b->piece_pressed.connect([&](int id) { pressed.push_back(id); });
  frame();
  down(centre(b, {0, 0}));
  up(centre(b, {0, 0}));
  EXPECT_EQ(pressed, std::vector<int>{a});
  // No drop listener is connected in this test, so the move to the next piece starts no drag and
  // what is left is a press that ends on the wrong piece.
  down(centre(b, {0, 0}));
  up(centre(b, {1, 0}));
  EXPECT_EQ(pressed, std::vector<int>{a}) << "released over another piece";

  b->selected_ids = {a, c};
  // Pressing a member of a group neither emits nor breaks the group up, so that the same press can
  // go on to drag all of it.
  down(centre(b, {1, 0}));
  up(centre(b, {1, 0}));
  EXPECT_EQ(pressed, std::vector<int>{a}) << "one piece of a group";
  EXPECT_EQ(b->selected_ids, (std::vector<int>{a, c}));
  // The selection is emptied by the press itself, before the release, and the release then emits
  // for the hay as usual.
  down(centre(b, {2, 0}));
  EXPECT_TRUE(b->selected_ids.empty()) << "an unselected piece empties the selection";
  up(centre(b, {2, 0}));
  EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(GridTest, TheBandSelectsOnlyWithAGroupListener) {
  Board* b = board_at({0, 0}, 4, 2);
  const int a = put(b, "wood", {0, 0}), c = put(b, "rock", {1, 0});
  put(b, "hay", {3, 1});
  b->piece_dropped.connect([](Board*, int, Cell, int) {});
  frame();
  // Cell (2, 1) is empty; a band starts on a free cell, not on a piece.
  down(centre(b, {2, 1}));
  EXPECT_FALSE(b->selecting) << "no group listener";
  up(centre(b, {2, 1}));
  b->group_dropped.connect([](Board*, std::vector<int>, Cell) {});
  down(centre(b, {2, 1}));
  EXPECT_TRUE(b->selecting);
  // The band runs from the press at (80, 48) to (20, 10). It overlaps the tiles of the wood, 0 to
  // 32 across, and the rock, 32 to 64, while the hay's tile begins at 96.
  motion(vec2(20, 10));
  up(vec2(20, 10));
  EXPECT_FALSE(b->selecting);
  EXPECT_EQ(b->selected_ids, (std::vector<int>{a, c}));
  // A band of no size inside a tile takes that tile's piece; touching edges take nothing.
  b->press_point = {33, 5};
  b->update_selection({33, 5});
  EXPECT_EQ(b->selected_ids, std::vector<int>{c});
  // (64, 32) is the lower right corner of the rock's tile. Counting shared edges as overlap would
  // select the rock here.
  b->press_point = {64, 32};
  b->update_selection({64, 32});
  EXPECT_TRUE(b->selected_ids.empty());
}

// Remembers the latest drop and how many there were. The starting values are ones no drop reports:
// (-1, -1) is a real answer for a drop off the cells and -1 a real quantity, so the cell starts at
// (-9, -9) and the quantity at 0.
struct DropLog {
  Board* source = nullptr;
  int id = -1;
  Cell cell{-9, -9};
  int quantity = 0;
  int count = 0;
};

TEST_F(GridTest, DragsCarryWholeStacksOneUnitOrGroupsToAnotherBoard) {
  Board* from = board_at({0, 0}, 4, 2);
  Board* to = board_at({300, 0}, 4, 2);
  const int five = put(from, "wood", {0, 0}, 5), one = put(from, "rock", {1, 0}, 1);
  DropLog log;
  to->piece_dropped.connect([&](Board* s, int id, Cell cell, int q) {
    // The braces are evaluated before the assignment, so `log.count` is still the old count.
    log = {s, id, cell, q, log.count + 1};
  });
  // The source needs a drop listener of its own, even one that does nothing, or its pieces can't
  // be dragged.
  from->piece_dropped.connect([](Board*, int, Cell, int) {});
  frame();

  // Ctrl at the press carries a single unit, and the drag is held so that its middle state can be
  // checked.
  drag(centre(from, {0, 0}), centre(to, {2, 1}), true, true);
  ASSERT_TRUE(gui.dragging());
  EXPECT_EQ(from->dragging_id, five);
  EXPECT_EQ(drawn_texts("4"), 1) << "the rest of the stack stays while one unit is carried";
  // The pointer goes from cell (2, 1) to (1, 1) and then creeps along inside it. Neither the
  // change of hovered cell nor the small steps may redraw a board.
  const int redraws = from->redraw_count() + to->redraw_count();
  for (int i = 0; i < 5; ++i) motion(centre(to, {1, 1}) + vec2(float(i), 0));
  draw();
  EXPECT_EQ(from->redraw_count() + to->redraw_count(), redraws) << "motion redraws no grid";
  up(centre(to, {2, 1}));
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(log.source, from);
  EXPECT_EQ(log.id, five);
  EXPECT_EQ(log.cell, (Cell{2, 1}));
  EXPECT_EQ(log.quantity, 1);
  // The listener only logs, and the board leaves the moving of units to its listener. The source's
  // grid is therefore unchanged and its full 5 is drawn again.
  EXPECT_EQ(from->dragging_id, -1);
  EXPECT_EQ(drawn_texts("4"), 0);
  EXPECT_EQ(drawn_texts("5"), 1);

  drag(centre(from, {1, 0}), centre(to, {3, 0}), true);
  EXPECT_EQ(log.id, one);
  // A quantity of -1 stands for the whole stack, also with Ctrl held when there is nothing to
  // split.
  EXPECT_EQ(log.quantity, -1) << "a stack of one goes whole";

  // Off the cells of the target: the listener hears (-1, -1) only on a reflowed board.
  to->display_columns = 3;
  to->relayout();
  frame();
  // Three columns show the 8 cells in three rows, the last holding two. The point lies in display
  // (2, 2), index 8, inside the board's rectangle but past its cells.
  drag(centre(from, {0, 0}), to->global_rect().position + vec2(2 * 32 + 5, 2 * 32 + 5));
  EXPECT_EQ(log.cell, (Cell{-1, -1}));
  EXPECT_EQ(log.quantity, -1);

  // A group keeps its shape: the offset runs from the anchor's display cell to the cell under
  // the drop, and a board without a group listener refuses it.
  to->display_columns = 0;
  to->relayout();
  from->selected_ids = {five, one};
  frame();
  drag(centre(from, {1, 0}), centre(to, {3, 1}));
  // The three drops so far were the single unit, the rock and the one off the cells. The refused
  // group isn't reduced to the piece under the pointer, although `to` does listen for single
  // pieces.
  EXPECT_EQ(log.count, 3) << "no group listener: refused";
  std::vector<int> ids;
  Cell offset{};
  to->group_dropped.connect([&](Board* s, std::vector<int> got, Cell off) {
    EXPECT_EQ(s, from);
    ids = got;
    offset = off;
  });
  // Set again so that this drag doesn't depend on what the refused one did to the selection.
  from->selected_ids = {five, one};
  drag(centre(from, {1, 0}), centre(to, {3, 1}));
  EXPECT_EQ(ids, (std::vector<int>{five, one}));
  // The rock at (1, 0) was grabbed and dropped on (3, 1), so the offset is (2, 1). The listener
  // adds it to every piece's cell.
  EXPECT_EQ(offset, (Cell{2, 1}));
}

TEST_F(GridTest, HooksAndListenersDecideWhetherDragsStartAndDropsLand) {
  Board* from = board_at({0, 0}, 4, 2);
  Board* to = board_at({300, 0}, 4, 2);
  put(from, "wood", {0, 0}, 5);
  frame();
  drag(centre(from, {0, 0}), centre(to, {0, 0}), false, true);
  EXPECT_FALSE(gui.dragging()) << "no drop listener on the source: no drag";
  // Ends the press that `hold` left open, before the next drag begins.
  up(centre(to, {0, 0}));

  int drops = 0;
  from->piece_dropped.connect([](Board*, int, Cell, int) {});
  to->piece_dropped.connect([&](Board*, int, Cell, int) { ++drops; });
  std::vector<Cell> asked;
  // Decides by cell: column 0 is refused and the others accept wood, so the two drags below differ
  // only in their target column.
  to->can_drop_at = [&](Board*, const GridDragRecord& rec, Cell cell) {
    asked.push_back(cell);
    return rec.item == "wood" && cell.x > 0;
  };
  drag(centre(from, {0, 0}), centre(to, {0, 0}));
  EXPECT_EQ(drops, 0);
  drag(centre(from, {0, 0}), centre(to, {1, 0}));
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(asked.empty());
  // This hook gets no cell. It refuses the drop on (1, 0), which `can_drop_at` has just allowed,
  // so both hooks must agree.
  to->accepts_drop = [](Board*, const std::vector<int>&) { return false; };
  drag(centre(from, {0, 0}), centre(to, {1, 0}));
  EXPECT_EQ(drops, 1);
  // Cleared so that the last refusal can come only from the source's `can_start_drag`.
  to->accepts_drop = nullptr;
  // True only for a null piece, so a press on the wood is locked.
  from->can_start_drag = [](Board*, const ItemPieceRecord* piece) { return piece == nullptr; };
  drag(centre(from, {0, 0}), centre(to, {1, 0}));
  EXPECT_EQ(drops, 1) << "a locked press drags nothing";
}

TEST_F(GridTest, TheFloatingIconsFollowThePointerAndTakeTheHoveredBoardsCellSize) {
  Board* from = board_at({0, 0}, 4, 2, 32);
  Board* to = board_at({300, 0}, 4, 2, 64);
  const int a = put(from, "wood", {0, 0}, 5), c = put(from, "rock", {1, 0}, 2);
  from->piece_dropped.connect([](Board*, int, Cell, int) {});
  from->group_dropped.connect([](Board*, std::vector<int>, Cell) {});
  to->piece_dropped.connect([](Board*, int, Cell, int) {});
  to->group_dropped.connect([](Board*, std::vector<int>, Cell) {});
  from->resize_drag_preview = to->resize_drag_preview = true;
  from->selected_ids = {a, c};
  frame();
  // x = 8 in a 32 wide cell is the quarter used below. The drag is held at (200, 200), which is on
  // neither board.
  drag(from->global_rect().position + vec2(8, 16), vec2(200, 200), false, true);
  ASSERT_EQ(from->preview_textures.size(), 2u);
  EXPECT_EQ(from->preview_board(), from);
  ui::Control* rock = from->preview_textures.at(c);
  const float x32 = rock->position().x;
  // Grabbed a quarter in from the left: the rock's icon sits one cell right of that.
  EXPECT_FLOAT_EQ(x32, (1 - 0.25f) * 32 + Board::ICON_INSET);
  EXPECT_EQ(rock->parent_control()->position(), vec2(200, 200)) << "the holder is at the pointer";
  motion(centre(to, {2, 1}));
  EXPECT_EQ(from->preview_board(), to);
  // The grab point is kept as a fraction of a cell, so the rock's offset grows from 24 to 48, plus
  // the inset, when the hovered board has cells of 64.
  EXPECT_FLOAT_EQ(rock->position().x, (1 - 0.25f) * 64 + Board::ICON_INSET);
  EXPECT_EQ(rock->parent_control()->position(), centre(to, {2, 1}));
  motion(vec2(250, 300));
  EXPECT_EQ(from->preview_board(), from) << "off the board: back to the source's size";
  EXPECT_FLOAT_EQ(rock->position().x, x32);
  // Released over no board. The icons and the layer under the root have to go then too, not only
  // after a drop that lands.
  up(vec2(250, 300));
  EXPECT_TRUE(from->preview_textures.empty());
  EXPECT_EQ(tree.root()->find_child("GridDragLayer", false), nullptr) << "the layer is gone";
}

TEST_F(GridTest, HidingTheBoardMidDragCancelsTheDragAndTheSelection) {
  Board* from = board_at({0, 0}, 4, 2);
  Board* to = board_at({300, 0}, 4, 2);
  const int a = put(from, "wood", {0, 0}, 5);
  from->piece_dropped.connect([](Board*, int, Cell, int) {});
  int drops = 0;
  to->piece_dropped.connect([&](Board*, int, Cell, int) { ++drops; });
  frame();
  from->selected_ids = {a};
  drag(centre(from, {0, 0}), centre(to, {1, 0}), false, true);
  ASSERT_TRUE(gui.dragging());
  // Hiding the source ends the interface's drag at once and clears the board's own drag state and
  // selection with it.
  from->hide();
  EXPECT_FALSE(gui.dragging());
  EXPECT_TRUE(from->selected_ids.empty());
  EXPECT_EQ(from->dragging_id, -1);
  // The button was still down when the drag was cancelled. Its release over a board that would
  // have taken the piece must deliver nothing.
  up(centre(to, {1, 0}));
  EXPECT_EQ(drops, 0);
}

TEST_F(GridTest, UnderTouchABoardWithoutPressListenerOnlyInspects) {
  Board* b = board_at({0, 0}, 4, 2);
  put(b, "wood", {0, 0}, 5);
  b->piece_dropped.connect([](Board*, int, Cell, int) {});
  frame();
  switch_to(game::Controls::TOUCH);
  // The drop listener connected above doesn't count here; what matters under touch is a listener
  // for presses.
  EXPECT_TRUE(b->touch_inspects());
  down(centre(b, {0, 0}));
  EXPECT_EQ(b->pressed_id, -1);
  up(centre(b, {0, 0}));
  int pressed = 0;
  b->piece_pressed.connect([&](int) { ++pressed; });
  // The answer follows the listeners as they are now: connecting one is enough, with no change of
  // mode or tool.
  EXPECT_FALSE(b->touch_inspects());
  b->set_touch_tool(TouchTool::SPLIT);
  down(centre(b, {0, 0}));
  // The split tool does for touch what Ctrl does for the mouse: the press is marked to carry one
  // unit. A tap without a drag still emits the press.
  EXPECT_TRUE(b->split_single);
  up(centre(b, {0, 0}));
  EXPECT_EQ(pressed, 1);
  // Choosing the inspect tool wins over the press listener.
  b->set_touch_tool(TouchTool::INSPECT);
  EXPECT_TRUE(b->touch_inspects());

  Board* other = board_at({0, 200}, 2, 2);
  auto* tools = Board::add_touch_tools(root, {b, other});
  ASSERT_EQ(tools->item_count(), 4);
  EXPECT_EQ(tools->item(2).text, "INPUT_SPLIT_MODE");
  EXPECT_TRUE(tools->visible());
  // The signal carries the tool's enum number, and one choice sets the tool on both boards the
  // picker was made for. `touch_tool` gives it as the game's own constant, `touch_tool_kind` as
  // the enum.
  tools->item_selected.emit(int(TouchTool::GROUP));
  EXPECT_EQ(b->touch_tool(), game::TouchItemArea::GROUP_SELECTION_TOOL);
  EXPECT_EQ(other->touch_tool_kind(), TouchTool::GROUP);
  switch_to(game::Controls::KEYBOARD);
  EXPECT_FALSE(tools->visible()) << "the picker is for touch only";
}

}  // namespace
}  // namespace vellmar
