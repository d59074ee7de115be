// The shortage pills of a budget plan.
#include "game/vellmar/ui/kit/material_rows.hpp"

#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/flow_container.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar::Materials {

engine::ui::FlowContainer* shortages(engine::ui::Control* parent, const Village&,
                                     const Budget::Plan& plan, const std::string& name) {
  if (!parent || plan.missing.empty()) return nullptr;
  auto* row = parent->add_child(std::make_unique<engine::ui::FlowContainer>(name));
  for (const auto& [material, short_by] : plan.missing) {
    const std::string title =
        material == "copper" ? engine::tr("MAT_COINS") : row_text(find_row("item", material));
    SheetKit::pill(row, title + "  " + engine::format(engine::tr("MAT_MISSING"), {short_by}),
                   "red");
  }
  return row;
}

}  // namespace vellmar::Materials
