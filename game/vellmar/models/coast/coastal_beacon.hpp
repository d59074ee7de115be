// The stone beacon tower beside the mouth of the coast road, and the smoke column it sends up
// when a raid is answered: the tower's mesh and the column's fixed placement data. Drawing it
// (nodes, the smoke program) is the view's.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::coastal_beacon {

// The coast road's entrance on the village map.
inline constexpr MapPoint ENTRANCE = Land::COAST_ENTRANCE;
// Where the tower stands in the village's 3D coordinates.
inline constexpr glm::vec3 POSITION{6.2f, 0.0f, 49.1f};

// The column: 13 parcels of three lobes, all placed at the identity (the smoke program moves,
// sizes and fades them), in fixed bounds, standing on the fire bowl.
inline constexpr int PARCELS = 13;
inline constexpr int LOBES = 3;
inline constexpr std::uint64_t SMOKE_SEED = 4603;
inline constexpr glm::vec3 SMOKE_BOUNDS_MIN{-1.25f, -0.15f, -1.5f};
inline constexpr glm::vec3 SMOKE_BOUNDS_SIZE{4.0f, 4.65f, 3.0f};
inline constexpr float SMOKE_LIFT = 1.59f;
// The smoke program's values: seconds since lit, a steady stream, lightness.
inline constexpr const char* SIGNAL_TIME = "signal_time";
inline constexpr const char* CONTINUOUS = "continuous";
inline constexpr const char* PALE = "pale";

// The tower in its own coordinates (y up): tapering brick courses, the fire platform and its
// parapet, the bowl with its logs, the stair and the shelter behind, in one surface.
Mesh tower();

// Each instance's four numbers: its parcel's phase in the cycle, a drift-angle key, a size key
// and its lobe's offset in the parcel (0, 0.5 or 1). The same for every column.
std::array<glm::vec4, PARCELS * LOBES> smoke_instances();

}  // namespace vellmar::coastal_beacon
