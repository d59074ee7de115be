// The daylight studio every outdoor stage starts from: the plain background, the ambient light
// and the warm sun with its shadows. Small stages of their own (a building's picture in a page)
// light their models with it too.
#pragma once

#include "engine/render/world.hpp"

namespace vellmar::view {

inline constexpr float STUDIO_SUN_ENERGY = 0.61f;

// Sets the background "#e8e4cc", the ambient "#cadce9" at 0.57 and the sun "#ffefcc" turned
// (-54, -38) degrees with orthogonal shadows (distance 36, pancake 12, bias 0.05, normal bias 4,
// opacity 0.7).
void studio_light(engine::Environment& environment, engine::DirectionalLight& sun);

}  // namespace vellmar::view
