// The cave map's distance fields, worked out from a finished grid.
#pragma once

#include <cstdint>
#include <vector>

namespace vellmar::MapGen {

// Chamfer distance of every cell to the nearest cell holding `target` (1 step 1, a diagonal
// 1.414): cells holding it are 0, and the outer ring keeps its start (0 or 99).
std::vector<float> chamfer(const std::vector<std::uint8_t>& grid, std::uint8_t target);

}  // namespace vellmar::MapGen
