// Stand-in for the fitting window's equipment panel until the village management pages build it.
#pragma once

#include "engine/core/value.hpp"

namespace engine::ui {
class Control;
}

namespace vellmar {

class Village;

// Stands in for the resident equipment panel (village management pages): the bag's pieces and
// the resident's worn gear, side by side under `parent`.
void equipment_panel(engine::ui::Control* parent, Village& sim, const engine::Value& resident);

}  // namespace vellmar
