// Command-line parsing with strict values and pass-through of unknown flags.
#include "engine/platform/launch_options.hpp"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

// Turns the command line into LaunchOptions and keeps the leftover flags for the game.
// parse_launch_options works on a local copy and hands it over only when every argument and
// combination is good, so a failed parse leaves the caller's options alone. Flags it does not know
// are collected in start_arguments, and the caller passes them on through set_start_arguments.
// From then on they live in one process-wide list that the game reads.
bool parse_int(std::string_view text, int min, int max, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

// "1280x720" splits at index 4 into 1280 and 720. "1280x720x2" fails, because parse_int must use
// up all of "720x2". `w` may already be set when the height fails.
bool parse_size(std::string_view text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return parse_int(text.substr(0, x), 64, 16384, w) && parse_int(text.substr(x + 1), 64, 16384, h);
}

std::vector<std::string>& stored_arguments() {
  // Built on the first call, so it can be used during the start-up of other static objects.
  static std::vector<std::string> args;
  return args;
}

}  // namespace

bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out,
                          std::string& error) {
  LaunchOptions o;
  bool offscreen = false, headless = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The size test also refuses a bare "--", which has no name.
    if (arg.size() < 3 || arg[0] != '-' || arg[1] != '-') {
      error = "unexpected argument \"" + arg + "\"";
      return false;
    }
    const std::size_t eq = arg.find('=');
    // Without '=', `eq` is npos and the name is the whole argument.
    const std::string name = arg.substr(0, eq);
    const bool takes_value = name == "--user-data" || name == "--frames" ||
                             name == "--screenshot" || name == "--input-script" ||
                             name == "--lang" || name == "--window" || name == "--checkpoint";
    if (!takes_value) {
      if (name == "--offscreen" || name == "--headless" || name == "--help") {
        if (eq != std::string::npos) {
          error = name + " takes no value";
          return false;
        }
        offscreen |= name == "--offscreen";
        headless |= name == "--headless";
        o.help |= name == "--help";
      } else {
        // The argument is kept whole, "=value" included. A value after a space does not belong to
        // it: in "--x 1" the "1" is refused as a positional argument.
        o.start_arguments.push_back(arg);
      }
      continue;
    }
    std::string value;
    if (eq != std::string::npos) {
      // "--lang=" gives an empty value here; each branch below refuses it.
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // Moving `i` on keeps the value from being read as an argument of its own.
      value = args[++i];
    } else {
      error = name + " needs a value";
      return false;
    }
    if (name == "--frames") {
      if (!parse_int(value, 1, 1000000000, o.frames)) {
        error = "--frames wants a whole number of frames from 1, not \"" + value + "\"";
        return false;
      }
    } else if (name == "--window") {
      if (!parse_size(value, o.width, o.height)) {
        error = "--window wants WIDTHxHEIGHT between 64 and 16384, not \"" + value + "\"";
        return false;
      }
      // Tells a size that was asked for from the default, even when both are 1280 x 720.
      o.window_given = true;
    } else if (name == "--lang") {
      if (std::find(std::begin(LAUNCH_LANGUAGES), std::end(LAUNCH_LANGUAGES), value) ==
          std::end(LAUNCH_LANGUAGES)) {
        error = "--lang wants zh_CN or en, not \"" + value + "\"";
        return false;
      }
      o.lang = value;
    } else {
      if (value.empty()) {
        error = name + " needs a value";
        return false;
      }
      (name == "--user-data"    ? o.user_data
       : name == "--screenshot" ? o.screenshot
       : name == "--checkpoint" ? o.checkpoint
                                : o.input_script) = value;
    }
  }
  // Checked after the loop, so the order of the flags does not matter.
  if (offscreen && headless) {
    error = "--offscreen and --headless exclude each other";
    return false;
  }
  o.backend = headless ? Backend::HEADLESS : offscreen ? Backend::OFFSCREEN : Backend::SDL;
  if (headless && !o.screenshot.empty()) {
    error = "--screenshot needs a renderer, and --headless has none";
    return false;
  }
  out = std::move(o);
  return true;
}

std::string launch_usage() {
  return "usage: village [options]\n"
         "  --user-data DIR      keep settings, saves and the log in DIR\n"
         "  --offscreen          render without a display (same renderer, no window)\n"
         "  --headless           run without a renderer\n"
         "  --frames N           quit after N frames\n"
         "  --screenshot PATH    write the last frame as a PNG\n"
         "  --input-script FILE  inject the timed input events of FILE\n"
         "  --checkpoint FILE    record the script's checkpoints in FILE (pictures beside it)\n"
         "  --lang zh_CN|en      interface language\n"
         "  --window WxH         window size (the screen size when offscreen)\n"
         "  --help               show this text\n"
         "Other --flags are passed to the game as start arguments.\n";
}

// Replaces the whole list, so references to elements of the earlier list no longer hold.
void set_start_arguments(std::vector<std::string> args) { stored_arguments() = std::move(args); }

const std::vector<std::string>& start_arguments() { return stored_arguments(); }

// Compares whole arguments: "--x" does not match a stored "--x=1".
bool has_start_argument(std::string_view arg) {
  const auto& args = stored_arguments();
  return std::find(args.begin(), args.end(), arg) != args.end();
}

}  // namespace engine
