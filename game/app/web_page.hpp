// The program in a web page: waiting for the user folder, the animation frames, and what the page
// (and the browser check) can read of the running program. Browser builds only.
#pragma once

#if defined(__EMSCRIPTEN__)

#include <functional>

namespace engine {
struct LaunchOptions;
}

namespace game {

class MenuProgram;

enum class PageStep { WAIT, MORE, ENDED, FAILED };

// Where the page's data file (village.data) puts the packaged content.
inline constexpr const char* PAGE_CONTENT = "/content";

// Options of the page's address that name files are not taken (--user-data, --screenshot,
// --input-script): an address someone sends must not choose what is read or written where. Each
// one dropped is logged.
void drop_page_file_options(engine::LaunchOptions& options);
// Mounts the per-user folder on the first call and answers whether it has been loaded from the
// browser's indexed database; from then on every write to it is copied back there.
bool user_folder_ready();
// Runs `step` on each animation frame until it answers ENDED or FAILED (the page then says so).
void run_in_page(std::function<PageStep()> step);
// After each frame, tells the page what the program shows: Module.villageScreen (the menu's
// screen, "TITLE", ...), Module.villageFrames (the frames run so far) and
// Module.villageUserStorage ("PERSISTENT" or "VOLATILE"). The first call also calls
// Module.villageStarted().
void publish_frame(const MenuProgram* program);
// With the start argument "--page-checkpoints" (a browser test's, naming no file): after each
// frame Module.villageClock holds the seconds the game has run (a script's clock) and
// Module.villageRecord what a checkpoint records now ("state ..." and "target NAME X Y" lines), so
// a driver outside the page aims at buttons by name and reads the state as a desktop script does.
void publish_checkpoint(MenuProgram& program, double seconds);

// With the start argument "--page-steps" (a browser test's driver): the frames are fixed 1/60 s
// steps, as in a desktop run that counts its frames, drawn only where the driver looks, and they
// run only as far as the driver lets them. It sets Module.villageRunTo = {until, through, id}
// (engine::FrameLoop::run_until's time and mode, id counting up from 1) and waits until
// Module.villageHeld is that id: the frames due have run, Module.villageClock and
// Module.villageNextClock hold the clock now and the next frame's, and (with
// --page-checkpoints) Module.villageRecord what the last frame shows. An event the driver sends
// then reaches the next frame, as a script's line of a time between the two clocks does.
bool page_paced();
struct PageHold {
  int id = 0;  // 0: the driver has not let any frame run yet
  double until = 0.0;
  bool through = false;
};
PageHold page_hold();
void publish_held(int id, double seconds, double next_seconds);
// Whether the user folder's changes are being copied to the browser's database now, or a save's
// check of that database waits for the browser's answer.
bool page_storage_busy();

}  // namespace game

#endif
