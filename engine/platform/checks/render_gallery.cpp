// The render gallery program: `render_gallery --offscreen --screenshot out.png` draws the
// gallery at 1280 x 720, writes the picture, and checks its pixel regions (exit 1 on a failure).
#include <chrono>
#include <cstdio>

#include "bench/render_standin.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/checks/render_gallery_scene.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

// Parses the command line, starts a platform and then takes one of two paths. With `--standin` it
// times repeated world renders and prints the average; otherwise it runs the gallery through the
// frame loop, loads the saved screenshot back from disk and hands it to the gallery's region
// checks. Bad arguments exit with 2; a failed start, an unreadable picture or a failed region
// exits with 1, and a non-zero code from the loop is passed on unchanged.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  std::string error;
  if (!engine::parse_launch_options(args, options, error)) {
    std::fprintf(stderr, "render_gallery: %s\n", error.c_str());
    return 2;
  }
  engine::set_start_arguments(options.start_arguments);
  engine::PlatformConfig config;
  // Both paths below draw with the platform's renderer, so a headless request is turned into the
  // offscreen backend.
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
  if (engine::has_start_argument("--standin")) {
    // The large village's stand-in drawn by this GL (llvmpipe offscreen): frames a second.
    auto s = bench::make_standin(bench::Quality::HIGH);
    engine::Renderer& r = *platform->renderer();
    const int frames = options.frames > 0 ? options.frames : 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      r.begin_frame(config.width, config.height);
      r.render_world(s->world, s->camera);
      (void)r.read_pixels();  // waits for the GPU, so the time is the frame's
    }
    // Wall time of the whole run over the frame count, first frame included: 20 frames in 500 ms
    // give 25 ms a frame, printed as 40 fps.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        frames;
    const auto& st = r.world_stats();
    std::printf(
        "standin: %.1f ms a frame (%.1f fps), %d draw calls, %llu triangles, shadows %d + %d "
        "calls\n",
        ms, 1000.0 / ms, st.color.draw_calls, static_cast<unsigned long long>(st.color.triangles),
        st.shadows[0].draw_calls, st.shadows[1].draw_calls);
    if (!options.screenshot.empty()) r.save_screenshot(options.screenshot);
    return 0;
  }
  engine::RenderGallery gallery;
  engine::LoopSettings loop;
  // At 1/30 s a step, 12 frames cover 0.4 s, past the 0.3 s at which the gallery freezes its
  // particle burst; a much shorter run pictures the burst at an earlier stage.
  loop.max_frames = options.frames > 0 ? options.frames : 12;
  loop.fixed_dt = 1.0 / 30.0;
  loop.screenshot = options.screenshot;
  const int code = engine::run_loop(*platform, gallery, std::move(loop));
  // Without a screenshot path a successful run ends here with 0 and no region is tested.
  if (code != 0 || options.screenshot.empty()) return code;
  engine::Image image;
  if (engine::load_png(options.screenshot, image) != engine::Error::OK) return 1;
  // A picture of any size but 1280 x 720 gives a single failure about its size, in place of the
  // region results.
  const auto fails = gallery.check(image);
  for (const std::string& f : fails) std::printf("FAIL %s\n", f.c_str());
  std::printf("render_gallery: %s (%s)\n", fails.empty() ? "all regions as expected" : "failed",
              options.screenshot.c_str());
  return fails.empty() ? 0 : 1;
}
