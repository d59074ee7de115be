// Hands the figures' dye and iris programs their renderer.
#include "game/app/figure_programs.hpp"

#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"

namespace game {

void use_figure_programs(engine::Renderer* renderer) {
  vellmar::FigureLibrary::use_gpu(renderer != nullptr ? vellmar::figure_gpu(*renderer)
                                                      : vellmar::FigureGpu{});
}

}  // namespace game
