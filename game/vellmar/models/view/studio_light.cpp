// The daylight studio's environment and sun.
#include "game/vellmar/models/view/studio_light.hpp"

#include <cmath>

namespace vellmar::view {

void studio_light(engine::Environment& environment, engine::DirectionalLight& sun) {
  constexpr double TAU = 6.283185307179586;
  environment.background = engine::Color::rgb8(0xE8E4CC);
  environment.ambient = engine::Color::rgb8(0xCADCE9);
  environment.ambient_energy = 0.57f;
  sun.color = engine::Color::rgb8(0xFFEFCC);
  sun.energy = STUDIO_SUN_ENERGY;
  // Pitch -54 degrees, then yaw -38 degrees, of a light that looks down -z.
  const double pitch = -54.0 * TAU / 360.0, yaw = -38.0 * TAU / 360.0;
  const double y = std::sin(pitch), flat = -std::cos(pitch);
  sun.direction = {float(flat * std::sin(yaw)), float(y), float(flat * std::cos(yaw))};
  sun.shadows = true;
  sun.max_distance = 36.0f;
  sun.pancake = 12.0f;
  sun.bias = 0.05f;
  sun.normal_bias = 4.0f;
  sun.shadow_opacity = 0.7f;
}

}  // namespace vellmar::view
