// A fallen figure leaves the scene: it shakes from side to side with a shrinking swing while
// every surface breaks up into cells and vanishes, and after 0.48 s it is freed. The caller
// hands the figure over and must not touch it afterwards.
#pragma once

#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view::defeat {

inline constexpr float SECONDS = 0.48f;
inline constexpr float CELLS_ALONG_DIAGONAL = 52.0f;

// Starts the dissolve of `figure` (any node with meshes somewhere under it); the world's update
// drives it and frees the figure at the end.
void play(engine::World& world, engine::NodeId figure, ModelMaterials& materials);

// The dissolve material standing in for `shown` on a mesh of `bounds`: a copy of an animal paint
// that dissolves by itself (it has "progress"), else the dissolve program with the plain
// material's colour, vertex-colour switch and texture. "progress" starts at 0.
std::shared_ptr<engine::Material> dissolve_material(const engine::Material& shown,
                                                    const engine::Aabb& bounds,
                                                    engine::ShaderId dissolve_program);

// Where the figure stands at t (0 to 1) relative to where it fell: four shakes along x, fading.
float sway(float t);
// How far the break-up has gone at t: whole for the first 18 %, gone at the end.
float progress(float t);

}  // namespace vellmar::view::defeat
