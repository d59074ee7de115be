// Draws the generated ground of a new village (and its surroundings) into a PNG picture.
// Usage: land_map [out.png]. One colour per ground kind, bridges as planks, the map framed.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/vellmar/land/land.hpp"

using vellmar::Cell;
using vellmar::Land;

namespace {

constexpr int CELL_PX = 14;
constexpr int X0 = -12, X1 = 36, Y0 = -4, Y1 = 54;  // drawn cells, the map and its surroundings

using Rgb = std::array<std::uint8_t, 3>;
constexpr std::array<Rgb, 5> KIND_COLOUR{{
    {118, 168, 86},   // grass
    {64, 118, 196},   // water
    {196, 170, 120},  // dry channel
    {150, 104, 62},   // earth path
    {150, 150, 150},  // stone road
}};

struct Picture {
  int w, h;
  std::vector<std::uint8_t> px;
  void put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  }
};

Rgb dim(Rgb c) {
  return {static_cast<std::uint8_t>(c[0] * 3 / 5), static_cast<std::uint8_t>(c[1] * 3 / 5),
          static_cast<std::uint8_t>(c[2] * 3 / 5)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "land_map.png";
  const Land land;
  Picture pic{(X1 - X0) * CELL_PX, (Y1 - Y0) * CELL_PX, {}};
  pic.px.assign(static_cast<std::size_t>(pic.w) * pic.h * 3, 0);
  for (int y = Y0; y < Y1; ++y) {
    for (int x = X0; x < X1; ++x) {
      const int i = Land::index({x, y});
      const int kind = i >= 0 ? land.ground[i] : Land::base_ground({x, y});
      Rgb colour = KIND_COLOUR[kind];
      if (i < 0) colour = dim(colour);
      const int ox = (x - X0) * CELL_PX, oy = (y - Y0) * CELL_PX;
      for (int py = 0; py < CELL_PX; ++py) {
        for (int px = 0; px < CELL_PX; ++px) {
          Rgb c = colour;
          if (px == 0 || py == 0) c = dim(colour);  // faint cell grid
          if (i >= 0 && land.is_bridge(i)) {
            // Timber planks across the channel, with two dark rails.
            c = (px % 4 == 3) ? Rgb{92, 62, 40} : Rgb{172, 128, 86};
            if (py == 2 || py == CELL_PX - 3) c = Rgb{60, 40, 30};
          }
          pic.put(ox + px, oy + py, c);
        }
      }
    }
  }
  // Red frame around the 32 × 48 map.
  const int fx0 = (0 - X0) * CELL_PX, fy0 = (0 - Y0) * CELL_PX;
  const int fx1 = (Land::W - X0) * CELL_PX, fy1 = (Land::H - Y0) * CELL_PX;
  for (int x = fx0 - 1; x <= fx1; ++x) {
    pic.put(x, fy0 - 1, {200, 30, 30});
    pic.put(x, fy1, {200, 30, 30});
  }
  for (int y = fy0 - 1; y <= fy1; ++y) {
    pic.put(fx0 - 1, y, {200, 30, 30});
    pic.put(fx1, y, {200, 30, 30});
  }
  if (!stbi_write_png(out.c_str(), pic.w, pic.h, 3, pic.px.data(), pic.w * 3)) {
    std::fprintf(stderr, "LAND_MAP: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d x %d cells, %d paved\n", out.c_str(), X1 - X0, Y1 - Y0, land.paved_tiles);
  return 0;
}
