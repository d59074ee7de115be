// The expedition's fighting clips on the figure rig, read once and added to a figure's player as
// the library "combat" (so they play as "combat/Slash1", "combat/SwordIdle", ...).
#pragma once

#include <memory>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_player.hpp"

namespace vellmar {

struct CombatMotions {
  static constexpr const char* LIBRARY = "combat";
  // The packaged library; null when its file cannot be read (logged once: the figures then
  // keep their other clips).
  static std::shared_ptr<const engine::ClipLibrary> library();
  // Adds the library to the player unless it has one under that name; false when it has none
  // afterwards.
  static bool install(engine::ClipPlayer& player);
};

}  // namespace vellmar
