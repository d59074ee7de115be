// The granary: a warehouse marked as granary is drawn as a thatched drum on stilts.
#pragma once

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::granary_model {

// Eave height of the drum at a level: 0.775, then 0.082 higher per level.
float eave(int level);
// Adds the granary at a level (clamped to 1..3) around (0, 0, -0.031).
void build(VillageMesh& kit, int level);

}  // namespace vellmar::granary_model
