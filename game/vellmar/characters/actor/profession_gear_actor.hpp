// The town trades' gear put on a posable actor: the headpiece, the chest and hip gear and the
// hand prop of a town look, each hung on its bone so it follows the pose rigidly.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/value.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/models/profession_gear/profession_gear.hpp"

namespace vellmar {

class Actor;

namespace ProfessionGear {

// Dresses an entered actor in the gear of the look's trade (replacing gear it wore before) and
// scales it by the look's "height" and "width"; `helmet` is the wardrobe's crest helmet that a
// watchman's helm is made of, or none. An actor without a skeleton is left as it is.
void apply_to_actor(Actor& actor, const engine::Value& look,
                    std::shared_ptr<const engine::MeshData> helmet = nullptr);
// The triangles of `mesh` whose first vertex is tagged with `bone`, with positions, normals and
// colours only; none when the mesh is missing or empty or no triangle rides on that bone.
std::shared_ptr<engine::MeshData> _filter_bone_mesh(const engine::MeshData* mesh, int bone);
// A private copy of the shared plain headwear dye material, lit by the village's lights when
// asked.
std::shared_ptr<engine::Material> _actor_material(bool village_lighting);
// The look's hand prop: the actor's own carried tool for the tools it carries, else a built prop
// on "ProfGear_Prop" following the right hand; nothing for a prop outside the table.
void _attach_actor_prop(Actor& actor, std::string_view prop,
                        std::shared_ptr<const engine::Material> material);

}  // namespace ProfessionGear
}  // namespace vellmar
