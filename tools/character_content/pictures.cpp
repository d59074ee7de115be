// Pictures drawn pixel by pixel (soft-edged shapes, deterministic) and iris SVGs.
#include "tools/character_content/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/vellmar/characters/figure_names.hpp"

namespace character_content {

namespace f = vellmar::figure;

namespace {

// Draws the pictures as RGBA bytes by stacking shapes from back to front, and writes the iris
// patterns as SVG text. A drawing function gets a filled picture from blank(), then calls fill()
// once per shape with a signed distance in pixels; fill() turns that distance into coverage and
// blend() lays the colour over what is already there. The order of the fill() calls is therefore
// the layer order, and a later shape hides an earlier one. Coordinates run down the picture, so a
// larger y is lower.
struct Rgb {
  float r, g, b;
};
// Channels stay on the 0 to 255 scale as floats, so they can be scaled or mixed before rounding:
// 0xf0a8a0 becomes 240, 168, 160.
Rgb rgb(std::uint32_t c) {
  return {static_cast<float>((c >> 16) & 255), static_cast<float>((c >> 8) & 255), static_cast<float>(c & 255)};
}

void blend(Picture& p, int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height || a <= 0) return;
  auto* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
  a = std::min(1.0f, a);
  const float src[3] = {c.r, c.g, c.b};
  const float da = px[3] / 255.0f;
  // Source-over with straight alpha: the colour is divided by the resulting alpha. Ink at 0.5 over
  // a transparent pixel gives alpha 0.5 and the full ink colour, not one darkened by the black
  // stored beneath.
  const float out_a = a + da * (1 - a);
  for (int k = 0; k < 3; ++k) {
    const float v = out_a > 0 ? (src[k] * a + px[k] * da * (1 - a)) / out_a : 0;
    px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
  }
  px[3] = static_cast<std::uint8_t>(std::lround(out_a * 255));
}

Picture blank(int w, int h, Rgb fill, float alpha) {
  Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
  // The buffer starts as zeros, so an alpha of 1 stores the fill colour exactly, while an alpha of
  // 0 makes blend() return at once and leaves transparent black whatever the fill.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) blend(p, x, y, fill, alpha);
  return p;
}

// Fills where d(x, y) < 0 (a signed distance in pixels), with a one-pixel soft edge.
template <class D>
void fill(Picture& p, int x0, int y0, int x1, int y1, Rgb c, D d, float alpha = 1.0f) {
  // The box has exclusive upper bounds and is clipped to the picture. It also clips the shape, so
  // it must leave room for the soft edge.
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      // Distances are taken at pixel centres. Coverage is full at -0.5 or less, half on the
      // outline and nothing from 0.5 outwards.
      const float v = d(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      blend(p, x, y, c, alpha * std::clamp(0.5f - v, 0.0f, 1.0f));
    }
}

float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  // Exact for a circle, approximate otherwise. Scaling by the smaller radius understates distance
  // along the long axis: one pixel past the long end of a 13 by 7 ellipse reads about 0.54, so the
  // edge is softer there.
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

}  // namespace

Picture mouth_atlas() {
  const int s = f::MOUTH_FRAME_SIZE;
  Picture p = blank(s * 4, s, rgb(f::SKIN_BASE), 1.0f);
  const Rgb blush = rgb(0xf0a8a0), lip = rgb(0x9c4a48), inner = rgb(0x6a2a2e), tongue = rgb(0xd0706c);
  for (int frame = 0; frame < 4; ++frame) {
    const float ox = static_cast<float>(frame * s);
    const float cx = ox + 64.0f, cy = 66.0f;
    // The box spans just this frame's columns, which keeps the cheeks from spilling into the
    // neighbouring frame.
    for (float side : {-1.0f, 1.0f})
      fill(p, static_cast<int>(ox), 30, static_cast<int>(ox) + s, 80, blush,
           [&](float x, float y) { return ellipse(x, y, cx + side * 40.0f, 50.0f, 13.0f, 7.0f); }, 0.45f);
    switch (frame) {
      case 0:  // rest: a short soft line
        fill(p, static_cast<int>(cx) - 14, 58, static_cast<int>(cx) + 14, 76, lip,
             [&](float x, float y) { return ellipse(x, y, cx, cy + 0.002f * (x - cx) * (x - cx), 9.0f, 1.8f); });
        break;
      case 1:  // smile: an upturned arc
        fill(p, static_cast<int>(cx) - 18, 54, static_cast<int>(cx) + 18, 80, lip, [&](float x, float y) {
          // The middle of the arc lies at y 70 and the ends, 12 pixels out, at about 67.1, which
          // is higher on the picture and so turns the mouth up.
          const float arc = cy + 4.0f - 0.02f * (x - cx) * (x - cx);
          // The larger of two distances is their intersection: a band 1.8 pixels to either side of
          // the arc, cut off 12 pixels from the centre.
          return std::max(std::fabs(y - arc) - 1.8f, std::fabs(x - cx) - 12.0f);
        });
        break;
      case 2:  // speak: open, with the tongue showing
        fill(p, static_cast<int>(cx) - 14, 54, static_cast<int>(cx) + 14, 80, inner,
             [&](float x, float y) { return ellipse(x, y, cx, cy + 1, 8.0f, 6.0f); });
        fill(p, static_cast<int>(cx) - 14, 54, static_cast<int>(cx) + 14, 80, tongue,
             [&](float x, float y) { return ellipse(x, y, cx, cy + 4.5f, 5.5f, 3.0f); });
        break;
      default:  // surprise: a small round O
        fill(p, static_cast<int>(cx) - 12, 54, static_cast<int>(cx) + 12, 80, inner,
             [&](float x, float y) { return ellipse(x, y, cx, cy + 1, 5.0f, 6.5f); });
        // Taking the absolute distance less 1.1 turns the outline into a ring. It is drawn after
        // the opening so that it covers that shape's soft edge.
        fill(p, static_cast<int>(cx) - 12, 54, static_cast<int>(cx) + 12, 80, lip, [&](float x, float y) {
          return std::fabs(ellipse(x, y, cx, cy + 1, 6.2f, 7.7f)) - 1.1f;
        });
        break;
    }
  }
  return p;
}

Picture default_iris() {
  Picture p = blank(128, 128, rgb(f::EYE_WHITE), 1.0f);
  const Rgb iris = rgb(f::IRIS_BASE);
  fill(p, 0, 0, 128, 128, rgb(0x5a3428), [](float x, float y) { return ellipse(x, y, 64, 64, 41, 41); });
  // Each smaller disc covers the middle of the last, leaving bands 2.6 pixels wide. Radii run from
  // 38 to 19.8 and brightness from 0.8 to 1.08, lightest near the pupil; blend() clamps a channel
  // that passes 255.
  for (int ring = 0; ring < 8; ++ring) {
    const float r = 38.0f - static_cast<float>(ring) * 2.6f;
    const float k = 0.8f + 0.04f * static_cast<float>(ring);
    fill(p, 0, 0, 128, 128, {iris.r * k, iris.g * k, iris.b * k}, [&](float x, float y) { return ellipse(x, y, 64, 64, r, r); });
  }
  fill(p, 0, 0, 128, 128, rgb(0x24181a), [](float x, float y) { return ellipse(x, y, 64, 64, 16, 16); });
  fill(p, 0, 0, 128, 128, {255, 255, 255}, [](float x, float y) { return ellipse(x, y, 50, 48, 8, 8); });
  fill(p, 0, 0, 128, 128, {255, 255, 255}, [](float x, float y) { return ellipse(x, y, 78, 80, 4, 4); }, 0.8f);
  return p;
}

Picture hood_back_print() {
  // A pale ink roundel: a crescent over three waves.
  Picture p = blank(256, 256, {0, 0, 0}, 0.0f);
  const Rgb ink = rgb(0xd1d0c8);
  fill(p, 0, 0, 256, 256, ink, [](float x, float y) { return std::fabs(ellipse(x, y, 128, 128, 96, 96)) - 5.0f; });
  fill(p, 0, 0, 256, 256, ink, [](float x, float y) {
    // The maximum with a negated distance subtracts the second disc from the first. The cutter
    // sits up and to the right, so the crescent is thickest at its lower left.
    return std::max(ellipse(x, y, 128, 104, 44, 44), -ellipse(x, y, 146, 92, 40, 40));
  });
  for (int w = 0; w < 3; ++w) {
    const float base = 160.0f + static_cast<float>(w) * 18.0f;
    fill(p, 40, static_cast<int>(base) - 12, 216, static_cast<int>(base) + 12, ink, [&](float x, float y) {
      const float yy = base + 6.0f * std::sin((x - 40.0f) / 14.0f);
      // Horizontal room left between this pixel and the roundel's circle. Requiring more than 14
      // pixels ends the waves short of the ring's stroke: at y 196 they reach about 54 pixels from
      // the centre.
      const float edge = std::sqrt(std::max(0.0f, 96.0f * 96.0f - (y - 128) * (y - 128))) - std::fabs(x - 128);
      return std::max(std::fabs(y - yy) - 3.0f, -edge + 14.0f);
    });
  }
  return p;
}

std::string iris_svg(int pattern) {
  // Same layout as the default eye (128 px, disc edge at the picture's edge, iris radius 40).
  std::string body;
  char buf[256];
  // Pattern 1 is the ripple and 2 the ring; any other number falls through to the star.
  if (pattern == 1) {  // ripple: concentric waves in blue-green
    body += "<circle cx='64' cy='64' r='41' fill='#2f5f66'/>";
    for (int i = 0; i < 5; ++i) {
      // Radii go 36, 32, 28, 24, 20. With a 2.5 stroke the innermost still clears the pupil's
      // radius of 16.
      std::snprintf(buf, sizeof buf, "<circle cx='64' cy='64' r='%d' fill='none' stroke='#%s' stroke-width='2.5'/>", 36 - i * 4,
                    i % 2 ? "6fb0b0" : "4a8a90");
      body += buf;
    }
  } else if (pattern == 2) {  // ring: a gold ring about a dark iris
    body += "<circle cx='64' cy='64' r='41' fill='#4a3220'/>";
    body += "<circle cx='64' cy='64' r='28' fill='none' stroke='#e0b24a' stroke-width='7'/>";
    body += "<circle cx='64' cy='64' r='37' fill='none' stroke='#8a6a2a' stroke-width='3'/>";
  } else {  // star: bright rays out of the pupil
    body += "<circle cx='64' cy='64' r='41' fill='#5a3a5e'/>";
    for (int i = 0; i < 12; ++i) {
      // Twelve rays 30 degrees apart, wide and narrow in turn, ending at radius 38 inside the 41
      // disc.
      const double a = i * 3.14159265 / 6.0;
      std::snprintf(buf, sizeof buf, "<line x1='64' y1='64' x2='%.2f' y2='%.2f' stroke='#d8b6e0' stroke-width='%s'/>",
                    64 + 38 * std::cos(a), 64 + 38 * std::sin(a), i % 2 ? "2" : "4");
      body += buf;
    }
  }
  // The pattern goes between the background and the pupil, so the pupil hides where the rays meet.
  // Pupil and catch lights repeat the numbers in default_iris(); change both together to keep the
  // eyes matching.
  return "<svg xmlns='http://www.w3.org/2000/svg' width='128' height='128' viewBox='0 0 128 128'>"
         "<rect width='128' height='128' fill='#f6f1e8'/>" +
         body +
         "<circle cx='64' cy='64' r='16' fill='#24181a'/><circle cx='50' cy='48' r='8' fill='#ffffff'/>"
         "<circle cx='78' cy='80' r='4' fill='#ffffff' fill-opacity='0.8'/></svg>\n";
}

}  // namespace character_content
