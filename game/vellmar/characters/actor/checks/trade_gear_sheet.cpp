// trade_gear_sheet --offscreen --screenshot out.png [--size=1280x720|844x390] [--view=front|back]:
// the twelve town trades' uniforms on actors of both sexes, men above and women below, each
// dressed as the town dresses its people: the look, the covering cap under a hat that hides the
// hair, the crest helmet for the watch, then the trade's gear and hand prop.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/checks/sheet_stage.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/profession_gear_actor.hpp"
#include "game/vellmar/town/town_attire.hpp"

using namespace engine;
using vellmar::Actor;

namespace {

constexpr const char* TRADES[] = {"maker", "river", "smith", "doctor",   "cloth", "scholar",
                                  "watch", "kiln",  "cook",  "merchant", "field", "pupil"};

// The first town resident of a trade, as a man or a woman.
Value look_of(std::string_view trade, const char* sex) {
  for (const vellmar::TownAttire::PersonRow& p : vellmar::TownAttire::PEOPLE)
    if (p.uniform == trade) return vellmar::TownAttire::look({{"id", p.id}, {"sex", sex}});
  return Value::object();
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("trade_gear_sheet");
  if (!check.parse(argc, argv)) return 2;
  const std::string size = check.argument("--size=", "1280x720");
  const bool back = check.argument("--view=", "front") == "back";
  const int width = size == "844x390" ? 844 : 1280, height = size == "844x390" ? 390 : 720;
  if (!check.start("", width, height)) return 1;
  const LaunchOptions& options = check.options;
  Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  const vellmar::FigurePart* crest = vellmar::FigureLibrary::shared().part("Headwear_H03");
  const std::shared_ptr<const MeshData> helmet = crest ? crest->mesh : nullptr;

  World world;
  vellmar::light_sheet(world);
  std::vector<std::unique_ptr<Actor>> actors;
  constexpr float STEP = 0.25f;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 12; ++i) {
      Value look = look_of(TRADES[i], row == 0 ? "M" : "F");
      look["skin_color"] = "e0b896";
      const bool full_hair = vellmar::TownAttire::keeps_full_hair(look);
      if (!full_hair) look["headwear"] = "Headwear_H01";
      auto a = std::make_unique<Actor>();
      a->carry_key = [](std::string_view item) { return std::string(item); };
      a->apply_appearance(look);
      a->position = {(float(i) - 5.5f) * STEP, row == 0 ? 0.66f : 0.0f, row == 0 ? -1.0f : 0.0f};
      a->yaw = back ? 3.6f : 0.55f;
      a->enter(world);
      if (!full_hair) {
        if (Node3D* cap = world.node(a->slot("headwear").node)) cap->visible = false;
      }
      vellmar::ProfessionGear::apply_to_actor(*a, look, helmet);
      a->process(0.0f);
      actors.push_back(std::move(a));
    }
  }
  Camera camera;
  camera.projection = Camera::Projection::ORTHOGRAPHIC;
  camera.position = {0.0f, 1.6f, 8.0f};
  camera.target = {0.0f, 0.6f, 0.0f};
  const float across = 12.6f * STEP;
  camera.ortho_height = std::max(1.6f, across * float(height) / float(width));
  r.begin_frame(width, height);
  r.clear(world.environment.background);
  r.render_world(world, camera);
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  return 0;
}
