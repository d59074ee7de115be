// The station pictures: drawn in a 138 by 64 frame scaled to the card, in the region's ink
// darkened, so they sit in the vignette's landscape as its own buildings.
#include "game/vellmar/ui/mine_stops/stop_vista.hpp"

#include <algorithm>
#include <vector>

#include "engine/ui/canvas.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

constexpr Color RED = Color::rgb8(0xB8432F);
constexpr Color TILE = Color::rgb8(0x8C8A86);
constexpr Color LIT = Color::rgb8(0xFFE39A);

Color darkened(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

}  // namespace

void StopVista::station(int section, int biome) {
  section_ = section == TRAILHEAD ? TRAILHEAD : CABLE_CAR;
  setup(PALETTES[std::size_t(std::clamp(biome, 0, 5))], false);
}

void StopVista::_draw(ui::Canvas& canvas) {
  TrailScene::_draw(canvas);
  const float w = size().x, h = size().y;
  if (w < 1.0f || h < 1.0f) return;
  const float k = std::min(w / 138.0f, h / 64.0f);
  const ui::vec2 o{0.675f * w, 0.63f * h};
  auto at = [&](float x, float y) { return o + ui::vec2{x, y} * k; };
  const Color ink = darkened(this->ink(), 0.45f);
  const float line = std::max(1.0f, 1.6f * k);

  if (section_ == TRAILHEAD) {
    // A gate pavilion: stone step, two red posts, a lintel, a tiled roof with upturned eaves,
    // and a red pennant on a pole beside it.
    canvas.polygon({at(-20, 14), at(20, 14), at(18, 18), at(-18, 18)}, ink);
    canvas.rect({at(-13, -4), ui::vec2{3.2f, 18.0f} * k}, RED);
    canvas.rect({at(9.8f, -4), ui::vec2{3.2f, 18.0f} * k}, RED);
    canvas.rect({at(-15, -6), ui::vec2{30.0f, 3.0f} * k}, ink);
    canvas.polygon({at(-24, -7), at(-19, -10), at(-12, -16), at(0, -20), at(12, -16),
                    at(19, -10), at(24, -7), at(14, -9), at(0, -8), at(-14, -9)},
                   TILE);
    canvas.polyline({at(-24, -7), at(-19, -10), at(-12, -16), at(0, -20), at(12, -16),
                     at(19, -10), at(24, -7)},
                    ink, line);
    for (float x : {-9.0f, -3.0f, 3.0f, 9.0f})
      canvas.polyline({at(x * 1.1f, -17.5f + std::abs(x) * 0.2f), at(x * 1.4f, -9.0f)}, ink,
                      std::max(1.0f, 0.8f * k));
    canvas.polyline({at(30, 16), at(30, -26)}, ink, line);
    canvas.polygon({at(30, -26), at(44, -22), at(38, -20), at(44, -17), at(30, -15)}, RED);
    return;
  }
  // A cable-car station: the cable sloping up to the right, the hanger, and the cabin with its
  // lit window and the red band along its foot.
  canvas.polyline({at(-52, -6), at(52, -26)}, ink, line);
  canvas.polyline({at(0, -16), at(0, -8)}, ink, line);
  canvas.disc(at(0, -16), 2.2f * k, ink);
  canvas.polygon({at(-12, -8), at(12, -8), at(14, -4), at(14, 14), at(-14, 14), at(-14, -4)}, ink);
  canvas.rect({at(-10, -3), ui::vec2{20.0f, 8.0f} * k}, LIT);
  canvas.rect({at(-14, 8), ui::vec2{28.0f, 3.5f} * k}, RED);
  canvas.rect({at(-14, 14), ui::vec2{28.0f, 2.0f} * k}, TILE);
}

}  // namespace vellmar
