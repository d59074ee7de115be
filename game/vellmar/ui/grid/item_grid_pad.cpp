// The grid pad driver: cursor moves, board cycling, lifting, placing, the quick action and
// cancelling, the keyboard mapping, and the legend with its selection line.
#include "game/vellmar/ui/grid/item_grid_pad.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::InputEvent;
using engine::InputType;
using game::Controls;

// The three tables share one index, which caps_ follows too: index 2 is GRID_MOVE, Enter and A.
// Reordering one means reordering all three.
const std::array<const char*, 6> ItemGridPad::ACTIONS = {
    "GRID_SELECT", "GRID_SWITCH", "GRID_MOVE", "GRID_SINGLE", "GRID_QUICK", "GRID_CANCEL"};
const std::array<const char*, 6> ItemGridPad::KEYS = {"↑↓←→",        "PgUp/PgDn", "Enter",
                                                      "Shift+Enter", "Space",     "Backspace"};
const std::array<const char*, 6> ItemGridPad::PAD = {"D-pad", "LB/RB", "A", "X", "Y", "B"};

ItemGridPad::ItemGridPad() : MarginContainer("ItemGridPad") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

// Builds the legend first, because _apply_input_mode and _on_focus_changed do nothing without it,
// then hooks up the boards and signals. The boards are kept as plain pointers and are not owned
// here.
void ItemGridPad::mount(std::vector<Board*> trays, MoveFn move, bool use_keyboard) {
  boards = std::move(trays);
  move_piece = std::move(move);
  keyboard = use_keyboard;
  add_to_group(game::PAD_CONTEXT_GROUP);

  auto row = std::make_unique<ui::HBoxContainer>("Legend");
  row->set_mouse_filter(ui::MouseFilter::IGNORE);
  row->add_theme_constant_override("separation", 11);
  legend_ = add_child(std::move(row));
  selection_ = SheetKit::label(legend_, "", 14, SheetKit::tone("jade")[2]);
  selection_->set_name("Selection");
  selection_->set_auto_translate(false);
  selection_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  for (std::size_t i = 0; i < ACTIONS.size(); ++i) {
    auto* pair = legend_->add_child(std::make_unique<ui::HBoxContainer>("Action"));
    pair->set_mouse_filter(ui::MouseFilter::IGNORE);
    pair->add_theme_constant_override("separation", 3);
    auto* box = pair->add_child(std::make_unique<ui::PanelContainer>("Cap"));
    box->set_mouse_filter(ui::MouseFilter::IGNORE);
    box->add_theme_stylebox_override("panel",
                                     SheetKit::flat_box(HudArt::INK, HudArt::INK, 5, {5, 2}));
    box->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    caps_[i] = SheetKit::label(box, "", 12, SheetKit::tone("night")[2]);
    // A cap shows a key name as it stands, so translation is turned off; the caption beside it is
    // given a translation key and leaves it on.
    caps_[i]->set_auto_translate(false);
    auto* caption = SheetKit::label(pair, ACTIONS[i], 13);
    caption->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  }

  for (Board* b : boards) {
    b->keyboard_navigation = keyboard;
    // The filter sees the board's events before its own pointer handling, and a true result
    // swallows them. Without keyboard use, the board's filter is left untouched.
    if (keyboard) b->input_filter = [this, b](InputEvent& e) { return _keyboard_input(b, e); };
  }
  links_ = std::make_unique<engine::Tracker>();
  const auto follow_focus = [this] {
    if (ui::Gui* g = gui())
      g->focus_changed.connect(*links_, [this](ui::Control*) { _on_focus_changed(); });
  };
  // A driver mounted outside the tree has to wait until it enters before it can follow the focus.
  if (is_inside_tree()) follow_focus();
  tree_entered.connect(*links_, follow_focus);
  visibility_changed.connect(*links_, [this] {
    if (!is_visible_in_tree()) cancel();
  });
  Controls::watch(*this, [this] { _apply_input_mode(); });
  _apply_input_mode();
}

bool ItemGridPad::_usable(const Board* b) const {
  return b && b->is_visible_in_tree() && b->capacity() > 0;
}

// The mounted board that has the focus, or null when the focus is elsewhere. Button presses act on
// this board.
Board* ItemGridPad::_tray() const {
  const ui::Gui* g = gui();
  ui::Control* f = g ? g->focus_owner() : nullptr;
  for (Board* b : boards)
    if (b == f) return b;
  return nullptr;
}

void ItemGridPad::_apply_input_mode() {
  if (!legend_) return;
  legend_->set_visible(Controls::mode() == Controls::PAD);
  // A hold does not survive a change of input mode. Cancelling also runs refresh, which swaps the
  // caps between key and pad names.
  cancel();
  // The legend was just shown for pad mode only, so its visibility stands for that mode here. In
  // keyboard mode it stays hidden until _on_focus_changed or a key press shows it.
  const bool focusable = legend_->visible() || (keyboard && Controls::mode() == Controls::KEYBOARD);
  for (Board* b : boards) {
    b->set_focus_mode(focusable ? ui::FocusMode::ALL : ui::FocusMode::NONE);
    b->queue_redraw();
  }
}

void ItemGridPad::_on_focus_changed() {
  if (!legend_) return;
  if (keyboard && Controls::mode() == Controls::KEYBOARD) {
    const ui::Gui* g = gui();
    legend_->set_visible(_tray() != nullptr && g && g->focus_shown());
  }
  if (!legend_->visible()) return;
  // A held piece may travel from board to board, but it is let go when the focus leaves them all.
  if (holding() && !_tray())
    cancel();
  else
    refresh();
}

// Lifting only copies the piece's record and never takes it off its board, so letting go has
// nothing to put back. A null source is what holding() tests, and refresh then clears the marks on
// the boards.
void ItemGridPad::cancel() {
  source = nullptr;
  held = engine::Value();
  quantity = 0;
  refresh();
}

void ItemGridPad::focus_first() {
  for (Board* b : boards)
    if (_usable(b)) {
      b->grab_focus(false);
      return;
    }
}

std::string ItemGridPad::_name(const std::string& item) const {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? item : it->second;
}

void ItemGridPad::refresh() {
  const std::string held_item = holding() ? engine::get_text(held, "item") : std::string();
  const int held_id = holding() ? int(engine::get_int(held, "id", -1)) : -1;
  for (Board* b : boards) {
    // Ids are looked up per board, so only the source board gets the held id; the others get -1
    // but still learn the item and quantity.
    b->pad_held_id = b == source ? held_id : -1;
    b->pad_held_item = held_item;
    b->pad_held_qty = holding() ? quantity : 0;
    b->_sync_pad_anim();
  }
  if (!legend_) return;
  const bool keys = Controls::mode() != Controls::PAD;
  for (std::size_t i = 0; i < caps_.size(); ++i) caps_[i]->set_text(keys ? KEYS[i] : PAD[i]);
  std::string line;
  if (holding()) {
    line = engine::format(engine::tr("PAD_GRID_HELD"), {_name(held_item), quantity});
  } else if (Board* tray = _tray()) {
    if (const ItemPieceRecord* piece = Grid::at_cell(tray->board, tray->pad_cell))
      line = _name(engine::get_text(*piece, "item")) + " × " + std::to_string(Grid::amount(*piece));
  }
  selection_->set_text(line);
  selection_->set_visible(!line.empty());
}

// Returns true when the press was used up. Keyboard input ends here as well, translated into pad
// buttons, so both follow the same rules. Nothing happens unless the legend is visible and a
// mounted board has the focus.
bool ItemGridPad::handle_pad_button(int button, bool pressed) {
  if (!pressed || !legend_visible()) return false;
  Board* tray = _tray();
  if (!tray) return false;
  if (button == engine::PAD_BUTTON_A && Controls::mode() == Controls::PAD &&
      Controls::state().pad_pointer_active && !holding())
    return false;  // the platform clicks at the pad pointer
  Cell step{0, 0};
  switch (button) {
    case engine::PAD_BUTTON_DPAD_LEFT:
      step = {-1, 0};
      break;
    case engine::PAD_BUTTON_DPAD_RIGHT:
      step = {1, 0};
      break;
    case engine::PAD_BUTTON_DPAD_UP:
      step = {0, -1};
      break;
    case engine::PAD_BUTTON_DPAD_DOWN:
      step = {0, 1};
      break;
    default:
      break;
  }
  if (step.x != 0 || step.y != 0) {
    // The step is taken in visible cells and turned back into a stored cell, so the cursor moves
    // the way the arrow points on screen. pad_cell itself holds stored cells, which is what
    // move_piece expects.
    const Cell v = tray->visual_cell(tray->pad_cell);
    const Cell t = tray->stored_cell({v.x + step.x, v.y + step.y});
    if (t.x < 0 || t.y < 0 || t.x >= tray->grid_w() || t.y >= tray->grid_h())
      return holding();  // free to leave the board unless a piece is held
    tray->pad_cell = t;
    tray->queue_redraw();
    tray->reveal_later();
    refresh();
    return true;
  }
  if (button == engine::PAD_BUTTON_LEFT_SHOULDER || button == engine::PAD_BUTTON_RIGHT_SHOULDER) {
    Controls::state().pad_pointer_active = false;
    const int n = int(boards.size());
    const int at = int(std::find(boards.begin(), boards.end(), tray) - boards.begin());
    const int dir = button == engine::PAD_BUTTON_LEFT_SHOULDER ? -1 : 1;
    for (int i = 1; i <= n; ++i) {
      // Adding n before the second remainder is needed because % keeps the sign in C++: with three
      // boards, at 0 and going left, -1 % 3 is -1, and (-1 + 3) % 3 is 2. The last round comes
      // back to the current board.
      Board* b = boards[std::size_t(((at + dir * i) % n + n) % n)];
      if (!_usable(b)) continue;
      b->grab_focus(Controls::mode() != Controls::PAD);
      break;
    }
    return true;
  }
  // With nothing held, B falls through to the return of false below, so the press stays free for
  // other uses.
  if (button == engine::PAD_BUTTON_B && holding()) {
    cancel();
    return true;
  }
  const ItemPieceRecord* piece = Grid::at_cell(tray->board, tray->pad_cell);
  if (button == engine::PAD_BUTTON_Y) {
    // The same signal as a press with the pointer. While a piece is held the button does nothing
    // but is still used up.
    if (!holding() && piece) tray->piece_pressed.emit(int(engine::get_int(*piece, "id")));
    refresh();
    return true;
  }
  if (button != engine::PAD_BUTTON_A && button != engine::PAD_BUTTON_X) return false;
  const bool one = button == engine::PAD_BUTTON_X;
  if (!holding()) {
    if (piece) {
      source = tray;
      held = *piece;
      // X lifts one unit and A the whole stack.
      quantity = one ? 1 : Grid::amount(*piece);
      refresh();
    }
    return true;
  }
  const int id = int(engine::get_int(held, "id", -1));
  const ItemPieceRecord* now = Grid::find_piece(source->board, id);
  // The board may have changed since the lift, so the whole record is compared, and any difference
  // lets the piece go instead of moving something else. Choosing the held piece's own place also
  // just puts it down.
  if (!source->is_visible_in_tree() || !now || *now != held || (tray == source && piece == now)) {
    cancel();
    return true;
  }
  const int units = one ? 1 : quantity;
  // The move function can run code that cancels the hold, for instance by hiding the page, so
  // source is checked again before it is used. A refused move keeps the piece held.
  if (move_piece && move_piece(source, id, tray->pad_cell, units, tray) && source) {
    quantity -= units;
    const ItemPieceRecord* left = Grid::find_piece(source->board, id);
    if (quantity <= 0 || !left) {
      cancel();
    } else {
      // The record has changed with the move, and an old copy would fail the comparison at the
      // next placing. Of 5 held, X leaves 4 and renews the copy; A then places 4, reaches 0 and
      // ends the hold.
      held = *left;
    }
  }
  refresh();
  return true;
}

bool ItemGridPad::_keyboard_input(Board* board, InputEvent& event) {
  if (Controls::mode() != Controls::KEYBOARD) return false;
  // A mouse press ends keyboard use of the grid, but returning false lets the board still handle
  // the press itself.
  if (event.type == InputType::MOUSE_BUTTON && event.pressed) {
    cancel();
    if (legend_) legend_->hide();
    return false;
  }
  // Shift is not ruled out here, because with Enter it selects the single unit.
  if (event.type != InputType::KEY || !event.pressed || event.ctrl || event.meta || event.alt)
    return false;
  int button = -1;
  bool direction = false;
  switch (event.keycode) {
    case engine::KEY_LEFT:
      button = engine::PAD_BUTTON_DPAD_LEFT, direction = true;
      break;
    case engine::KEY_RIGHT:
      button = engine::PAD_BUTTON_DPAD_RIGHT, direction = true;
      break;
    case engine::KEY_UP:
      button = engine::PAD_BUTTON_DPAD_UP, direction = true;
      break;
    case engine::KEY_DOWN:
      button = engine::PAD_BUTTON_DPAD_DOWN, direction = true;
      break;
    case engine::KEY_ENTER:
    case engine::KEY_KP_ENTER:
      button = event.shift ? engine::PAD_BUTTON_X : engine::PAD_BUTTON_A;
      break;
    case engine::KEY_SPACE:
      button = engine::PAD_BUTTON_Y;
      break;
    case engine::KEY_BACKSPACE:
      button = engine::PAD_BUTTON_B;
      break;
    case engine::KEY_PAGE_UP:
      button = engine::PAD_BUTTON_LEFT_SHOULDER;
      break;
    case engine::KEY_PAGE_DOWN:
      button = engine::PAD_BUTTON_RIGHT_SHOULDER;
      break;
    default:
      return false;
  }
  // Only the arrows repeat while held down; a repeating Enter would lift and place in turn.
  if (event.echo && !direction) return false;
  const ui::Gui* g = gui();
  // handle_pad_button refuses to act without a focused board and a visible legend, so both are
  // seen to first. The first key press therefore already takes effect.
  if (!board->has_focus() || !g || !g->focus_shown()) board->grab_focus(true);
  if (legend_) legend_->show();
  return handle_pad_button(button, true);
}

}  // namespace vellmar
