// The grid control on screen: tooltips per piece through the interface, the cursor's pulse only
// while it shows, scrolling the cursor into view through nested scroll areas, and what the
// drawing shows of held, selected and marked pieces, counts and the active slot.
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"

namespace vellmar {
namespace {

using testing::GridTest;
using Cell = Grid::Cell;
using engine::Color;
using engine::ui::vec2;
namespace ui = engine::ui;

TEST_F(GridTest, TheInterfaceAsksForTheTooltipOfThePointsPiece) {
  Board* b = board_at({0, 0}, 4, 1);
  put(b, "wood", {0, 0}, 5);
  put(b, "rock", {1, 0}, 2);
  frame();
  // The pointer only has to rest on the cell; the tooltip is asked for once process() has let a
  // full second pass.
  motion(centre(b, {0, 0}), 0);
  gui.process(1.0);
  ASSERT_NE(gui.tooltip(), nullptr);
  EXPECT_EQ(gui.tooltip()->find_named<ui::Label>("TooltipLabel")->text(),
            Catalog::NAMES().at("wood") + "\u3000" + "5 / 30");
  motion(centre(b, {1, 0}), 0);
  // Checked before any further processing: moving onto the other piece must drop the old text at
  // once, and a new tooltip has to earn its own delay.
  EXPECT_EQ(gui.tooltip(), nullptr) << "another piece, another text";
  gui.process(1.0);
  ASSERT_NE(gui.tooltip(), nullptr);
  motion(centre(b, {3, 0}), 0);
  gui.process(1.0);
  EXPECT_EQ(gui.tooltip(), nullptr) << "an empty cell has none";
}

TEST_F(GridTest, TheCursorPulsesOnlyWhileItShows) {
  Board* b = board_at({0, 0}, 4, 2);
  b->set_focus_mode(ui::FocusMode::ALL);
  frame();
  switch_to(game::Controls::PAD);
  frame();
  // Pad mode alone is not enough. Without focus there is no cursor, so the board must not ask for
  // frames either.
  EXPECT_FALSE(b->cursor_visible());
  EXPECT_FALSE(b->is_processing());
  b->grab_focus(false);
  EXPECT_TRUE(b->cursor_visible());
  const int redraws = b->redraw_count();
  for (int i = 0; i < 3; ++i) {
    frame(0.1);
    draw();
  }
  // Three frames of 0.1 s add up to a phase of 0.3, with one redraw for each frame.
  EXPECT_NEAR(b->cursor_phase(), 0.3f, 1e-4);
  EXPECT_EQ(b->redraw_count(), redraws + 3);
  b->release_focus();
  frame(0.1);
  EXPECT_FALSE(b->is_processing()) << "the first frame without a cursor stops";
  draw();
  // The baseline is taken after this draw because the frame that drops the cursor may itself
  // repaint the board; only later frames must leave the count alone.
  const int still = b->redraw_count();
  frame(0.1);
  draw();
  EXPECT_EQ(b->redraw_count(), still);

  // In keyboard mode only shown focus with keyboard navigation shows the cursor.
  switch_to(game::Controls::KEYBOARD);
  b->grab_focus(true);
  EXPECT_FALSE(b->cursor_visible());
  b->keyboard_navigation = true;
  EXPECT_TRUE(b->cursor_visible());
  // Keyboard navigation is still on here, so this shows that the unshown focus by itself is enough
  // to hide the cursor.
  b->grab_focus(false);
  EXPECT_FALSE(b->cursor_visible());
}

TEST_F(GridTest, RevealingTheCursorScrollsEveryEnclosingArea) {
  auto* outer = add(std::make_unique<ui::ScrollContainer>("Outer"));
  outer->set_size({200, 100});
  auto* column = outer->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  // At 150 high the spacer is taller than the outer area's 100, so the inner area starts out of
  // sight and scrolling the inner one alone could not reveal the tile.
  column->add_child(std::make_unique<ui::Control>("Spacer"))->set_custom_minimum_size({10, 150});
  auto* inner = column->add_child(std::make_unique<ui::ScrollContainer>("Inner"));
  inner->set_custom_minimum_size({180, 64});
  auto* b = inner->add_child(std::make_unique<Board>());
  b->set_grid(Grid::create(4, 8));
  b->set_focus_mode(ui::FocusMode::ALL);
  frame();
  switch_to(game::Controls::PAD);
  // With cells 32 high, row 6 begins at 192, well past the inner window of 64.
  b->pad_cell = {1, 6};
  b->grab_focus(false);
  frame();  // the reveal runs once the focus event is done
  EXPECT_GT(inner->scroll_vertical(), 0.0f);
  // The global rectangle already includes both scroll offsets, so comparing it with the outer area
  // proves the whole height of the tile is visible.
  const ui::Rect2 tile = b->cell_anchor()->global_rect();
  const ui::Rect2 seen = outer->global_rect();
  EXPECT_GE(tile.position.y, seen.position.y);
  EXPECT_LE(tile.end().y, seen.end().y);
}

TEST_F(GridTest, TheDrawingShowsHeldSelectedAndMarkedPiecesCountsAndTheSlot) {
  Board* b = board_at({0, 0}, 4, 1);
  const int a = put(b, "wood", {0, 0}, 5), c = put(b, "rock", {1, 0}, 1),
            d = put(b, "hay", {2, 0}, 3);
  b->selected_ids = {c};
  b->marked_ids = {d};
  b->pad_held_id = a;
  // Column 3 holds no piece, so the bar found below belongs to the slot and not to an item.
  b->active_slot = 3;
  b->queue_redraw();
  draw();
  // Counts filled rectangles of exactly this colour and one cell (32) wide, so the same colour
  // used at another width does not count.
  const auto fills = [&](Color want) {
    int n = 0;
    for (const auto& cmd : list.commands())
      n += cmd.kind == engine::DrawKind::RECT && cmd.style.fill == want && cmd.rect.w == 32;
    return n;
  };
  EXPECT_EQ(fills(Color::rgba8(0xF0C259B8)), 1) << "held";
  EXPECT_EQ(fills(Color::rgba8(0x57B89FB8)), 1) << "selected";
  EXPECT_EQ(fills(Color::rgba8(0xE6B64CC8)), 1) << "marked";
  EXPECT_EQ(drawn_texts("5"), 1);
  EXPECT_EQ(drawn_texts("1"), 0) << "single units carry no count";
  b->show_single_quantity = true;
  b->queue_redraw();
  EXPECT_EQ(drawn_texts("1"), 1);
  int slot_bars = 0;
  // The bar is inset by 3 on both sides of its cell: it starts at 3 * 32 + 3 = 99 and is 32 - 6 =
  // 26 wide.
  for (const auto& cmd : list.commands())
    slot_bars += cmd.kind == engine::DrawKind::RECT && cmd.style.fill == Color::rgb8(0x4DA87D) &&
                 cmd.rect.x == 3 * 32 + 3 && cmd.rect.w == 26;
  EXPECT_EQ(slot_bars, 1);
}

}  // namespace
}  // namespace vellmar
