// The tackle pictures: each one a short list of shapes on the 32-unit grid, scaled into the
// control and drawn in order.
#include "game/vellmar/ui/fishing/tackle_icon.hpp"

#include <algorithm>
#include <numbers>
#include <utility>

#include "engine/ui/canvas.hpp"

namespace vellmar {

namespace {

namespace ui = engine::ui;
using vec2 = ui::vec2;
using Shape = TackleIcon::Shape;
// Each picture is built as a plain list of shapes and drawn afterwards: shapes() sets a Painter
// over an output list, one paint function is chosen by the kind string, and _draw replays the list
// onto the canvas. The paint functions work in design units with the origin at the control's
// centre and y growing downwards, and Painter turns these into pixels as it appends. The order of
// the calls is the layering, so moving a line changes what covers what. The list is built anew
// from the current size at each draw, so there is no cached picture to refresh after a resize.
constexpr float PI = std::numbers::pi_v<float>;

engine::Color hex(std::uint32_t rgb, float alpha = 1.0f) {
  engine::Color c = engine::Color::rgb8(rgb);
  c.a = alpha;
  return c;
}

// Builds the shapes of one picture in design units and places them into the control.
class Painter {
 public:
  // The shorter side sets the scale, which keeps the picture undistorted and centred in a control
  // that is not square. At 64 by 48 the scale is 48 / 32 = 1.5 and the centre (32, 24), so the
  // design point (-11, 2) lands at (15.5, 27). The list is held by reference and must outlive the
  // painter.
  Painter(vec2 size, std::vector<Shape>& out)
      : centre_(size * 0.5f), scale_(std::min(size.x, size.y) / TackleIcon::GRID), out_(out) {}

  void disc(vec2 c, float r, engine::Color color) {
    Shape s;
    s.kind = Shape::DISC;
    s.points = {at(c)};
    s.radius = r * scale_;
    s.color = color;
    out_.push_back(std::move(s));
  }
  void polygon(std::vector<vec2> corners, engine::Color color) {
    Shape s;
    s.kind = Shape::POLYGON;
    s.points = place(std::move(corners));
    s.color = color;
    out_.push_back(std::move(s));
  }
  void rect(vec2 corner, float w, float h, engine::Color color) {
    polygon({corner, corner + vec2(w, 0), corner + vec2(w, h), corner + vec2(0, h)}, color);
  }
  void stroke(std::vector<vec2> points, engine::Color color, float width, bool closed = false) {
    Shape s;
    s.kind = Shape::STROKE;
    s.points = place(std::move(points));
    s.width = width * scale_;
    s.closed = closed;
    s.color = color;
    out_.push_back(std::move(s));
  }
  // An arc of `count` points (count - 1 straight pieces).
  void arc(vec2 c, float r, float from, float to, int count, engine::Color color, float width) {
    Shape s;
    s.kind = Shape::ARC;
    s.points = {at(c)};
    s.radius = r * scale_;
    s.from = from;
    s.to = to;
    // The caller counts points and the shape counts pieces: 25 points become 24 pieces. The lower
    // bound keeps one piece for a count of 0 or 1.
    s.segments = std::max(1, count - 1);
    s.width = width * scale_;
    s.color = color;
    out_.push_back(std::move(s));
  }

 private:
  vec2 at(vec2 p) const { return centre_ + p * scale_; }
  // Takes its own copy, so a corner list that a caller uses for both fill and outline stays in
  // design units.
  std::vector<vec2> place(std::vector<vec2> points) const {
    for (vec2& p : points) p = at(p);
    return points;
  }
  vec2 centre_;
  float scale_;
  std::vector<Shape>& out_;
};

void paint_bait(Painter& p) {
  p.disc({0, 6.5f}, 10.5f, hex(0x6b442b));  // the bowl's shadow
  p.rect({-11, -3.5f}, 22, 9, hex(0xf8f3e6));
  const std::vector<vec2> bowl{{-11, 2}, {11, 2}, {8, 11.5f}, {-8, 11.5f}};
  p.polygon(bowl, hex(0x8a5736));
  p.stroke(bowl, hex(0x4e2e1b), 1.6f, true);
  p.stroke({{-11, 2.5f}, {11, 2.5f}}, hex(0xc99862), 2);  // the rim
  // The balls come after the rim so that the front ones overlap it: a ball at y 0.2 with radius 3
  // reaches 3.2, inside the rim's 1.5 to 3.5. The topmost ball is last and lies over the rest.
  for (vec2 ball : {vec2{-4.8f, 0.2f}, vec2{0.2f, -1.2f}, vec2{5, 0.4f}, vec2{-2.2f, -3.4f},
                    vec2{2.6f, -3.2f}, vec2{0, -5.8f}}) {
    p.disc(ball, 3, hex(0xd49635));
    p.disc(ball + vec2(-0.7f, -0.7f), 1.3f, hex(0xf7d678));
  }
  p.disc({8.5f, -7.5f}, 2, hex(0xe8b648));  // a sparkle
}

void paint_wide(Painter& p) {
  // With y downwards, angles between 0 and PI run through the lower half, so both ripples curve
  // beneath the float.
  p.arc({0, 8}, 10.5f, 0.15f, PI - 0.15f, 18, hex(0x6aa4b5, 0.75f), 1.8f);
  p.arc({0, 9.5f}, 6.5f, 0.2f, PI - 0.2f, 14, hex(0x8cc4d1, 0.7f), 1.4f);
  p.stroke({{0, -12.5f}, {0, 9.5f}}, hex(0x4a3b2c), 2);  // the stem
  p.disc({0, -1}, 7.6f, hex(0xe8dfc8));
  p.disc({0, -2.6f}, 6.4f, hex(0xd95941));      // the red top
  p.rect({-7.5f, -2}, 15, 4.4f, hex(0x3d8f5c));  // the green band
  // The outline must follow the band. The band's lower corners lie about 8.2 units from the disc's
  // centre, beyond its radius of 7.6, and the ring's outer edge at 7.6 + 0.75 = 8.35 covers them.
  p.arc({0, -1}, 7.6f, 0, 2 * PI, 25, hex(0x3a2d24), 1.5f);
  p.disc({-2.4f, -4.5f}, 1.7f, hex(0xfff3dd, 0.85f));  // a highlight
  p.disc({0, -12.5f}, 2.4f, hex(0xe6b647));            // the tip
}

void paint_steady(Painter& p) {
  p.stroke({{-11, 8.5f}, {11, 8.5f}}, hex(0x6aa4b5, 0.75f), 1.6f);
  p.stroke({{-7, 11.5f}, {7, 11.5f}}, hex(0x8cc4d1, 0.65f), 1.3f);
  p.stroke({{0, -13}, {0, -4}}, hex(0x4a3b2c), 2);  // the stem
  p.disc({0, -12.5f}, 2.6f, hex(0xd95941));         // the tip
  const std::vector<vec2> body{{0, -7.5f}, {6.5f, -1}, {4.2f, 6.8f},
                               {0, 10.2f}, {-4.2f, 6.8f}, {-6.5f, -1}};
  p.polygon(body, hex(0x3e5c76));
  // The band shares the body's corners at y 6.8 and stays just inside its sides at y 2, so the
  // outline drawn next hides the seam.
  p.polygon({{-5.4f, 2}, {5.4f, 2}, {4.2f, 6.8f}, {-4.2f, 6.8f}}, hex(0xb88940));  // the band
  p.stroke(body, hex(0x263544), 1.6f, true);
  p.disc({-1.8f, -2.2f}, 1.5f, hex(0xcfe4f5, 0.8f));  // a highlight
}

}  // namespace

TackleIcon::TackleIcon(std::string kind) : Control("TackleIcon"), kind_(std::move(kind)) {
  set_custom_minimum_size({GRID, GRID});
  // A picture only: presses reach the card beneath, and it keeps its own size in its slot.
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
}

// Needs neither a control nor a canvas, so a picture can be examined without drawing it.
std::vector<TackleIcon::Shape> TackleIcon::shapes(std::string_view kind, vec2 size) {
  std::vector<Shape> out;
  Painter p(size, out);
  if (kind == "bait") {
    paint_bait(p);
  } else if (kind == "wide") {
    paint_wide(p);
  } else if (kind == "steady") {
    paint_steady(p);
  }
  return out;
}

void TackleIcon::_draw(ui::Canvas& canvas) {
  // The returned list is a temporary, which the range-for keeps alive until the loop ends.
  for (const Shape& s : shapes(kind_, size())) {
    switch (s.kind) {
      case Shape::DISC:
        // Taking the first point relies on Painter, which stores the centre in every disc and arc.
        canvas.disc(s.points.front(), s.radius, s.color);
        break;
      case Shape::POLYGON:
        canvas.polygon(s.points, s.color);
        break;
      case Shape::STROKE:
        canvas.polyline(s.points, s.color, s.width, s.closed);
        break;
      case Shape::ARC:
        canvas.arc(s.points.front(), s.radius, s.from, s.to, s.segments, s.color, s.width);
        break;
    }
  }
}

}  // namespace vellmar
