// Stand-ins for the goods widgets' captions and item icons (see the header).
#include "game/vellmar/ui/kit/materials_stand_in.hpp"

#include "engine/ui/label.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar::MaterialsStandIn {

engine::ui::Label* caption(engine::ui::Control* parent, std::string text, float size,
                           engine::Color ink) {
  engine::ui::Label* label = SheetKit::label(parent, std::move(text), size, ink);
  label->set_autowrap(true);
  return label;
}

engine::ui::Control* icon(engine::ui::Control* parent, std::string_view item, float size) {
  return SheetKit::icon_tile(parent, item, size, size * 0.74f);
}

}  // namespace vellmar::MaterialsStandIn
