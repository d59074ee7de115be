// atlas_art: paints the regional map's hinterland mask (384 x 384 cells from (-128, -128)) into
// the build's content folder, with the same ground rules the map uses: the sea and its beach, the
// village's own ground east of the town, the town's surroundings (mine road, river, east pass).
// (stb_image_write comes with the renderer, which the map links.)
#include <cstdio>
#include <filesystem>
#include <vector>

#include <stb/stb_image_write.h>

#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace fs = std::filesystem;
using vellmar::view::RegionalAtlas;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: atlas_art CONTENT_DIR\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "assets/vellmar/terrain";
  fs::create_directories(out);
  const vellmar::TownLayout town;
  const std::vector<std::uint8_t> mask =
      RegionalAtlas::ground_mask(RegionalAtlas::HINTERLAND_ORIGIN, RegionalAtlas::HINTERLAND_SIZE,
                                 [&](vellmar::Cell p) {
                                   return RegionalAtlas::hinterland_sampler(town, p);
                                 });
  const int w = RegionalAtlas::HINTERLAND_SIZE.x, h = RegionalAtlas::HINTERLAND_SIZE.y;
  const fs::path path = out / "atlas_hinterland.png";
  if (!stbi_write_png(path.string().c_str(), w, h, 4, mask.data(), w * 4)) {
    std::fprintf(stderr, "atlas_art: cannot write %s\n", path.string().c_str());
    return 1;
  }
  return 0;
}
