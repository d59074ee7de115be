// A small anti-aliased raster canvas for drawing icons: filled polygons, discs and thick lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon_atlas {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
struct Pt {
  float x = 0, y = 0;
};

// Colour from six hex digits; `fallback` when the text is not one.
Rgba hex(const std::string& text, Rgba fallback = {0.5f, 0.5f, 0.5f, 1});
Rgba shade(Rgba c, float amount);  // > 0 toward white, < 0 toward black

// Shapes are given in unit coordinates of the canvas (0..1 across, y down) and painted over what
// is there, sampled on a 4 x 4 grid per pixel.
class Canvas {
 public:
  explicit Canvas(int size);
  int size() const { return size_; }

  // Later shapes are drawn scaled by `scale` and moved by (x, y): a glyph drawn in unit
  // coordinates lands in the square (x, y, scale, scale).
  void set_view(float x, float y, float scale);
  // Narrows the current view to its square (x, y, scale, scale); answers the view it replaced,
  // for restore_view.
  struct View {
    Pt offset;
    float scale;
  };
  View push_view(float x, float y, float scale);
  void restore_view(View view);

  void polygon(const std::vector<Pt>& points, Rgba color);
  void disc(Pt centre, float radius, Rgba color);
  void ellipse(Pt centre, float rx, float ry, float angle, Rgba color);
  void line(Pt a, Pt b, float width, Rgba color);
  // Outline of a closed polygon (ink) drawn over its fill.
  void outline(const std::vector<Pt>& points, float width, Rgba color);

  // Straight-alpha RGBA bytes of the canvas.
  std::vector<std::uint8_t> pixels() const;

 private:
  int size_;
  int fine_;               // size * 4
  std::vector<Rgba> sub_;  // premultiplied colour per sample
  Pt offset_{};
  float scale_ = 1;
};

// Points of an ellipse, for filling and outlining.
std::vector<Pt> ellipse_points(Pt centre, float rx, float ry, float angle = 0, int n = 40);
// Corners of a rectangle (x, y, w, h).
std::vector<Pt> rect_points(float x, float y, float w, float h);

}  // namespace icon_atlas
