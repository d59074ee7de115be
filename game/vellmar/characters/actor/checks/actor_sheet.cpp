// actor_sheet --offscreen --screenshot out.png --scene=lineup|face|run|lighting|carry: figures
// drawn by the actor at 1280 x 720 (the default look, the guide, the dock merchant and a hooded man
// with a hat; a blink and the four mouths; a run; outdoor lighting off and on; carried items).
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/checks/sheet_stage.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/village/village.hpp"

using namespace engine;
using vellmar::Actor;

namespace {

struct Sheet {
  World world;
  Camera camera;
  std::vector<std::unique_ptr<Actor>> actors;

  Actor& add(std::unique_ptr<Actor> a, Vec3 at, float yaw = 0.35f) {
    a->position = at;
    a->yaw = yaw;
    a->enter(world);
    actors.push_back(std::move(a));
    return *actors.back();
  }
  Actor& add(const Value& look, Vec3 at, float yaw = 0.35f, bool outdoor = false) {
    auto a = std::make_unique<Actor>();
    a->village_lighting = outdoor;
    a->apply_appearance(look);
    return add(std::move(a), at, yaw);
  }
};

void build(Sheet& s, const std::string& scene) {
  s.world.environment.background = Color::rgb8(0xE8E4CC);
  s.camera.projection = Camera::Projection::ORTHOGRAPHIC;
  s.camera.position = {0, 1.3f, 10};
  s.camera.target = {0, 1.0f, 0};
  s.camera.ortho_height = 2.6f;
  if (scene == "lineup") {
    s.add(Value::object(), {-1.9f, 0, 0});
    s.add(std::make_unique<vellmar::GuideActor>(), {-0.95f, 0, 0});
    s.actors.back()->scale = 1.0f;
    s.add(vellmar::Village::wharf_merchant_appearance(), {0.0f, 0, 0});
    // The hooded man with a hat: the hood hides the hat; seen from the front and from behind.
    const Value hooded = {
        {"sex", "M"}, {"outfit", "Outfit_M03"}, {"headwear", "Headwear_H01"}, {"hair", "Hair_M02"}};
    s.add(hooded, {0.95f, 0, 0}, 0.3f);
    s.add(hooded, {1.9f, 0, 0}, 2.8f);
  } else if (scene == "face") {
    // Above: a blink closing, shut and opening; in front: the four mouths.
    s.camera.position = {0, 1.5f, 10};
    s.camera.target = {0, 1.5f, 0};
    s.camera.ortho_height = 1.55f;
    const float blink[] = {0.05f, 0.11f, 0.2f};
    for (int i = 0; i < 3; ++i) {
      Actor& a = s.add({{"eyes", 1}, {"hair", "Hair_F03"}},
                       {-0.75f + 0.75f * static_cast<float>(i), 0.62f, -2.0f}, 0.0f);
      a.play_blink();
      a.process(blink[i]);
    }
    for (int i = 0; i < 4; ++i) {
      Actor& a = s.add({{"sex", "M"}, {"hair", "Hair_M01"}, {"eyes", 2}},
                       {-1.125f + 0.75f * static_cast<float>(i), 0, 0}, 0.0f);
      a.set_mouth(vellmar::MOUTHS[static_cast<std::size_t>(i)]);
    }
  } else if (scene == "carry") {
    const char* items[] = {"wood_hoe", "sword", "bow", "watering_can", "rice"};
    for (int i = 0; i < 5; ++i) {
      Actor& a = s.add({{"sex", i % 2 ? "M" : "F"}}, {-2.0f + static_cast<float>(i), 0, 0}, -0.5f);
      a.show_carried(items[i]);
    }
  } else if (scene == "run") {
    for (int i = 0; i < 5; ++i) {
      Actor& a = s.add(
          {{"sex", i % 2 ? "M" : "F"}, {"palette", i}, {"hair", i % 2 ? "Hair_M04" : "Hair_F05"}},
          {-2.0f + static_cast<float>(i), 0, 0}, 1.35f);
      a.play_travel(true);
      a.process(0.3f);
      a.animator()->player().seek(a.animator()->player().length() * static_cast<float>(i) / 5.0f);
      a.process(0.0f);
    }
  } else {
    // The same look drawn for the workshop (left) and under the village's sun (right).
    const Value look = {{"outfit", "Outfit_F02"},
                        {"palette", 1},
                        {"hair", "Hair_F04"},
                        {"skin_color", "e8c0a8"},
                        {"iris", 1}};
    s.add(look, {-0.7f, 0, 0}, 0.4f, false);
    s.add(look, {0.7f, 0, 0}, 0.4f, true);
    s.world.environment.ambient = Color::rgb8(0x9FB4D0);  // a late afternoon: low sun, cool shade
    s.world.environment.ambient_energy = 0.35f;
    DirectionalLight sun;
    sun.direction = normalize(Vec3{0.8f, -0.45f, -0.35f});
    sun.color = Color::rgb8(0xFFC890);
    sun.energy = 1.0f;
    s.world.lights.push_back(sun);
    return;
  }
  vellmar::light_sheet(s.world);
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("actor_sheet");
  if (!check.parse(argc, argv)) return 2;
  const std::string scene = check.argument("--scene=", "lineup");
  if (!check.start()) return 1;
  const LaunchOptions& options = check.options;
  Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  Sheet sheet;
  build(sheet, scene);
  for (auto& a : sheet.actors) a->process(0.0f);
  r.begin_frame(1280, 720);
  r.clear(sheet.world.environment.background);
  r.render_world(sheet.world, sheet.camera);
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  return 0;
}
