// The grid control: one item grid drawn as cells and pieces, with selection, tooltips, the pad
// cursor and drag and drop between any two grid controls. It never changes the grid it shows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/data/grid.hpp"

namespace engine::ui {
class CanvasLayer;
class OptionButton;
}  // namespace engine::ui

namespace vellmar {

class Board;

// How a touch on a board is read: MOVE drags and taps, INSPECT only shows, SPLIT drags one unit,
// GROUP draws a selection band.
enum class TouchTool : int { MOVE = 0, INSPECT = 1, SPLIT = 2, GROUP = 3 };

// The drag payload a board hands to the interface's drag and drop. Exactly one of `quantity`
// (a one-unit drag) and `ids` (a group drag) may be present.
struct GridDragRecord {
  engine::ui::ControlRef item_grid_source;  // the board the drag came from
  int id = -1;                              // the grabbed (anchor) piece
  std::string item;
  int rot = 0;
  engine::ui::vec2 grab{0.0f};  // where it was grabbed, in cells from its display tile's corner
  std::optional<int> quantity;
  std::optional<std::vector<int>> ids;
  Board* source() const;
};

class Board : public engine::ui::Control, public game::TouchItemArea {
 public:
  using Cell = Grid::Cell;
  using vec2 = engine::ui::vec2;
  static constexpr float ICON_INSET = 2.0f;
  static constexpr float WATER_GAUGE_HEIGHT = 3.0f;
  // The drawing layer of the floating drag icons, above every other layer.
  static constexpr int DRAG_LAYER = 1025;

  explicit Board(std::string name = "Board");
  ~Board() override;

  // --- What is shown -------------------------------------------------------------------------
  ItemGridRecord board;
  // Above 0: cells re-flowed row by row into this many display columns (the page relayouts).
  int display_columns = 0;
  bool show_item_names = true;
  bool show_single_quantity = false;
  bool pack_finish = false;
  bool resize_drag_preview = false;
  std::vector<int> selected_ids;
  std::vector<int> marked_ids;  // written only by the board's users
  bool selecting = false;
  vec2 press_point{0.0f}, selection_end{0.0f};
  int pressed_id = -1;
  bool split_single = false;
  int over_id = -1;
  int dragging_id = -1;
  // Floating icons of the drag in progress, by piece id.
  std::map<int, engine::ui::TextureRect*> preview_textures;
  // The board whose cell size the floating icons take (held weakly).
  engine::ui::ControlRef preview_grid;
  Board* preview_board() const { return dynamic_cast<Board*>(preview_grid.get()); }
  bool keyboard_navigation = false;
  Cell pad_cell{0, 0};
  int pad_held_id = -1;
  std::string pad_held_item;
  int pad_held_qty = 0;
  int active_slot = -1;

  // Screen rules; an unset hook allows.
  std::function<bool(Board* source, const std::vector<int>& ids)> accepts_drop;
  std::function<bool(Board* board, const ItemPieceRecord* piece)> can_start_drag;
  std::function<bool(Board* source, const GridDragRecord& data, Cell cell)> can_drop_at;

  // Sees the board's input first (the pad driver's keyboard mapping, the gift picker's
  // navigation); true when it took the event.
  std::function<bool(engine::InputEvent& event)> input_filter;

  // Listeners present or not are part of the behaviour (see the .cpp).
  engine::Signal<int> piece_pressed;
  engine::Signal<Board*, int, Cell, int> piece_dropped;  // source, id, stored cell, quantity
  engine::Signal<Board*, std::vector<int>, Cell> group_dropped;  // source, ids, display offset

  int cell_size() const { return cell_size_; }
  // Stores at least 8, then relayouts and redraws.
  void set_cell_size(int pixels);
  // Shows the record: clamps the cursor, drops vanished ids from the selection, redraws.
  void set_grid(const ItemGridRecord& grid);
  int grid_w() const;
  int grid_h() const;
  int capacity() const { return grid_w() * grid_h(); }
  // The display width: min(display_columns, capacity) when set, else w.
  int display_width() const;

  static int storage_columns(const ItemGridRecord& grid, int limit = 12);
  Cell visual_cell(Cell stored) const;
  Cell stored_cell(Cell display) const;
  Cell cell_at(vec2 local) const;
  const ItemPieceRecord* piece_at_point(vec2 local) const;
  // The icon rectangle in a cell of `pixels` for a texture of that size.
  static engine::ui::Rect2 icon_rect(vec2 texture_size, float pixels, bool water_meter);

  // One touch mode picker for the boards, shown only in touch mode.
  static engine::ui::OptionButton* add_touch_tools(engine::ui::Control* parent,
                                                   std::vector<Board*> boards);
  // Adds `frame` to `parent`, dressed as the pack's paper frame and shrinking to its content,
  // puts the board inside with the paper finish on, and answers the board.
  template <class T>
  static T* mount_pack_frame(engine::ui::Control* parent,
                             std::unique_ptr<engine::ui::PanelContainer> frame,
                             std::unique_ptr<T> board) {
    auto* b = _dress_pack_frame(parent, std::move(frame))->add_child(std::move(board));
    b->pack_finish = true;
    b->queue_redraw();
    return b;
  }
  TouchTool touch_tool_kind() const { return touch_tool_; }
  void set_touch_tool(TouchTool tool) { touch_tool_ = tool; }

  void reveal_cell();
  // reveal_cell once the current event is done (after the cursor moved while focused).
  void reveal_later();
  // The id of the piece under the pad cursor, or -1 on an empty cell.
  int pad_piece_id() const;
  // Moves the pad cursor one shown cell for an arrow or pad direction. False when the event is
  // no direction or the step would leave the shown cells (above the first row, off the columns,
  // past the last cell), so the focus may move on.
  bool step_pad_cursor(const engine::InputEvent& event);
  bool cursor_visible() const;
  bool touch_inspects() const;
  void clear_selection();
  void update_selection(vec2 point);
  void cancel_hidden_drag();
  void update_drag_preview(const GridDragRecord& data);
  // The pad driver calls this after it changed the held fields.
  void _sync_pad_anim();
  // Whether `data` could be dropped at a local point.
  bool can_take(vec2 at, const std::any& data);

  // Pages call this after changing display_columns: the minimum size and the drawing follow.
  void relayout() {
    invalidate_minimum_size();
    queue_redraw();
  }
  // Marks the drawing stale; it is rebuilt at the next draw.
  void queue_redraw() { dirty_ = true; }
  // How many times the drawing was rebuilt (for tests and the bench).
  int redraw_count() const { return redraws_; }
  float cursor_phase() const { return phase_; }
  // The anchor control of the cursor tile (made on the first reveal).
  engine::ui::Control* cell_anchor() const { return anchor_; }

  // --- TouchItemArea ---------------------------------------------------------------------------
  bool piece_at(glm::vec2 local) const override { return piece_at_point(local) != nullptr; }
  int touch_tool() const override { return int(touch_tool_); }

  // --- Control ---------------------------------------------------------------------------------
  std::string tooltip_at(vec2 local) const override;
  std::any get_drag_data(vec2 at) override;
  bool can_drop_data(vec2 at, const std::any& data) override;
  void drop_data(vec2 at, const std::any& data) override;

 protected:
  vec2 _minimum_size() const override;
  void _draw(engine::ui::Canvas& canvas) override;
  void _gui_input(engine::InputEvent& event) override;
  void _process(double dt) override;
  void _enter_tree() override;
  void _exit_tree() override;
  void _on_focus_changed(bool focused) override;
  void _on_hover_changed(bool hovered) override;
  void _on_visibility_changed() override;
  // Extra marks drawn over the ordinary drawing (the gift grid's refusals).
  virtual void _draw_overlay(engine::DrawList& list) { (void)list; }
  engine::ui::Rect2 tile_of(Cell stored) const;

 private:
  void _rebuild(engine::DrawList& list);
  void _draw_pieces(engine::DrawList& list);
  void _draw_cursor(engine::DrawList& list);
  void _on_drag_moved(vec2 pointer);
  void _on_drag_ended();
  void _start_anim();
  engine::ui::TextureInfo _icon(const std::string& item);

  static engine::ui::PanelContainer* _dress_pack_frame(
      engine::ui::Control* parent, std::unique_ptr<engine::ui::PanelContainer> frame);

  TouchTool touch_tool_ = TouchTool::MOVE;
  int cell_size_ = 32;
  bool dirty_ = true;
  int redraws_ = 0;
  float phase_ = 0.0f;
  bool animating_ = false;
  bool reveal_queued_ = false;
  engine::DrawList cache_;
  std::map<std::string, engine::ui::TextureInfo, std::less<>> icons_;
  int icons_revision_ = -1;
  engine::ui::CanvasLayer* drag_layer_ = nullptr;
  std::weak_ptr<void> drag_layer_alive_;
  engine::ui::Control* drag_holder_ = nullptr;
  GridDragRecord drag_record_;
  engine::ui::Control* anchor_ = nullptr;
  std::unique_ptr<engine::Tracker> links_;  // connections to the interface while in the tree
};

// Draws the board's corner brackets: two legs at each corner of `r`, outer colour first.
void draw_corner_brackets(engine::DrawList& list, engine::ui::Rect2 r, float leg, float thickness,
                          engine::Color inner, engine::Color outer);

}  // namespace vellmar
