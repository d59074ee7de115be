// The commission card that the town's notice board and the quest journal show for an offered or
// accepted commission: the item, what to bring to whom, what is carried and caught fresh, the
// due day and the reward; and the blank paper card it is drawn on.
#pragma once

#include <string_view>

namespace engine::ui {
class Control;
class FlowContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {
class Village;
}

namespace vellmar::CommissionSheet {

// The card ("CommissionCard_<lane>_<id>") and the flowing row at its foot, which holds the reward
// badge and where the caller adds its buttons.
struct Card {
  engine::ui::VBoxContainer* card = nullptr;
  engine::ui::FlowContainer* actions = nullptr;
};
// One commission card under `parent`; `wide` shows the larger icon.
Card order(engine::ui::Control* parent, const Village& sim, std::string_view lane,
           std::string_view id, bool wide = false);
// A blank paper card (the night frame when `dark`) under `parent`; answers its inner column.
engine::ui::VBoxContainer* leaf(engine::ui::Control* parent, bool dark = false);

}  // namespace vellmar::CommissionSheet
