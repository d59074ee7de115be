// The grid control's pointer and touch input: hover, presses and releases, the selection band,
// and carrying pieces between grid controls with the interface's drag and drop.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::InputEvent;
using engine::InputType;
using ui::Rect2;
using ui::vec2;

namespace {
bool contains(const std::vector<int>& v, int id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}
bool touch_mode() { return game::Controls::mode() == game::Controls::TOUCH; }
// No piece, or a piece without an id, reads as -1, the value pressed_id and over_id also use for
// none.
int id_of(const ItemPieceRecord* piece) {
  return piece ? int(engine::get_int(*piece, "id", -1)) : -1;
}
// The band overlaps [lo, hi) on one axis; a band of no size there counts where it lies.
bool overlaps(float a, float b, float lo, float hi) {
  // The general test would miss a band of no size lying exactly on lo: with 32 against [32, 64),
  // 32 < 32 fails. Here it counts in the tile that starts at 32 and not in one that ends there.
  if (a == b) return lo <= a && a < hi;
  return lo < b && a < hi;
}
}  // namespace

void Board::_gui_input(InputEvent& event) {
  if (input_filter && input_filter(event)) {
    accept_event();
    return;
  }
  if (event.type == InputType::MOUSE_MOTION) {
    // While a band is drawn, motion only stretches it and the hovered piece stays as it was.
    if (selecting) {
      update_selection(event.position);
      accept_event();
      return;
    }
    const int id = id_of(piece_at_point(event.position));
    if (id != over_id) {
      over_id = id;
      queue_redraw();
    }
    return;
  }
  if (event.type != InputType::MOUSE_BUTTON || event.button != engine::MOUSE_BUTTON_LEFT) return;
  if (touch_inspects()) return;
  const vec2 p = event.position;
  if (event.pressed) {
    const ItemPieceRecord* piece = piece_at_point(p);
    pressed_id = id_of(piece);
    // Worked out anew on every press and read later by get_drag_data, which then carries one unit.
    // A piece of one unit is never marked as split.
    split_single = (event.ctrl || (touch_mode() && touch_tool_ == TouchTool::SPLIT)) && piece &&
                   Grid::amount(*piece) > 1;
    press_point = p;
    // The callback is also asked when the press hits no piece, so it must cope with null. A
    // refusal bars the band too, and clearing pressed_id below keeps the release from emitting
    // piece_pressed.
    const bool locked = can_start_drag && !can_start_drag(this, piece);
    // A band needs a listener for group_dropped, since a group could not be dropped otherwise.
    // With the touch group tool, a press on a selected piece starts no band, so that the group can
    // be dragged.
    const bool band =
        !locked && group_dropped.size() > 0 &&
        (!piece || event.shift ||
         (touch_mode() && touch_tool_ == TouchTool::GROUP && !contains(selected_ids, pressed_id)));
    if (locked) pressed_id = -1;
    if (band) {
      selecting = true;
      // The band still has no size here, so it selects what lies under the press. It is measured
      // from press_point, which must be set before this call.
      update_selection(p);
    } else if (!contains(selected_ids, pressed_id)) {
      selected_ids.clear();
    }
    queue_redraw();
    accept_event();
    return;
  }
  if (selecting) {
    update_selection(p);
    selecting = false;
    pressed_id = -1;
  } else if (selected_ids.size() > 1 && contains(selected_ids, pressed_id)) {
    // Letting go of one piece of a group keeps the group and is no press.
  } else if (pressed_id >= 0 && id_of(piece_at_point(p)) == pressed_id) {
    const int id = pressed_id;
    // The id is copied and the field cleared before the signal, so a listener that comes back to
    // this board finds no press pending.
    pressed_id = -1;
    piece_pressed.emit(id);
  }
  queue_redraw();
  accept_event();
}

void Board::update_selection(vec2 point) {
  selection_end = point;
  // Sorting the corners lets the band be drawn in any direction: from (90, 70) to (10, 20) gives a
  // = (10, 20) and b = (90, 70). The selection is rebuilt on each call, so a shrinking band lets
  // pieces go.
  const vec2 a = glm::min(press_point, selection_end), b = glm::max(press_point, selection_end);
  selected_ids.clear();
  const engine::Value* pieces = engine::find(board, "pieces");
  if (pieces && pieces->is_array()) {
    for (const engine::Value& piece : *pieces) {
      const Rect2 t = tile_of({int(engine::get_int(piece, "x")), int(engine::get_int(piece, "y"))});
      if (overlaps(a.x, b.x, t.position.x, t.end().x) &&
          overlaps(a.y, b.y, t.position.y, t.end().y))
        selected_ids.push_back(int(engine::get_int(piece, "id")));
    }
  }
  queue_redraw();
}

void Board::clear_selection() {
  selected_ids.clear();
  selecting = false;
  pressed_id = -1;
  queue_redraw();
}

// --- Dragging out -------------------------------------------------------------------------------

std::any Board::get_drag_data(vec2 at) {
  if (selecting || touch_inspects()) return {};
  // The pointer may have moved on before the drag starts, so the piece is taken from where the
  // press began; the given point serves only when no press is recorded.
  const ItemPieceRecord* piece = piece_at_point(pressed_id >= 0 ? press_point : at);
  if (!piece || piece_dropped.size() == 0) return {};
  if (can_start_drag && !can_start_drag(this, piece)) return {};
  // The press has become a drag, so its release must not count as a press. From here until
  // _on_drag_ended, a dragging_id of 0 or more marks this board as the source.
  pressed_id = -1;
  const int id = id_of(piece);
  dragging_id = id;
  GridDragRecord rec;
  rec.item_grid_source = this;
  rec.id = id;
  rec.item = engine::get_text(*piece, "item");
  rec.rot = int(engine::get_int(*piece, "rot"));
  const Cell v =
      visual_cell({int(engine::get_int(*piece, "x")), int(engine::get_int(*piece, "y"))});
  // Where within its visible cell the piece is held, from 0 to 1 on each axis. With cells of 32, a
  // press at (80, 40) on visible cell (2, 1) gives (2.5, 1.25) - (2, 1) = (0.5, 0.25).
  rec.grab = glm::clamp(press_point / float(cell_size_) - vec2(float(v.x), float(v.y)), vec2(0.0f),
                        vec2(1.0f));
  // A split wins over a group. With neither, the record names just the one piece and drop_data
  // reports its quantity as -1.
  if (split_single)
    rec.quantity = 1;
  else if (selected_ids.size() > 1 && contains(selected_ids, id))
    rec.ids = selected_ids;
  preview_grid = this;
  drag_record_ = rec;

  // The floating icons live on a layer of their own above everything; the interface's own drag
  // preview is not used.
  auto layer = std::make_unique<ui::CanvasLayer>("GridDragLayer", DRAG_LAYER);
  auto holder = std::make_unique<ui::Control>("GridDragHolder");
  holder->set_mouse_filter(ui::MouseFilter::IGNORE);
  drag_holder_ = layer->add_child(std::move(holder));
  for (int k : rec.ids ? *rec.ids : std::vector<int>{id}) {
    const ItemPieceRecord* p = Grid::find_piece(board, k);
    if (!p) continue;
    auto icon = std::make_unique<ui::TextureRect>("DragIcon");
    icon->set_texture(_icon(engine::get_text(*p, "item")));
    icon->set_ignore_texture_size(true);
    icon->set_stretch_mode(ui::StretchMode::SCALE);
    icon->set_mouse_filter(ui::MouseFilter::IGNORE);
    preview_textures[k] = drag_holder_->add_child(std::move(icon));
  }
  // The root takes ownership of the layer, so this board keeps plain pointers and a token that
  // tells whether the layer still lives.
  drag_layer_ = static_cast<ui::CanvasLayer*>(tree()->root()->add_child(std::move(layer)));
  drag_layer_alive_ = drag_layer_->tracker().token();
  if (ui::Gui* g = gui()) drag_holder_->set_position(g->mouse_position());
  update_drag_preview(rec);
  queue_redraw();
  return rec;
}

// Lays out the icons relative to the holder, which sits at the pointer. Distances between pieces
// come from this board's visible cells, but the cell size comes from the board being previewed, so
// the group scales as it passes over another grid.
void Board::update_drag_preview(const GridDragRecord& data) {
  Board* target = preview_board();
  if (!target) target = this;
  const float pixels = float(target->cell_size());
  const ItemPieceRecord* anchor = Grid::find_piece(board, data.id);
  if (!anchor) return;
  const Cell a =
      visual_cell({int(engine::get_int(*anchor, "x")), int(engine::get_int(*anchor, "y"))});
  for (auto& [id, icon] : preview_textures) {
    const ItemPieceRecord* p = Grid::find_piece(board, id);
    if (!p) {
      icon->hide();
      continue;
    }
    const Cell v = visual_cell({int(engine::get_int(*p, "x")), int(engine::get_int(*p, "y"))});
    const vec2 offset{float(v.x - a.x), float(v.y - a.y)};
    const ui::TextureInfo tex = _icon(engine::get_text(*p, "item"));
    const Rect2 r = icon_rect(tex.size, pixels, engine::get_text(*p, "item") == "watering_can");
    // With a grab of (0.5, 0.25) and cells of 32, a piece one cell right of the anchor lands at
    // (16, -8), plus the icon's own inset.
    icon->set_position((offset - data.grab) * pixels + r.position);
    icon->set_size(r.size);
  }
}

void Board::_on_drag_moved(vec2 pointer) {
  if (dragging_id < 0 || !drag_holder_) return;
  drag_holder_->set_position(pointer);
  Board* target = preview_board();
  // Once the pointer leaves the other board, the icons return to this board's cell size. Entering
  // a board is handled by that board's can_drop_data.
  if (target && target != this && !target->global_drawn_rect().has_point(pointer)) {
    preview_grid = this;
    update_drag_preview(drag_record_);
  }
}

void Board::_on_drag_ended() {
  if (dragging_id < 0) return;
  dragging_id = -1;
  // These pointers belong to children of the layer, so they are dropped before the layer is
  // destroyed. The token is checked first because the layer may already be gone.
  preview_textures.clear();
  if (drag_layer_ && !drag_layer_alive_.expired()) {
    drag_layer_->set_visible(false);
    if (auto own = drag_layer_->parent()->remove_child(drag_layer_)) own.reset();
  }
  drag_layer_ = nullptr;
  drag_holder_ = nullptr;
  preview_grid = nullptr;
  drag_record_ = {};
  queue_redraw();
}

void Board::cancel_hidden_drag() {
  if (is_visible_in_tree()) return;
  clear_selection();
  ui::Gui* g = gui();
  if (!g || !g->dragging()) return;
  // The pointer form of any_cast gives null for data of another type, so foreign drags are left
  // alone; so are drags begun on other boards.
  const auto* rec = std::any_cast<GridDragRecord>(&g->drag_data());
  if (rec && rec->item_grid_source.get() == this) g->cancel_drag();
}

// --- Dropping in --------------------------------------------------------------------------------

bool Board::can_take(vec2 at, const std::any& data) {
  const auto* rec = std::any_cast<GridDragRecord>(&data);
  if (!rec || !rec->item_grid_source.get() || piece_dropped.size() == 0) return false;
  if (rec->ids && group_dropped.size() == 0) return false;
  Board* source = rec->source();
  // The first callback judges the pieces, the second the cell under the pointer. One that is not
  // set refuses nothing.
  if (accepts_drop && !accepts_drop(source, rec->ids ? *rec->ids : std::vector<int>{rec->id}))
    return false;
  if (can_drop_at && !can_drop_at(source, *rec, cell_at(at))) return false;
  return true;
}

bool Board::can_drop_data(vec2 at, const std::any& data) {
  if (!can_take(at, data)) return false;
  Board* source = std::any_cast<GridDragRecord>(&data)->source();
  // Both boards must opt in to resizing. Comparing with the current preview board avoids a new
  // layout on each call while the pointer stays over this one.
  if (resize_drag_preview && source && source->resize_drag_preview && source->dragging_id >= 0 &&
      source->preview_board() != this) {
    source->preview_grid = this;
    source->update_drag_preview(source->drag_record_);
  }
  return true;
}

void Board::drop_data(vec2 at, const std::any& data) {
  if (!can_take(at, data)) return;
  const GridDragRecord rec = *std::any_cast<GridDragRecord>(&data);
  Board* source = rec.source();
  if (rec.ids) {
    const ItemPieceRecord* anchor = source ? Grid::find_piece(source->board, rec.id) : nullptr;
    if (!anchor) return;
    const Cell from = source->visual_cell(
        {int(engine::get_int(*anchor, "x")), int(engine::get_int(*anchor, "y"))});
    const float c = float(cell_size_);
    // Rounding down matters left of or above the board: -5 / 32 gives cell -1, where a plain cast
    // would give 0.
    const Cell under{int(std::floor(at.x / c)), int(std::floor(at.y / c))};
    // A group travels as a shift in visible cells: an anchor at (2, 1) dropped over (4, 1) gives
    // (2, 0).
    group_dropped.emit(source, *rec.ids, Cell{under.x - from.x, under.y - from.y});
    return;
  }
  piece_dropped.emit(source, rec.id, cell_at(at), rec.quantity ? *rec.quantity : -1);
}

}  // namespace vellmar
