// The village program: reads the command line, prepares the user folder, log and language,
// starts the platform back end and runs the frame loop. In a browser the command line is the
// page's address, the user folder is loaded from IndexedDB first, and the page's animation frames
// drive the loop.
#include <chrono>
#include <memory>
#include <utility>

#include "game/app/menu_program.hpp"
#include "game/app/program_start.hpp"

#if defined(__EMSCRIPTEN__)
#include "game/app/web_page.hpp"

namespace {

// The running program in the page. It outlives main(), so it lives on the heap.
struct PageProgram {
  game::ProgramStart start;
  std::unique_ptr<game::MenuProgram> client;
  std::unique_ptr<engine::FrameLoop> frames;

  ~PageProgram() {
    frames.reset();
    client.reset();
    game::finish_program(start);
  }

  int held = 0;  // the driver's last hold the page stopped at (--page-steps)

  game::PageStep step() {
    if (!frames) {
      if (!game::user_folder_ready()) return game::PageStep::WAIT;
      if (game::open_program("village", start) >= 0) return game::PageStep::FAILED;
      // Paced by a driver, only the frames it looks at are drawn, as in a run without a display.
      start.loop.draw_only_saved = game::page_paced();
      client = std::make_unique<game::MenuProgram>(*start.platform, start.options.lang);
      frames = std::make_unique<engine::FrameLoop>(*start.platform, *client, std::move(start.loop));
      if (game::page_paced()) game::publish_frame(client.get());
    }
    if (game::page_paced()) return paced_step();
    const bool more = frames->step();
    game::publish_frame(client.get());
    game::publish_checkpoint(*client, frames->seconds());
    return more ? game::PageStep::MORE : game::PageStep::ENDED;
  }

  // The frames due up to the driver's hold, as many as fit in an animation frame's share of
  // time, so the browser still takes the driver's messages and events between them.
  game::PageStep paced_step() {
    const game::PageHold hold = game::page_hold();
    if (hold.id == 0) return game::PageStep::WAIT;
    // One frame at a time, and none while the user folder is being copied to the browser's
    // database or a save's check waits for the database's answer: a desktop's save is written
    // within its frame, so the game must not see frames pass while the browser takes real time.
    // The browser answers only between animation frames, so a check asked mid-slice would
    // otherwise watch a whole slice of frames (hundreds while a load holds the clock) run out its
    // deadline before its answer could arrive.
    const auto began = std::chrono::steady_clock::now();
    engine::FrameLoop::Paced paced = engine::FrameLoop::Paced::MORE;
    while (paced == engine::FrameLoop::Paced::MORE && !game::page_storage_busy() &&
           std::chrono::steady_clock::now() - began < std::chrono::milliseconds(50)) {
      const int before = frames->frames_run();
      paced = frames->run_until(hold.until, hold.through, 0.0);
      if (frames->frames_run() != before) game::publish_frame(client.get());
    }
    if (paced == engine::FrameLoop::Paced::ENDED) return game::PageStep::ENDED;
    if (paced == engine::FrameLoop::Paced::HELD && hold.id != held) {
      held = hold.id;
      game::publish_checkpoint(*client, frames->seconds());
      game::publish_held(hold.id, frames->seconds(), frames->next_seconds());
    }
    return game::PageStep::MORE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto program = std::make_unique<PageProgram>();
  if (int code = game::read_command_line("village", argc, argv, program->start); code >= 0)
    return code;
  game::run_in_page([program = program.release()]() -> game::PageStep {
    const game::PageStep step = program->step();
    if (step == game::PageStep::ENDED) delete program;
    return step;
  });
  return 0;  // the page goes on running the program
}

#else

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("village", argc, argv, start); code >= 0) return code;

  // Without a display only the frames saved as screenshots are drawn.
  start.loop.draw_only_saved = start.options.backend == engine::Backend::OFFSCREEN;
  // The application shell boots and the menu shell opens on the title.
  int code = 0;
  {
    game::MenuProgram client(*start.platform, start.options.lang);
    code = engine::run_loop(*start.platform, client, std::move(start.loop));
  }
  game::finish_program(start);
  return code;
}

#endif
