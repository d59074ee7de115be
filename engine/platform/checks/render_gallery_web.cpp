// The render gallery in a browser (WebGL2): draws the gallery's frames on the page's canvas,
// reads the last one back before the browser shows it, checks its regions and publishes the
// outcome as Module.galleryResult ("ok" or the failures) for game/app/checks/browser_check.py.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/core/resources.hpp"
#include "engine/platform/checks/render_gallery_scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/web.hpp"

EM_JS(void, gallery_publish, (const char* result),
      { Module.galleryResult = UTF8ToString(result); });

namespace {

struct Page {
  std::unique_ptr<engine::Platform> platform;
  engine::RenderGallery gallery;
  std::unique_ptr<engine::FrameLoop> loop;
};

}  // namespace

int main() {
  engine::set_resource_roots({"/content"});  // where the page's package puts content and fonts
  auto* page = new Page();
  engine::PlatformConfig config;
  config.width = 1280;
  config.height = 720;
  page->platform = engine::make_platform(config);
  std::string error;
  if (!page->platform->start(&error)) {
    gallery_publish(("no renderer: " + error).c_str());
    return 0;
  }
  engine::LoopSettings settings;
  settings.max_frames = 12;
  settings.fixed_dt = 1.0 / 30.0;
  page->gallery.capture_at(settings.max_frames);
  page->loop = std::make_unique<engine::FrameLoop>(*page->platform, page->gallery, settings);
  engine::run_on_animation_frames([page] {
    if (page->loop->step()) return true;
    std::string result;
    for (const std::string& f : page->gallery.check(page->gallery.captured())) result += f + "; ";
    gallery_publish(result.empty() ? "ok" : result.c_str());
    return false;  // the page keeps the last picture on its canvas
  });
  return 0;
}
