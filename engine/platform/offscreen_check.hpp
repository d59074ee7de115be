// The start-up every offscreen check program shares: its launch options and a started platform.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/launch_options.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

class Renderer;

// A program that draws offscreen and saves what it drew. Each step prints its failure with the
// program's name: a bad command line (the caller exits with 2), a platform that will not start
// (exit 1).
//
//   engine::OffscreenCheck check("actor_sheet");
//   if (!check.parse(argc, argv)) return 2;
//   const std::string scene = check.argument("--scene=", "lineup");
//   if (!check.start()) return 1;
//   engine::Renderer& r = check.renderer();
class OffscreenCheck {
 public:
  explicit OffscreenCheck(std::string program);

  // Reads the arguments after the program's name into `options`.
  bool parse(int argc, char** argv);
  // The value of the last start argument beginning with `prefix` ("--scene="), else `fallback`.
  std::string argument(std::string_view prefix, std::string fallback) const;
  // Starts an offscreen platform of width x height, the window title given when not empty.
  bool start(const std::string& title = "", int width = 1280, int height = 720);
  Renderer& renderer() const { return *platform->renderer(); }
  // Prints "<program>: <message>" on stderr and gives back `code` for the caller to return.
  int fail(const std::string& message, int code) const;

  LaunchOptions options;
  std::unique_ptr<Platform> platform;

 private:
  std::string program_;
};

}  // namespace engine
