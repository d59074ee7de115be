// The coastal watch's gamepad layer in battle mode: a roster over the dock's cards and a cell
// cursor over the deployment rows, the combat inspector stepped through the units, and in the
// other views the buttons the view needs taken and the rest swallowed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/pad_context.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace vellmar {

class CoastalWatch;

class CoastalWatchPad : public engine::ui::Control, public game::PadContext {
 public:
  using Value = engine::Value;
  static constexpr float MARKER_SIZE = 0.9f, MARKER_LIFT = 0.034f;
  static constexpr float COMBAT_HINT_H = 45.0f;
  static constexpr int OUTLINE = 5;

  CoastalWatchPad();

  // Binds the layer to the screen: the marker on the board's grid, the hint first in the dock,
  // the combat caption across the bottom, and `sync` on every change of input mode.
  void open(CoastalWatch& screen);

  bool handle_pad_button(int button, bool pressed) override;
  bool pad_stick_navigation() override { return is_visible_in_tree(); }

  // The marker, the dock, the captions and the focus brought up to date with the input mode.
  void sync();
  // True when the layer has shown or hidden the inspector itself this frame.
  bool inspect_selection(const Value& board);
  // The two deployment modes (the cursor off, and on).
  void handle_roster(int button, Value& board);
  void handle_formation(int button, Value& board);

  // The dock's cards in their order: the residents of the roster.
  std::vector<std::int64_t> roster() const;
  // The command row's buttons, in order.
  std::vector<engine::ui::Button*> commands() const;

  CoastalWatch* watch = nullptr;
  std::int64_t selected_id = -1;
  int cell = -1;  // row * 8 + column under the cursor; -1 while it is off (roster mode)
  int inspected_index = -1;
  engine::NodeId marker = 0;
  engine::ui::Label* hint = nullptr;
  engine::ui::Label* combat_hint = nullptr;

 private:
  bool pad_mode() const;
  bool selected_card_focused() const;
  bool back_or_begin_focused() const;
  void select_step(int by);
  void place_selected(Value& board);
};

}  // namespace vellmar
