// The town's terrain settings: its ground kinds, size and chunks, the ground beyond the plan and
// the mountain pass east of the gate.
#pragma once

namespace vellmar {

class Terrain;
class TownLayout;

inline constexpr int TOWN_CHUNK = 16;

// Configures the terrain for the town (no village edges) and rebuilds its road mask.
void configure_town_terrain(Terrain& terrain, const TownLayout& layout);

}  // namespace vellmar
