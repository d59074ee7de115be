// What the renderer counted in one frame, from begin_frame to the end of its drawing: read by
// the frame loop once the frame is drawn (the debug overlay shows it). Figures join here as the
// renderer learns to count them (triangles, the time to build a frame's draw lists, per pass).
#pragma once

namespace engine {

struct RenderStats {
  int draw_calls = 0;
};

}  // namespace engine
