// The grid control's state: the display mapping, showing a grid, focus and cursor visibility,
// tooltips, the touch tool picker, the paper frame and scrolling the cursor into view.
#include "game/vellmar/ui/grid/item_grid.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Value;

// Gives null when the reference holds no control or one that is not a Board, so a caller must test
// the result.
Board* GridDragRecord::source() const { return dynamic_cast<Board*>(item_grid_source.get()); }

Board::Board(std::string name) : Control(std::move(name)) {
  // A 1 by 1 record gives the size and lookup methods something to read before the first set_grid.
  board = Grid::create(1, 1);
  set_mouse_filter(ui::MouseFilter::STOP);
  set_process(false);  // only the cursor's pulse needs frames
  game::Controls::watch(*this, [this] { _sync_pad_anim(); });
}

Board::~Board() {
  // The layer may have been freed already, which leaves the raw pointer dangling. The weak token
  // is therefore tested before the pointer is used.
  if (drag_layer_ && !drag_layer_alive_.expired()) drag_layer_->queue_free();
}

// A negative size in the record counts as 0, so capacity() cannot go below 0.
int Board::grid_w() const { return std::max(0, int(engine::get_int(board, "w"))); }
int Board::grid_h() const { return std::max(0, int(engine::get_int(board, "h"))); }

// Twelve display columns over an 8-cell grid give 8. An empty grid gives 0, so code that divides
// by this width must guard against it.
int Board::display_width() const {
  return display_columns > 0 ? std::min(display_columns, capacity()) : grid_w();
}

void Board::set_cell_size(int pixels) {
  // At the floor of 8 pixels, icon_rect still has 4 pixels of width left after its two insets.
  cell_size_ = std::max(8, pixels);
  invalidate_minimum_size();
  queue_redraw();
}

void Board::set_grid(const ItemGridRecord& grid) {
  board = grid;
  const int w = grid_w(), h = grid_h();
  // std::clamp needs its upper bound at or above its lower one, so an empty grid takes the
  // separate branch to cell 0, 0.
  pad_cell = w * h > 0 ? Cell{std::clamp(pad_cell.x, 0, w - 1), std::clamp(pad_cell.y, 0, h - 1)}
                       : Cell{0, 0};
  // Pieces are matched by id, so one that merely moved in the new record stays selected. The
  // marked, held and dragged ids are not touched here.
  std::erase_if(selected_ids, [&](int id) { return Grid::find_piece(board, id) == nullptr; });
  invalidate_minimum_size();
  queue_redraw();
}

// Finds the largest divisor of the capacity within the limit, so that each row is full. 8 by 3 is
// 24 cells and gives 12 columns, 35 cells give 7, and 13 cells in one row fall back to 1.
int Board::storage_columns(const ItemGridRecord& grid, int limit) {
  const int capacity =
      std::max(0, int(engine::get_int(grid, "w"))) * std::max(0, int(engine::get_int(grid, "h")));
  if (capacity <= 0) return 1;
  for (int d = std::min(capacity, limit); d > 1; --d)
    if (capacity % d == 0) return d;
  return 1;
}

// Re-flow keeps the row-by-row index and changes only the width it is split by. On an 8-wide grid
// shown in 4 columns, stored (5, 1) is index 13 and appears at (1, 3).
Board::Cell Board::visual_cell(Cell stored) const {
  if (display_columns <= 0) return stored;
  const int w = std::max(1, display_width());
  const int index = stored.y * grid_w() + stored.x;
  return {index % w, index / w};
}

// The inverse of visual_cell while re-flow is on: shown (1, 3) in 4 columns is index 13, which is
// stored (5, 1) on an 8-wide grid.
Board::Cell Board::stored_cell(Cell v) const {
  if (display_columns <= 0) return v;
  const int W = display_width(), w = grid_w();
  const int index = v.y * W + v.x;
  // The column must be checked by itself, since column 4 of 4 would otherwise index the first cell
  // of the next row. The index check rejects the blanks after the last cell, and the test of w
  // comes before the division below.
  if (v.x < 0 || v.y < 0 || v.x >= W || index >= w * grid_h() || w <= 0) return {-1, -1};
  return {index % w, index / w};
}

Board::Cell Board::cell_at(vec2 local) const {
  const float c = float(cell_size_);
  // Rounds down rather than toward zero: a point 3 pixels left of the board gives column -1, where
  // a plain cast would give column 0.
  return stored_cell({int(std::floor(local.x / c)), int(std::floor(local.y / c))});
}

const ItemPieceRecord* Board::piece_at_point(vec2 local) const {
  return Grid::at_cell(board, cell_at(local));
}

// Fits the texture into the inset area, keeping its proportions, and centres it. In a 32-pixel
// cell the area is 28 by 28, so a 16 by 32 texture is scaled by 0.875 to 14 by 28 and starts at x
// 9. Small textures are enlarged the same way.
ui::Rect2 Board::icon_rect(vec2 texture, float pixels, bool water_meter) {
  ui::Rect2 area{{ICON_INSET, ICON_INSET}, {pixels - 2 * ICON_INSET, pixels - 2 * ICON_INSET}};
  if (water_meter) area.size.y = std::max(1.0f, area.size.y - (WATER_GAUGE_HEIGHT + 1));
  if (texture.x <= 0 || texture.y <= 0) return area;
  const float scale = std::min(area.size.x / texture.x, area.size.y / texture.y);
  const vec2 size = texture * scale;
  return {area.position + (area.size - size) * 0.5f, size};
}

ui::Rect2 Board::tile_of(Cell stored) const {
  const Cell v = visual_cell(stored);
  const float c = float(cell_size_);
  return {{v.x * c, v.y * c}, {c, c}};
}

ui::vec2 Board::_minimum_size() const {
  const int W = display_width();
  // Rounds up so a part-filled last row gets its height: 10 cells in 4 columns need 3 rows.
  const int rows = (capacity() + std::max(W, 1) - 1) / std::max(W, 1);
  return vec2(float(W), float(rows)) * float(cell_size_);
}

// --- Focus, cursor, animation -------------------------------------------------------------------

bool Board::cursor_visible() const {
  const ui::Gui* g = gui();
  if (!g || !has_focus()) return false;
  const auto mode = game::Controls::mode();
  if (mode == game::Controls::PAD) return true;
  // The keyboard shows the cursor only on boards that opted in, and only while the interface shows
  // focus. Touch and mouse end here with false.
  return keyboard_navigation && mode == game::Controls::KEYBOARD && g->focus_shown();
}

bool Board::touch_inspects() const {
  // A board without a piece_pressed listener treats every touch as inspection, whichever tool is
  // chosen.
  return game::Controls::mode() == game::Controls::TOUCH &&
         (touch_tool_ == TouchTool::INSPECT || piece_pressed.size() == 0);
}

void Board::_sync_pad_anim() {
  queue_redraw();
  // This only starts the animation. Stopping is left to _process, which notices that the cursor is
  // gone.
  if (is_visible_in_tree() && (cursor_visible() || pad_held_id >= 0)) _start_anim();
}

void Board::_start_anim() {
  animating_ = true;
  set_process(true);
}

void Board::_process(double dt) {
  if (!animating_) return;
  if (!is_visible_in_tree() || !(cursor_visible() || pad_held_id >= 0)) {
    // The first frame without a cursor stops the animation and draws the board still.
    animating_ = false;
    set_process(false);
    queue_redraw();
    return;
  }
  // The cursor is drawn from sin(5.2 * phase), and this wrap length is exactly 52 of its turns, so
  // the pulse does not jump. Changing either number can break that.
  phase_ = std::fmod(phase_ + float(dt), float(10 * 2 * std::numbers::pi));
  queue_redraw();
}

void Board::_on_focus_changed(bool focused) {
  _sync_pad_anim();
  if (focused) reveal_later();
}

void Board::_on_hover_changed(bool hovered) {
  if (hovered || over_id < 0) return;
  over_id = -1;
  // The end of a drag redraws anyway; the pointer leaving mid-drag must not.
  if (dragging_id < 0) queue_redraw();
}

void Board::_on_visibility_changed() { cancel_hidden_drag(); }

void Board::_enter_tree() {
  Control::_enter_tree();
  // A new tracker on each entry, dropped in _exit_tree, keeps the connections from doubling when
  // the board is put back into a tree.
  links_ = std::make_unique<engine::Tracker>();
  if (ui::Gui* g = gui()) {
    g->drag_ended.connect(*links_, [this] { _on_drag_ended(); });
    g->drag_moved.connect(*links_, [this](vec2 p) { _on_drag_moved(p); });
    // Shown and hidden focus look different, so a change of only that redraws too.
    g->focus_changed.connect(*links_, [this](ui::Control* c) {
      if (c == this) _sync_pad_anim();
    });
  }
  resized.connect(*links_, [this] { reveal_later(); });
  _sync_pad_anim();
}

void Board::_exit_tree() {
  links_.reset();
  Control::_exit_tree();
}

// --- Scrolling the cursor into view -------------------------------------------------------------

int Board::pad_piece_id() const {
  const ItemPieceRecord* piece = Grid::at_cell(board, pad_cell);
  return piece ? int(engine::get_int(*piece, "id")) : -1;
}

bool Board::step_pad_cursor(const engine::InputEvent& event) {
  const engine::InputMap& map = engine::Input::current().map();
  static constexpr std::pair<std::string_view, Cell> STEPS[] = {
      {"ui_left", {-1, 0}}, {"ui_right", {1, 0}}, {"ui_up", {0, -1}}, {"ui_down", {0, 1}}};
  for (const auto& [action, step] : STEPS) {
    if (!map.event_is_action_pressed(event, action, true)) continue;
    const Cell v = visual_cell(pad_cell);
    // The step is taken in shown cells and mapped back. With 8 stored and 4 shown columns, down
    // from stored (5, 0) goes from shown (1, 1) to (1, 2), which is stored (1, 1).
    const Cell to = stored_cell({v.x + step.x, v.y + step.y});
    if (to.x < 0) return false;
    pad_cell = to;
    return true;
  }
  return false;
}

void Board::reveal_later() {
  // Several requests before the deferred call runs share one reveal.
  if (reveal_queued_ || !is_inside_tree()) return;
  reveal_queued_ = true;
  // The board can be destroyed before the call runs, so the callback tests this token before it
  // touches any member.
  auto alive = std::weak_ptr<void>(tracker().token());
  tree()->call_deferred([this, alive] {
    if (alive.expired()) return;
    reveal_queued_ = false;
    reveal_cell();
  });
}

void Board::reveal_cell() {
  if (!is_visible_in_tree() || !cursor_visible() || capacity() <= 0) return;
  if (!anchor_) {
    // Cells are only drawn, while the scroll container reveals a control. A transparent child that
    // ignores the mouse therefore stands in for the tile, and later reveals reuse it.
    auto a = std::make_unique<ui::Control>("CellAnchor");
    a->set_mouse_filter(ui::MouseFilter::IGNORE);
    a->set_modulate({1, 1, 1, 0});
    anchor_ = add_child(std::move(a));
  }
  const ui::Rect2 r = tile_of(pad_cell);
  anchor_->set_position(r.position);
  anchor_->set_size(r.size);
  ui::ScrollContainer::reveal(anchor_);
}

// --- Tooltips -----------------------------------------------------------------------------------

std::string Board::tooltip_at(vec2 local) const {
  if (!show_item_names) return {};
  const ItemPieceRecord* piece = piece_at_point(local);
  if (!piece) return {};
  const std::string item = engine::get_text(*piece, "item");
  if (item == "watering_can") {
    const int water = int(engine::get_int(*piece, "water"));
    return engine::format(engine::tr("ITEM_CAN_TOOLTIP"),
                          {water, Homestead::can_capacity(),
                           water <= 0 ? engine::tr("ITEM_CAN_REFILL") : std::string()});
  }
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  // An item without a display name is shown by its id.
  const std::string name = it == names.end() || it->second.empty() ? item : it->second;
  return name + "\u3000" + std::to_string(Grid::amount(*piece)) + " / " +
         std::to_string(Grid::stack_limit(item));
}

// --- Touch tools and the paper frame ------------------------------------------------------------

ui::OptionButton* Board::add_touch_tools(ui::Control* parent, std::vector<Board*> boards) {
  auto* picker = parent->add_child(std::make_unique<ui::OptionButton>("TouchTools"));
  // The order must match TouchTool, because the chosen index is cast straight to it: index 2
  // becomes SPLIT.
  for (const char* key : {"INPUT_TAP", "INPUT_INSPECT", "INPUT_SPLIT_MODE", "INPUT_GROUP_MODE"})
    picker->add_item(key);
  picker->select(int(TouchTool::MOVE));
  // Weak references let a board go away before the picker does; the cast below skips those that
  // are gone.
  std::vector<ui::ControlRef> refs(boards.begin(), boards.end());
  picker->item_selected.connect(picker->tracker(), [refs](int index) {
    for (const ui::ControlRef& r : refs)
      if (auto* b = dynamic_cast<Board*>(r.get())) b->set_touch_tool(TouchTool(index));
  });
  const auto follow = [picker] {
    picker->set_visible(game::Controls::mode() == game::Controls::TOUCH);
  };
  follow();
  game::Controls::watch(*picker, follow);
  return picker;
}

ui::PanelContainer* Board::_dress_pack_frame(ui::Control* parent,
                                             std::unique_ptr<ui::PanelContainer> frame) {
  ui::PanelContainer* f = parent->add_child(std::move(frame));
  f->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  f->set_size_flags_vertical(ui::SIZE_SHRINK_BEGIN);
  ui::StyleBox box;
  box.bg_color = engine::Color::rgb8(0xE1D4BB);
  box.corner_radius = 4;
  box.set_content_margins(3, 3);
  box.border_width = 1;
  box.border_color = engine::Color::rgb8(0xB49A74);
  f->add_theme_stylebox_override("panel", ui::make_style(box));
  return f;
}

engine::ui::TextureInfo Board::_icon(const std::string& item) {
  // A new goods revision empties the whole cache. Until then each item is looked up once and its
  // result kept, whatever it was.
  if (icons_revision_ != Goods::revision()) {
    icons_.clear();
    icons_revision_ = Goods::revision();
  }
  auto it = icons_.find(item);
  if (it == icons_.end()) it = icons_.emplace(item, HudArt::item_icon(item)).first;
  return it->second;
}

}  // namespace vellmar
