// The galleries' shared frame client and program loop.
#include "game/app/gallery_client.hpp"

#include "engine/render/renderer.hpp"
#include "game/app/figure_programs.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/data/goods.hpp"

namespace game {

GalleryClient::GalleryClient(engine::Platform& platform) : platform_(platform) {
  use_game_scaling(gui_);
  fit();
}

void GalleryClient::fit() {
  const engine::Size d = platform_.drawable_size();
  gui_.set_window_size({float(d.width), float(d.height)});
}

void GalleryClient::draw(engine::Renderer& renderer, int width, int height) {
  gui_.set_window_size({float(width), float(height)});
  // Runs before the viewport and clear below, since these pictures draw into targets of their own
  // and the window's viewport has to be in force for the interface.
  render_world_pictures(tree_, renderer);
  renderer.set_viewport(0, 0, width, height);
  renderer.clear(engine::Color::rgb8(0x8FA37A));
  list_.clear();
  gui_.draw(list_);
  const engine::ui::vec2 offset = gui_.canvas_offset();
  renderer.draw(list_, engine::DrawTransform{gui_.scale(), {offset.x, offset.y}});
}

// Answers 1 when the rules do not load, before any client is made; otherwise the loop's code. Both
// paths end the program through finish_program, so the caller must not do so again.
int run_gallery(ProgramStart& start, int frames,
                const std::function<std::unique_ptr<engine::FrameClient>(engine::Platform&)>& make) {
  if (!load_village_rules()) {
    finish_program(start);
    return 1;
  }
  vellmar::Goods::init();
  use_figure_programs(start.platform->renderer());
  engine::LoopSettings& loop = start.loop;
  loop.fixed_dt = 1.0 / 60.0;
  loop.pace = false;
  loop.draw_only_saved = true;  // the picture is the last frame
  loop.max_frames = start.options.frames > 0 ? start.options.frames : frames;
  int code = 0;
  {
    // Made only after the rules, goods and figure programs are ready, and destroyed at the end of
    // this block while the platform still exists.
    std::unique_ptr<engine::FrameClient> client = make(*start.platform);
    code = engine::run_loop(*start.platform, *client, std::move(loop));
  }
  // The programs come from the platform's renderer, so they are dropped before the platform is
  // finished.
  use_figure_programs(nullptr);
  finish_program(start);
  return code;
}

}  // namespace game
