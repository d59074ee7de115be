// The village program: reads the command line, prepares the user folder, log and language,
// starts the platform back end and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"

namespace {

// The interface is laid out on this design size, fitted into the window keeping its aspect.
constexpr float DESIGN_W = 1280.0f, DESIGN_H = 720.0f;

// Shown until the menu shell exists: paper, ink and text in every face, so a screenshot tells
// at a glance whether the renderer and the fonts work.
class TestCard final : public engine::FrameClient {
 public:
  void frame(double) override {}

  void draw(engine::Renderer& renderer, int width, int height) override {
    using engine::Color;
    const Color paper = Color::rgb8(0xF3EBDD), ink = Color::rgb8(0x2B2622);
    renderer.clear(paper);
    const float scale = std::min(width / DESIGN_W, height / DESIGN_H);
    const engine::DrawTransform fit{
        scale, {(width - DESIGN_W * scale) * 0.5f, (height - DESIGN_H * scale) * 0.5f}};

    list_.clear();
    engine::RectStyle frame;
    frame.fill = Color::rgb8(0xFAF5EA);
    frame.corner_radius = 18.0f;
    frame.border_width = 4.0f;
    frame.border_color = ink;
    list_.add_rect({80, 60, 1120, 600}, frame);

    engine::TextStyle title;
    title.face = engine::FontFace::SERIF;
    title.size = 72.0f;
    title.color = ink;
    list_.add_text({140, 110}, "村庄 — 测试画面", title);

    engine::TextStyle latin;
    latin.size = 36.0f;
    latin.color = Color::rgb8(0x4A4038);
    list_.add_text({144, 230}, "Village — test card", latin);

    engine::TextStyle brush;
    brush.face = engine::FontFace::BRUSH;
    brush.size = 44.0f;
    brush.color = Color::rgb8(0xA23B2C);
    list_.add_text({144, 310}, "春种一粒粟，秋收万颗子。", brush);

    engine::TextStyle outlined;
    outlined.size = 30.0f;
    outlined.color = WHITE_TEXT;
    outlined.outline_width = 3.0f;
    outlined.outline_color = ink;
    list_.add_text({144, 400}, "描边文字 Outlined text 0123456789", outlined);

    const Color swatches[] = {ink, Color::rgb8(0xA23B2C), Color::rgb8(0x3F7A5B),
                              Color::rgb8(0xC99A3B), Color::rgb8(0x2F4B7C)};
    for (int i = 0; i < 5; ++i) {
      engine::RectStyle swatch;
      swatch.fill = swatches[i];
      swatch.corner_radius = 12.0f;
      list_.add_rect({144.0f + i * 110.0f, 490, 90, 90}, swatch);
    }
    engine::TextStyle small;
    small.size = 22.0f;
    small.color = Color::rgb8(0x6B5E52);
    list_.add_text({720, 520}, "语言 Language: " + engine::locale(), small);
    renderer.draw(list_, fit);
  }

 private:
  static constexpr engine::Color WHITE_TEXT = engine::WHITE;
  engine::DrawList list_;
};

int bad_usage(const std::string& message) {
  std::fprintf(stderr, "village: %s\n(village --help lists the options)\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  std::string error;
  if (!engine::parse_launch_options(std::vector<std::string>(argv + 1, argv + argc), options,
                                    error)) {
    return bad_usage(error);
  }
  if (options.help) {
    std::fputs(engine::launch_usage().c_str(), stdout);
    return 0;
  }
  engine::LoopSettings loop;
  if (!options.input_script.empty() &&
      !engine::load_input_script(options.input_script, loop.script, error)) {
    return bad_usage(error);
  }
  engine::set_start_arguments(options.start_arguments);

  engine::set_user_data_dir(options.user_data.empty() ? engine::default_user_data_dir()
                                                      : options.user_data);
  if (engine::make_dirs(engine::user_data_dir()) != engine::Error::OK) {
    std::fprintf(stderr, "village: cannot create the user data folder %s\n",
                 engine::user_data_dir().c_str());
    return 1;
  }
  engine::open_log_file();
  engine::load_translations();
  engine::set_locale(options.lang.empty() ? engine::DEFAULT_LOCALE : options.lang);

  engine::PlatformConfig config;
  config.backend = options.backend;
  config.width = options.width;
  config.height = options.height;
  std::unique_ptr<engine::Platform> platform = engine::make_platform(config);
  if (!platform->start(&error)) {
    engine::log_error("PLATFORM cannot start: " + error);
    return 1;
  }

  // Without a display, every frame is 1/60 s long so runs repeat exactly; a run that does not
  // count frames still keeps to real time.
  if (options.backend != engine::Backend::SDL) {
    loop.fixed_dt = 1.0 / 60.0;
    loop.pace = options.frames == 0;
  }
  loop.max_frames = options.frames;
  loop.screenshot = options.screenshot;

  // ---- The application shell boots here. Replace the test card with the shell's first scene
  // (a FrameClient wrapping the scene tree) once it exists.
  TestCard client;
  const int code = engine::run_loop(*platform, client, std::move(loop));

  platform.reset();
  engine::close_log_file();
  return code;
}
