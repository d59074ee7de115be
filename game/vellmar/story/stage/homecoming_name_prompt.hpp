// The birth's name prompt: a paper card over the stage with the name field, the accept button
// and, with a gamepad, a letter picker whose grid types without a keyboard.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/ui/containers.hpp"

namespace engine::ui {
class Button;
class GridContainer;
class LineEdit;
class PanelContainer;
}  // namespace engine::ui

namespace vellmar {

class NamePrompt : public engine::ui::CenterContainer {
 public:
  NamePrompt();

  engine::ui::PanelContainer* card = nullptr;
  engine::ui::LineEdit* field = nullptr;
  engine::ui::Button* accept = nullptr;
  engine::ui::Button* picker = nullptr;
  engine::ui::GridContainer* grid = nullptr;

  // The trimmed name, once, when it is accepted; the prompt is then done and takes no more.
  engine::Signal<const std::string&> accepted;
  bool done() const { return done_; }

  // The accept button and the field's submission.
  void submit();
  // The picker's keys.
  void pick(std::string_view letter);
  void erase();
  void toggle_grid();
  // The input mode changed: the picker shows only with a gamepad, the card fits again, and
  // the focus moves to the picker when the field held it.
  void refresh_mode();

 protected:
  void _ready() override;

 private:
  void _text_changed();
  void _first_focus();
  bool done_ = false;
};

}  // namespace vellmar
