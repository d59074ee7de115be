// The grid pad driver: a gamepad (and optionally the keyboard) works a page's grid controls: a
// cursor per board, switching boards, lifting a stack or one unit, placing it through the page's
// move function, a quick action and cancelling. It also shows the page's control legend.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/pad_context.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"

namespace vellmar {

class ItemGridPad : public engine::ui::MarginContainer, public game::PadContext {
 public:
  using Cell = Grid::Cell;
  // (source board, piece id, stored target cell, units, target board) -> the units moved.
  using MoveFn = std::function<bool(Board* source, int id, Cell cell, int units, Board* target)>;

  // The six actions in legend order: caption keys, keyboard caps and pad caps.
  static const std::array<const char*, 6> ACTIONS;
  static const std::array<const char*, 6> KEYS;
  static const std::array<const char*, 6> PAD;

  ItemGridPad();

  std::vector<Board*> boards;
  MoveFn move_piece;
  Board* source = nullptr;  // the board the held piece came from; none while nothing is held
  engine::Value held;       // the held piece as it was when lifted (or last placed from)
  int quantity = 0;         // units still held
  bool keyboard = false;

  void mount(std::vector<Board*> trays, MoveFn move, bool use_keyboard = false);
  bool handle_pad_button(int button, bool pressed) override;
  void cancel();
  // Focuses, its mark hidden, the first visible board that has cells.
  void focus_first();
  // Writes the held fields to every board and renews the legend.
  void refresh();

  bool holding() const { return source != nullptr; }
  bool legend_visible() const { return legend_ && legend_->visible(); }
  engine::ui::Label* selection_label() const { return selection_; }
  // The cap label of an action, by legend index.
  engine::ui::Label* cap(int index) const { return caps_.at(std::size_t(index)); }

 private:
  Board* _tray() const;
  bool _usable(const Board* b) const;
  void _apply_input_mode();
  void _on_focus_changed();
  bool _keyboard_input(Board* board, engine::InputEvent& event);
  std::string _name(const std::string& item) const;

  engine::ui::HBoxContainer* legend_ = nullptr;
  engine::ui::Label* selection_ = nullptr;
  std::array<engine::ui::Label*, 6> caps_{};
  std::unique_ptr<engine::Tracker> links_;
};

}  // namespace vellmar
