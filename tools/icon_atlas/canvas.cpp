// A small anti-aliased raster canvas: scanline polygon fill on a 4 x 4 sample grid.
#include "canvas.hpp"

#include <algorithm>
#include <cmath>

namespace icon_atlas {

namespace {
// Samples along each axis of a pixel; 4 x 4 makes 16, so an opaque edge is smoothed in alpha steps
// of 1/16.
constexpr int SAMPLES = 4;
constexpr float PI = 3.14159265358979f;
}  // namespace

Rgba hex(const std::string& text, Rgba fallback) {
  std::string h = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  // Checked before std::stoi, which throws on text without digits; an empty string or a lone #
  // leaves here with the fallback.
  if (h.size() != 6 || h.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return fallback;
  }
  auto channel = [&](int i) { return float(std::stoi(h.substr(2 * i, 2), nullptr, 16)) / 255; };
  return {channel(0), channel(1), channel(2), 1};
}

// Blends linearly and keeps alpha: a channel of 0.4 becomes 0.55 at amount 0.25 and 0.3 at -0.25.
Rgba shade(Rgba c, float amount) {
  auto f = [amount](float v) { return amount >= 0 ? v + (1 - v) * amount : v * (1 + amount); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

// The sample buffer is sized from fine_, which works because the class declares fine_ before sub_.
Canvas::Canvas(int size)
    : size_(size), fine_(size * SAMPLES), sub_(std::size_t(fine_) * fine_, Rgba{0, 0, 0, 0}) {}

void Canvas::set_view(float x, float y, float scale) {
  offset_ = {x, y};
  scale_ = scale;
}

Canvas::View Canvas::push_view(float x, float y, float scale) {
  View before{offset_, scale_};
  // The offset must be worked out with the old scale, before the next line changes it: in a view
  // at 0.5 with scale 0.5, x = 0.6 lands at 0.8.
  offset_ = {offset_.x + x * scale_, offset_.y + y * scale_};
  scale_ *= scale;
  return before;
}

void Canvas::restore_view(View view) {
  offset_ = view.offset;
  scale_ = view.scale;
}

// The other shapes all end up here, and the view is applied here alone; applying it in a caller
// too would scale twice.
void Canvas::polygon(const std::vector<Pt>& given, Rgba color) {
  if (given.size() < 3) return;
  std::vector<Pt> points;
  for (Pt p : given) points.push_back({offset_.x + p.x * scale_, offset_.y + p.y * scale_});
  const Rgba pre{color.r * color.a, color.g * color.a, color.b * color.a, color.a};
  std::vector<float> xs;
  for (int row = 0; row < fine_; ++row) {
    const float y = (float(row) + 0.5f) / float(fine_);
    xs.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      Pt a = points[i], b = points[(i + 1) % points.size()];
      // Treating y as belonging to one side counts a vertex on the scanline once, keeps the
      // crossings in pairs, and skips level edges, which would divide by zero below.
      if ((a.y <= y) == (b.y <= y)) continue;
      xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {  // even-odd rule
      // Takes the columns whose sample centre lies in the span and on the canvas: with fine_ = 8,
      // a span from 0.25 to 0.5 gives ceil(1.5) = 2 to floor(3.5) = 3.
      int from = std::max(0, int(std::ceil(xs[k] * float(fine_) - 0.5f)));
      int to = std::min(fine_ - 1, int(std::floor(xs[k + 1] * float(fine_) - 0.5f)));
      for (int col = from; col <= to; ++col) {
        Rgba& s = sub_[std::size_t(row) * fine_ + col];
        s = {pre.r + s.r * (1 - pre.a), pre.g + s.g * (1 - pre.a), pre.b + s.b * (1 - pre.a),
             pre.a + s.a * (1 - pre.a)};
      }
    }
  }
}

// The first point is not repeated at the end, since polygon and outline close the ring themselves;
// angle is in radians.
std::vector<Pt> ellipse_points(Pt centre, float rx, float ry, float angle, int n) {
  std::vector<Pt> pts;
  const float c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < n; ++i) {
    float t = 2 * PI * float(i) / float(n);
    float x = rx * std::cos(t), y = ry * std::sin(t);
    pts.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
  }
  return pts;
}

std::vector<Pt> rect_points(float x, float y, float w, float h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

void Canvas::disc(Pt centre, float radius, Rgba color) {
  polygon(ellipse_points(centre, radius, radius), color);
}

void Canvas::ellipse(Pt centre, float rx, float ry, float angle, Rgba color) {
  polygon(ellipse_points(centre, rx, ry, angle), color);
}

void Canvas::line(Pt a, Pt b, float width, Rgba color) {
  float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len <= 0) {
    disc(a, width / 2, color);
    return;
  }
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
          color);
  disc(a, width / 2, color);
  disc(b, width / 2, color);
}

// The stroke is centred on the edge, so half its width lies outside the shape; the round line ends
// fill the corners.
void Canvas::outline(const std::vector<Pt>& points, float width, Rgba color) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    line(points[i], points[(i + 1) % points.size()], width, color);
  }
}

std::vector<std::uint8_t> Canvas::pixels() const {
  std::vector<std::uint8_t> out(std::size_t(size_) * size_ * 4);
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const Rgba& s = sub_[std::size_t(y * SAMPLES + sy) * fine_ + x * SAMPLES + sx];
          sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
        }
      }
      const float n = SAMPLES * SAMPLES, a = sum.a / n;
      auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
      std::uint8_t* p = &out[(std::size_t(y) * size_ + x) * 4];
      // Dividing by the summed alpha undoes the premultiplication: 8 of 16 samples in opaque red
      // give 255, 0, 0, 128. The test avoids 0 / 0 on an empty pixel.
      p[0] = byte(a > 0 ? sum.r / sum.a : 0);
      p[1] = byte(a > 0 ? sum.g / sum.a : 0);
      p[2] = byte(a > 0 ? sum.b / sum.a : 0);
      p[3] = byte(a);
    }
  }
  return out;
}

}  // namespace icon_atlas
