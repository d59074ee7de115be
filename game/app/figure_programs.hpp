// Hands the figures their dye and iris programs from the renderer: the menu program at its start
// and the check programs that run the game without it.
#pragma once

namespace engine {
class Renderer;
}

namespace game {

// Figures dressed from now on take their programs and pictures from `renderer`; null (headless,
// or at shutdown) leaves their materials with every parameter and no program.
void use_figure_programs(engine::Renderer* renderer);

}  // namespace game
