// What the renderer counted in one frame, from begin_frame to the end of its drawing: read by
// the frame loop once the frame is drawn (the debug overlay shows its draw calls). The 3D
// figures are summed over every world drawn in the frame (a render target's and the screen's).
#pragma once

#include <cstdint>

namespace engine {

// One kind of 3D pass, summed over the frame's worlds.
struct PassFigures {
  int draw_calls = 0;
  std::uint64_t triangles = 0;
  // CPU time building the draw lists (cull, sort, batch); one build makes all of a world's
  // passes, so the colour pass carries it and the shadow passes show 0.
  double build_ms = 0.0;
  double submit_ms = 0.0;  // CPU time handing them to GL
};

struct RenderStats {
  // Every draw call of the frame: the interface's, and the worlds' colour and shadow passes.
  int draw_calls = 0;
  int worlds = 0;  // worlds drawn
  PassFigures color;
  PassFigures shadows;  // both shadowed lights' passes
};

// The GL objects the renderer holds at a moment, which a long run's memory follows: world meshes
// and instance batches uploaded, textures (render targets' pictures among them) and targets.
struct HeldObjects {
  int meshes = 0;
  int batches = 0;
  int textures = 0;
  int targets = 0;
};

}  // namespace engine
