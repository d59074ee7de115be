// What the picture galleries share: a frame client holding a scene tree and its 2D interface,
// drawn over the world's pictures on a sage backdrop, and the program loop that runs one.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/main_loop.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/app/program_start.hpp"

namespace game {

class GalleryClient : public engine::FrameClient {
 public:
  explicit GalleryClient(engine::Platform& platform);
  // The tree's world pictures first (they draw into their own targets), then the backdrop and
  // the interface over the whole window.
  void draw(engine::Renderer& renderer, int width, int height) override;

 protected:
  // Lays the interface out for the window's drawable size.
  void fit();

  engine::Platform& platform_;
  engine::SceneTree tree_;
  engine::ui::Gui gui_{tree_};
  engine::DrawList list_;
};

// A gallery program after its own options are read: loads the village rules, hands the figures
// their programs from the renderer, runs `make`'s client at a fixed 1/60 s without pacing for
// `frames` frames (unless --frames says otherwise), then ends the program. Answers its exit code.
int run_gallery(ProgramStart& start, int frames,
                const std::function<std::unique_ptr<engine::FrameClient>(engine::Platform&)>& make);

}  // namespace game
