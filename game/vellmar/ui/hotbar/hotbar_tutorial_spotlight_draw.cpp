// The hotbar lesson's guides: pulsing gold rings round the holes, the source and destination
// cells, the bobbing arrows and the dashed drag guide with its travelling orb.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_spotlight.hpp"

namespace vellmar {

namespace ui = engine::ui;
using Rect2 = ui::Rect2;
using vec2 = ui::vec2;
using engine::Color;

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

Color blend(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

Color with_alpha(Color c, float alpha) {
  c.a = alpha;
  return c;
}

// Gives 0 at or below `lo` and 1 at or above `hi`, flat at both ends. The two bounds must differ,
// since their difference is the divisor.
float smoothstep(float lo, float hi, float x) {
  const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

bool has_area(const Rect2& r) { return r.size.x > 0.0f && r.size.y > 0.0f; }

// The arrows' corners relative to their tips, in drawing order (each fans out from the tip).
constexpr std::array<vec2, 7> DOWN_ARROW{vec2(0, 0),       vec2(-12, -14),  vec2(-4.5f, -14),
                                         vec2(-4.5f, -26), vec2(4.5f, -26), vec2(4.5f, -14),
                                         vec2(12, -14)};
constexpr std::array<vec2, 7> LEFT_ARROW{vec2(0, 0),      vec2(14, -11),  vec2(14, -4.5f),
                                         vec2(26, -4.5f), vec2(26, 4.5f), vec2(14, 4.5f),
                                         vec2(14, 11)};
constexpr Color ARROW_SHADOW{0.05f, 0.04f, 0.03f, 0.55f};

// The first corner of both shapes is (0, 0), so the first point returned is the tip itself and the
// polygon's fan starts there.
std::vector<vec2> placed(const std::array<vec2, 7>& shape, vec2 at) {
  std::vector<vec2> points;
  points.reserve(shape.size());
  for (vec2 p : shape) points.push_back(at + p);
  return points;
}

}  // namespace

// Rounds to whole pixels and then raises to one, so 2.5 gives 3, while 0.3 rounds to 0 and comes
// back as 1.
float HotbarTutorialSpotlight::outline_width(float width) {
  return std::max(1.0f, std::round(width));
}

// `outline_` is shared by all the rings, so each call sets its colour, width and radius afresh.
// The centre stays undrawn, or the ring would cover what the hole is meant to show.
void HotbarTutorialSpotlight::_draw_rounded_outline(ui::Canvas& canvas, const Rect2& rect,
                                                    float radius, Color color, float width) {
  outline_.draw_center = false;
  outline_.bg_color = engine::TRANSPARENT;
  outline_.border_color = color;
  outline_.border_width = outline_width(width);
  outline_.corner_radius = std::round(radius);
  canvas.style(outline_, rect);
}

void HotbarTutorialSpotlight::_draw_decor(ui::Canvas& canvas) {
  const Step step = inputs_.step;
  if (step == Step::NONE) return;
  const Geometry& g = geometry_;
  const float t = float(inputs_.elapsed);
  const bool dragging = inputs_.dragging;
  // Swings between 0 and 1, starting at 0.5, with a period of about 1.43 s.
  const float pulse = 0.5f + 0.5f * std::sin(4.4f * t);
  for (std::size_t i = 0; i < g.visual_holes.size(); ++i) {
    const Rect2& hole = g.visual_holes[i];
    const bool dest = int(i) == g.dest_hole;
    // During a drag the destination's ring stops pulsing and stays at full strength, while the
    // other hole goes on pulsing.
    const float boost = dest && dragging ? 1.0f : pulse;
    _draw_rounded_outline(canvas, hole.grown(3.0f), 12.0f,
                          with_alpha(GOLD_GLOW, lerp(0.14f, 0.34f, boost)), 5.0f);
    _draw_rounded_outline(canvas, hole, 10.0f,
                          blend(GOLD_BORDER, GOLD_BRIGHT, boost * (dest ? 0.85f : 0.45f)),
                          dest ? 2.5f : 2.0f);
  }
  if (step == Step::PLACE_IN_HOTBAR) {
    if (!dragging && has_area(g.source_cell)) {
      _draw_rounded_outline(canvas, g.source_cell.grown(1.5f), 5.0f,
                            blend(GOLD_BRIGHT, GOLD_BORDER, 1.0f - pulse), 2.5f);
    }
    if (has_area(g.dest_cell)) {
      const float glow = dragging ? 1.0f : pulse;
      canvas.rect(g.dest_cell.grown(-1.0f), with_alpha(GOLD_BORDER, lerp(0.14f, 0.30f, glow)));
      _draw_rounded_outline(canvas, g.dest_cell, 4.0f, GOLD_BRIGHT, 2.0f);
    }
    if (g.has_line() && glm::distance(g.line_start, g.line_end) > GUIDE_MIN_SPAN) {
      _draw_drag_guide(canvas, g.line_start, g.line_end, dragging);
    }
    return;
  }
  if (g.visual_holes.empty()) return;
  const Rect2& hole = g.visual_holes.front();
  // Moves the arrow up to 5 either way, so the down arrow's tip stays 5 to 15 above the hole and
  // the left arrow's tip 3 to 13 to its right.
  const float bob = 5.0f * std::sin(5.2f * t);
  if (step == Step::SELECT_HOTBAR) {
    _draw_down_arrow(canvas, {hole.center().x, hole.position.y - 10.0f + bob});
  } else if (step == Step::OPEN_TAB) {
    _draw_left_arrow(canvas, {hole.end().x + 8.0f + bob, hole.center().y});
  }
}

void HotbarTutorialSpotlight::_draw_down_arrow(ui::Canvas& canvas, vec2 tip) {
  // The shadow goes first and 2 lower, so the gold arrow covers all but its lower edge.
  canvas.polygon(placed(DOWN_ARROW, tip + vec2(0.0f, 2.0f)), ARROW_SHADOW);
  canvas.polygon(placed(DOWN_ARROW, tip), GOLD_BRIGHT);
}

void HotbarTutorialSpotlight::_draw_left_arrow(ui::Canvas& canvas, vec2 tip) {
  canvas.polygon(placed(LEFT_ARROW, tip), GOLD_BRIGHT);
}

// The curve passes halfway between the chord's middle and this control point. From (100, 100) to
// (130, 400) the span is about 301.5, 0.28 of it is 84.4, clamped to 68, so the control is (183,
// 250) and the curve bows 34 to the right.
vec2 HotbarTutorialSpotlight::guide_control(vec2 start, vec2 end) {
  const vec2 mid = (start + end) * 0.5f;
  const float span = glm::distance(start, end);
  if (std::fabs(end.x - start.x) < BOW_SPAN) {
    return mid + vec2(std::clamp(0.28f * span, 32.0f, 68.0f), 0.0f);
  }
  return mid - vec2(0.0f, std::clamp(0.24f * span, 34.0f, 96.0f));
}

// One cycle lasts 1.35 / 0.72 = 1.875 s. The orb travels until `cycle` reaches 1, rests at the
// end, fades from 1.05 to 1.32 and stays unseen until the wrap, so its jump back to the start does
// not show.
HotbarTutorialSpotlight::Orb HotbarTutorialSpotlight::orb(vec2 start, vec2 end, double elapsed) {
  const float cycle = float(std::fmod(0.72 * elapsed, 1.35));
  float u = std::clamp(cycle, 0.0f, 1.0f);
  u = u * u * (3.0f - 2.0f * u);
  return {_quad_bezier(start, guide_control(start, end), end, u),
          1.0f - smoothstep(1.05f, 1.32f, cycle)};
}

void HotbarTutorialSpotlight::_draw_drag_guide(ui::Canvas& canvas, vec2 start, vec2 end,
                                               bool dragging) {
  const vec2 control = guide_control(start, end);
  const float alpha = guide_alpha(dragging);
  const Color dash = with_alpha(GOLD_BRIGHT, 0.85f * alpha);
  // Odd steps of the 26 are dashes, even ones gaps.
  std::vector<vec2> chord(2);
  for (int i = 0; i < GUIDE_STEPS; i += 2) {
    chord[0] = _quad_bezier(start, control, end, float(i) / GUIDE_STEPS);
    chord[1] = _quad_bezier(start, control, end, float(i + 1) / GUIDE_STEPS);
    canvas.polyline(chord, dash, 3.0f);
  }
  // The head points along the last tenth of the curve rather than the chord. If both points
  // coincide it points right, which avoids dividing by zero.
  const vec2 before = _quad_bezier(start, control, end, 0.9f);
  const float length = glm::distance(before, end);
  const vec2 dir = length > 0.0f ? (end - before) / length : vec2(1.0f, 0.0f);
  const vec2 perp{-dir.y, dir.x};
  canvas.triangle(end, end - 13.0f * dir + 7.5f * perp, end - 13.0f * dir - 7.5f * perp,
                  with_alpha(GOLD_BRIGHT, alpha));
  if (dragging) return;
  const Orb o = orb(start, end, inputs_.elapsed);
  if (o.alpha <= 0.0f) return;
  // Largest disc first, so the smaller and brighter ones stay visible on top.
  canvas.disc(o.at, 12.0f, with_alpha(GOLD_BORDER, 0.28f * o.alpha));
  canvas.disc(o.at, 6.5f, with_alpha(GOLD_BRIGHT, 0.95f * o.alpha));
  canvas.disc(o.at, 3.0f, with_alpha(engine::WHITE, 0.95f * o.alpha));
}

}  // namespace vellmar
