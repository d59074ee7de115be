// The kit's own building models: dwelling, smithy, kiln, academy, manor, market quay, farm plot
// and pasture, and the cargo boat's hull. All stand on y = 0 with their front toward +z and
// leave the kit's origin as they found it.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// Adds the model of a building kind at a level (clamped to 1..3): the work buildings through
// OccupationalModels, the kit's own models below, and the dwelling for any other kind.
void house(VillageMesh& kit, std::string_view kind, int level);
void dwelling(VillageMesh& kit, int level);
void smithy(VillageMesh& kit, int level);
void kiln(VillageMesh& kit);
void academy(VillageMesh& kit);
void magistrates_house(VillageMesh& kit);
void dock(VillageMesh& kit, int level);
// "farm": a flat plot; "pasture": a fenced pen with max(1, level) sheep.
void field(VillageMesh& kit, std::string_view kind, int level);

// The nine (y, z) points of the hull's closed cross-section at x: outer skin, gunwales, the
// inner walls and the floor of an open boat.
std::array<glm::vec2, 9> hull_station(float x, float width);
// Closes the hull at the station `ring` (at x) facing outward: side -1 the first, +1 the last.
void hull_end(VillageMesh& kit, float x, const std::array<glm::vec2, 9>& ring, float side);
void hull_shell(VillageMesh& kit);
// A river boat about 1.53 long along x and 0.66 wide.
void cargo_boat(VillageMesh& kit);

}  // namespace vellmar
