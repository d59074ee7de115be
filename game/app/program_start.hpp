// The shared start of the game's programs: options, user data folder, log, language, platform.
#pragma once

#include <memory>

#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"

namespace engine::ui {
class Gui;
}

namespace game {

// The design size the game lays its interface out on: a window of another shape widens the
// canvas, and every window scales it by the smaller of the two ratios.
inline constexpr float DESIGN_WIDTH = 1280.0f, DESIGN_HEIGHT = 720.0f;
// Gives the interface the game's own scaling, so a picture program's window of a phone's size
// shows what a phone shows.
void use_game_scaling(engine::ui::Gui& gui);

struct ProgramStart {
  engine::LaunchOptions options;
  engine::LoopSettings loop;
  std::unique_ptr<engine::Platform> platform;
};

// Reads the command line, prepares the user data folder, the log and the language, starts the
// platform back end and fills the loop settings (a fixed 1/60 s frame without a display, so runs
// repeat exactly). Answers -1 when the program may run, or the exit code to return at once:
// 0 after --help, 2 for bad usage (the message names `program`), 1 when the start failed.
int start_program(const char* program, int argc, char** argv, ProgramStart& out);
// The two halves of start_program, for the browser, which loads the user data folder between
// them: the command line (options, input script, start arguments, where the folder is), then the
// rest. Same answers.
int read_command_line(const char* program, int argc, char** argv, ProgramStart& out);
int open_program(const char* program, ProgramStart& out);

// Ends what start_program began: the platform, then the log.
void finish_program(ProgramStart& start);

}  // namespace game
