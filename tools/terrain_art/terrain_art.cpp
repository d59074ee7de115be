// Draws the terrain's pictures at build time: the ground tile atlas (10 x 25 tiles, per ground
// kind 46 neighbour-mask tiles and 4 plain ones, in the order Land::atlas_cell picks them), the
// flagstone normal map, and the six-frame ground flora atlas as SVG.
// Usage: terrain_art <content folder>; writes assets/vellmar/terrain/ under it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/vellmar/land/land.hpp"

namespace fs = std::filesystem;
using vellmar::Land;

namespace {

constexpr int TILE = 32;  // pixels a tile side
constexpr int COLUMNS = 10, ROWS = 25;

float hash(int x, int y, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise that wraps every `period` pixels, so a tile tiles with itself.
float noise(float x, float y, int period, int salt) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  auto at = [&](int a, int b) {
    return hash(((a % period) + period) % period, ((b % period) + period) % period, salt);
  };
  const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * ux;
  const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * ux;
  return top + (bottom - top) * uy;
}

float smooth(float a, float b, float t) {
  const float s = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
  return s * s * (3 - 2 * s);
}

struct Rgb {
  float r, g, b;
};

// What a kind looks like where it covers its tile.
Rgb kind_color(int kind, float grain) {
  switch (kind) {
    case Land::EARTH:
      return {0.56f + 0.08f * grain, 0.45f + 0.06f * grain, 0.31f + 0.04f * grain};
    case Land::STONE:
      return {0.52f + 0.1f * grain, 0.53f + 0.1f * grain, 0.51f + 0.09f * grain};
    default:
      return {0.47f + 0.06f * grain, 0.41f + 0.05f * grain, 0.30f + 0.04f * grain};  // banks, beds
  }
}

// Share of the tile's kind at a cell-local point d (-0.5..0.5 each way) for a neighbour mask
// (bits N, NE, E, SE, S, SW, W, NW): full inside, fading toward sides and corners whose
// neighbour is another kind.
float coverage(int mask, float dx, float dz, float wobble) {
  static constexpr std::array<std::array<int, 2>, 8> STEPS{
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  float c = 1.0f;
  for (int j = 0; j < 8; j += 2) {
    if (mask >> j & 1) continue;
    const float toward = dx * STEPS[j][0] + dz * STEPS[j][1];  // 0.5 at that side
    c = std::min(c, 1.0f - smooth(0.12f + wobble, 0.42f + wobble, toward));
  }
  for (int j = 1; j < 8; j += 2) {
    if (mask >> j & 1) continue;
    const bool sides = (mask >> (j - 1) & 1) && (mask >> ((j + 1) % 8) & 1);
    if (!sides) continue;  // the sides already fade
    const float ox = dx - 0.5f * STEPS[j][0], oz = dz - 0.5f * STEPS[j][1];
    c = std::min(c, smooth(0.1f + wobble, 0.34f + wobble, std::hypot(ox, oz)));
  }
  return c;
}

std::vector<std::uint8_t> tile_atlas() {
  const int w = COLUMNS * TILE, h = ROWS * TILE;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  const std::array<int, 47> masks = Land::normalised_masks();
  for (int kind = 0; kind < 5; ++kind) {
    for (int slot = 0; slot < 50; ++slot) {
      const int column = slot % 10, row = kind * 5 + slot / 10;
      const bool plain = slot >= 46;
      const int mask = plain ? 255 : masks[static_cast<std::size_t>(slot)];
      for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
          // The cell's diamond: the tile's top middle is the cell's north-west corner.
          const float u = (x + 0.5f) / TILE - 0.5f, v = (y + 0.5f) / TILE - 0.5f;
          const float dx = (u + v) / 0.98f, dz = (v - u) / 0.98f;
          const float grain = noise(x * 0.5f, y * 0.5f, TILE / 2, slot + 50 * kind) * 0.6f +
                              noise(x * 0.25f, y * 0.25f, TILE / 4, 7 + slot) * 0.4f;
          const float turf_grain = 0.42f + 0.16f * grain;
          float share = 0.0f;  // of the kind's own colour
          Rgb own{turf_grain, turf_grain, turf_grain};
          if (kind != Land::GRASS) {
            share = coverage(mask, dx, dz, 0.04f * (grain - 0.5f));
            own = kind_color(kind, grain);
          }
          const std::size_t at =
              (static_cast<std::size_t>(row * TILE + y) * w + column * TILE + x) * 4;
          auto byte = [](float f) {
            return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
          };
          px[at + 0] = byte(own.r * share + turf_grain * (1 - share));
          px[at + 1] = byte(own.g * share + turf_grain * (1 - share));
          px[at + 2] = byte(own.b * share + turf_grain * (1 - share));
          px[at + 3] = byte(1.0f - share);  // turf weight
        }
      }
    }
  }
  return px;
}

// Tangent-space normals of a stone face: fine grain and a few shallow pits, wrapping.
std::vector<std::uint8_t> flagstone_normal(int size) {
  std::vector<float> height(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      height[static_cast<std::size_t>(y * size + x)] =
          noise(x / 16.0f, y / 16.0f, size / 16, 3) * 0.5f +
          noise(x / 4.0f, y / 4.0f, size / 4, 5) * 0.35f + hash(x, y, 11) * 0.15f;
    }
  }
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
  auto at = [&](int x, int y) {
    return height[static_cast<std::size_t>(((y + size) % size) * size + (x + size) % size)];
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float sx = (at(x + 1, y) - at(x - 1, y)) * 2.2f,
                  sy = (at(x, y + 1) - at(x, y - 1)) * 2.2f;
      const float len = std::sqrt(sx * sx + sy * sy + 1.0f);
      const std::size_t i = static_cast<std::size_t>(y * size + x) * 4;
      px[i + 0] = static_cast<std::uint8_t>((-sx / len * 0.5f + 0.5f) * 255.0f + 0.5f);
      px[i + 1] = static_cast<std::uint8_t>((-sy / len * 0.5f + 0.5f) * 255.0f + 0.5f);
      px[i + 2] = static_cast<std::uint8_t>((1.0f / len * 0.5f + 0.5f) * 255.0f + 0.5f);
      px[i + 3] = 255;
    }
  }
  return px;
}

// One blade as a curved sliver from the root at (x, 96) leaning `lean`, `tall` high.
std::string blade(float x, float lean, float tall, float width, const char* fill) {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "<path d=\"M%.1f 96 Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f 96 Z\" fill=\"%s\"/>\n",
                x - width, x + lean * 0.3f, 96 - tall * 0.6f, x + lean, 96 - tall,
                x + lean * 0.3f + width * 0.4f, 96 - tall * 0.55f, x + width, fill);
  return buf;
}

// Six frames of 96 x 96 side by side: two tufts, two meadow accents, a fern, reeds. Blades are
// greys so the shader's turf colours tint them; flowers keep their own colour.
std::string flora_svg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"576\" height=\"96\" viewBox=\"0 0 576 "
      "96\">\n";
  const char* greys[] = {"#8a8a8a", "#a4a4a4", "#737373", "#b8b8b8"};
  for (int frame = 0; frame < 6; ++frame) {
    const float x0 = frame * 96.0f;
    svg += "<g>\n";
    const int blades = frame <= 1 ? 9 : frame == 5 ? 6 : 7;
    for (int b = 0; b < blades; ++b) {
      const float t = (b + 0.5f) / blades;
      const float x = x0 + 18 + t * 60 + (hash(b, frame, 1) - 0.5f) * 8;
      const float lean = (t - 0.5f) * 40 + (hash(b, frame, 2) - 0.5f) * 14;
      float tall = 52 + hash(b, frame, 3) * 34;
      float width = 2.6f + hash(b, frame, 4) * 1.6f;
      if (frame == 5) {  // reeds: tall and straight
        tall = 70 + hash(b, frame, 3) * 22;
        width = 2.0f;
      }
      if (frame == 4) width = 4.0f;  // fern fronds
      svg += blade(x, frame == 5 ? lean * 0.3f : lean, tall, width, greys[(b + frame) % 4]);
    }
    if (frame == 2 || frame == 3) {  // meadow flowers
      const char* petals = frame == 2 ? "#e8d25a" : "#d99ab8";
      for (int f = 0; f < 4; ++f) {
        const float cx = x0 + 28 + f * 13 + hash(f, frame, 5) * 6, cy = 30 + hash(f, frame, 6) * 24;
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" fill=\"%s\"/><circle cx=\"%.1f\" "
                      "cy=\"%.1f\" r=\"1.6\" fill=\"#f4efe0\"/>\n",
                      cx, cy, petals, cx, cy);
        svg += buf;
      }
    }
    if (frame == 5) {  // reed heads
      for (int f = 0; f < 3; ++f) {
        const float cx = x0 + 34 + f * 14;
        char buf[160];
        std::snprintf(
            buf, sizeof buf,
            "<rect x=\"%.1f\" y=\"%.1f\" width=\"4\" height=\"13\" rx=\"2\" fill=\"#6d5a43\"/>\n",
            cx, 8.0f + f * 5);
        svg += buf;
      }
    }
    svg += "</g>\n";
  }
  return svg + "</svg>\n";
}

void write_png(const fs::path& path, int w, int h, const std::vector<std::uint8_t>& px) {
  if (!stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4)) {
    std::fprintf(stderr, "terrain_art: cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terrain_art <content folder>\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "assets" / "vellmar" / "terrain";
  fs::create_directories(out);
  write_png(out / "tiles.png", COLUMNS * TILE, ROWS * TILE, tile_atlas());
  write_png(out / "flagstone_normal.png", 128, 128, flagstone_normal(128));
  std::ofstream svg(out / "ground_flora.svg");
  svg << flora_svg();
  if (!svg) {
    std::fprintf(stderr, "terrain_art: cannot write ground_flora.svg\n");
    return 1;
  }
  return 0;
}
