// The village program: reads the command line, prepares the user folder, log and language,
// starts the platform back end and runs the frame loop.
#include <utility>

#include "game/app/menu_program.hpp"
#include "game/app/program_start.hpp"

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("village", argc, argv, start); code >= 0) return code;

  // The application shell boots and the menu shell opens on the title.
  int code = 0;
  {
    game::MenuProgram client(*start.platform, start.options.lang);
    code = engine::run_loop(*start.platform, client, std::move(start.loop));
  }
  game::finish_program(start);
  return code;
}
