// Bus names and pose helpers.
#include "engine/audio/audio_types.hpp"

#include <glm/mat3x3.hpp>

namespace engine {

// Matches bus names exactly, case included, and brings world points into a pose's own frame.
std::optional<Bus> bus_from_name(std::string_view name) {
  for (std::size_t i = 0; i < BUS_COUNT; ++i)
    if (BUS_NAMES[i] == name) return static_cast<Bus>(i);
  return std::nullopt;
}

glm::vec3 SoundPose::to_local(const glm::vec3& world) const {
  // The transpose undoes the rotation only while the basis is orthonormal.
  return glm::transpose(basis) * (world - origin);
}

}  // namespace engine
