// The town's trade gear as an actor wears it (stand-in until the profession gear is built).
#pragma once

#include <memory>

#include "engine/core/value.hpp"

namespace engine {
struct MeshData;
}

namespace vellmar {

class Actor;

namespace ProfessionGear {

// Stands in for the profession gear's dressing: replaces the actor's trade gear by the headpiece,
// chest and hip gear of the look's trade (the helmet mesh given for a watchman's helm). Nothing
// is made yet, so the actor wears nothing more.
void apply_to_actor(Actor& actor, const engine::Value& look,
                    std::shared_ptr<const engine::MeshData> helm_mesh = nullptr);

}  // namespace ProfessionGear
}  // namespace vellmar
