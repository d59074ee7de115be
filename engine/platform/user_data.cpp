// The per-user data folder: XDG base directories on desktop Linux, the IDBFS mount in a browser.
#include <cstdlib>
#include <string>

#include "engine/platform/platform.hpp"

namespace engine {

std::string default_user_data_dir() {
#if defined(__EMSCRIPTEN__)
  return "/userfs";  // the mount of web.hpp, kept in the browser's indexed database
#endif
  // Only an absolute XDG_DATA_HOME counts; a relative one must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::string(xdg) + "/village";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::string(home) + "/.local/share/village";
  }
  // No home at all (a bare service account): the working folder, rather than nowhere.
  return "village-data";
}

}  // namespace engine
