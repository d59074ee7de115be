// Stand-in for the rigged animal figures: two coloured forms per animal.
#include "game/vellmar/models/view/range/range_effects_stand_in.hpp"

#include <algorithm>
#include <array>

namespace vellmar::view {

engine::NodeId animal_figure_stand_in(RangeEffects& effects, engine::World& world,
                                      engine::NodeId parent, int kind) {
  static constexpr std::array<engine::Color, 4> COATS = {
      engine::Color::rgb8(0x6e6a66), engine::Color::rgb8(0xc8702e), engine::Color::rgb8(0xb08a5c),
      engine::Color::rgb8(0x7a5636)};
  const std::size_t k = std::size_t(std::clamp(kind, 0, 3));
  const float s = RangeEffects::ANIMAL_SCALES[k] / RangeEffects::ANIMAL_SCALES[0];
  engine::Node3D holder;
  holder.name = "Animal";
  holder.parent = parent;
  const engine::NodeId root = world.add(std::move(holder));
  // Stands above the floor's grass: a body on four legs and a raised head.
  effects.form(root, {0.0f, 0.42f * s, 0.0f}, {0.3f * s, 0.26f * s, 0.62f * s}, COATS[k], true);
  for (float x : {-0.1f, 0.1f})
    for (float z : {-0.22f, 0.22f})
      effects.form(root, {x * s, 0.15f * s, z * s}, {0.07f * s, 0.3f * s, 0.07f * s}, COATS[k],
                   true);
  effects.form(root, {0.0f, 0.62f * s, 0.36f * s}, {0.2f * s, 0.2f * s, 0.24f * s}, COATS[k]);
  return root;
}

}  // namespace vellmar::view
