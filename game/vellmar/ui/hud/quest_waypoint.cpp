// The quest waypoint: where the marker sits for a projected target (beacon or edge compass, kept
// clear of the heads-up widgets), and how each is drawn.
#include "game/vellmar/ui/hud/quest_waypoint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using vec2 = ui::vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr Color INK = Color::rgb8(0x2f2420);
constexpr Color PLATE_FILL{0.22f, 0.18f, 0.16f, 0.9f};
constexpr Color PLATE_BORDER = Color::rgb8(0xe0c182);
constexpr Color BRIGHT_GOLD = Color::rgb8(0xffea9e);
constexpr Color MID_GOLD = Color::rgb8(0xe1b150);
constexpr Color DEEP_GOLD = Color::rgb8(0xaa792b);
constexpr Color LIGHT_JADE = Color::rgb8(0x6cb291);
constexpr Color MID_JADE = Color::rgb8(0x458268);
constexpr Color DEEP_JADE = Color::rgb8(0x26493d);
constexpr Color VERMILION = Color::rgb8(0xcc533c);
constexpr Color PLATE_TEXT = Color::rgb8(0xfff6e1);

// Replaces the opacity and does not multiply it, so the colour's own alpha is lost.
Color alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Corners in the order top, right, bottom, left, on which the callers' indices depend; y grows
// downwards. The shape is narrower than tall: r = 10 reaches 10 up and down but 8.6 to each side.
std::array<vec2, 4> diamond(vec2 c, float r) {
  return {c + vec2(0, -r), c + vec2(0.86f * r, 0), c + vec2(0, r), c + vec2(-0.86f * r, 0)};
}

// Four triangles meet at the centre, lightest at the upper left and darkest at the lower right,
// which makes the flat diamond look like a cut stone lit from the upper left.
void faceted(ui::Canvas& k, vec2 c, float r, Color light, Color mid, Color dark) {
  const auto d = diamond(c, r);  // top, right, bottom, left
  const Color shade{mid.r * 0.92f, mid.g * 0.92f, mid.b * 0.92f, mid.a};
  k.triangle(c, d[0], d[3], light);
  k.triangle(c, d[1], d[0], mid);
  k.triangle(c, d[2], d[1], dark);
  k.triangle(c, d[3], d[2], shade);
}

void filled_diamond(ui::Canvas& k, vec2 c, float r, Color fill) {
  const auto d = diamond(c, r);
  k.polygon({d[0], d[1], d[2], d[3]}, fill);
}

// Measuring and placing the label share this font, so the plate fits its text. It may be null, and
// both callers check for that.
engine::Font* plate_font() {
  return engine::fonts().font(engine::FontFace::SANS, QuestWaypoint::PLATE_FONT);
}

}  // namespace

// Starts hidden until a target is presented, and ignores the mouse so that the marker, which is as
// large as the host, does not take clicks from what lies below.
QuestWaypoint::QuestWaypoint() : Control("QuestWaypoint") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_z_index(16);
  hide();
}

void QuestWaypoint::_enter_tree() {
  Control::_enter_tree();
  ui::StyleBox box;
  box.bg_color = PLATE_FILL;
  box.border_width = 1;
  box.border_color = PLATE_BORDER;
  box.corner_radius = 10;
  HudArt::shade_box(box, 7, 3, 0.24f);
  plate_ = ui::make_style(box);
  set_clip_contents(false);  // the compass and its plate may pass the host's edges
}

// Where a target still counts as on screen. The margins are fixed but capped by a share of the
// size: 1000 x 800 gives x 28 to 972 and y 38 to 718, while 200 x 200 gives 20 to 180 and 20 to
// 168. Neither side falls below 8.
ui::Rect2 QuestWaypoint::onscreen_area(vec2 s) {
  return {{std::min(28.0f, 0.1f * s.x), std::min(38.0f, 0.1f * s.y)},
          {std::max(8.0f, s.x - std::min(56.0f, 0.2f * s.x)),
           std::max(8.0f, s.y - std::min(120.0f, 0.26f * s.y))}};
}

// The box on whose edge the compass sits, with wider margins than onscreen_area(). For 1000 x 800
// it starts at {52, 58} and measures 896 x 640. The half sizes are held at 4 or more, so the box
// never collapses or turns inside out.
ui::Rect2 QuestWaypoint::inner_box(vec2 s) {
  const float left = std::min(52.0f, 0.16f * s.x), right = left;
  const float top = std::min(58.0f, 0.16f * s.y), bottom = std::min(102.0f, 0.22f * s.y);
  const float hw = std::max(4.0f, (s.x - left - right) / 2);
  const float hh = std::max(4.0f, (s.y - top - bottom) / 2);
  return {{left, top}, {2 * hw, 2 * hh}};
}

void QuestWaypoint::present(ui::Control& host, vec2 target, bool behind, const std::string& title,
                            double dt, const std::vector<Rect2>& avoid, bool hide_label) {
  const vec2 s = host.size();
  if (s.x < 8 || s.y < 8) {
    hide();
    return;
  }
  // Lie over the host's picture while staying among the scene's widgets, above the cards.
  const auto* holder = dynamic_cast<const ui::Control*>(parent());
  // Positions are relative to the parent, so its global origin is subtracted: a host at x 300 in a
  // holder at x 100 gives 200. A parent that is no Control counts as lying at the origin.
  const vec2 origin = holder ? holder->global_rect().position : vec2(0.0f);
  set_position(host.global_rect().position - origin);
  present_in(s, target, behind, title, dt, avoid, hide_label);
}

// Chooses beacon or compass and stores position, angle and label for the next _draw(). The target
// and the avoid rectangles are in the host's own coordinates, with {0, 0} at its top left.
void QuestWaypoint::present_in(vec2 s, vec2 target, bool behind, const std::string& title,
                               double dt, const std::vector<Rect2>& avoid, bool hide_label) {
  // 1-2.
  if (s.x < 8 || s.y < 8) {
    hide();
    return;
  }
  set_size(s);
  label_text = title;
  label_suppressed = hide_label;
  // A negative dt counts as zero. The wrap comes after 20 full turns, where the sine waves used in
  // drawing have made whole cycles (3.2 x 20 = 64, 2.8 x 20 = 56, 3.6 x 20 = 72), so they do not
  // jump.
  anim_time = std::fmod(anim_time + std::max(0.0, dt), 20.0 * 2.0 * std::numbers::pi);
  active = true;
  const vec2 m = s * 0.5f;
  vec2 p = target;
  // 3: behind the camera the projection is mirrored; push the point off screen.
  if (behind) {
    // Undoes the mirroring through the centre, then moves the point a full screen diagonal away,
    // past every edge. On 1000 x 800 a target at {600, 400} becomes about {-781, 400}, so the
    // compass points left. Within one unit of the centre there is no usable direction, and down is
    // taken.
    p = s - target;
    vec2 d = p - m;
    const float len = std::hypot(d.x, d.y);
    d = len < 1.0f ? vec2(0, 1) : d / len;
    p = m + d * std::hypot(s.x, s.y);
  }
  // 4-6.
  const Rect2 box = inner_box(s);
  const float left = box.position.x, top = box.position.y;
  const float right = std::min(52.0f, 0.16f * s.x), bottom = std::min(102.0f, 0.22f * s.y);
  // A point behind the camera never becomes a beacon, whatever its coordinates.
  if (!behind && onscreen_area(s).has_point(p)) {
    is_offscreen = false;
    marker_pos = p;
    pointer_angle = PI / 2;
    show();
    return;
  }
  // 7: the compass on the inner box's edge along the direction from the centre.
  is_offscreen = true;
  vec2 d = p - m;
  const float len = std::hypot(d.x, d.y);
  d = len <= 0.01f ? vec2(1, 0) : d / len;
  pointer_angle = std::atan2(d.y, d.x);
  const float hw = box.size.x / 2, hh = box.size.y / 2;
  // The box's centre, which lies above the screen's centre where the bottom margin is the larger
  // one: y 378 against 400 on an 800 high host.
  const vec2 b{left + hw, top + hh};
  // Distances along d to the vertical and horizontal sides; the shorter one is met first. With
  // half sizes 448 and 320 and d = {0.8, 0.6} they are 560 and 533.3, so the compass lands on the
  // bottom edge. A near-zero component gives infinity, and a unit vector cannot have two of them.
  const float tx = std::abs(d.x) <= 0.0001f ? INFINITY : hw / std::abs(d.x);
  const float ty = std::abs(d.y) <= 0.0001f ? INFINITY : hh / std::abs(d.y);
  vec2 at = b + d * std::min(tx, ty);
  // 8: step out of each grown avoid rectangle by the cheapest move that stays in the safe box.
  const float safe_r = std::max(left, s.x - right), safe_b = std::max(top, s.y - bottom);
  for (const Rect2& raw : avoid) {
    // Growing the rectangle keeps the compass's centre at least 28 away from the widget when it
    // steps out, since its body extends around that point.
    const Rect2 r = raw.grown(28);
    if (!r.has_point(at)) continue;
    const std::array<vec2, 4> moves = {vec2(at.x, r.end().y), vec2(at.x, r.position.y),
                                       vec2(r.end().x, at.y), vec2(r.position.x, at.y)};
    float best = INFINITY;
    // Stays the result if all four exits leave the safe box: the compass then overlaps the widget
    // instead of leaving the screen.
    vec2 chosen = at;
    for (const vec2 q : moves) {
      if (q.x < left || q.y < top || q.x > safe_r || q.y > safe_b) continue;
      const float cost = std::hypot(q.x - at.x, q.y - at.y);
      // The strict comparison lets the earlier move win a tie, in the order below, above, right,
      // left.
      if (cost < best) best = cost, chosen = q;
    }
    at = chosen;
  }
  marker_pos = at;
  // 9: aim from where the compass actually sits.
  if (std::hypot(p.x - at.x, p.y - at.y) > 1.0f) pointer_angle = std::atan2(p.y - at.y, p.x - at.x);
  show();
}

void QuestWaypoint::clear_marker() {
  active = false;
  hide();
}

// The text plus 14 on each side and 5 above and below, but at least 44 x 26. A text of 60 x 16
// gives 88 x 26.
vec2 QuestWaypoint::plate_size() const {
  engine::Font* f = plate_font();
  const engine::TextSize t = f ? f->measure(label_text) : engine::TextSize{};
  return {std::max(44.0f, t.width + 28), std::max(26.0f, t.height + 10)};
}

void QuestWaypoint::_draw(ui::Canvas& c) {
  // Cleared on each draw and set again only by draw_plate(), so it is empty whenever the last
  // drawing had no plate.
  plate_rect.reset();
  if (!active) return;
  if (is_offscreen) {
    draw_compass(c);
  } else {
    draw_beacon(c);
  }
}

void QuestWaypoint::draw_beacon(ui::Canvas& c) {
  const float t = float(anim_time);
  const float bob = 3.4f * std::sin(3.2f * t);
  const float pulse = 0.5f + 0.5f * std::sin(2.8f * t);
  const float ripple = std::fmod(0.55f * t, 1.0f);
  const vec2 m = marker_pos;
  // The crest moves with the full bob but the tip with 0.45 of it, so the pin stretches and
  // shrinks a little while its point stays close to the target.
  const vec2 crest = m + vec2(0, -24 + bob);
  const vec2 base = crest + vec2(0, 12), tip = m + vec2(0, -2 + 0.45f * bob);
  c.disc(m + vec2(0, 2), 5 - 0.16f * bob, Color{0.14f, 0.1f, 0.08f, 0.36f});
  c.disc(crest, 21 + 3 * pulse, alpha(BRIGHT_GOLD, 0.16f + 0.08f * pulse));
  {
    // The ring grows from 15 to 31 while its opacity falls to zero, so it has faded out by the
    // time the ripple starts over.
    const auto d = diamond(crest, 15 + 16 * ripple);
    c.polyline({d[0], d[1], d[2], d[3]}, alpha(BRIGHT_GOLD, 0.72f * (1 - ripple) * (1 - ripple)),
               2.4f, true);
  }
  const vec2 down{0, 2.5f};
  c.triangle(base - vec2(5.5f, 0) + down, base + vec2(5.5f, 0) + down, tip + down,
             Color{0.1f, 0.07f, 0.06f, 0.36f});
  c.triangle(base - vec2(5.5f, 0), base + vec2(5.5f, 0), tip, MID_GOLD);
  c.triangle(base - vec2(4.2f, 0), base, tip, BRIGHT_GOLD);
  c.polyline({base - vec2(5.5f, 0), tip, base + vec2(5.5f, 0)}, INK, 1.8f);
  // Painted from back to front with shrinking radii: shadow, ink, gold, jade, core. Each layer
  // leaves a rim of the one below, so the order matters.
  filled_diamond(c, crest + vec2(0, 3), 16.5f, Color{0.08f, 0.06f, 0.05f, 0.36f});
  filled_diamond(c, crest, 16.5f, INK);
  faceted(c, crest, 14.2f, BRIGHT_GOLD, MID_GOLD, DEEP_GOLD);
  faceted(c, crest, 9.4f, LIGHT_JADE, MID_JADE, DEEP_JADE);
  filled_diamond(c, crest, 4.4f + 0.9f * pulse, alpha(BRIGHT_GOLD, 0.35f));
  filled_diamond(c, crest, 3.4f + 0.9f * pulse, BRIGHT_GOLD);
  for (const vec2 o : {vec2(0, -14.2f), vec2(14.2f, 0), vec2(0, 14.2f), vec2(-14.2f, 0)})
    c.disc(crest + o, 1.9f, BRIGHT_GOLD);
  if (label_text.empty() || label_suppressed) return;
  const vec2 ps = plate_size();
  vec2 at{crest.x - ps.x / 2, crest.y - 20 - ps.y};
  // The lower bound is applied last and wins: a plate too wide for the host starts at 10 and runs
  // over on the right. An 88 wide plate on a 1000 wide host may start anywhere from 10 to 902.
  at.x = std::max(10.0f, std::min(at.x, size().x - 10 - ps.x));
  at.y = std::max(10.0f, std::min(at.y, size().y - 10 - ps.y));
  draw_plate(c, {at, ps});
}

void QuestWaypoint::draw_compass(ui::Canvas& c) {
  const float t = float(anim_time), R = COMPASS_RADIUS;
  // d points towards the target and n is d turned by a quarter, so the arrow below can be built
  // for any angle without a rotation.
  const vec2 d{std::cos(pointer_angle), std::sin(pointer_angle)}, n{-d.y, d.x};
  const float pulse = 0.5f + 0.5f * std::sin(3.6f * t);
  const float ripple = std::fmod(0.52f * t, 1.0f);
  const float beckon = 2.8f * pulse;
  const vec2 o = marker_pos;
  // The notch lies further out than the wings (6.4 against 3 beyond the rim), which cuts the
  // arrow's back into a chevron. All its points share beckon, so it slides outwards as one piece.
  const vec2 tip = o + d * (R + 16 + beckon), notch = o + d * (R + 6.4f + beckon);
  const vec2 wing = o + d * (R + 3 + beckon), lw = wing - n * 8.6f, rw = wing + n * 8.6f;
  const float full = 2 * PI;
  c.arc(o, R + 3 + 11 * ripple, 0, full, 32,
        alpha(BRIGHT_GOLD, 0.48f * (1 - ripple) * (1 - ripple)), 2.2f);
  const vec2 down{0, 2.5f};
  c.polygon({tip + down, lw + down, notch + down, rw + down}, Color{0.08f, 0.06f, 0.05f, 0.38f});
  c.triangle(tip, lw, notch, BRIGHT_GOLD);
  c.triangle(tip, notch, rw, MID_GOLD);
  c.polyline({tip, lw, notch, rw, tip}, INK, 2.0f, true);
  c.polyline({tip - d * 2.0f, notch}, alpha(DEEP_GOLD, 0.72f), 1.2f);
  c.disc(o + vec2(0, 3), R + 2, Color{0.08f, 0.06f, 0.05f, 0.4f});
  c.disc(o, R + 2, INK);
  c.disc(o, R, MID_GOLD);
  c.arc(o, R - 1.1f, 0.85f * PI, 1.85f * PI, 20, BRIGHT_GOLD, 2.0f);
  c.disc(o, R - 3.2f, DEEP_JADE);
  c.arc(o, R - 5.2f, 0, full, 28, alpha(MID_GOLD, 0.55f), 1.2f);
  for (int i = 0; i < 4; ++i) {
    const float a = float(i) * PI / 2;
    c.disc(o + vec2(std::cos(a), std::sin(a)) * (R - 1.6f), 1.5f, BRIGHT_GOLD);
  }
  faceted(c, o, 8.6f, BRIGHT_GOLD, MID_GOLD, DEEP_GOLD);
  faceted(c, o, 5.2f, LIGHT_JADE, MID_JADE, DEEP_JADE);
  c.disc(o, 2.1f + 0.45f * pulse, BRIGHT_GOLD);
  const vec2 jewel = o + d * (R - 5.2f);
  c.disc(jewel, 2.3f, VERMILION);
  c.disc(jewel, 1.1f, BRIGHT_GOLD);
  if (label_text.empty()) return;
  // The plate sits on the side away from the arrow.
  const vec2 ps = plate_size();
  const float g = R + 10;
  vec2 at;
  // The factor 0.82 favours a place beside the dial: d = {0.65, 0.76} is slightly steeper than
  // diagonal, yet 0.65 exceeds 0.62 and the plate goes to the left.
  if (std::abs(d.x) >= 0.82f * std::abs(d.y)) {
    at.y = o.y - ps.y / 2;
    at.x = d.x > 0 ? o.x - g - ps.x : o.x + g;
  } else {
    at.x = o.x - ps.x / 2;
    at.y = d.y < 0 ? o.y + g : o.y - g - ps.y;
  }
  at.x = std::max(12.0f, std::min(at.x, size().x - 12 - ps.x));
  at.y = std::max(12.0f, std::min(at.y, size().y - 12 - ps.y));
  draw_plate(c, {at, ps});
}

void QuestWaypoint::draw_plate(ui::Canvas& c, Rect2 r) {
  plate_rect = r;
  if (plate_) c.style(*plate_, r);
  const float cy = r.position.y + r.size.y / 2;
  c.disc({r.position.x + 8.5f, cy}, 1.8f, PLATE_BORDER);
  c.disc({r.end().x - 8.5f, cy}, 1.8f, PLATE_BORDER);
  engine::Font* f = plate_font();
  if (!f) return;
  const float w = f->measure(label_text).width;
  // Centres the letters by eye, not by the line box. With ascent 14 and descent 4 the baseline
  // falls 5.2 below the middle and the text's top 8.8 above it.
  const float baseline = cy + 0.5f * f->ascent() - 0.45f * f->descent();
  // Text is placed by its first line's top; the baseline lies one ascent below it.
  const vec2 at{r.position.x + (r.size.x - w) / 2, baseline - f->ascent()};
  // The text is drawn twice at the same spot, the wide dark outline first, so that the bright fill
  // lies on top and the outline does not eat into the letters.
  engine::TextStyle outline;
  outline.size = PLATE_FONT;
  outline.color = Color{0.12f, 0.09f, 0.08f, 0.85f};
  outline.outline_width = 3;
  outline.outline_color = Color{0.12f, 0.09f, 0.08f, 0.85f};
  c.text(at, label_text, outline);
  engine::TextStyle fill;
  fill.size = PLATE_FONT;
  fill.color = PLATE_TEXT;
  c.text(at, label_text, fill);
}

}  // namespace vellmar
