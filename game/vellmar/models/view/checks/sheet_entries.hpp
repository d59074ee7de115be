// How a contact sheet's entry becomes a kit mesh: a model kind through the factory, or one of
// the composed scenes the factory does not make (footings, a dish on its table, a live machine
// caught mid-stroke with its chutes).
#pragma once

#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/checks/model_sheet.hpp"

namespace vellmar::view {

Mesh make_entry(const SheetEntry& e);

}  // namespace vellmar::view
