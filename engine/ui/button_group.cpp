// Exclusive toggle groups.
#include "engine/ui/button_group.hpp"

namespace engine::ui {

void ButtonGroup::add(BaseButton* button) {
  if (!button) return;
  button->set_toggle_mode(true);
  members_.push_back({button, button->tracker().token()});
  button->toggled.connect(tracker_, [this, button](bool on) { _toggled(button, on); });
  // A group keeps one button on: a second member that arrives on turns the others off.
  if (button->button_pressed()) _toggled(button, true);
}

std::vector<BaseButton*> ButtonGroup::buttons() const {
  std::vector<BaseButton*> out;
  for (const Member& m : members_)
    if (!m.alive.expired()) out.push_back(m.button);
  return out;
}

BaseButton* ButtonGroup::pressed_button() const {
  for (BaseButton* b : buttons())
    if (b->button_pressed()) return b;
  return nullptr;
}

void ButtonGroup::_toggled(BaseButton* button, bool on) {
  if (busy_) return;
  busy_ = true;
  if (on) {
    for (BaseButton* b : buttons())
      if (b != button && b->button_pressed()) b->set_pressed(false, true);
    busy_ = false;
    pressed.emit(button);
    return;
  }
  // Pressing the button that is on does not leave the group with none.
  if (!pressed_button()) button->set_pressed(true, true);
  busy_ = false;
}

}  // namespace engine::ui
