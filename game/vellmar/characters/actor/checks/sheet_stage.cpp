// The paper and the light the figure sheets are drawn under.
#include "game/vellmar/characters/actor/checks/sheet_stage.hpp"

#include "engine/render/math3d.hpp"

namespace vellmar {

void light_sheet(engine::World& world) {
  using engine::Color;
  world.environment.background = Color::rgb8(0xE8E4CC);
  world.environment.ambient = Color::rgb8(0xCADCE9);
  world.environment.ambient_energy = 0.45f;
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(engine::Vec3{-0.5f, -0.8f, -0.5f});
  sun.color = Color::rgb8(0xFFE8C8);
  sun.energy = 0.8f;
  world.lights.push_back(sun);
}

}  // namespace vellmar
