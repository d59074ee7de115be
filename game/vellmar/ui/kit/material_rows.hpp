// The material rows of the village's sheets: the red pills of what a budget plan is short of.
#pragma once

#include <string>

#include "game/vellmar/village/construction_budget.hpp"

namespace engine::ui {
class Control;
class FlowContainer;
}  // namespace engine::ui

namespace vellmar {

class Village;

namespace Materials {
// Nothing when the plan misses nothing; else a flowing row named `name` with one red pill per
// missing material: its title (coins for copper), two spaces and the shortfall.
engine::ui::FlowContainer* shortages(engine::ui::Control* parent, const Village& sim,
                                     const Budget::Plan& plan,
                                     const std::string& name = "BudgetShortages");
}  // namespace Materials

}  // namespace vellmar
