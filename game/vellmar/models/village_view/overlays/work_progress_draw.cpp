// Drawing the work overlay: dry-crop marks, then speech (first to claim space), progress bars
// lifted clear of speech and earlier bars, and the intent bubbles wherever room is left.
#include <algorithm>
#include <cmath>

#include "engine/render/font.hpp"
#include "game/vellmar/models/village_view/overlays/overlay_shapes.hpp"
#include "game/vellmar/models/village_view/overlays/work_progress.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

namespace {

struct Styles {
  engine::ui::StyleBoxRef bar, speech, speech_shadow;
};

const Styles& styles() {
  // Built on the first call and shared by later frames, so drawing makes no new style boxes.
  static const Styles made = [] {
    Styles s;
    engine::ui::StyleBox bar;
    bar.bg_color = Color::rgba8(0x39313ae8);
    bar.border_color = Color::rgb8(0xd8c693);
    bar.border_width = 1.0f;
    bar.corner_radius = 5.0f;
    HudArt::shade_box(bar, 5.0f, 2.0f, 0.21f);
    s.bar = engine::ui::make_style(bar);
    s.speech = HudArt::frame(HudArt::PAPER, {8.0f, 3.0f});
    engine::ui::StyleBox shadow;
    shadow.bg_color = engine::TRANSPARENT;
    shadow.corner_radius = 10.0f;
    HudArt::shade_box(shadow, 5.0f, 2.0f, 0.19f);
    s.speech_shadow = engine::ui::make_style(shadow);
    return s;
  }();
  return made;
}

float text_width(std::string_view text, float size) {
  engine::Font* font = engine::fonts().font(engine::FontFace::SANS, size);
  // Without a font the width is zero, and the boxes fall back to their padding or minimum width.
  return font ? font->measure(text).width : 0.0f;
}

// Text centred across [left, left + width], baseline at `baseline`.
void centred_text(engine::ui::Canvas& canvas, std::string_view text, float size, Color color,
                  float left, float width, float baseline) {
  engine::Font* font = engine::fonts().font(engine::FontFace::SANS, size);
  // The canvas is given the top of the text, so the ascent is taken off the baseline: a baseline
  // of 116 with an ascent of 10 gives a top of 106.
  const float ascent = font ? font->ascent() : size * 0.8f;
  engine::TextStyle style;
  style.size = size;
  style.color = color;
  canvas.text({left + (width - text_width(text, size)) * 0.5f, baseline - ascent}, text, style);
}

// Whole pixels keep box edges and icons sharp while the view moves.
vec2 rounded(vec2 p) { return {std::round(p.x), std::round(p.y)}; }

}  // namespace

void WorkProgress::draw_overlay(engine::ui::Canvas& canvas) {
  // Besides a missing view this rejects a zero ortho_height, which is a divisor below.
  if (view == nullptr || view->camera.ortho_height <= 0.0f) return;
  const vec2 s = size();
  if (s.x <= 1.0f || s.y <= 1.0f) return;
  const Styles& st = styles();
  // Boxes claimed so far in this frame. Speech, bars and intents share the list, so the order of
  // the loops decides who gets the space.
  std::vector<Rect2> occupied;
  const Rect2 bounds{{0.0f, 0.0f}, s};
  // The lift is measured from the walking height at the point. The result can be empty, so each
  // caller tests it before use.
  auto project = [&](MapPoint p, double lift) {
    return view->project({p.x, view->actor_height(p) + lift, p.y});
  };

  // Dry fields: marks that claim no space.
  const float h = std::clamp(s.y / view->camera.ortho_height * 0.27f, 11.0f, 25.0f);
  // The height is 0.27 world units in pixels, kept between 11 and 25. A view 800 pixels high over
  // 10 units has 80 pixels per unit, giving an icon 21.6 high and 18.9 wide.
  const vec2 icon_size{0.875f * h, h};
  if (!dry_crops.empty()) {
    const engine::ui::TextureInfo mark = HudArt::texture(DRY_CROP_ICON);
    for (const engine::Vec3& p : dry_crops) {
      const auto at = view->project({p.x, p.y, p.z});
      if (!at) continue;
      const Rect2 r{rounded(*at - icon_size * 0.5f), icon_size};
      // A mark partly off the screen is still drawn, whereas speech and bars must fit inside the
      // bounds completely.
      if (mark && overlay::overlaps(r, bounds)) canvas.texture(r, mark.id, mark.uv);
    }
  }

  for (const Bubble& b : speech) {
    const auto at = project(b.point, 0.64);
    if (!at) continue;
    const float w = text_width(b.text, 13.0f) + 16.0f;
    // The box ends 4 pixels above the projected point, and the tail drawn below it reaches 5
    // further down, so its tip lands about on the speaker's anchor.
    const Rect2 box{rounded(*at - vec2(w * 0.5f, 27.0f)), {w, 23.0f}};
    if (!overlay::encloses(bounds, box)) continue;
    // Speech is not moved to make room: a bubble that overlaps an earlier one is skipped for this
    // frame.
    if (std::any_of(occupied.begin(), occupied.end(),
                    [&](const Rect2& o) { return overlay::overlaps(box, o); }))
      continue;
    occupied.push_back(box);
    canvas.style(*st.speech_shadow, box.grown(-2.0f));
    canvas.style(*st.speech, box);
    const vec2 tip{box.position.x + w * 0.5f, box.end().y};
    canvas.triangle(tip + vec2(-4, -1), tip + vec2(4, -1), tip + vec2(0, 5), Color::rgb8(0xeadabe));
    centred_text(canvas, b.text, 13.0f, HudArt::INK, box.position.x, w, box.position.y + 16.0f);
  }

  for (const Bar& bar : bars) {
    const auto at = project(bar.point, 0.52);
    if (!at) continue;
    const engine::ui::TextureInfo icon =
        bar.icon.empty() ? engine::ui::TextureInfo{} : HudArt::item_icon(bar.icon);
    const float p = icon ? 20.0f : 0.0f;
    // The icon's 20 pixels raise the minimum but not the maximum. A text 40 wide gives 65 without
    // an icon and 85 with one; nothing exceeds 175.
    const float w = std::clamp(text_width(bar.text, 13.0f) + 22.0f + p, 65.0f + p, 175.0f);
    Rect2 box{rounded(*at - vec2(w * 0.5f, 26.0f)), {w, 25.0f}};
    // One pass in claim order, where each test uses the position left by earlier lifts. Over a box
    // whose top is at 100, the bar moves to 73: 2 pixels of gap and its own height of 25.
    for (const Rect2& o : occupied)
      if (overlay::overlaps(box, o)) box.position.y = o.position.y - 2.0f - box.size.y;
    // Tested after the lifting, so a bar pushed past the top edge is dropped and claims no space.
    if (!overlay::encloses(bounds, box)) continue;
    occupied.push_back(box);
    canvas.style(*st.bar, box);
    const vec2 o = box.position;
    if (icon) canvas.texture({o + vec2(4, 4), {17, 17}}, icon.id, icon.uv);
    centred_text(canvas, bar.text, 13.0f, Color::rgb8(0xfff0ce), o.x + 3.0f + p, w - 6.0f - p,
                 o.y + 15.0f);
    // The track keeps 4 pixels free on either side and starts after the icon. For a width of 100
    // with an icon it is 72 long, from 24 to 96.
    const float track = w - 8.0f - p;
    canvas.rect({o + vec2(4.0f + p, 18.0f), {track, 4.0f}}, Color::rgb8(0x60585a));
    // Bars from at_cell arrive with their ratio unlimited, so the clamp here keeps the fill within
    // the track.
    const float filled = track * float(std::clamp(bar.ratio, 0.0, 1.0));
    if (filled > 0.0f)
      canvas.rect({o + vec2(4.0f + p, 18.0f), {filled, 4.0f}}, Color::rgb8(0xaad29c));
  }

  // Intents come last, highest priority first, with the boxes of speech and bars already in
  // occupied.
  for (const Intent& in : intents) {
    const auto at = project(in.point, in.lift);
    if (!at) continue;
    IntentBubble::draw_bubble(canvas, *at, in.record, occupied, bounds, bubble_clock, in.seed);
  }
}

}  // namespace vellmar
