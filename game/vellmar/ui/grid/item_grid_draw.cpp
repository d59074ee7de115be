// The grid control's drawing: cells, pieces, icons, the can gauge, counts, stars, the active
// slot, the pulsing pad cursor with the held ghost, and the selection band. The drawing is kept
// and only rebuilt when something it shows changed.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/village/crops.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using ui::Rect2;
using ui::vec2;

namespace {

// Reads a colour with or without a leading #. Eight digits carry alpha, any other length is read
// as plain RGB, and a character that is no hex digit counts as 0 instead of failing.
Color hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  std::uint32_t v = 0;
  for (char c : text) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : 0;
    v = v * 16 + std::uint32_t(d);
  }
  return text.size() == 8 ? Color::rgba8(v) : Color::rgb8(v);
}

// Scales the colour channels and leaves alpha alone: p of 0.52 keeps 48 percent of each.
Color darkened(Color c, float p) { return {c.r * (1 - p), c.g * (1 - p), c.b * (1 - p), c.a}; }
// Moves each channel toward 1 by the share p, so 0.5 with p of 0.27 becomes 0.635. Alpha is kept.
Color lightened(Color c, float p) {
  return {c.r + (1 - c.r) * p, c.g + (1 - c.g) * p, c.b + (1 - c.b) * p, c.a};
}
// Gives a at t 0 and b at t 1, alpha included.
Color blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

engine::Rect r_of(const Rect2& r) { return r.to_rect(); }

// A frame whose stroke of `width` is centred `inset` pixels inside `r`.
void frame(engine::DrawList& list, const Rect2& r, float inset, float width, Color color) {
  engine::RectStyle s;
  s.fill = engine::TRANSPARENT;
  s.border_width = width;
  s.border_color = color;
  // The border lies inside the rectangle it is given, so the rectangle is first moved out by half
  // the stroke. A width of 2.5 at inset 1.5 shrinks r by 0.25, and the stroke covers 0.25 to 2.75
  // pixels inside the edge.
  list.add_rect(r_of(r.grown(width * 0.5f - inset)), s);
}

// Text right-aligned at `right`, its baseline at `baseline`.
void count_text(engine::DrawList& list, engine::FontFace face, const std::string& text, float size,
                float right, float baseline, Color fill, float outline, Color outline_color,
                bool align_right = true) {
  engine::Font* font = engine::fonts().font(face, size);
  // Without a font the width is estimated at 0.6 of the size per byte: "12" at size 11 counts as
  // 13.2 pixels.
  const float width = font ? font->measure(text).width : size * 0.6f * float(text.size());
  const float ascent = font ? font->ascent() : size * 0.8f;
  engine::TextStyle s;
  s.face = face;
  s.size = size;
  s.color = fill;
  s.outline_width = outline;
  s.outline_color = outline_color;
  // Text is placed by its top left corner, so the ascent is taken off the baseline. With
  // align_right false, the value in right is the left edge instead.
  list.add_text({align_right ? right - width : right, baseline - ascent}, text, s);
}

// Rounds first and clamps after, so the limits hold exactly: 0.34 of a 32-pixel cell is 10.88 and
// becomes 11.
float clamp_round(float v, float lo, float hi) { return std::clamp(std::round(v), lo, hi); }

}  // namespace

// Lists the corners clockwise from the top left; along_x and along_y point from each one into the
// rectangle and must keep the same order.
void draw_corner_brackets(engine::DrawList& list, Rect2 r, float leg, float thickness, Color inner,
                          Color outer) {
  const vec2 a = r.position, b = r.end();
  const vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
  const vec2 along_x[4] = {{1, 0}, {-1, 0}, {-1, 0}, {1, 0}};
  const vec2 along_y[4] = {{0, 1}, {0, 1}, {0, -1}, {0, -1}};
  for (int pass = 0; pass < 2; ++pass) {
    // The outer pass is 2.2 wider and comes first, so 1.1 pixels of it stay visible on either side
    // of the inner stroke. A thickness of 2.5 gives an outer stroke of 4.7.
    const float t = pass == 0 ? thickness + 2.2f : thickness;
    const Color c = pass == 0 ? outer : inner;
    for (int k = 0; k < 4; ++k) {
      // Each leg starts half a stroke behind the corner so the two legs close the corner.
      const vec2 p = corners[k];
      const vec2 hx = p - along_x[k] * (t * 0.5f), hy = p - along_y[k] * (t * 0.5f);
      const vec2 ex = p + along_x[k] * leg, ey = p + along_y[k] * leg;
      list.add_line({hx.x, hx.y}, {ex.x, ex.y}, t, c);
      list.add_line({hy.x, hy.y}, {ey.x, ey.y}, t, c);
    }
  }
}

void Board::_draw(ui::Canvas& canvas) {
  // The cache holds positions relative to the board's own corner, so moving or scrolling the board
  // needs no rebuild. Any change to what is shown must go through queue_redraw, or the old drawing
  // is replayed.
  if (dirty_) {
    cache_.clear();
    _rebuild(cache_);
    ++redraws_;
    dirty_ = false;
  }
  // Replays the kept drawing at the board's place, under the canvas's clip and modulate.
  engine::DrawList& list = canvas.list();
  const vec2 o = canvas.origin();
  for (const engine::DrawCommand& c : cache_.commands()) {
    const engine::Rect r{c.rect.x + o.x, c.rect.y + o.y, c.rect.w, c.rect.h};
    switch (c.kind) {
      case engine::DrawKind::RECT:
        list.add_rect(r, c.style);
        break;
      case engine::DrawKind::TEXTURE:
        list.add_texture(r, c.texture, c.uv, c.tint);
        break;
      case engine::DrawKind::TEXT:
        list.add_text({r.x, r.y}, c.text, c.text_style);
        break;
      case engine::DrawKind::LINE:
        // A line command keeps its end as an offset in w and h, its thickness in border_width and
        // its colour in fill.
        list.add_line({r.x, r.y}, {r.x + r.w, r.y + r.h}, c.style.border_width, c.style.fill);
        break;
      default:
        break;
    }
  }
}

// Later steps paint over earlier ones, so the order here decides what stays visible: the cursor
// covers the pieces, and the band covers the cursor.
void Board::_rebuild(engine::DrawList& list) {
  const float cell = float(cell_size_);
  const int w = grid_w(), h = grid_h();
  // 1. Cells.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The loops run over stored cells and tile_of applies the re-flow. The checker pattern below
      // also follows stored coordinates, not shown ones.
      const Rect2 t = tile_of({x, y});
      if (pack_finish) {
        list.add_rect(r_of(t), Color::rgb8(0xC7B89C));
        // Shrinking by 1 leaves a one-pixel rim of the darker colour, so two neighbouring cells
        // are parted by a two-pixel line.
        list.add_rect(r_of(t.grown(-1)),
                      (x + y) % 2 == 0 ? Color::rgb8(0xE9E2CD) : Color::rgb8(0xEEE7D4));
        const float ly = t.position.y + 3;
        list.add_line({t.position.x + 3, ly}, {t.end().x - 3, ly}, 1.0f, Color::rgb8(0xF8F1DE));
      } else {
        list.add_rect(r_of(t), Color::rgb8(0xAE9876));
        list.add_rect(r_of(t.grown(-1)), Color::rgb8(0x493F32));
      }
    }
  }
  _draw_pieces(list);
  // 7. The active slot.
  if (active_slot >= 0 && active_slot < w * h) {
    // A slot number counts stored cells row by row: slot 9 on an 8-wide grid is cell (1, 1).
    const int sw = std::max(1, w);
    const Rect2 t = tile_of({active_slot % sw, active_slot / sw});
    frame(list, t, 1.5f, 2.5f, Color::rgb8(0x2F7D5D));
    list.add_rect({t.position.x + 3, t.position.y + 2, cell - 6, 3.5f}, Color::rgb8(0x4DA87D));
  }
  // 8. The cursor.
  if (cursor_visible()) _draw_cursor(list);
  // 9. The selection band.
  if (selecting) {
    // Sorting the corners gives the band a positive size whichever way it is drawn.
    const vec2 a = glm::min(press_point, selection_end), b = glm::max(press_point, selection_end);
    engine::RectStyle s;
    s.fill = Color::rgba8(0x7ED2BD33);
    s.border_width = 1.5f;
    s.border_color = Color::rgb8(0xADEBD9);
    // The minimum of 1.5 keeps a perfectly straight band visible as a thin strip.
    list.add_rect({a.x, a.y, std::max(b.x - a.x, 1.5f), std::max(b.y - a.y, 1.5f)}, s);
  }
  // Comes last so that a subclass's marks lie over everything else, including the cursor.
  _draw_overlay(list);
}

void Board::_draw_pieces(engine::DrawList& list) {
  const float cell = float(cell_size_);
  const engine::FontFace face = theme_font_face();
  const auto contains = [](const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  const engine::Value* pieces = engine::find(board, "pieces");
  // A record without a list of pieces shows just its cells.
  if (!pieces || !pieces->is_array()) return;
  for (const engine::Value& piece : *pieces) {
    const int id = int(engine::get_int(piece, "id"));
    int amount = Grid::amount(piece);
    if (id == dragging_id) {
      // A one-unit drag leaves the rest of the stack in place; any other drag takes it all.
      if (!(drag_record_.quantity && amount > 1)) continue;
      --amount;
    }
    const std::string item = engine::get_text(piece, "item");
    const Rect2 t = tile_of({int(engine::get_int(piece, "x")), int(engine::get_int(piece, "y"))});
    // A piece can be in several of these states at once. Held wins over selected, selected over
    // marked, and hover changes the look only when none of the three applies.
    const bool held = id == pad_held_id, selected = contains(selected_ids, id),
               marked = contains(marked_ids, id), hover = id == over_id;
    Color fill, outline;
    if (held) {
      fill = Color::rgba8(0xF0C259B8), outline = Color::rgb8(0x9C5A12);
    } else if (selected) {
      fill = Color::rgba8(0x57B89FB8), outline = Color::rgb8(0x254538);
    } else if (marked) {
      fill = Color::rgba8(0xE6B64CC8), outline = Color::rgb8(0x7A4C14);
    } else {
      const auto tint_it = Goods::TINT.find(item);
      // Items without a tint of their own share one neutral colour.
      const Color tint =
          hex(tint_it == Goods::TINT.end() || tint_it->second.empty() ? "9d9478" : tint_it->second);
      if (pack_finish) {
        // On the paper finish the item's tint adds just 12 percent to the paper colour; on the
        // dark finish below it sets both fill and outline.
        fill = hover ? Color::rgb8(0xD8E5D4) : blend(Color::rgb8(0xE5DCC5), tint, 0.12f);
        outline = hover ? Color::rgb8(0x66846F) : Color::rgb8(0xB6A17A);
      } else {
        fill = darkened(tint, hover ? 0.32f : 0.52f);
        outline = lightened(tint, 0.27f);
      }
    }
    // 2. Fill and outline.
    list.add_rect(r_of(t), fill);
    const bool strong = held || selected || marked;
    frame(list, t, 0.75f, strong ? 2.0f : 1.5f, outline);
    // Selected and marked pieces get a second, lighter line inside the outline. A held piece has
    // the corner brackets instead.
    if (selected || marked) frame(list, t, 2.5f, 1.5f, Color::rgb8(0xFFF4BE));
    // 3. The icon, faded on the held piece, which also gets corner brackets.
    const bool can = item == "watering_can";
    if (const ui::TextureInfo icon = _icon(item)) {
      // icon_rect works from the cell's own corner, so its result is moved to the tile. For the
      // can it also leaves room for the gauge: in a 32-pixel cell the icon area ends at 26 and the
      // bar starts at 27.
      const Rect2 r = icon_rect(icon.size, cell, can).moved(t.position);
      list.add_texture(r_of(r), icon.id, icon.uv, Color{1, 1, 1, held ? 0.45f : 1.0f});
    }
    if (held)
      draw_corner_brackets(list, t.grown(-2), std::min(10.0f, 0.24f * cell), 2.5f,
                           Color::rgb8(0xFFF2B0), Color::rgb8(0x5C3208));
    // 4. The can's gauge.
    if (can) {
      // The lower bound of 1 avoids a division by zero, and the clamp keeps the bar inside its
      // track when the water exceeds the capacity. 15 of 20 gives 0.75, or 19.5 of the 26 pixels
      // in a 32-pixel cell.
      const float f = std::clamp(float(engine::get_real(piece, "water", 0.0)) /
                                     float(std::max(1, Homestead::can_capacity())),
                                 0.0f, 1.0f);
      const engine::Rect bar{t.position.x + 3, t.position.y + cell - 5, cell - 6, 3};
      list.add_rect(bar, Color::rgb8(0x424942));
      if (f > 0) list.add_rect({bar.x, bar.y, bar.w * f, bar.h}, Color::rgb8(0x73C9CC));
    }
    // 5. The count.
    if (amount > 1 || show_single_quantity)
      count_text(list, face, std::to_string(amount), clamp_round(0.34f * cell, 10, 23),
                 t.position.x + cell - 3, t.end().y - 3, engine::WHITE, 4, Color::rgb8(0x443628));
    // 6. Quality stars.
    if (const int stars = Grid::quality(piece); stars > 0) {
      const float size = clamp_round(0.28f * cell, 8, 18);
      // A quality beyond the palette uses its last colour. The palette must have at least one
      // entry, or the clamp's upper bound falls below 0.
      const int k = std::clamp(stars, 0, int(Crops::QUALITY_COLORS.size()) - 1);
      // Left-aligned in the top left corner, away from the count at the bottom right.
      count_text(list, face, Crops::quality_name(stars), size, t.position.x + 2,
                 t.position.y + size, hex(Crops::QUALITY_COLORS[std::size_t(k)]), 3,
                 Color::rgb8(0x443628), false);
    }
  }
}

void Board::_draw_cursor(engine::DrawList& list) {
  const float cell = float(cell_size_);
  // Swings between 0 and 1 and is 0.5 at phase 0. Everything that moves in the cursor uses this
  // one value, so wash, frame, brackets and ghost stay in step.
  const float pulse = 0.5f + 0.5f * std::sin(5.2f * phase_);
  // Holding is read from the item here, while the faded piece and the animation go by pad_held_id,
  // so the held fields must be set and cleared together.
  const bool holding = !pad_held_item.empty();
  const Rect2 whole{{0, 0}, size()};
  // Outlines the whole board as well, with alpha swinging from 0.55 to 0.92.
  frame(list, whole, 1.0f, 2.5f,
        with_alpha(holding ? Color::rgb8(0xF2BE49) : Color::rgb8(0x4AA67E),
                   0.55f + (0.92f - 0.55f) * pulse));
  const Rect2 t = tile_of(pad_cell);
  const Color wash = holding ? Color{0.96f, 0.74f, 0.2f, 0.24f + 0.16f * pulse}
                             : Color{0.22f, 0.66f, 0.49f, 0.22f + 0.14f * pulse};
  list.add_rect(r_of(t.grown(-1.5f)), wash);
  // The dark stroke runs from 1.5 pixels outside the tile to 3.5 inside. The light one drawn over
  // it covers 1 to 4 inside, so the dark part remains as an outer edge that stands out on any
  // fill.
  frame(list, t, 1.0f, 5.0f, Color::rgb8(0x1A2B22));
  frame(list, t, 2.5f, 3.0f,
        holding ? blend(Color::rgb8(0xFFCA3A), Color::rgb8(0xFFF5BD), pulse)
                : blend(Color::rgb8(0xF0B53B), Color::rgb8(0xFFF2B2), pulse));
  // The brackets move outward by up to 2.5 pixels with the pulse and so reach slightly over the
  // neighbouring cells.
  draw_corner_brackets(list, t.grown(2.5f * pulse), std::min(12.0f, 0.28f * cell), 3.0f,
                       Color::rgb8(0xFFF6C4), Color::rgb8(0x1A2B22));
  if (!holding) return;
  const vec2 centre = t.center();
  // The shadow stays in place while the icon rises and sinks above it, which makes the held item
  // seem to float.
  list.add_disc({centre.x, centre.y + 0.28f * cell}, 0.24f * cell, {0.08f, 0.06f, 0.05f, 0.34f});
  // Between 5 and 7.5 pixels. The icon and its count both subtract it, so they move together.
  const float raise = 5.0f + 2.5f * pulse;
  if (const ui::TextureInfo icon = _icon(pad_held_item)) {
    const Rect2 r = icon_rect(icon.size, cell, pad_held_item == "watering_can")
                        .moved(t.position - vec2(0, raise));
    list.add_texture(r_of(r), icon.id, icon.uv, {1, 1, 1, 0.94f});
  }
  // A single held unit shows no number, whatever show_single_quantity says.
  if (pad_held_qty > 1)
    count_text(list, theme_font_face(), std::to_string(pad_held_qty),
               clamp_round(0.34f * cell, 11, 22), t.position.x + cell - 3,
               t.position.y + cell - 4 - raise, Color::rgb8(0xFFEF9E), 4, Color::rgb8(0x24190D));
}

}  // namespace vellmar
