// The browser's page around the program: its address, the user folder and the animation frames.
#include "game/app/web_page.hpp"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/web.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/storage/web_indexed_db.hpp"
#include "game/app/menu_program.hpp"

namespace game {

namespace {

// The start callback is recognised by `villageFrames` not being a number yet, so that test runs
// before the count is stored, and `villageStarted` runs after all three values are set and can
// read them.
EM_JS(void, village_page_publish, (const char* screen, int frames, const char* storage), {
  var first = typeof Module.villageFrames != 'number';
  Module.villageScreen = UTF8ToString(screen);
  Module.villageFrames = frames;
  Module.villageUserStorage = UTF8ToString(storage);
  if (first && Module.villageStarted) Module.villageStarted();
});

EM_JS(void, village_page_record, (double seconds, const char* record), {
  Module.villageClock = seconds;
  Module.villageRecord = UTF8ToString(record);
});

// Three values come back from one call: `until` as the return value, the other two through
// pointers into the program's memory. A pointer is a byte address and HEAP32 is indexed in 32-bit
// words, hence the shift by 2: address 1024 is element 256. When the page has set no request, or
// an id that is not positive, the id reads as 0.
EM_JS(double, village_page_run_to, (int* id, int* through), {
  var to = Module.villageRunTo;
  HEAP32[id >> 2] = to && to.id > 0 ? to.id : 0;
  HEAP32[through >> 2] = to && to.through ? 1 : 0;
  return to && typeof to.until == 'number' ? to.until : 0;
});

EM_JS(void, village_page_held, (int id, double seconds, double next), {
  Module.villageClock = seconds;
  Module.villageNextClock = next;
  Module.villageHeld = id;
});

// Answers 0 while the page has no `villageUserfs` object; otherwise a running copy or one marked
// to run again counts as busy.
EM_JS(int, village_page_storage_busy, (), {
  var state = Module.villageUserfs;
  return state && (state.syncing || state.again) ? 1 : 0;
});

EM_JS(void, village_page_failed, (), {
  Module.villageAborted = true;
  if (Module.onAbort) Module.onAbort('the program could not start (see the console)');
});

// The names are part of what the page reads, so renaming one changes what a script there must
// compare with.
const char* screen_name(framework::GameMenuShell::Screen s) {
  using S = framework::GameMenuShell::Screen;
  switch (s) {
    case S::SPLASH:
      return "SPLASH";
    case S::TITLE:
      return "TITLE";
    case S::LOADING:
      return "LOADING";
    case S::PLAY:
      return "PLAY";
    case S::PAUSE:
      return "PAUSE";
    case S::SETTINGS:
      return "SETTINGS";
  }
  return "";
}

int g_frames = 0;

}  // namespace

// Options that were not given stay silent, and the warning names the option without repeating its
// value.
void drop_page_file_options(engine::LaunchOptions& options) {
  const auto drop = [](std::string& value, const char* option) {
    if (value.empty()) return;
    engine::log_warning(std::string("PAGE ") + option + " is not taken from the page's address");
    value.clear();
  };
  drop(options.user_data, "--user-data");
  drop(options.screenshot, "--screenshot");
  drop(options.input_script, "--input-script");
  drop(options.checkpoint, "--checkpoint");
}

// Made to be asked repeatedly: the mount is started once, LOADING answers false until a later call
// finds it finished, and `ready` then latches, so the steps below it run a single time.
bool user_folder_ready() {
  static bool mounted = false, ready = false;
  if (ready) return true;
  if (!mounted) {
    mounted = true;
    engine::mount_user_storage();
  }
  const engine::UserStorage state = engine::user_storage();
  if (state == engine::UserStorage::LOADING) return false;
  ready = true;
  if (state == engine::UserStorage::PERSISTENT) {
    // Turned on only after loading has ended, and only where storage persists.
    engine::sync_user_storage_after_writes();
  } else {
    engine::log_warning("PAGE the browser keeps no files: saves are not confirmed");
  }
  return true;
}

// The callback's result says whether to go on with another frame, so WAIT and MORE are alike here.
void run_in_page(std::function<PageStep()> step) {
  engine::run_on_animation_frames([step = std::move(step)] {
    switch (step()) {
      case PageStep::WAIT:
      case PageStep::MORE:
        return true;
      case PageStep::FAILED:
        village_page_failed();
        return false;
      case PageStep::ENDED:
        return false;
    }
    return false;
  });
}

// A null program, or one without a shell, publishes an empty screen name, and the frame still
// counts.
void publish_frame(const MenuProgram* program) {
  const auto* shell = program ? program->shell() : nullptr;
  const bool kept = engine::user_storage() == engine::UserStorage::PERSISTENT;
  village_page_publish(shell ? screen_name(shell->screen()) : "", ++g_frames,
                       kept ? "PERSISTENT" : "VOLATILE");
}

void publish_checkpoint(MenuProgram& program, double seconds) {
  static const bool wanted = engine::has_start_argument("--page-checkpoints");
  if (!wanted) return;
  engine::CheckpointRecord record;
  program.checkpoint(record);
  std::string text = "state " + record.state + "\n";
  for (const engine::CheckpointRecord::Target& t : record.targets) {
    // Positions are rounded to whole numbers, halves away from zero: a target at (12.5, 40.2) is
    // written as "13 40".
    text += "target " + t.name + " " + std::to_string(std::lround(t.at.x)) + " " +
            std::to_string(std::lround(t.at.y)) + "\n";
  }
  village_page_record(seconds, text.c_str());
}

bool page_paced() {
  static const bool paced = engine::has_start_argument("--page-steps");
  return paced;
}

// The script side writes 32-bit integers, so the flag goes through an int before it becomes a
// bool.
PageHold page_hold() {
  int id = 0, through = 0;
  PageHold hold;
  hold.until = village_page_run_to(&id, &through);
  hold.id = id;
  hold.through = through != 0;
  return hold;
}

bool page_storage_busy() {
  return village_page_storage_busy() != 0 || framework::indexed_db_request_pending();
}

void publish_held(int id, double seconds, double next_seconds) {
  village_page_held(id, seconds, next_seconds);
}

}  // namespace game
