// Exclusive toggle groups: among the toggle buttons of a group at most one is on, and pressing the
// one that is on leaves it on.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"

namespace engine::ui {

class ButtonGroup {
 public:
  ButtonGroup() = default;
  ButtonGroup(const ButtonGroup&) = delete;
  ButtonGroup& operator=(const ButtonGroup&) = delete;

  // Makes the button a toggle of this group (held weakly: a freed button simply drops out).
  void add(BaseButton* button);
  // The button that is on, or nullptr.
  BaseButton* pressed_button() const;
  std::vector<BaseButton*> buttons() const;

  // A member was turned on by the player (or by set_pressed without `silent`).
  Signal<BaseButton*> pressed;

 private:
  void _toggled(BaseButton* button, bool on);
  struct Member {
    BaseButton* button;
    std::weak_ptr<void> alive;
  };
  std::vector<Member> members_;
  bool busy_ = false;
  Tracker tracker_;
};

}  // namespace engine::ui
