// The shared start of the game's programs.
#include "game/app/program_start.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/fresh_seed.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/thread_pool.hpp"
#include "engine/core/work_clock.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/gui.hpp"

#if defined(__EMSCRIPTEN__)
#include "game/app/web_page.hpp"
#endif

namespace game {

namespace {
int bad_usage(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", program, message.c_str(),
               program);
  return 2;
}
}  // namespace

int start_program(const char* program, int argc, char** argv, ProgramStart& out) {
  if (const int code = read_command_line(program, argc, argv, out); code >= 0) return code;
  return open_program(program, out);
}

int read_command_line(const char* program, int argc, char** argv, ProgramStart& out) {
  std::string error;
  if (!engine::parse_launch_options(std::vector<std::string>(argv + 1, argv + argc), out.options,
                                    error)) {
    return bad_usage(program, error);
  }
  const engine::LaunchOptions& options = out.options;
  if (options.help) {
    std::fputs(engine::launch_usage().c_str(), stdout);
    return 0;
  }
#if defined(__EMSCRIPTEN__)
  drop_page_file_options(out.options);
#endif
  if (!options.input_script.empty() &&
      !engine::load_input_script(options.input_script, out.loop.script, error)) {
    return bad_usage(program, error);
  }
  engine::set_start_arguments(options.start_arguments);

  engine::set_user_data_dir(options.user_data.empty() ? engine::default_user_data_dir()
                                                      : options.user_data);
  return -1;
}

int open_program(const char* program, ProgramStart& out) {
  const engine::LaunchOptions& options = out.options;
  std::string error;
  if (engine::make_dirs(engine::user_data_dir()) != engine::Error::OK) {
    std::fprintf(stderr, "%s: cannot create the user data folder %s\n", program,
                 engine::user_data_dir().c_str());
    return 1;
  }
  // A counted run loads its scenes in the frame that asks for them (no worker threads): a load on a
  // worker would take real time, so a busy machine would show a loading screen where an idle one
  // shows the village, and the same script would meet different frames.
  if (options.backend != engine::Backend::SDL || options.frames > 0) {
    engine::ThreadPool::set_shared_workers(0);
    engine::count_work_clock();
  }
  engine::open_log_file();
#if defined(__EMSCRIPTEN__)
  engine::set_resource_roots({PAGE_CONTENT});  // the page's data file
#endif
  engine::load_translations();
  engine::set_locale(options.lang.empty() ? engine::DEFAULT_LOCALE : options.lang);

  engine::PlatformConfig config;
  config.backend = options.backend;
  config.width = options.width;
  config.height = options.height;
  out.platform = engine::make_platform(config);
  if (!out.platform->start(&error)) {
    engine::log_error("PLATFORM cannot start: " + error);
    return 1;
  }

  // Without a display, and in any run that counts its frames, every frame is 1/60 s long so runs
  // repeat exactly: a counted run on a busy machine would otherwise see more of the game's time
  // in its frames than on an idle one (the title's day turned to dusk, a reveal at another
  // point). A run without a display that does not count frames still keeps to real time. A page
  // whose frames a test's driver paces steps as a counted run does, as fast as it is let.
#if defined(__EMSCRIPTEN__)
  const bool paced = page_paced();
#else
  const bool paced = false;
#endif
  if (options.backend != engine::Backend::SDL || options.frames > 0 || paced) {
    out.loop.fixed_dt = 1.0 / 60.0;
    out.loop.pace = options.frames == 0 && !paced;
    // The same frames meet the same village: a new game's weather and mountain trails are drawn
    // from seeds that such a run takes from a fixed sequence.
    engine::repeat_fresh_seeds();
  }
  out.loop.max_frames = options.frames;
  out.loop.screenshot = options.screenshot;
  out.loop.checkpoint_file = options.checkpoint;
  return -1;
}

void finish_program(ProgramStart& start) {
  start.platform.reset();
  engine::close_log_file();
}

void use_game_scaling(engine::ui::Gui& gui) {
  gui.set_scaling(engine::ui::ScaleMode::EXPAND, {DESIGN_WIDTH, DESIGN_HEIGHT});
}

}  // namespace game
