// The fishing panel's drawings: the gauge with its track, the pulsing dot before the strike, the
// catch zone and the fish; and the round gold reel button with its fish-and-hook glyph.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"

namespace vellmar {

namespace {

using engine::Color;
using vec2 = engine::ui::vec2;

constexpr Color TRACK_FRAME = Color::rgba8(0x1d2a26d9);
constexpr Color TRACK_EDGE = Color::rgba8(0xc9a86a99);
constexpr Color TRACK_LINE = Color::rgba8(0xfffdf840);
constexpr Color PALE = Color::rgba8(0xfffdf8b3);
constexpr Color GOLD = Color::rgb8(0xffcf66);
constexpr Color GOLD_GLOW = Color::rgba8(0xffcf6655);
constexpr Color ZONE_IN = Color::rgba8(0x6cc474cc);
constexpr Color ZONE_OUT = Color::rgba8(0xe8b853b3);
constexpr Color FISH = Color::rgb8(0xe9efe6);
constexpr Color EYE = Color::rgb8(0x1d2a26);

// The fish's outline, eight points facing right, about 30 by 14 around its middle.
std::vector<vec2> fish_outline(vec2 c) {
  static constexpr vec2 P[8] = {{15, 0},   {7, -6},  {-3, -7}, {-10, -3},
                                {-16, -7}, {-14, 0}, {-16, 7}, {-4, 7}};
  std::vector<vec2> out;
  for (vec2 p : P) out.push_back(c + p);
  return out;
}

}  // namespace

void FishingPanel::draw_gauge(engine::ui::Canvas& canvas, vec2 size) const {
  if (size.x <= 4.0f || size.y <= 4.0f) return;
  canvas.rect({{0, 0}, size}, engine::RectStyle{TRACK_FRAME, 12.0f, 1.5f, TRACK_EDGE});
  const float left = 18.0f, width = size.x - 36.0f, mid = size.y / 2.0f;
  canvas.polyline({{left, mid}, {left + width, mid}}, TRACK_LINE, 2.0f);
  // Maps a share of the track to pixels inside an 18 px margin: on a gauge 400 wide, 0 falls at
  // 18, 0.5 at 200 and 1 at 382.
  auto at = [&](double p) { return left + float(p) * width; };
  if (!hooked_) {
    const float pulse = 0.5f + 0.5f * float(std::sin(6.0 * age_));
    // The same test as in strike(), so the dot turns gold exactly when a press begins to count.
    const bool due = age_ >= engine::get_real(cast_, "delay");
    const vec2 c{at(0.5), mid};
    if (due) {
      canvas.disc(c, 14.0f + 5.0f * pulse, GOLD_GLOW);
      canvas.disc(c, 8.5f, GOLD);
    } else {
      canvas.disc(c, 5.0f + 2.0f * pulse, PALE);
    }
    return;
  }
  // zone_reach_ is the zone's full width as a share of the track: 0.28 on a 360 px gauge (324 px
  // of track) is about 91 px. The 46 px minimum acts only on much narrower gauges.
  const float zone = std::max(46.0f, float(zone_reach_) * width);
  const float zx = at(position_);
  const engine::ui::Rect2 bar{{zx - zone / 2, 4.0f}, {zone, size.y - 8.0f}};
  canvas.rect(bar, engine::RectStyle{inside_ ? ZONE_IN : ZONE_OUT, 8.0f, inside_ ? 2.0f : 0.0f,
                                     inside_ ? GOLD : Color{}});
  canvas.polygon({{zx, 1.0f}, {zx + 4.0f, 5.0f}, {zx, 9.0f}, {zx - 4.0f, 5.0f}}, GOLD);
  // The bobbing is for show; the game compares only fish_pos_ with the zone.
  const vec2 fish{at(fish_pos_), mid + 2.2f * float(std::sin(9.0 * age_))};
  canvas.polygon(fish_outline(fish), FISH);
  canvas.disc(fish + vec2{8.0f, -1.5f}, 1.8f, EYE);
}

void FishingPanel::draw_reel(engine::ui::Canvas& canvas, vec2 size) const {
  // reeling() also reports a mouse button or accept key held for something else, so a hidden panel
  // must not show the button as pressed.
  const bool down = reeling() && visible();
  const float pulse = 0.5f + 0.5f * float(std::sin(5.0 * age_));
  const vec2 c = size / 2.0f;
  // The 4 px margin leaves room for the pulsing ring, whose radius grows to radius + 3.
  const float radius = std::min(size.x, size.y) / 2.0f - 4.0f;
  // Only the face shrinks under a press; the ring keeps the full radius.
  const float r = radius * (down ? 0.94f : 1.0f);
  canvas.ring(c, radius + 1.0f + 2.0f * pulse, 1.5f, Color::rgba8(0xffcf6699));
  canvas.disc(c, r, down ? Color::rgb8(0xffd97a) : Color::rgb8(0xe9b44c));
  canvas.disc(c, r * 0.82f, down ? Color::rgb8(0xffe39a) : Color::rgb8(0xf3c765));
  // The glyph: a small fish over a hook.
  const float s = r / 38.0f;
  std::vector<vec2> body;
  for (vec2 p : fish_outline({0, 0}))
    body.push_back(c + vec2{p.x * s * 0.9f, p.y * s * 0.9f - 8 * s});
  canvas.polygon(body, EYE);
  canvas.disc(c + vec2{7.0f * s, -9.5f * s}, 1.6f * s, Color::rgb8(0xf3c765));
  canvas.polyline({c + vec2{0, 2 * s}, c + vec2{0, 14 * s}}, EYE, 2.8f * s);
  // The centre lies one radius to the left of the shank's lower end, so the arc starts where the
  // shank stops.
  canvas.arc(c + vec2{-5 * s, 14 * s}, 5 * s, 0.0f, 3.14159f, 10, EYE, 2.4f * s);
}

}  // namespace vellmar
