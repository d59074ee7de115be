// The village program: reads the command line, prepares the user folder, log and language,
// starts the platform back end and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "game/app/menu_program.hpp"

namespace {

int bad_usage(const std::string& message) {
  std::fprintf(stderr, "village: %s\n(village --help lists the options)\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  std::string error;
  if (!engine::parse_launch_options(std::vector<std::string>(argv + 1, argv + argc), options,
                                    error)) {
    return bad_usage(error);
  }
  if (options.help) {
    std::fputs(engine::launch_usage().c_str(), stdout);
    return 0;
  }
  engine::LoopSettings loop;
  if (!options.input_script.empty() &&
      !engine::load_input_script(options.input_script, loop.script, error)) {
    return bad_usage(error);
  }
  engine::set_start_arguments(options.start_arguments);

  engine::set_user_data_dir(options.user_data.empty() ? engine::default_user_data_dir()
                                                      : options.user_data);
  if (engine::make_dirs(engine::user_data_dir()) != engine::Error::OK) {
    std::fprintf(stderr, "village: cannot create the user data folder %s\n",
                 engine::user_data_dir().c_str());
    return 1;
  }
  engine::open_log_file();
  engine::load_translations();
  engine::set_locale(options.lang.empty() ? engine::DEFAULT_LOCALE : options.lang);

  engine::PlatformConfig config;
  config.backend = options.backend;
  config.width = options.width;
  config.height = options.height;
  std::unique_ptr<engine::Platform> platform = engine::make_platform(config);
  if (!platform->start(&error)) {
    engine::log_error("PLATFORM cannot start: " + error);
    return 1;
  }

  // Without a display, every frame is 1/60 s long so runs repeat exactly; a run that does not
  // count frames still keeps to real time.
  if (options.backend != engine::Backend::SDL) {
    loop.fixed_dt = 1.0 / 60.0;
    loop.pace = options.frames == 0;
  }
  loop.max_frames = options.frames;
  loop.screenshot = options.screenshot;

  // The application shell boots and the menu shell opens on the title.
  int code = 0;
  {
    game::MenuProgram client(*platform, options.lang);
    code = engine::run_loop(*platform, client, std::move(loop));
  }

  platform.reset();
  engine::close_log_file();
  return code;
}
