// The creator's styles, its badge of a chosen picture and the glyph tab.
#include "game/vellmar/characters/creator/skin_art.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"

namespace vellmar {

using engine::ui::Rect2;
using engine::ui::StyleBox;
using engine::ui::TextureInfo;

namespace {

// Makes the style boxes, icons and button faces of the creator screens, and draws the tick badge
// and the tab with a glyph above its text. Pictures are looked up by path; a missing sheet falls
// back to a painted box and a missing strip to an empty icon. The button dressers put one face and
// one ink on the listed states, so hover and press look the same unless a caller overrides them
// later. A tab's glyph is cut from a strip here, then handed to the glyph tab, which measures and
// draws it itself.
constexpr const char* FACES[] = {"normal", "hover", "pressed", "hover_pressed"};
constexpr const char* INKS[] = {"font_color", "font_hover_color", "font_focus_color",
                                "font_pressed_color", "font_hover_pressed_color"};

// A cell of a strip picture as an icon of `side` px.
TextureInfo cell(std::string_view path, float x, float y, float cell, float side) {
  const TextureInfo t = HudArt::texture(path);
  if (!t || t.size.x <= 0.0f || t.size.y <= 0.0f) return {};
  // Clipped to the cell: a strip shorter than the cell asks for is cut at its edge.
  const float w = std::min(cell, t.size.x - x), h = std::min(cell, t.size.y - y);
  // A cell starting at or beyond the strip's edge has nothing left to show, so an index that is
  // too high gives an empty icon.
  if (w <= 0.0f || h <= 0.0f) return {};
  TextureInfo out = t;
  // Pixels become fractions of the strip: in one of 448 by 112, the 56 px cell at (112, 56) gives
  // 0.25, 0.5, 0.125, 0.5.
  out.uv = {x / t.size.x, y / t.size.y, w / t.size.x, h / t.size.y};
  // This is the size drawn, whatever was cut off above, so a clipped cell is stretched to the full
  // side.
  out.size = {side, side};
  return out;
}

}  // namespace

SkinArt::StyleBoxRef SkinArt::sliced(std::string_view texture, std::array<float, 4> cuts,
                                     vec2 padding) {
  StyleBox box;
  const TextureInfo t = HudArt::texture(texture);
  box.texture = t.id;
  box.texture_size = t.size;
  box.patch_margin = cuts;
  box.set_content_margins(padding.x, padding.y);
  if (!t.id) {
    // Not packaged: a plain paper box keeps the screen usable.
    box.bg_color = IVORY;
    box.border_width = 1;
    box.border_color = Color::rgb8(0xB59A6A);
    box.corner_radius = 8;
  }
  return engine::ui::make_style(box);
}

SkinArt::StyleBoxRef SkinArt::flat(Color color, float radius, vec2 padding, Color border) {
  StyleBox box;
  box.bg_color = color;
  // A fully transparent colour turns the fill off but keeps the paddings, so an inactive tab lays
  // out just like an active one.
  box.draw_center = color.a > 0.0f;
  box.corner_radius = radius;
  if (border.a > 0.0f) {
    box.border_width = 1;
    box.border_color = border;
  }
  box.set_content_margins(padding.x, padding.y);
  return engine::ui::make_style(box);
}

SkinArt::StyleBoxRef SkinArt::ring(Color color, float radius, float thickness) {
  StyleBox box;
  box.draw_center = false;
  box.border_width = thickness;
  box.border_color = color;
  box.corner_radius = radius;
  return engine::ui::make_style(box);
}

TextureInfo SkinArt::icon(int id) {
  // Icons lie in a single row: id 3 starts at x = 108.
  return cell(CONTROLS, ICON_CELL * float(id), 0.0f, ICON_CELL, ICON_CELL);
}

void SkinArt::text_colors(engine::ui::Button* b, Color ink) {
  if (!b) return;
  for (const char* c : INKS) b->add_theme_color_override(c, ink);
}

void SkinArt::button(engine::ui::Button* b, bool primary) {
  if (!b) return;
  const auto face =
      primary ? sliced(JADE_ACTION, JADE_CUTS, {16, 6}) : sliced(AMBER_ACTION, AMBER_CUTS, {16, 6});
  for (const char* state : FACES) b->add_theme_stylebox_override(state, face);
  // Works on a copy, because the face itself is shared by the other states and must keep its
  // colours.
  StyleBox disabled = *face;
  disabled.texture_modulate = disabled.texture_modulate * DISABLED_TINT;
  // The fill is tinted along with the texture, so the painted fallback box also looks disabled
  // when the sheet is missing.
  disabled.bg_color = disabled.bg_color * DISABLED_TINT;
  b->add_theme_stylebox_override("disabled", engine::ui::make_style(disabled));
  b->add_theme_stylebox_override("focus", HudArt::focus_ring());
  text_colors(b, primary ? PRIMARY_TEXT : INK);
  HudArt::button_shadow(b);
}

void SkinArt::use_icon(engine::ui::Button* b, int index, float pixels) {
  if (!b) return;
  TextureInfo t = icon(index);
  // Icons are only ever shrunk: asking for 20 gives 20, asking for 48 gives 36. The cell is still
  // sampled whole.
  const float side = std::min(ICON_CELL, pixels);
  t.size = {side, side};
  b->set_icon(t);
  b->add_theme_constant_override("h_separation", 7);
}

void SkinArt::tab(engine::ui::Button* b, int index, bool active) {
  if (!b) return;
  // The strip has two rows, the inactive glyphs at y = 0 and the active ones at y = 56.
  const TextureInfo glyph = cell(CATEGORY_ICONS, GLYPH_CELL * float(index),
                                 active ? GLYPH_CELL : 0.0f, GLYPH_CELL, GLYPH_CELL);
  // A glyph tab draws its picture above the text, so it gets the glyph through its own setter;
  // other buttons use the ordinary icon slot.
  if (auto* g = dynamic_cast<GlyphTab*>(b))
    g->set_glyph(glyph);
  else
    b->set_icon(glyph);
  b->set_toggle_mode(true);
  // Silent: restyling the tabs must not run the tab handler again.
  b->set_pressed(active, true);
  const auto face = flat(active ? Color::rgb8(0xDBE5D1) : engine::TRANSPARENT, 12, {3, 2});
  for (const char* state : FACES) b->add_theme_stylebox_override(state, face);
  b->add_theme_stylebox_override("focus", HudArt::focus_ring());
  text_colors(b, active ? Color::rgb8(0x2D6349) : Color::rgb8(0x594539));
}

// --- The badge ------------------------------------------------------------------------------

AlbumMark::AlbumMark(std::string name) : Control(std::move(name)) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

// About a quarter of the width within fixed limits: 80 gives 19.2, while 96 would give 23.04 and
// is held to 22.
float AlbumMark::badge_side(float width) { return std::clamp(width * 0.24f, 15.0f, 22.0f); }

void AlbumMark::_draw(engine::ui::Canvas& canvas) {
  if (!selected) return;
  const float b = badge_side(size().x);
  const engine::ui::vec2 corner{4.0f, size().y - 4.0f};  // the badge's lower-left corner
  // Right and up from the corner, in the control's y-down space.
  auto at = [&](float x, float y) { return corner + engine::ui::vec2(x * b, -y * b); };
  constexpr float CUT = 4.0f;
  canvas.polygon(
      {corner + engine::ui::vec2(CUT, 0.0f), at(0, 1), at(1, 1), corner + engine::ui::vec2(b, -CUT),
       corner + engine::ui::vec2(b - CUT, 0.0f), corner + engine::ui::vec2(0.0f, -CUT)},
      engine::Color::rgb8(0x3E935A));
  // The tick is placed in fractions of the badge's side, so it scales along with it.
  canvas.polyline({at(0.2f, 0.49f), at(0.43f, 0.26f), at(0.82f, 0.72f)}, engine::WHITE, 2.4f);
}

// --- The glyph tab ----------------------------------------------------------------------------

GlyphTab::GlyphTab(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
  set_toggle_mode(true);
}

engine::ui::vec2 GlyphTab::_minimum_size() const {
  engine::ui::vec2 m = Button::_minimum_size();
  // Room for the glyph and a 2 px gap is added to the height only: a 56 px glyph is capped at 39
  // and adds 41. The width still comes from the base button.
  if (glyph_) m.y += std::min(icon_max, glyph_.size.y) + 2.0f;
  return m;
}

void GlyphTab::_draw(engine::ui::Canvas& canvas) {
  const Rect2 box{{0, 0}, size()};
  // The face draws straight into the canvas's list, so the box is moved by the origin first; the
  // canvas calls below take the control's own coordinates.
  _face()->draw(canvas.list(), box.moved(canvas.origin()));
  if (has_focus()) canvas.style(*theme_stylebox("focus"), box.grown(3.0f));
  // The normal style's padding is used in every state, so the content does not jump when the face
  // changes.
  const Rect2 content = theme_stylebox("normal")->content_rect(box);
  engine::Font* font = theme_font();
  const std::string shown = translated(text());
  const float text_h = font && !shown.empty() ? font->measure(shown).height : 0.0f;
  const float side = glyph_ ? std::min(icon_max, glyph_.size.y) : 0.0f;
  // Glyph, gap and text are centred as one block: 39 + 2 + 16 = 57 in a content height of 70
  // starts 6 px down. Without a glyph the gap is dropped too.
  const float total = side + (side > 0.0f ? 2.0f : 0.0f) + text_h;
  float y = content.position.y + std::floor((content.size.y - total) / 2);
  if (glyph_) {
    const float x = content.position.x + std::floor((content.size.x - side) / 2);
    canvas.texture({{x, y}, {side, side}}, glyph_.id, glyph_.uv);
    y += side + 2.0f;
  }
  if (font && !shown.empty()) {
    engine::TextStyle style;
    style.face = font->face();
    style.size = font->size();
    style.color = _text_color();
    const float w = font->measure(shown).width;
    canvas.text({std::round(content.position.x + (content.size.x - w) / 2), std::round(y)}, shown,
                style);
  }
}

}  // namespace vellmar
