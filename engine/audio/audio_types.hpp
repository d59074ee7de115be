// Buses, levels and poses shared by every part of the audio layer.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

namespace engine {

// The game's bus layout. Every bus but Master routes into Master.
enum class Bus { MASTER, MUSIC, COMBAT, FOLEY, AMBIENCE, INTERFACE, VOICE };
inline constexpr std::size_t BUS_COUNT = 7;
inline constexpr std::array<std::string_view, BUS_COUNT> BUS_NAMES = {
    "Master", "Music", "Combat", "Foley", "Ambience", "Interface", "Voice"};

inline std::string_view bus_name(Bus bus) { return BUS_NAMES[static_cast<std::size_t>(bus)]; }
// The bus of a name ("Foley"), or nothing for a name that is not one of the seven.
std::optional<Bus> bus_from_name(std::string_view name);

inline double db_to_linear(double db) { return std::pow(10.0, db / 20.0); }
// Silence (0 or less) answers -80 dB.
inline double linear_to_db(double linear) {
  return linear <= 0.0 ? -80.0 : 20.0 * std::log10(linear);
}

// A rigid pose: columns of `basis` are the object's x, y and z axes in world space. Listeners and
// cameras look along -z with +y up.
struct SoundPose {
  glm::vec3 origin{0.0f};
  glm::mat3 basis{1.0f};
  glm::vec3 forward() const { return -basis[2]; }
  // `world` in the pose's own frame.
  glm::vec3 to_local(const glm::vec3& world) const;
};

// Identities handed out by the audio server; 0 is never a valid one.
using PlayerId = std::uint64_t;
using ListenerId = std::uint64_t;

}  // namespace engine
