// Pictures of every ordinary mountain floor (camp floors have no cave map), written as PNGs to look over: on the left the cave
// map (rock, open floor, roads, rockfall line, chokes, pond anchors and ponds, sites and halls),
// on the right the floor's terrain cells (grass, earth, water) shaded by the relief.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/render/image.hpp"
#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace {

using namespace vellmar;

// Draws one PNG for each floor depth from 1 to 120 that is not a multiple of ten, with the cave
// map on the left and the terrain cells on the right. For each depth main lays the floor, has
// picture paint it into a fresh image and saves that before going on. Everything is painted as
// squares through fill, and mark first turns map points centred on zero into pixel positions.
// Later squares cover earlier ones, so the drawing order decides what stays visible.
constexpr int MAP_PX = 7, GROUND_PX = 4;
constexpr int WIDTH = MapGen::SIZE * MAP_PX + 8 + MAP_W * GROUND_PX;
// The panels may differ in height; the taller one sets the image and the rest below the shorter
// stays white.
constexpr int HEIGHT = std::max(MapGen::SIZE * MAP_PX, MAP_W * GROUND_PX);

struct Rgb {
  int r, g, b;
};

// Clips the square to the image: the loop conditions cut the right and bottom edges, the continue
// the left and top. Colour parts must already lie in 0 to 255, as the cast would wrap larger ones.
void fill(engine::Image& img, int x0, int y0, int size, Rgb c) {
  for (int y = y0; y < y0 + size && y < img.height; ++y) {
    for (int x = x0; x < x0 + size && x < img.width; ++x) {
      if (x < 0 || y < 0) continue;
      std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
      p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b), p[3] = 255;
    }
  }
}

void mark(engine::Image& img, MapPoint p, Rgb c, int size = MAP_PX) {
  const int gx = land_math::rounded(p.x) + MapGen::HALF, gy = land_math::rounded(p.y) + MapGen::HALF;
  // A smaller square is centred in its 7-pixel cell: size 3 starts 2 pixels in, so the ground
  // colour stays visible around it.
  fill(img, gx * MAP_PX + (MAP_PX - size) / 2, gy * MAP_PX + (MAP_PX - size) / 2, size, c);
}

Rgb site_colour(char kind) {
  switch (kind) {
    case 'h': return {110, 160, 70};
    case 'r': return {150, 140, 130};
    case 's': case 'H': return {170, 60, 40};
    case 'w': return {90, 90, 100};
    default: return {140, 90, 40};  // fences and logs
  }
}

engine::Image picture(const RangeLandscape& floor) {
  engine::Image img;
  img.width = WIDTH;
  img.height = HEIGHT;
  img.rgba.assign(std::size_t(WIDTH) * HEIGHT * 4, 255);
  // Needs a floor with a cave map, which main ensures by skipping the camp depths.
  const MapGen::FloorMapRecord& m = *floor.map_data;
  for (int gy = 0; gy < MapGen::SIZE; ++gy) {
    for (int gx = 0; gx < MapGen::SIZE; ++gx) {
      Rgb c{52, 50, 56};
      if (!m.rock(gx, gy)) {
        c = m.road[std::size_t(gy * MapGen::SIZE + gx)] ? Rgb{196, 170, 120} : Rgb{226, 214, 180};
        // Comes after the road choice, so an open cell that is no trail turns blue even on a road.
        // The rock and road lookups count from 0, is_trail from the map's middle.
        if (!floor.is_trail({gx - MapGen::HALF, gy - MapGen::HALF})) c = {70, 120, 190};
      }
      fill(img, gx * MAP_PX, gy * MAP_PX, MAP_PX, c);
    }
  }
  for (const Cell c : m.rockfall_cells) mark(img, {double(c.x), double(c.y)}, {200, 60, 60}, 3);
  for (const MapPoint p : m.chokes) mark(img, p, {240, 200, 40}, 5);
  for (const MapPoint p : m.pools) mark(img, p, {40, 80, 160}, 3);
  for (const FloorSiteRecord& s : floor.sites) {
    const bool vertical = s.vertical;
    // A site is drawn three cells long, along y when vertical and along x otherwise.
    for (int i = -1; i <= 1; ++i) {
      mark(img, {s.p.x + (vertical ? 0 : i), s.p.y + (vertical ? i : 0)}, site_colour(s.kind), 5);
    }
  }
  mark(img, m.entry, {30, 160, 60});
  mark(img, m.exit, {200, 30, 160});
  for (const MapPoint p : {m.mid_a, m.mid_b, m.alcove_a, m.alcove_b}) mark(img, p, {30, 30, 30}, 3);
  // The terrain cells, brighter where the relief is higher.
  const int x0 = MapGen::SIZE * MAP_PX + 8;
  for (int z = 0; z < MAP_W; ++z) {
    for (int x = 0; x < MAP_W; ++x) {
      const int kind = floor.ground.kinds[std::size_t(z * MAP_W + x)];
      Rgb c = kind == Land::WATER ? Rgb{60, 110, 170} : kind == Land::EARTH ? Rgb{170, 140, 100}
                                                                            : Rgb{90, 130, 70};
      const double h = floor.ground.relief.relief[std::size_t(z * MAP_W + x)];
      // Relief 0 darkens to 0.6 and 1.6 keeps the plain colour. The cap at 255 first matters above
      // 3.6, where a part of 170 would pass it.
      const double k = 0.6 + 0.25 * h;
      c = {std::min(255, int(c.r * k)), std::min(255, int(c.g * k)), std::min(255, int(c.b * k))};
      fill(img, x0 + x * GROUND_PX, z * GROUND_PX, GROUND_PX, c);
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "test-out/floor_maps";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--out=")) out = std::string(arg.substr(6));
  }
  // One landscape is laid again for each depth, so its picture has to be taken before the next
  // lay.
  RangeLandscape floor;
  int written = 0;
  for (int depth = 1; depth <= 120; ++depth) {
    if (depth % 10 == 0) continue;  // camp floors have a fixed layout, no cave map
    floor.lay(depth);
    char name[64];
    std::snprintf(name, sizeof name, "/floor_%03d.png", depth);
    if (engine::save_png(out + name, picture(floor)) != engine::Error::OK) {
      std::fprintf(stderr, "cannot write %s%s\n", out.c_str(), name);
      return 1;
    }
    ++written;
  }
  // A full run reports 108: 120 depths less the 12 camps.
  std::printf("%d floors written to %s\n", written, out.c_str());
  return 0;
}
