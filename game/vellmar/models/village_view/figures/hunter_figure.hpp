// The hunter's posable character, as the village's morning visit shows him (and the town's stand
// and the stories will): his look, his build and his straw hat.
#pragma once

#include <memory>

#include "engine/render/types.hpp"
#include "engine/render/world.hpp"

namespace vellmar {
class Actor;
}

namespace vellmar::Hunter {

// His build against the characters' world scale, and his hat against the model's.
inline constexpr engine::Vec3 BUILD{1.17f, 1.08f, 1.14f};
inline constexpr engine::Vec3 HAT{1.12f, 0.9f, 1.12f};

// The hunter entered under `parent` (0: the root) of the world at the position: lit like the
// village's characters, covered skin trimmed, in his look, scaled to his build, playing "Idle".
std::unique_ptr<Actor> figure(engine::World& world, engine::NodeId parent, engine::Vec3 position);

}  // namespace vellmar::Hunter
