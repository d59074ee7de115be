// Natural deposits of the map that residents and the player work.
#pragma once

namespace vellmar {
class Village;

// The cell is grass, free of walls, bridges, blocked cells and buildings, and holds a natural
// resource spot that has not been worked out.
bool deposit_open(const Village& village, int cell);

}  // namespace vellmar
