// Hands the figures' dye and iris programs their renderer (a unit of its own: the animation and
// audio layers each name a `Pose`, and the program's header sees the audio one).
#pragma once

namespace engine {
class Renderer;
}

namespace game {

// Figures dressed from now on take their programs and pictures from `renderer`; null (headless,
// or at shutdown) leaves their materials with every parameter and no program.
void use_figure_programs(engine::Renderer* renderer);

}  // namespace game
