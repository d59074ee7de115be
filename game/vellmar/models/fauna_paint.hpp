// The paint of animals and caught fish: a material in a tint, optionally times the vertex colours.
#pragma once

#include <memory>

#include "engine/render/material.hpp"

namespace vellmar::fauna_paint {

// A new material of the animal look in `tint` (sRGB as given); with `vertex_colors` the mesh's
// colours multiply it. Drawn from both sides, since fins and tails are single sheets.
std::shared_ptr<engine::Material> make(engine::Color tint, bool vertex_colors = false);

}  // namespace vellmar::fauna_paint
