// Stand-in for the rigged animal figures of the floor's effects, which are not made yet.
#pragma once

#include "engine/render/world.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"

namespace vellmar::view {

// Stands in for RangeEffects' animal figure (the floor effects' `animal`): a body and a head in
// the species' colour, sized by its scale, under a root at the parent's origin.
engine::NodeId animal_figure_stand_in(RangeEffects& effects, engine::World& world,
                                      engine::NodeId parent, int kind);

}  // namespace vellmar::view
