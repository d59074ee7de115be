// The mark where a click walk is heading: two pale rings over water for a cast, else a pair of
// small footprints pressed into the ground.
#include <cmath>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "game/vellmar/scene/click/village_click.hpp"

namespace vellmar {

namespace {

using engine::Color;
using engine::ui::vec2;

constexpr Color RING = Color::rgb8(0xBDE9E6);
constexpr Color RING_OUTER = Color::rgba8(0xBDE9E698);
constexpr Color HEEL_DARK = Color::rgb8(0x46352C);
constexpr Color SAND = Color::rgb8(0xF7D594);
constexpr float TILT = -0.25f;
constexpr float NARROW = 0.68f;

// A disc of the footprint, narrowed across and tilted with it about the footprint's centre.
void print_disc(engine::ui::Canvas& c, vec2 centre, vec2 offset, float radius, Color fill) {
  const float s = std::sin(TILT), k = std::cos(TILT);
  std::vector<vec2> corners;
  constexpr int SIDES = 20;
  for (int i = 0; i < SIDES; ++i) {
    const float a = 6.2831853f * float(i) / SIDES;
    const vec2 local{(offset.x + radius * std::cos(a)) * NARROW, offset.y + radius * std::sin(a)};
    corners.push_back(centre + vec2{local.x * k - local.y * s, local.x * s + local.y * k});
  }
  c.polygon(corners, fill);
}

void footprint(engine::ui::Canvas& c, vec2 centre) {
  print_disc(c, centre, {0.0f, 0.0f}, 5.0f, HEEL_DARK);
  print_disc(c, centre, {0.0f, 0.0f}, 3.6f, SAND);
  print_disc(c, centre, {0.0f, 7.0f}, 2.0f, SAND);
}

}  // namespace

DestinationMarker::DestinationMarker() : Control("ClickMarker") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void DestinationMarker::_draw(engine::ui::Canvas& c) {
  if (fishing) {
    c.arc({0.0f, 0.0f}, INNER_RING, 0.0f, 6.2831853f, 40, RING, 2.0f);
    c.arc({0.0f, 0.0f}, OUTER_RING, 0.0f, 6.2831853f, 48, RING_OUTER, 1.0f);
    return;
  }
  footprint(c, {-4.0f, 2.0f});
  footprint(c, {4.0f, -3.0f});
}

}  // namespace vellmar
