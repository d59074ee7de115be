// The guide's questions panel as the controls guide hosts it under its tab "ASK_DUVIVO": a section
// title, a grid of topic buttons and, for a chosen topic, its answer card with a way back.
#pragma once

namespace engine::ui {
class BaseButton;
class Control;
class GridContainer;
}  // namespace engine::ui

namespace vellmar {

struct DuvivoNotes {
  // Fills `list` with the panel (its topics showing) and returns the first topic button, or
  // nullptr when there is none. The panel lives as long as `list`'s children.
  static engine::ui::BaseButton* build(engine::ui::Control* list);
};

}  // namespace vellmar
