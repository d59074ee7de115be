// What the village view asks of the mountain expedition's slash trails: a hit star where a blow
// lands, larger for a heavy blow, that plays out by itself.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"

namespace vellmar {

class SlashTrails {
 public:
  virtual ~SlashTrails() = default;
  // A camera-facing hit star at the point under `parent`; `heavy` 0 or 1.
  virtual void impact(engine::World& world, engine::NodeId parent, glm::vec3 point, int heavy,
                      bool trail) = 0;
  // Plays the live stars on by `seconds` and frees the finished ones.
  virtual void update(engine::World& world, double seconds) = 0;
  virtual std::size_t live() const = 0;
};

// The slash trails the view uses (the stand-in until the expedition's own land).
std::unique_ptr<SlashTrails> make_slash_trails();

// What the coastal battle asks of the expedition's slash effects: a hit star turned to face a
// moving camera, larger when heavy.
class Slash {
 public:
  virtual ~Slash() = default;
  // A hit star at the point under `parent`, in a look `style`, turned by `roll` in its plane.
  virtual void impact(engine::World& world, engine::NodeId parent, glm::vec3 point, int style,
                      bool heavy, float roll = 0.55f) = 0;
  // Plays the live stars on by `seconds` facing `camera`, and frees the finished ones.
  virtual void update(engine::World& world, const engine::Camera& camera, double seconds) = 0;
  virtual std::size_t live() const = 0;
};

// The slash effects the battle uses (the stand-in until the expedition's own land).
std::unique_ptr<Slash> make_slash();

}  // namespace vellmar
