// The offscreen check programs' shared start-up: options parsed, platform started, errors named.
#include "engine/platform/offscreen_check.hpp"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

// Gives a check program its three start-up steps: read the command line, look up start arguments,
// open an offscreen platform. A step that fails prints its reason on stderr after the program's
// name and answers false.
OffscreenCheck::OffscreenCheck(std::string program) : program_(std::move(program)) {}

bool OffscreenCheck::parse(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  if (parse_launch_options(args, options, error)) return true;
  // The code is dropped here, so the caller returns 2 itself.
  fail(error, 2);
  return false;
}

std::string OffscreenCheck::argument(std::string_view prefix, std::string fallback) const {
  // No early exit, so a later match wins: "--x=a --x=b" with prefix "--x=" gives "b".
  for (const std::string& a : options.start_arguments)
    if (a.starts_with(prefix)) fallback = a.substr(prefix.size());
  return fallback;
}

bool OffscreenCheck::start(const std::string& title, int width, int height) {
  PlatformConfig config;
  config.backend = Backend::OFFSCREEN;
  config.width = width;
  config.height = height;
  if (!title.empty()) config.title = title;
  platform = make_platform(config);
  std::string error;
  if (platform->start(&error)) return true;
  fail(error, 1);
  return false;
}

int OffscreenCheck::fail(const std::string& message, int code) const {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
  return code;
}

}  // namespace engine
