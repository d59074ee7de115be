// Drawing one intent bubble: its tone's box, the tail, the icon or glyph and the corner badge,
// placed clear of what the overlay already drew.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/font.hpp"
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"
#include "game/vellmar/models/village_view/overlays/overlay_shapes.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Rect2;
using engine::ui::vec2;

// Turns an intent record into a drawn bubble. `draw_bubble` resolves the tone against this table,
// finds a place clear of the rectangles in `occupied`, then paints box, tail, picture or glyph,
// and badge, each over the last. Each bubble drawn joins `occupied`, so an earlier one keeps its
// place and a later one must lift or give way. The "work" row must stay last, because `tone_of`
// falls back to the last row.
const std::array<IntentTone, 5> IntentBubble::TONES = {{
    {"alert", Color::rgba8(0xfff2e6f2), Color::rgb8(0xcc5338), Color::rgba8(0xfff2e6f2),
     Color::rgb8(0xd44932), Color::rgb8(0xfffaf0), 2.0f},
    {"quest", Color::rgba8(0xfff8dff2), Color::rgb8(0xc8922e), Color::rgba8(0xfff8dff2),
     Color::rgb8(0xd69727), Color::rgb8(0xfffdf5), 2.0f},
    {"eat", Color::rgba8(0xf3faedf0), Color::rgb8(0x558a5d), Color::rgba8(0xf3faedf0),
     Color::rgb8(0x4d8c57), Color::rgb8(0xffffff), 1.0f},
    {"battle", Color::rgba8(0xfceae6f2), Color::rgb8(0xb83930), Color::rgba8(0xfceae6f2),
     Color::rgb8(0xb83930), Color::rgb8(0xffffff), 2.0f},
    {"work", Color::rgba8(0xf7f0deea), Color::rgb8(0x9a8462), Color::rgba8(0xf7f0deea),
     Color::rgb8(0x7c684b), Color::rgb8(0xfffaf0), 1.0f},
}};

const IntentTone& IntentBubble::tone_of(std::string_view name) {
  for (const IntentTone& t : TONES)
    if (t.name == name) return t;
  return TONES.back();
}

// The cache is keyed by the name asked for, so an unlisted name gets its own entry with the "work"
// look.
engine::ui::StyleBoxRef IntentBubble::box_style(std::string_view name) {
  static std::map<std::string, engine::ui::StyleBoxRef, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const IntentTone& t = tone_of(name);
  engine::ui::StyleBox box;
  box.bg_color = t.bg;
  box.border_color = t.border;
  box.border_width = t.border_width;
  box.corner_radius = 12.0f;
  HudArt::shade_box(box, 4.0f, 1.5f, 0.2f);
  auto made = engine::ui::make_style(box);
  cache.emplace(std::string(name), made);
  return made;
}

namespace {

// Text centred across [left, left + width] with its baseline at `baseline`.
void centred_text(engine::ui::Canvas& canvas, std::string_view text, float size, Color color,
                  float left, float width, float baseline) {
  engine::Font* font = engine::fonts().font(engine::FontFace::SANS, size);
  const float w = font ? font->measure(text).width : 0.0f;
  // Without a font the width counts as 0 and the ascent as 0.8 of the size, so the text starts at
  // the middle of its span.
  const float ascent = font ? font->ascent() : size * 0.8f;
  engine::TextStyle style;
  style.face = engine::FontFace::SANS;
  style.size = size;
  style.color = color;
  canvas.text({left + (width - w) * 0.5f, baseline - ascent}, text, style);
}

}  // namespace

Rect2 IntentBubble::draw_bubble(engine::ui::Canvas& canvas, vec2 anchor, const IntentRecord& record,
                                std::vector<Rect2>& occupied, const Rect2& bounds, double time_sec,
                                double phase_seed) {
  const std::string tone_name = tone(record);
  const IntentTone& t = tone_of(tone_name);
  const bool lively = t.name == "alert" || t.name == "quest";
  // A different `phase_seed` keeps neighbouring bubbles from bobbing in step.
  const double bob = std::sin(time_sec * 3.1 + phase_seed) * (lively ? 2.4 : 1.5);
  // With the anchor at (100, 200) and no bob the box starts at (85, 165) and ends at y 193.
  // Rounding keeps it on whole pixels while it bobs.
  Rect2 box{{std::round(float(anchor.x - WIDTH / 2.0f)),
             std::round(float(anchor.y - (HEIGHT + 7.0 - bob)))},
            {WIDTH, HEIGHT}};
  if (!overlay::encloses(bounds, box)) return {};
  for (const Rect2& taken : occupied) {
    if (!overlay::overlaps(box, taken)) continue;
    // Leaves a gap of 4: over a rectangle whose top is at 160 the box moves to y 128 and ends at
    // 156.
    box.position.y = taken.position.y - 4.0f - HEIGHT;
    if (!overlay::encloses(bounds, box)) return {};
  }
  // A lift can land the box on a rectangle the loop above had already passed, so all are tested
  // again.
  for (const Rect2& taken : occupied)
    if (overlay::overlaps(box, taken)) return {};

  canvas.style(*box_style(t.name), box);
  const vec2 tip{box.position.x + WIDTH / 2.0f, box.end().y};
  // The larger triangle in the border colour goes first; the smaller one over it leaves an outline
  // and starts inside the box, which opens the border where the tail joins.
  canvas.triangle(tip + vec2(-4, -1), tip + vec2(4, -1), tip + vec2(0, 5), t.border);
  canvas.triangle(tip + vec2(-2.8f, -2), tip + vec2(2.8f, -2), tip + vec2(0, 3.2f), t.tail);
  const std::string id = icon(record);
  const engine::ui::TextureInfo picture =
      id.empty() ? engine::ui::TextureInfo{} : HudArt::item_icon(id);
  if (picture) {
    canvas.texture({box.position + vec2(5, 4), {20, 20}}, picture.id, picture.uv);
  } else if (const std::string g = glyph(record); !g.empty()) {
    centred_text(canvas, g, 12.0f, t.border, box.position.x, WIDTH, box.position.y + 19.0f);
  }
  if (const std::string b = badge(record); !b.empty()) {
    const vec2 k{box.end().x - 1.0f, box.position.y + 2.0f};
    // The pale disc is one unit larger and leaves a ring around the tone's disc.
    canvas.disc(k, 8.0f, Color::rgb8(0xfffaf0));
    canvas.disc(k, 7.0f, t.badge_bg);
    centred_text(canvas, b, 10.0f, t.badge_fg, k.x - 7.0f, 14.0f, k.y + 4.0f);
  }
  occupied.push_back(box);
  return box;
}

}  // namespace vellmar
