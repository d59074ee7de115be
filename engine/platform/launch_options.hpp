// The program's command line: what it understands, and start arguments passed on to the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Backend { SDL, OFFSCREEN, HEADLESS };

struct LaunchOptions {
  Backend backend = Backend::SDL;
  std::string user_data;           // --user-data; empty: the platform's per-user folder
  int frames = 0;                  // --frames; 0: run until asked to quit
  std::string screenshot;          // --screenshot: PNG of the last frame
  std::string input_script;        // --input-script
  std::string checkpoint;          // --checkpoint: where the script's checkpoints are recorded
  std::string lang;                // --lang; empty: the default locale
  int width = 1280, height = 720;  // --window WxH
  bool window_given = false;
  bool help = false;
  // Flags the program does not know ("--welcome-entered", "--x=1"), in order, for the game.
  std::vector<std::string> start_arguments;
};

// The locales --lang accepts.
inline constexpr std::string_view LAUNCH_LANGUAGES[] = {"zh_CN", "en"};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' ("--frames=3"). False with a message naming the option for a missing or bad value,
// a positional argument, or --offscreen together with --headless, or --screenshot with
// --headless (nothing is drawn there).
bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out,
                          std::string& error);
// The help text --help prints.
std::string launch_usage();

// Start arguments the game can read (set once at start).
void set_start_arguments(std::vector<std::string> args);
const std::vector<std::string>& start_arguments();
bool has_start_argument(std::string_view arg);

}  // namespace engine
