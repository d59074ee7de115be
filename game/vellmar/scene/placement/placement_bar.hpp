// The placement bar at the top centre while a tool is active: what it shows for the tool and the
// situation (a plain record, so tests read it without drawing), and its widgets.
#pragma once

#include <string>

#include "engine/ui/geometry.hpp"

namespace engine::ui {
class Button;
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
}  // namespace engine::ui

namespace vellmar {

struct PlacementBarState {
  bool visible = false;
  std::string title;
  std::string detail;
  bool warning = false;  // the detail names why the plot is refused
  // The road's materials row; shown with its texts, "Stone" only when stone is needed.
  bool materials = false;
  std::string tiles, cost, stone, duration;
  bool stone_shown = false;
  std::string confirm_label = "BUILD_CONFIRM_PLACE";
  bool confirm_allowed = false;
  bool confirm_shown = false;
  bool flip_shown = false;
  std::string flip_label = "INPUT_FLIP_BUTTON";
  engine::ui::vec2 confirm_size{88, 34};
  engine::ui::vec2 button_size{64, 34};  // the flip and cancel buttons
};

// The bar's widgets, built once at assembly (`PlacementActionBar`).
struct PlacementBar {
  static constexpr float TOP = 14.0f;
  static constexpr int LAYER = 14;
  engine::ui::PanelContainer* panel = nullptr;
  engine::ui::Label* title = nullptr;
  engine::ui::HBoxContainer* materials = nullptr;
  engine::ui::Label* tiles = nullptr;
  engine::ui::Label* cost = nullptr;
  engine::ui::Label* stone = nullptr;
  engine::ui::Label* duration = nullptr;
  engine::ui::Label* detail = nullptr;
  engine::ui::Button* confirm = nullptr;
  engine::ui::Button* flip = nullptr;
  engine::ui::Button* cancel = nullptr;
  PlacementBarState shown;  // the state last drawn
};

}  // namespace vellmar
