// The controls guide: what every key, button and touch control does, in tabs, worded for the
// current input mode; the village's modal (F1) and the book page "操作" are built by one populate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/gui.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "game/presentation/controls.hpp"

namespace engine::ui {
class BaseButton;
class Button;
class Label;
class PanelContainer;
class ScrollContainer;
}  // namespace engine::ui

namespace vellmar {

class ControlGuide : public engine::ui::Control {
 public:
  // A row: its key column and its description column, each a caption value (a key group, a
  // translation key or a plain label such as "A / Y").
  using Row = std::pair<std::string, std::string>;
  // A group: its translation key (also its tab's name) and its rows.
  struct Group {
    std::string key;
    std::vector<Row> rows;
  };
  using Groups = std::vector<Group>;
  // A binding group: shown as the labels of the keys bound to its commands.
  struct KeyGroup {
    std::string_view key;
    std::vector<int> commands;
  };

  static const std::vector<KeyGroup>& KEY_GROUPS();
  // The rows for keyboard and mouse, gamepad and touch; never changed (copies get the additions).
  static const Groups& GROUPS();
  static const Groups& PAD_GROUPS();
  static const Groups& TOUCH_GROUPS();
  // A copy of the mode's table with the rows and groups every mode adds, in tab order.
  static Groups groups_for(game::Controls::Mode mode);

  // The display text of a caption value.
  static std::string _control_caption(const std::string& value);
  // "ROAD_KEYBOARD" formatted with the label of the key bound to R.
  static std::string road_keys();
  // Builds a guide into `parent` and keeps it in step with the input mode while in the tree.
  static void populate(engine::ui::Control* parent);
  // Builds the tabs and the row list over `groups` (replaced in place on a mode switch).
  static void _build(engine::ui::Control* parent, const std::shared_ptr<Groups>& groups);
  // Adds an ink label with the caption text of the value.
  static engine::ui::Label* _caption(engine::ui::Control* parent, const std::string& value,
                                     int size);
  // The modal panel's minimum size for a backdrop of `backdrop`: less 28 by 24, at most 930 by 545.
  static engine::ui::vec2 panel_size(engine::ui::vec2 backdrop);

  ControlGuide();

  bool opened = false;
  engine::ui::PanelContainer* panel = nullptr;
  engine::ui::Button* close_button = nullptr;
  engine::ui::ControlRef previous_focus;
  framework::PanelMotion motion;
  // The inset `populate` fills.
  engine::ui::ScrollContainer* scroller = nullptr;
  // Emitted on every open and dismiss.
  engine::Signal<> open_changed;

  void open();
  void dismiss();

 protected:
  void _enter_tree() override;

 private:
  void _fit();
  bool built_ = false;
};

}  // namespace vellmar
