// The contact sheets program: `model_sheets --offscreen --sheet=FAMILY --out=DIR`
// draws the family at 1280 x 720 from the village view's direction and from behind, writes
// DIR/<family>_front.png and DIR/<family>_back.png, and checks both (exit 1 on a failure).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/models/view/checks/model_sheet.hpp"
#include "game/vellmar/terrain/terrain.hpp"

int main(int argc, char** argv) {
  engine::OffscreenCheck check("model_sheets");
  if (!check.parse(argc, argv)) return 2;
  const engine::LaunchOptions& options = check.options;
  std::string family_name, out = ".";
  const auto& rest = options.start_arguments;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i].rfind("--sheet=", 0) == 0) family_name = rest[i].substr(8);
    else if (rest[i].rfind("--out=", 0) == 0) out = rest[i].substr(6);
    else {
      return check.fail("unknown option " + rest[i], 2);
    }
  }
  const vellmar::view::SheetFamily* family = vellmar::view::sheet_family(family_name);
  if (!family) {
    std::string names;
    for (const vellmar::view::SheetFamily& f : vellmar::view::sheet_families())
      names += (names.empty() ? "" : ", ") + f.name;
    return check.fail("--sheet= one of " + names, 2);
  }
  if (!check.start("模型样张")) return 1;
  vellmar::Catalog::init();  // the shipped building table routes the houses
  engine::Platform& platform = *check.platform;
  engine::Renderer& r = check.renderer();
  vellmar::view::ModelMaterials materials(r);
  // The leaves in their own colours: no season tints the sheets.
  r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
  // Tall grass in the summer turf the village's ground gives its grass material.
  const glm::vec3 grass = vellmar::Terrain::TURF_GRASS[1], meadow = vellmar::Terrain::TURF_MEADOW[1];
  r.set_global("grass", engine::ShaderParam::vec3({grass.x, grass.y, grass.z}));
  r.set_global("meadow", engine::ShaderParam::vec3({meadow.x, meadow.y, meadow.z}));
  bool failed = false;
  for (bool behind : {false, true}) {
    vellmar::view::ModelSheet sheet(*family, behind, materials);
    r.begin_frame(1280, 720);
    r.clear(sheet.world().environment.background);
    r.render_world(sheet.world(), sheet.camera());
    r.draw(sheet.captions());
    const engine::Image picture = r.read_pixels();
    const std::string path = out + "/" + family->name + (behind ? "_back.png" : "_front.png");
    if (r.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "model_sheets: cannot write %s\n", path.c_str());
      failed = true;
    }
    platform.present();
    for (const std::string& f : sheet.check(picture)) {
      std::printf("FAIL %s: %s\n", path.c_str(), f.c_str());
      failed = true;
    }
    std::printf("model_sheets: %s (%llu triangles, %d draw calls)\n", path.c_str(),
                static_cast<unsigned long long>(r.world_stats().color.triangles),
                r.world_stats().color.draw_calls);
  }
  return failed ? 1 : 0;
}
