// The tilling hand guide's per-frame decision, its caption and the drawing of the tapping hand,
// its ripple and the caption pill.
#include "game/vellmar/ui/hud/till_hand_guide.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/value.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

namespace {

// About 125.66 seconds. The tap clock is folded below this value, so it does not grow with playing
// time.
constexpr double CLOCK_WRAP = 20.0 * 2.0 * std::numbers::pi;
const Color GLOW = Color::rgb8(0xFFEA9E);
const Color SKIN = Color::rgb8(0xFFF2DC);
const Color SKIN_SHADE = Color::rgb8(0xEBD3B0);
const Color INK = Color::rgb8(0x2F2420);
const Color CUFF = Color::rgb8(0x4F876F);
const Color CUFF_BAND = Color::rgb8(0xE5BC64);
const Color PILL_EDGE = Color::rgb8(0xE0C182);
const Color PILL_TEXT = Color::rgb8(0xFFF6E1);

// Local pixels with the fingertip at the origin and y running down, so the hand extends upwards
// into negative y. Because the tip is (0, 0), turning the shape never moves the spot it points at.
const std::vector<vec2> HAND{{0, 0},          {4.2f, -3.5f},   {4.5f, -18},   {9.5f, -16.5f},
                             {13.5f, -18.5f}, {16.8f, -21.5f}, {16.5f, -31},  {13, -37.5f},
                             {-3.5f, -37.5f}, {-8, -29},       {-12.5f, -23}, {-10, -18.5f},
                             {-4.2f, -19.5f}, {-4.2f, -3.5f}};
// Shares four corners with HAND, so the shaded part ends exactly on the hand's outline.
const std::vector<vec2> FINGER_SHADE{
    {4.5f, -18}, {16.8f, -21.5f}, {16.5f, -31}, {13, -37.5f}, {4, -37.5f}};
// Starts at y -37, half a pixel inside the hand's edge at -37.5, which leaves no gap between the
// two.
const std::vector<vec2> CUFF_SHAPE{{-5, -37}, {14.5f, -37}, {16, -47}, {-6.5f, -47}};

Color with_alpha(Color c, float a) {
  c.a = a;
  return c;
}

// Twice the signed area of the triangle a, b, c. The points (0,0), (1,0), (0,1) give 1, the
// reverse order gives -1, and points on one line give 0.
float cross(vec2 a, vec2 b, vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The point is inside unless it lies on different sides of two edges, so either winding works. A
// zero counts for neither side, which makes points on an edge count as inside.
bool inside_triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Fills a simple polygon of either winding by clipping ears.
void fill(engine::ui::Canvas& c, const std::vector<vec2>& points, Color colour) {
  // A copy, since corners are removed as they are drawn. Clipping ears keeps the triangles from
  // overlapping, so a translucent shadow has an even tone. The hand's 14 corners end up as 12
  // triangles.
  std::vector<vec2> left = points;
  float area = 0.0f;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const vec2 a = left[i], b = left[(i + 1) % left.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the area gives the winding. Multiplying by it below lets one test find outward
  // corners in both directions.
  const float turn = area > 0 ? 1.0f : -1.0f;
  while (left.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
      const std::size_t n = left.size();
      const vec2 a = left[(i + n - 1) % n], b = left[i], d = left[(i + 1) % n];
      // Inward and straight corners cannot be ears: their triangle would lie outside the shape or
      // have no area.
      if (cross(a, b, d) * turn <= 0) continue;
      bool empty = true;
      // An outward corner may still be cut off only if no other corner lies in its triangle;
      // otherwise the triangle would cover ground outside the polygon.
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        empty = !inside_triangle(left[j], a, b, d);
      }
      if (!empty) continue;
      c.triangle(a, b, d, colour);
      left.erase(left.begin() + std::ptrdiff_t(i));
      clipped = true;
    }
    if (!clipped) break;  // degenerate: draw what is left as a fan
  }
  // Normally three corners remain and this draws the last triangle. With fewer than three the loop
  // does not run.
  for (std::size_t i = 1; i + 1 < left.size(); ++i)
    c.triangle(left[0], left[i], left[i + 1], colour);
}

}  // namespace

// Input is ignored so that the overlay never takes clicks from what lies beneath it. This is set
// here as well as in mount() because the guide also works as a marker that is never mounted.
TillHandGuide::TillHandGuide() : Control("TillHandGuide") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_z_index(DRAW_ORDER);
}

// The host is kept as a plain pointer and not owned, so it must outlive its use here. A null host
// is allowed: sync() then stops at step 1.
void TillHandGuide::mount(TillGuideHost* host) {
  host_ = host;
  set_name("TillHandGuide");
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_z_index(DRAW_ORDER);
  active_ = false;
  hide();
}

// target_lot is kept, so the hand returns to the same lot once the blocking condition ends,
// provided it can still be tilled.
void TillHandGuide::_clear() {
  if (World* w = host_ ? host_->world() : nullptr; w && w->guide_lot != -1) w->guide_lot = -1;
  if (active_ || visible()) {
    active_ = false;
    hide();
  }
}

void TillHandGuide::hide_hand() {
  active_ = false;
  hide();
}

// The checks run in a fixed order and the first that fails ends the frame, leaving its number in
// last_step. `clear` also takes the lot away from the world, while `hidden` leaves it set. The
// frame time is used only when the hand shows, so the tapping pauses while it is hidden and
// resumes at the same phase.
void TillHandGuide::sync(double dt) {
  const auto clear = [this](int step) {
    last_step = step;
    _clear();
  };
  const auto hidden = [this](int step) {
    last_step = step;
    hide_hand();
  };
  Village* sim = host_ ? host_->sim() : nullptr;
  World* world = host_ ? host_->world() : nullptr;
  if (!sim || !world || !host_->has_view()) return clear(1);
  if (engine::get_text(sim->player, "training") != "guided") return clear(2);
  // Taking the hoe out of the starter chest is what opens the lesson.
  starter_taken(*sim);
  // Must be read after starter_taken, which may have just moved the player to step 1. Tilling
  // moves the step on to 2, and the lesson then stops here.
  if (engine::get_int(sim->player, "guide_step") != 1) return clear(4);
  if (host_->hotbar_tutorial_active()) return clear(5);
  if (!host_->tool().empty() || !host_->tab().empty() || host_->visiting_town() ||
      host_->has_world_modal() || host_->outdoor_blocked() || host_->atlas_overlay())
    return clear(6);
  // A lot is kept for as long as it can be tilled, so the hand does not jump about when the
  // preferred lot changes.
  if (target_lot < 0 || !till_error(*sim, target_lot).empty())
    target_lot = Homestead::preferred_till_lot(*sim);
  // No lot was found, so there is nothing to point at.
  if (target_lot < 0) return clear(7);
  if (!host_->camera_ready()) return clear(8);
  const MapPoint centre = Land::lot_point(target_lot);
  const double height = host_->actor_height(centre) + 0.03;
  const std::optional<vec2> seen = host_->project(centre.x, height, centre.y);
  if (!seen) {
    // The world gets the lot even though the hand cannot be drawn, so it stays marked while the
    // camera looks away.
    world->guide_lot = target_lot;
    return hidden(10);
  }
  const vec2 viewport = host_->viewport_size();
  // Guards the division by the viewport size further down.
  if (viewport.x <= 0.0f || viewport.y <= 0.0f) return clear(11);
  // Set before the remaining checks, so every later exit hides the hand but keeps the lot.
  world->guide_lot = target_lot;
  if (host_->pending_field() != -1 || host_->field_target() != -1 ||
      host_->click_tip_lot() == target_lot)
    return hidden(13);
  const vec2 frame = host_->map_frame_size();
  // Converts from viewport pixels to the pixels of the control that shows it. With a viewport of
  // 1920 x 1080 and a frame of 1280 x 720, (960, 540) becomes (640, 360).
  const vec2 p = *seen * frame / viewport;
  // In a 1280 x 720 frame the point must have x from 92 to below 1232 and y from 116 to below 626.
  if (p.x < 92.0f || p.x >= frame.x - 48.0f || p.y < 116.0f || p.y >= frame.y - 94.0f)
    return hidden(15);
  // In touch mode the lower right corner is kept free: in a 1280 x 720 frame, points with x above
  // 1010 and y above 400. It shares step 16 with the widget check.
  if (game::Controls::mode() == game::Controls::TOUCH && p.x > frame.x - 270.0f &&
      p.y > frame.y - 320.0f)
    return hidden(16);
  // Widget rectangles are in screen pixels, so the frame's origin is added for this comparison
  // only; the hand itself is placed at `p`.
  const vec2 on_screen = host_->map_frame_origin() + p;
  for (const engine::ui::Rect2& r : host_->widget_rects()) {
    if (r.grown(WIDGET_MARGIN).has_point(on_screen)) return hidden(16);
  }
  last_step = 17;
  // The caption depends on target_lot, so it is worked out after the lot is settled.
  point_at(p, dt, caption());
}

// Returns translation keys, not finished text; draw_pill() translates them. Without a village the
// result is empty and no pill is drawn.
std::string TillHandGuide::caption() const {
  Village* sim = host_ ? host_->sim() : nullptr;
  if (!sim) return {};
  // Owning a hoe is not enough: the current hotbar item has to be one.
  if (!Rural::is_hoe(engine::get_text(hotbar_item(*sim), "item"))) return "TUTORIAL_TILL_EQUIP_HOE";
  const World* world = host_->world();
  // Another lot, or this lot with an invalid tool, falls through to the approach caption.
  if (world && world->tool_target == target_lot && world->tool_valid)
    return game::Controls::hint("TUTORIAL_TILL_READY_MOUSE", "TUTORIAL_TILL_READY_PAD",
                                "TUTORIAL_TILL_READY_TOUCH");
  return game::Controls::hint("TUTORIAL_TILL_APPROACH_MOUSE", "TUTORIAL_TILL_APPROACH_PAD",
                              "TUTORIAL_TILL_APPROACH_TOUCH");
}

// Needs no host. Leaving out the text clears an earlier caption, and a negative frame time is
// treated as zero so the clock cannot run backwards.
void TillHandGuide::point_at(vec2 at, double dt, std::string text) {
  point = at;
  clock = std::fmod(clock + std::max(0.0, dt), CLOCK_WRAP);
  shown_caption = std::move(text);
  active_ = true;
  show();
}

// --- Drawing -------------------------------------------------------------------------------

void TillHandGuide::_draw(engine::ui::Canvas& c) {
  if (!active_) return;
  // The position within the current tap, from 0 to just below 1. At 1.35 taps a second, a clock of
  // 1.0 gives 0.35, well into the second tap.
  const double t = std::fmod(clock * TAP_RATE, 1.0);
  const float k = float(t);
  // The ripple, growing and fading with each tap.
  const float fade = (1.0f - k) * (1.0f - k);
  std::vector<vec2> ring;
  // The ring grows from 8 towards 26 px. Halfway through, it measures 17 px and its fade is 0.25,
  // so it thins out faster than it grows.
  const float radius = 8.0f + 18.0f * k;
  // The loop stops short of the full circle, whose last point would repeat the first.
  for (int i = 0; i < 28; ++i) {
    const float a = float(i) / 28.0f * 2.0f * std::numbers::pi_v<float>;
    ring.push_back(point + vec2(std::cos(a), std::sin(a)) * radius);
  }
  c.polyline(ring, with_alpha(GLOW, 0.85f * fade), 2.5f, true);
  // The target dot.
  c.disc(point, 4.5f, with_alpha(GLOW, 0.92f));
  c.disc(point, 2.2f, engine::WHITE);
  // The fingertip rests 18 px above the dot and dips to 10 px halfway through a tap.
  const float b = -10.0f - 8.0f * (1.0f - float(std::sin(std::numbers::pi * t)));
  const vec2 tip = point + vec2(0.0f, b);
  // Drawn after the ripple and the dot, so the hand lies over them, with the pill on top of all.
  draw_hand(c, tip);
  if (!shown_caption.empty()) draw_pill(c, tip);
}

void TillHandGuide::draw_hand(engine::ui::Canvas& c, vec2 tip) {
  const float a = TILT_DEGREES * std::numbers::pi_v<float> / 180.0f;
  const float ca = std::cos(a), sa = std::sin(a);
  // Turns each point about the fingertip and then moves it there. At -18 degrees the local point
  // (0, -10) lands about 3.1 px left of and 9.5 px above the tip. The offset is added after the
  // turn, so the shadow falls right and down whatever the tilt.
  const auto place = [&](const std::vector<vec2>& local, vec2 offset) {
    std::vector<vec2> out;
    out.reserve(local.size());
    for (vec2 p : local)
      out.push_back(tip + vec2(p.x * ca - p.y * sa, p.x * sa + p.y * ca) + offset);
    return out;
  };
  const Color shadow{0.06f, 0.05f, 0.04f, 0.42f};
  // Later shapes cover earlier ones: both shadows go first so neither darkens the skin or cuff,
  // and the cuff comes after the hand's outline to hide it at the wrist.
  fill(c, place(HAND, {2, 3}), shadow);
  fill(c, place(CUFF_SHAPE, {2, 3}), shadow);
  fill(c, place(HAND, {0, 0}), SKIN);
  fill(c, place(FINGER_SHADE, {0, 0}), SKIN_SHADE);
  for (float x : {4.6f, 9.2f, 13.0f})
    c.polyline(place({{x, -18.5f}, {x, -25.0f}}, {0, 0}), with_alpha(INK, 0.45f), 1.4f);
  c.polyline(place(HAND, {0, 0}), INK, 2.2f, true);
  fill(c, place(CUFF_SHAPE, {0, 0}), CUFF);
  c.polyline(place({{-5.2f, -38.8f}, {14.8f, -38.8f}}, {0, 0}), CUFF_BAND, 2.2f);
  c.polyline(place(CUFF_SHAPE, {0, 0}), INK, 2.0f, true);
}

void TillHandGuide::draw_pill(engine::ui::Canvas& c, vec2 tip) {
  // Translated at each draw, so a change of language shows without a new caption.
  const std::string text = translated(shown_caption);
  engine::Font* font = theme_font();
  const float points = 14.0f;
  // Takes the theme's typeface but a fixed size of 14. If no font is found, the fallbacks below
  // still give a pill of 24 x 24 px.
  engine::Font* sized = font ? engine::fonts().font(font->face(), points)
                             : engine::fonts().font(engine::FontFace::SANS, points);
  const engine::TextSize m = sized ? sized->measure(text) : engine::TextSize{};
  const vec2 pill{m.width + 24.0f, (sized ? sized->line_height() : points) + 10.0f};
  // Centred on the fingertip, with its lower edge 58 px above it. The tilted cuff reaches about 50
  // px above the tip, so the pill clears the hand unless it is pushed back on screen.
  vec2 at{tip.x - 0.5f * pill.x, tip.y - PILL_RISE - pill.y};
  // Keeps 12 px free at the sides. In an overlay 1280 px wide, a 200 px pill starts at 1068 at
  // most. The left limit is applied last, so a pill too wide to fit starts at 12 and runs over on
  // the right.
  at.x = std::max(12.0f, std::min(at.x, size().x - 12.0f - pill.x));
  at.y = std::max(12.0f, std::min(at.y, size().y - 12.0f - pill.y));
  engine::ui::StyleBox box;
  box.bg_color = Color{0.18f, 0.15f, 0.14f, 0.9f};
  box.corner_radius = 9.0f;
  box.border_width = 1.0f;
  box.border_color = PILL_EDGE;
  HudArt::shade_box(box, 7.0f, 3.0f, 0.24f);
  c.style(box, {at, pill});
  const float ascent = sized ? sized->ascent() : points * 0.8f;
  const float descent = sized ? sized->descent() : points * 0.2f;
  // Centres the letters by their ascent and descent. With the fallback values of 11.2 and 2.8 in a
  // 24 px pill, the baseline is 12 + 5.6 - 1.26 = 16.34 px below the top.
  const float baseline = at.y + 0.5f * pill.y + 0.5f * ascent - 0.45f * descent;
  // The text is placed by its top edge, so the ascent is taken off the baseline again.
  const vec2 origin{at.x + 0.5f * (pill.x - m.width), baseline - ascent};
  engine::TextStyle outline;
  outline.face = sized ? sized->face() : engine::FontFace::SANS;
  outline.size = points;
  outline.color = PILL_TEXT;
  outline.outline_width = 3.0f;
  outline.outline_color = Color{0.1f, 0.08f, 0.07f, 0.85f};
  c.text(origin, text, outline);
}

}  // namespace vellmar
