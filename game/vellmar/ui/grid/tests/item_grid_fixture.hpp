// A kit scene with the shipped items for the grid control's tests: boards placed on the root,
// grids filled piece by piece, and pointer presses, drags and drops through the real interface.
#pragma once

#include <memory>
#include <string>

#include "engine/input/keys.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar::testing {

struct GridTest : KitTest {
  VillageScope config;
  using vec2 = engine::ui::vec2;

  GridTest() { load_shipped_translations(); }

  Board* board_at(vec2 at, int w, int h, int cell = 32) {
    auto* b = add(std::make_unique<Board>());
    b->set_position(at);
    b->set_cell_size(cell);
    b->set_grid(Grid::create(w, h));
    return b;
  }
  // Puts `amount` of `item` at a cell of the board's grid and shows it again.
  static int put(Board* b, const char* item, Grid::Cell cell, int amount = 1,
                 engine::Value marks = engine::Value::object()) {
    ItemGridRecord g = b->board;
    const int id = Grid::next_id(g);
    EXPECT_TRUE(Grid::put_at(g, item, marks, amount, cell, id)) << item;
    b->set_grid(g);
    return id;
  }
  // The canvas point at the centre of a stored cell of the board.
  static vec2 centre(const Board* b, Grid::Cell cell) {
    const Grid::Cell v = b->visual_cell(cell);
    const float c = float(b->cell_size());
    return b->global_rect().position + vec2((float(v.x) + 0.5f) * c, (float(v.y) + 0.5f) * c);
  }

  void motion(vec2 p, int mask = 1) {
    auto m = engine::InputEvent::mouse_motion(p, {0, 0});
    m.button_mask = mask;
    tree.input(m);
  }
  void down(vec2 p, bool ctrl = false, bool shift = false) {
    motion(p, 0);
    auto d = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p);
    d.button_mask = 1;
    d.ctrl = ctrl;
    d.shift = shift;
    tree.input(d);
  }
  void up(vec2 p) {
    auto u = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p);
    tree.input(u);
  }
  // Presses at `from`, moves past the drag threshold, then to `to`; releases unless `hold`.
  void drag(vec2 from, vec2 to, bool ctrl = false, bool hold = false) {
    down(from, ctrl);
    motion(from + vec2(12, 0));
    motion(to);
    if (!hold) up(to);
  }
  void key(int keycode, bool shift = false) {
    auto k = engine::InputEvent::key(keycode, true);
    k.shift = shift;
    tree.input(k);
    auto r = engine::InputEvent::key(keycode, false);
    tree.input(r);
  }
};

}  // namespace vellmar::testing
