// The running program's debug overlay, offscreen: it shows the frame rate and the draw calls the
// renderer counted in the last drawn frame.
#include "game/app/menu_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/label.hpp"
#include "game/app/app.hpp"

namespace game {
namespace {

TEST(MenuProgram, DebugOverlayShowsTheRealFiguresOfTheLastDrawnFrame) {
  const std::string dir = (std::filesystem::temp_directory_path() / "village-menu-program-tests" /
                           std::to_string(engine::process_id()))
                              .string();
  engine::set_user_data_dir(dir);
  engine::set_log_quiet(true);
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = 320;
  config.height = 180;
  auto platform = engine::make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  {
    MenuProgram program(*platform, "en", true);
    ASSERT_NE(program.app()->debug_overlay(), nullptr);
    auto* label =
        dynamic_cast<engine::ui::Label*>(program.tree().root()->get_node("DebugStats/Stats"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "FPS 0   Draw Calls 0");  // nothing drawn yet

    engine::LoopSettings settings;
    settings.fixed_dt = 1.0 / 60.0;
    engine::FrameLoop loop(*platform, program, std::move(settings));
    auto shown = [](const engine::FrameFigures& f) {
      return "FPS " + std::to_string(f.frames_per_second) + "   Draw Calls " +
             std::to_string(f.render.draw_calls);
    };
    // Each refresh reads the figures of the frame drawn just before it. Run until one has shown
    // a frame rate (a whole second of real frames). However slow the machine, that takes only
    // the frames of a second, and no machine draws the title's frames so fast that a second
    // holds the frames allowed here.
    constexpr int MOST_FRAMES = 100000;
    int refreshes = 0;
    bool rate_shown = false;
    for (int frame = 0; !rate_shown && frame < MOST_FRAMES; ++frame) {
      const engine::FrameFigures before = program.drawn();
      const std::string was = label->text();
      ASSERT_TRUE(loop.step());
      if (label->text() == was) continue;
      ++refreshes;
      EXPECT_EQ(label->text(), shown(before));
      EXPECT_GT(before.render.draw_calls, 0);
      rate_shown = before.frames_per_second > 0;
    }
    EXPECT_TRUE(rate_shown);
    EXPECT_GE(refreshes, 1);
  }
  platform.reset();
  engine::set_log_quiet(false);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace game
