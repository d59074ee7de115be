// Stand-ins for the goods widgets' captions and item icons, which the commission card uses.
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/ui/kit/hud_art.hpp"

namespace engine::ui {
class Control;
class Label;
}  // namespace engine::ui

namespace vellmar::MaterialsStandIn {
// Stands in for the goods widgets' `Materials::caption`: a word-wrapped label of the size and ink.
engine::ui::Label* caption(engine::ui::Control* parent, std::string text, float size,
                           engine::Color ink = HudArt::INK);
// Stands in for the goods widgets' `Materials::icon`: the item's icon in a square of `size`.
engine::ui::Control* icon(engine::ui::Control* parent, std::string_view item, float size);
}  // namespace vellmar::MaterialsStandIn
