// The render gallery program: `render_gallery --offscreen --screenshot out.png` draws the
// gallery at 1280 x 720, writes the picture, and checks its pixel regions (exit 1 on a failure).
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/platform/checks/render_gallery_scene.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/platform.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  std::string error;
  if (!engine::parse_launch_options(args, options, error)) {
    std::fprintf(stderr, "render_gallery: %s\n", error.c_str());
    return 2;
  }
  engine::PlatformConfig config;
  config.backend =
      options.backend == engine::Backend::HEADLESS ? engine::Backend::OFFSCREEN : options.backend;
  config.width = options.width;
  config.height = options.height;
  config.title = "渲染画廊";
  auto platform = engine::make_platform(config);
  if (!platform->start(&error)) {
    std::fprintf(stderr, "render_gallery: %s\n", error.c_str());
    return 1;
  }
  engine::RenderGallery gallery;
  engine::LoopSettings loop;
  loop.max_frames = options.frames > 0 ? options.frames : 12;
  loop.fixed_dt = 1.0 / 30.0;
  loop.screenshot = options.screenshot;
  const int code = engine::run_loop(*platform, gallery, std::move(loop));
  if (code != 0 || options.screenshot.empty()) return code;
  engine::Image image;
  if (engine::load_png(options.screenshot, image) != engine::Error::OK) return 1;
  const auto fails = gallery.check(image);
  for (const std::string& f : fails) std::printf("FAIL %s\n", f.c_str());
  std::printf("render_gallery: %s (%s)\n", fails.empty() ? "all regions as expected" : "failed",
              options.screenshot.c_str());
  return fails.empty() ? 0 : 1;
}
