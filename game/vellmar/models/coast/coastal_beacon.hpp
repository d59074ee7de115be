// The stone beacon tower beside the mouth of the coast road, and the smoke column it sends up
// when a raid is answered: the tower's mesh and the column's fixed placement data. Drawing it
// (nodes, the smoke program) is the view's.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::coastal_beacon {

// The coast road's entrance on the village map.
inline constexpr MapPoint ENTRANCE = Land::COAST_ENTRANCE;
// Where the tower stands in the village's 3D coordinates.
inline constexpr glm::vec3 POSITION{6.2f, 0.0f, 49.1f};

// The shelter behind the tower, in the tower's coordinates: the centre of its posts and the
// outline of its roof on the ground plane (x, z).
inline constexpr glm::vec2 SHELTER_CENTER{0.35f, -1.24f};
inline constexpr glm::vec2 SHELTER_ROOF{1.13f, 0.84f};
// The ground the shelter's roof covers in the village's coordinates (x, z), smallest corner
// first: nothing else (the village's boundary fence) may run through it.
struct Footprint {
  glm::vec2 min, max;
  bool overlaps(glm::vec2 lo, glm::vec2 hi) const {
    return lo.x < max.x && hi.x > min.x && lo.y < max.y && hi.y > min.y;
  }
};
inline constexpr Footprint shelter_footprint() {
  const glm::vec2 at{POSITION.x + SHELTER_CENTER.x, POSITION.z + SHELTER_CENTER.y};
  const glm::vec2 ribs{0.03f, 0.03f};  // the tile ribs stand a little past the roof's edge
  return {at - SHELTER_ROOF * 0.5f - ribs, at + SHELTER_ROOF * 0.5f + ribs};
}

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
