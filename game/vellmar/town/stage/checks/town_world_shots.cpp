// The town's outdoor world from its own camera: `town_world_shots --offscreen --out=DIR
// [--shot=NAME] [--size=844x390] [--low]` (--low: the low graphics quality's lighter town)
// starts the town over a new village and draws at 1280 x 720 (or a phone's 844 x 390) a street,
// the market square, the stall keepers close up in their trades' gear, the town from above by
// day, the east gate and wall, the river with its kerbs, bridges
// and landing, the mine camp and the hunter by his lodge, a street at dusk with its lanterns, and the title's showcase over
// the real town; writes DIR/<shot>.png. The world itself carries no text. Exit 1 when a picture
// cannot be written or shows nothing.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

int W = 1280, H = 720;

struct Shot {
  const char* name;
  vellmar::MapPoint at;
  double zoom;
  double clock;  // fraction of the day
  bool showcase = false;
};

const std::vector<Shot>& shots() {
  static const std::vector<Shot> all = {
      {"street", {40.0, 44.0}, 10.4, 0.45},
      {"square", {63.5, 36.0}, 10.4, 0.45},
      {"above", {41.0, 30.0}, 46.0, 0.5},
      {"east_gate", {76.0, 44.0}, 13.0, 0.42},
      {"river", {33.0, 21.0}, 14.0, 0.45},
      {"river_south", {34.0, 44.0}, 13.0, 0.45},
      {"mine_camp", {53.5, -7.5}, 12.0, 0.45},
      {"hunter", {52.6, -6.4}, 5.0, 0.45},
      {"market_people", {66.3, 32.4}, 3.0, 0.45},
      {"dusk", {38.0, 43.0}, 12.0, 0.9},
      {"showcase", {0.0, 0.0}, 0.0, 0.42, true},
  };
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("town_world_shots");
  if (!check.parse(argc, argv)) return 2;
  std::string out = ".", only;
  bool low = false;
  for (const std::string& a : check.options.start_arguments) {
    if (a == "--low")
      low = true;
    else if (a.rfind("--out=", 0) == 0)
      out = a.substr(6);
    else if (a.rfind("--shot=", 0) == 0)
      only = a.substr(7);
    else if (a == "--size=844x390")
      W = 844, H = 390;
    else
      return check.fail("unknown option " + a, 2);
  }
  if (!check.start("town world")) return 1;
  engine::Renderer& r = check.renderer();
  // The figures (the hunter, the hero) draw with the renderer's programs and pictures.
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  vellmar::testing::VillageScope config;
  engine::ThreadPool pool(0);
  bool failed = false;
  for (const Shot& shot : shots()) {
    if (!only.empty() && only != shot.name) continue;
    vellmar::Village village{1};
    village.player["training"] = "skip";
    village.clock = shot.clock;
    vellmar::TownStage town(pool);
    town.frame(W, H);
    town.set_low_detail(low);
    if (shot.showcase) {
      town.start_showcase(village);
      town.tick_showcase(1.0 / 60.0);
    } else {
      town.start(village, false, false);
      town.zoom = shot.zoom;
      town.position_2d = shot.at;
      town.camera_pose(true);
      town.stream(true);
      town.tick(0.0);
    }
    town.sync_scene(0.0);
    town.paints->resolve(r);
    vellmar::Crowd::resolve(r);
    town.foliage_cutaway.use_renderer(r);
    town.occlusion.use_renderer(r);
    for (const auto& [name, value] : town.terrain_nodes->globals) r.set_global(name, value);
    r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
    r.begin_frame(W, H);
    r.clear(town.world.environment.background);
    r.render_world(town.world, town.lens());
    const engine::Image picture = r.read_pixels();
    const std::string path = out + "/" + shot.name + ".png";
    if (r.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "town_world_shots: cannot write %s\n", path.c_str());
      failed = true;
    }
    check.platform->present();
    int differing = 0;
    for (std::size_t i = 4; i < picture.rgba.size(); i += 4 * 97)
      if (picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1]) ++differing;
    if (differing < 100) {
      std::printf("FAIL %s: the picture is blank\n", path.c_str());
      failed = true;
    }
    std::printf("town_world_shots: %s (%d draw calls, %llu triangles)\n", path.c_str(),
                r.world_stats().color.draw_calls,
                static_cast<unsigned long long>(r.world_stats().color.triangles));
  }
  return failed ? 1 : 0;
}
