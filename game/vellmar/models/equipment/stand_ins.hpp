// Stand-ins for the models' neighbours that are still to be written, as the models call them.
#pragma once

#include <memory>
#include <string_view>

#include "game/vellmar/models/equipment/gear_display.hpp"

namespace vellmar {

// Stands in for the crowd kit's packaged "armor" and "bow" part meshes until the character content
// packs them (stand_ins.cpp).
std::shared_ptr<engine::Mesh> crowd_part_stand_in(std::string_view name, const GearFigure& figure);

}  // namespace vellmar
