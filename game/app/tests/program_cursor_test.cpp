// The running program hands the platform the pointer's shape each frame: the hand over a control
// that asks for it while the mouse is in use, the arrow elsewhere and once a finger takes over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "game/app/menu_program.hpp"
#include "game/presentation/controls.hpp"

namespace game {
namespace {

TEST(ProgramCursor, TheHeadlessPlatformIsToldTheHoveredControlsShapeEachFrame) {
  const std::string dir = (std::filesystem::temp_directory_path() / "village-program-cursor" /
                           std::to_string(engine::process_id()))
                              .string();
  engine::set_user_data_dir(dir);
  engine::set_log_quiet(true);
  Controls::reset_state();
  engine::PlatformConfig config;
  config.backend = engine::Backend::HEADLESS;
  config.width = 1280;
  config.height = 720;
  auto platform = engine::make_platform(config);
  std::string error;
  ASSERT_TRUE(platform->start(&error)) << error;
  {
    MenuProgram program(*platform, "en");
    // A button over everything the menu shows, in the middle of the screen.
    auto layer = std::make_unique<engine::ui::CanvasLayer>("CursorProbe", 500);
    auto* button = layer->add_child(std::make_unique<engine::ui::Button>("Probe"));
    button->set_position({600, 340});
    button->set_size({80, 40});
    button->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    program.tree().root()->add_child(std::move(layer));
    const auto frame_after = [&](engine::InputEvent e) {
      program.input(e);
      program.frame(1.0 / 60);
      return platform->cursor();
    };
    program.frame(1.0 / 60);
    EXPECT_EQ(platform->cursor(), engine::CursorShape::ARROW);
    EXPECT_EQ(frame_after(engine::InputEvent::mouse_motion({640, 360}, {0, 0})),
              engine::CursorShape::POINTING_HAND);
    EXPECT_EQ(frame_after(engine::InputEvent::mouse_motion({200, 200}, {0, 0})),
              engine::CursorShape::ARROW);
    EXPECT_EQ(frame_after(engine::InputEvent::mouse_motion({620, 350}, {0, 0})),
              engine::CursorShape::POINTING_HAND);
    // A finger on the button switches to touch mode: no pointer to shape, even right over it.
    EXPECT_EQ(frame_after(engine::InputEvent::touch(0, true, {640, 360})),
              engine::CursorShape::ARROW);
    EXPECT_EQ(Controls::mode(), Controls::TOUCH);
    EXPECT_EQ(frame_after(engine::InputEvent::touch(0, false, {640, 360})),
              engine::CursorShape::ARROW);
    // The mouse moving again brings the mouse mode, and the hand, back.
    EXPECT_EQ(frame_after(engine::InputEvent::mouse_motion({641, 361}, {1, 1})),
              engine::CursorShape::POINTING_HAND);
  }
  platform.reset();
  Controls::reset_state();
  engine::set_log_quiet(false);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace game
