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
// Tells the page what the program shows: Module.villageScreen (the menu's screen, "TITLE", ...),
// Module.villageFrames and Module.villageUserStorage ("PERSISTENT" or "VOLATILE"). The first call
// also calls Module.villageStarted().
void publish_frame(const MenuProgram* program);
// With the start argument "--page-checkpoints" (a browser test's, naming no file): after each
// frame Module.villageClock holds the seconds the game has run (a script's clock) and
// Module.villageRecord what a checkpoint records now ("state ..." and "target NAME X Y" lines), so
// a driver outside the page aims at buttons by name and reads the state as a desktop script does.
void publish_checkpoint(MenuProgram& program, double seconds);

}  // namespace game

#endif
