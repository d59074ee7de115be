// The figure library's programs and pictures from a renderer.
#pragma once

#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"

namespace vellmar {

// Programs from "game/vellmar/shaders/<name>.vert" and ".frag", resource pictures and embedded
// PNG bytes as textures of `renderer`, which must outlive every figure.
FigureGpu figure_gpu(engine::Renderer& renderer);

}  // namespace vellmar
