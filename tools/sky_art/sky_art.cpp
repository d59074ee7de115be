// Paints the coast's sky at build time: a wash from warm paper at the sea's horizon up to a
// cool slate blue, long ink-wash cloud bands drifting across it, a paler glow where the morning
// sun stands behind the haze, and a faint grain of the paper, as one 1024 x 512 picture that the
// coastal watch stretches behind its 3D view.
// Usage: sky_art <content folder>; writes assets/vellmar/sky/coastal_sky.png under it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 1024, HEIGHT = 512;
// Where the horizon sits, as a fraction of the height from the top; the board hides what is
// below it, so the lower part only carries the haze on.
constexpr float HORIZON = 0.72f;

float hash(int x, int y, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float noise(float x, float y, int salt) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const float a = hash(ix, iy, salt), b = hash(ix + 1, iy, salt);
  const float c = hash(ix, iy + 1, salt), d = hash(ix + 1, iy + 1, salt);
  const float top = a + (b - a) * ux, bottom = c + (d - c) * ux;
  return top + (bottom - top) * uy;
}

// Layered noise, 0..1.
float fbm(float x, float y, int salt, int octaves) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * noise(x, y, salt + o * 17);
    total += weight;
    x *= 2.03f;
    y *= 2.03f;
    weight *= 0.5f;
  }
  return sum / total;
}

float smooth(float a, float b, float t) {
  const float s = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
  return s * s * (3 - 2 * s);
}

struct Rgb {
  float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb hex(std::uint32_t v) {
  return {float((v >> 16) & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f,
          float(v & 0xff) / 255.0f};
}

std::vector<std::uint8_t> paint() {
  const Rgb zenith = hex(0x6F8FA3), upper = hex(0x9DB6BF), horizon = hex(0xEADFC4);
  const Rgb haze = hex(0xD9D6C4), glow = hex(0xF6ECD2), ink = hex(0x56697A);
  const Rgb cloud_light = hex(0xF1EBDB);
  std::vector<std::uint8_t> px(std::size_t(WIDTH) * HEIGHT * 4);
  for (int y = 0; y < HEIGHT; ++y) {
    const float v = float(y) / float(HEIGHT - 1);  // 0 top, 1 bottom
    // The wash: slate at the top, a cooler blue, then warm paper at the horizon.
    const float up = v / HORIZON;
    Rgb c = v < HORIZON
                ? mix(mix(zenith, upper, smooth(0.0f, 0.55f, up)), horizon, smooth(0.45f, 1.0f, up))
                : mix(horizon, haze, smooth(HORIZON, 1.0f, v));
    for (int x = 0; x < WIDTH; ++x) {
      const float u = float(x) / float(WIDTH);
      Rgb p = c;
      // The sun behind the haze, low and a little right of the middle.
      const float dx = (u - 0.62f) * 2.0f, dy = (v - 0.6f) * 3.2f;
      p = mix(p, glow, 0.55f * std::exp(-(dx * dx + dy * dy) * 2.2f));
      // Cloud bands: stretched noise, thickest in two belts above the horizon, their undersides
      // a shade darker like ink pooling at the bottom of a wash.
      const float belt = std::exp(-std::pow((v - 0.32f) / 0.12f, 2.0f)) +
                         0.8f * std::exp(-std::pow((v - 0.58f) / 0.07f, 2.0f));
      const float n = fbm(u * 7.0f, v * 26.0f, 3, 5);
      const float cover = smooth(0.48f, 0.72f, n) * std::min(1.0f, belt);
      const float below = fbm(u * 7.0f, (v - 0.012f) * 26.0f, 3, 5);
      const float shade = std::clamp(below - n, 0.0f, 0.2f) * 5.0f;
      p = mix(p, mix(cloud_light, ink, 0.25f + 0.45f * shade), cover * 0.62f);
      // Thin streaks of ink far up.
      const float streak =
          smooth(0.62f, 0.8f, fbm(u * 3.0f, v * 60.0f, 41, 3)) * smooth(0.28f, 0.0f, v);
      p = mix(p, ink, streak * 0.18f);
      // Paper grain.
      const float grain = (hash(x, y, 7) - 0.5f) * 0.025f;
      const std::size_t i = (std::size_t(y) * WIDTH + std::size_t(x)) * 4;
      px[i + 0] = std::uint8_t(std::clamp(p.r + grain, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[i + 1] = std::uint8_t(std::clamp(p.g + grain, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[i + 2] = std::uint8_t(std::clamp(p.b + grain, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[i + 3] = 255;
    }
  }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sky_art <content folder>\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "assets" / "vellmar" / "sky";
  fs::create_directories(out);
  const std::vector<std::uint8_t> px = paint();
  const fs::path file = out / "coastal_sky.png";
  if (!stbi_write_png(file.string().c_str(), WIDTH, HEIGHT, 4, px.data(), WIDTH * 4)) {
    std::fprintf(stderr, "sky_art: cannot write %s\n", file.string().c_str());
    return 1;
  }
  return 0;
}
