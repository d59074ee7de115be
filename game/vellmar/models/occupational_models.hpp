// The work buildings' models (armory, warehouse, workshops, quarry and mine) and the sheds they
// share. Only the interface is here so far: until the work-building models are written, these
// stand-ins add nothing (see standin_builders.cpp).
#pragma once

#include <glm/vec4.hpp>
#include <string_view>

#include "game/vellmar/models/village_mesh.hpp"

namespace vellmar::OccupationalModels {

// The work building of a kind at a level; other kinds add nothing.
void make(VillageMesh& kit, std::string_view kind, int level);
// Quarry or mine.
void stone_yard(VillageMesh& kit, std::string_view kind, int level);
// A roofed shed centred at (x, z); closed gives it walls, a door and a window.
void shelter(VillageMesh& kit, float x, float z, float w, float d, float h, glm::vec4 roof_color,
             bool closed = false);

}  // namespace vellmar::OccupationalModels
