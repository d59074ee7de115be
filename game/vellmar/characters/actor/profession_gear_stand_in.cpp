// The trade gear's stand-in: the actor is left as its look dressed it.
#include "game/vellmar/characters/actor/profession_gear_stand_in.hpp"

namespace vellmar::ProfessionGear {

void apply_to_actor(Actor&, const engine::Value&, std::shared_ptr<const engine::MeshData>) {}

}  // namespace vellmar::ProfessionGear
