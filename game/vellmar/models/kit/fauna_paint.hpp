// The paint of animals and caught fish: the "fauna" program over a tint, optionally times the
// vertex colours and a coat picture; a defeated animal's paint breaks it up by itself.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.hpp"

namespace engine {
class Renderer;
}

namespace vellmar {

struct FaunaPaint {
  // A new material of the animal look in `tint` (sRGB as given); with `vertex_colors` the mesh's
  // colours multiply it, with a coat picture (a resource path) its texture does. Drawn from both
  // sides, since fins and tails are single sheets. Each call makes a new material (callers cache
  // them). Until a renderer builds the program it draws as the standard lit material. Its flags
  // start off: "eye_glint" (a wet highlight on eyes), "recolor_tabby" (the vertex colours' light
  // marks become "tabby_light" over the tint's dark ground).
  static std::shared_ptr<engine::Material> make(engine::Color tint, bool vertex_colors = false,
                                                const std::string& coat_picture = "");
  // Builds the program and loads the coat pictures of every paint made so far with `renderer`
  // (which must outlive them); later paints take the program at once.
  static void resolve(engine::Renderer& renderer);
};

}  // namespace vellmar
