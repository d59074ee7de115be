// The route chart's rows, geometry, links, gutter labels, room discs and plates, and card texts.
#include "game/vellmar/ui/trail_map/trail_chart.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

Color faded(Color c, float a) { return Color{c.r, c.g, c.b, c.a * a}; }

// Rows without a nodes array yield one shared empty array, so callers can loop or take size() with
// no check. The result is a reference into the row and lasts only as long as that row does.
const engine::Value& nodes_of(const engine::Value& row) {
  static const engine::Value none = engine::Value::array();
  const auto it = row.find("nodes");
  return it != row.end() && it->is_array() ? *it : none;
}

bool flag(const engine::Value& node, const char* name) { return engine::get_bool(node, name); }
std::string key_of(const engine::Value& node) { return engine::get_text(node, "key"); }
int lane_of(const engine::Value& node) { return int(engine::get_int(node, "lane")); }

// A point of the cubic from `a` to `b` whose control points lie `lift` above `a` and below `b`.
ui::vec2 cubic(ui::vec2 a, ui::vec2 b, float lift, float t) {
  // y grows downward, so subtracting lift moves the first control point up. Both control points
  // sit straight above or below their ends, which makes the curve leave and arrive vertically.
  const ui::vec2 c1{a.x, a.y - lift}, c2{b.x, b.y + lift};
  const float u = 1.0f - t;
  return u * u * u * a + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * b;
}

}  // namespace

// Measures with the sans face. A missing font gives 0, which also ends the shrinking loop in
// draw_fitted_text at once.
float text_width(const std::string& text, float size) {
  const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, size);
  return font ? font->measure(text).width : 0.0f;
}

// Draws text centred on a point, dropping the size one unit at a time until it fits the width or
// reaches MIN_FONT. At that floor the text can still be wider than asked, so a caller needing a
// hard edge must clip. Returns the size used.
float draw_fitted_text(ui::Canvas& canvas, const std::string& text, ui::vec2 centre, float width,
                       float size, Color color) {
  float s = size;
  while (s > TrailChart::MIN_FONT && text_width(text, s) > width) s -= 1.0f;
  const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, s);
  const float w = font ? font->measure(text).width : 0.0f;
  const float h = font ? font->line_height() : s;
  canvas.text({std::round(centre.x - 0.5f * w), std::round(centre.y - 0.5f * h)}, text,
              {engine::FontFace::SANS, s, color});
  return s;
}

// The index is tested before INK is read, because index_of gives a negative number for a key it
// does not know. Such keys and "camp" take the chart's own green.
Color room_ink(std::string_view key) {
  const int i = TrailScene::index_of(key);
  return i < 0 || key == "camp" ? TrailChart::MOSS : TrailScene::INK[std::size_t(i)];
}

Color room_tint(std::string_view key) {
  const int i = TrailScene::index_of(key);
  if (i < 0 || key == "camp") return TrailChart::ROOM_FALLBACK;
  return mix(TrailScene::SKY[std::size_t(i)], TrailChart::PARCHMENT, 0.38f);
}

// ---- Cards --------------------------------------------------------------------------------

bool TrailCard::lit() const {
  return has_focus() || is_hovered() || is_held() || button_pressed();
}

// Works without a chart too: the card then uses the larger measures and stops before the captions,
// which are looked up through the chart.
void TrailCard::_draw(ui::Canvas& canvas) {
  // The button's own faces stay empty: the card is the disc and its plate.
  const bool small = chart && chart->compact;
  const float w = size().x, h = size().y;
  if (w < 1.0f || h < 1.0f) return;
  const float r = small ? 21.0f : 32.0f;
  const float plate_h = small ? 37.0f : 46.0f;
  const float plate_w = std::min(w, small ? 130.0f : 170.0f);
  // The disc is centred in the space above the plate but kept at least r + 2 from the top. On a 76
  // high compact card the space is 39, half is 19.5, so the 23 minimum wins and the disc reaches
  // down to 44, past the plate's top at 39. The plate must therefore be drawn after it.
  const ui::vec2 centre{0.5f * w, std::max(r + 2.0f, 0.5f * (h - plate_h))};
  const bool on = lit();
  canvas.disc(centre, r + 4.0f, TrailChart::PARCHMENT);
  draw_room_icon(canvas, key, centre, r);
  canvas.ring(centre, r + 1.5f, 3.0f, on ? TrailChart::MOSS : TrailChart::AMBER);
  // The caption plate under the disc.
  const ui::Rect2 plate{{std::round(0.5f * (w - plate_w)), std::round(h - plate_h)},
                        {plate_w, plate_h}};
  engine::RectStyle face;
  face.fill = on ? Color::rgb8(0xfff0cf) : TrailChart::PARCHMENT;
  face.corner_radius = 8.0f;
  face.border_width = on ? 3.0f : 2.0f;
  face.border_color = on ? TrailChart::MOSS : TrailChart::AMBER;
  canvas.rect(plate, face);
  if (!chart) return;
  const float inner = plate_w - 10.0f;
  const float mid = plate.position.x + 0.5f * plate_w;
  draw_fitted_text(canvas, chart->title_for(key), {mid, plate.position.y + 0.32f * plate_h}, inner,
                   small ? 14.0f : 18.0f, room_ink(key));
  draw_fitted_text(canvas, chart->detail_for(key), {mid, plate.position.y + 0.73f * plate_h},
                   inner, small ? 12.0f : 14.0f, HudArt::INK);
}

// ---- The chart ----------------------------------------------------------------------------

TrailChart::TrailChart() : Control("TrailChart") {
  // The chart ignores the pointer so that a drag over it scrolls the view.
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

// Stores the data first and calls fit() last, since fit() reads the host's size, the rows and the
// current depth. The host is kept as a plain pointer and read by later layout and drawing, so it
// must stay alive while set. Cards already added are kept and placed again.
void TrailChart::setup(ui::ScrollContainer* host, std::vector<engine::Value> data, int depth,
                       int departure_floor) {
  scroll = host;
  rows = std::move(data);
  current = depth;
  departure = std::max(1, departure_floor);
  fit();
}

// The child list owns the card; steps holds plain pointers to the same objects, and lanes runs
// parallel to it. Call setup() beforehand, because the card's place comes from the rows and the
// current depth. Names are numbered by the count of steps so far: TrailChoice0, TrailChoice1 and
// so on.
TrailCard* TrailChart::add_step(const engine::Value& node, const std::string& caption) {
  auto* card = add_child(std::make_unique<TrailCard>("TrailChoice" + std::to_string(steps.size())));
  card->chart = this;
  card->key = key_of(node);
  card->lane = lane_of(node);
  card->set_auto_translate(false);
  card->set_accessible_name(caption);
  card->set_tooltip_text(caption);
  card->set_focus_mode(ui::FocusMode::ALL);
  card->set_mouse_filter(ui::MouseFilter::PASS);
  HudArt::pad_badge(card, "A", true);
  steps.push_back(card);
  lanes.push_back(card->lane);
  // Lays out the whole set again, which also gives the new card its size and position.
  fit();
  return card;
}

// Finds a row by subtraction, which relies on rows being sorted with depth rising by one. With a
// first depth of 10, depth 13 maps to index 3; the final check returns -1 if that row holds some
// other depth.
int TrailChart::row_of(int depth) const {
  if (rows.empty()) return -1;
  const int i = depth - int(engine::get_int(rows.front(), "depth"));
  if (i < 0 || i >= int(rows.size())) return -1;
  return int(engine::get_int(rows[std::size_t(i)], "depth")) == depth ? i : -1;
}

// The last row sits at the top and smaller depths lie further down. With a last depth of 12 and a
// pitch of 100, depth 12 is centred at 50 and depth 10 at 250.
float TrailChart::y_at(int depth) const {
  const int last = rows.empty() ? depth : int(engine::get_int(rows.back(), "depth"));
  return (float(last - depth) + 0.5f) * pitch;
}

// The order matters: pitch is set first, compact depends on it, card_size() depends on compact,
// and node_point() uses pitch. Drawing reuses the stored pitch and compact, so a change of view
// size shows only after another call.
void TrailChart::fit() {
  const float view_h = scroll ? scroll->size().y : size().y;
  const float view_w = scroll ? scroll->size().x : size().x;
  pitch = std::clamp(std::floor(std::max(0.0f, view_h) / ROWS_IN_VIEW), MIN_PITCH, MAX_PITCH);
  // The full height of the rows gives the host its scrolling range; the zero width leaves the
  // chart free to follow the view.
  set_custom_minimum_size({0.0f, float(rows.size()) * pitch});
  const float w = std::max(view_w, size().x);
  compact = w < 748.0f || pitch < 113.0f;
  const ui::vec2 cs = card_size();
  for (TrailCard* card : steps) {
    // Cards stand on the row just above the current one, and the lane picks the column.
    const ui::vec2 at = node_point(current + 1, card->lane);
    card->set_position({std::round(at.x - 0.5f * cs.x), std::round(at.y - 0.5f * cs.y)});
    card->set_size(cs);
  }
}

// Gives the centre of a room, shared by cards, links and discs so that they meet. The column is
// the node's position in its row, not the lane number; a lane that is not in the row falls to
// column 0. A depth with no row gives x = 0.
ui::vec2 TrailChart::node_point(int depth, int lane) const {
  const int r = row_of(depth);
  if (r < 0) return {0.0f, y_at(depth)};
  const engine::Value& nodes = nodes_of(rows[std::size_t(r)]);
  const int n = std::max<int>(1, int(nodes.size()));
  int column = 0;
  for (int i = 0; i < int(nodes.size()); ++i)
    if (lane_of(nodes[std::size_t(i)]) == lane) column = i;
  const float width = std::max(0.0f, std::max(size().x, scroll ? scroll->size().x : 0.0f) - gutter());
  const float col = width / float(n);
  float x = gutter() + col * (float(column) + 0.5f);
  // The card row, depth 1 and multiples of five keep to the even grid; other rows sway a little.
  const bool steady = depth == current + 1 || depth == 1 || depth % 5 == 0;
  if (!steady) {
    // The sway is limited by column width: up to 3.75 for a column of 150, 18 for 200, and 26 for
    // 400, where the cap applies. It comes from depth and lane alone, so a room stays put between
    // redraws.
    const float drift = col < 180.0f ? 0.025f * col : std::min(0.09f * col, 26.0f);
    x += drift * std::sin(1.73f * float(depth) + 2.54f * float(lane));
  }
  return {std::round(x), std::round(y_at(depth))};
}

ui::vec2 TrailChart::card_size() const {
  const int r = row_of(current + 1);
  const int n = r < 0 ? 1 : std::max<int>(1, int(nodes_of(rows[std::size_t(r)]).size()));
  const float width = std::max(0.0f, std::max(size().x, scroll ? scroll->size().x : 0.0f) - gutter());
  // Leaves 10 between neighbouring cards. A usable width of 600 shared by four nodes gives 140,
  // while two nodes would give 290 and are capped at 188, or 148 when compact.
  const float w = std::clamp(std::floor(width / float(n)) - 10.0f, 1.0f, compact ? 148.0f : 188.0f);
  return {w, compact ? 76.0f : 110.0f};
}

// Distance from a node's centre to where its links end, also used as the disc radius for visited
// rooms. The tests run from most to least specific: a selectable node on the next row uses half
// the card height, and a room both current and visited takes the larger current size.
float TrailChart::link_radius(const engine::Value& node, int depth) const {
  if (depth == current + 1 && flag(node, "selectable")) return 0.5f * card_size().y;
  if (flag(node, "current")) return compact ? 23.0f : 33.0f;
  if (flag(node, "visited")) return compact ? 21.0f : 26.0f;
  return UNKNOWN_RADIUS;
}

// Returns the first and last row index to draw, inclusive, with one spare row on each side so
// links crossing the view's edge are still drawn. With no rows, {0, -1} makes the count zero.
std::pair<int, int> TrailChart::drawn_rows() const {
  const int n = int(rows.size());
  if (n == 0 || pitch <= 0.0f) return {0, -1};
  const float top = scroll ? scroll->scroll_vertical() : 0.0f;
  const float view = scroll ? scroll->size().y : size().y;
  const int first_from_top = int(std::floor(top / pitch)) - 1;
  const int last_from_top = int(std::floor((top + std::max(1.0f, view) - 1.0f) / pitch)) + 1;
  // Positions counted from the top are turned into indexes, which count from the bottom. With 20
  // rows, pitch 100, scroll 500 and view 400, positions 4 to 9 become rows 10 to 15.
  return {std::clamp(n - 1 - last_from_top, 0, n - 1), std::clamp(n - 1 - first_from_top, 0, n - 1)};
}

// Only the vertical extent counts, and the whole card must be inside, give or take half a unit for
// rounding. With no card or no host there is nothing to scroll to, so the answer is true.
bool TrailChart::in_view(const ui::Control* card) const {
  if (!card || !scroll) return true;
  const float top = scroll->scroll_vertical();
  const float y = card->position().y;
  return y >= top - 0.5f && y + card->size().y <= top + scroll->size().y + 0.5f;
}

// Titles describe the floor after the current one. At depth 19 a "lift" leads to 20 and gets the
// camp title; this test comes before the route lookup so that it takes precedence.
std::string TrailChart::title_for(std::string_view key) const {
  const int next = current + 1;
  if (key == "lift" && next % 10 == 0) return engine::tr("MINE_CAMP");
  for (std::string_view route : Mining::ROUTES)
    if (key == route) return Mining::route_name(key);
  return engine::tr("EAST_MAP_PATH");
}

std::string TrailChart::detail_for(std::string_view key) const {
  const int next = current + 1;
  if (key == "lift" && next % 10 == 0) return engine::tr("EAST_MAP_REST");
  for (std::string_view route : Mining::ROUTES) {
    if (key != route) continue;
    std::string upper(route);
    // toupper is undefined for negative values, hence the cast through unsigned char. The
    // upper-case key completes the translation name, so a new route needs a matching EAST_MAP_
    // entry.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return engine::tr("EAST_MAP_" + upper);
  }
  return engine::tr("TRAIL_CARD_CONTINUE");
}

// ---- Drawing ------------------------------------------------------------------------------

void TrailChart::_draw(ui::Canvas& canvas) {
  const auto [first, last] = drawn_rows();
  rows_drawn = std::max(0, last - first + 1);
  if (rows_drawn == 0) return;
  // The highest index lies at the top of the chart, so last gives the upper edge and first the
  // lower one.
  const float top = y_at(int(engine::get_int(rows[std::size_t(last)], "depth"))) - 0.5f * pitch;
  const float bottom = y_at(int(engine::get_int(rows[std::size_t(first)], "depth"))) + 0.5f * pitch;
  // 1. A thin tan rule down the gutter's right edge.
  canvas.rect({{gutter() - 1.0f, top}, {1.5f, bottom - top}}, faded(Color::rgb8(0xb49a74), 0.55f));
  // 2. Links, plain under lit.
  _draw_links(canvas, first, last);
  // 3. Floor numbers and the rooms that are not cards.
  for (int i = first; i <= last; ++i) {
    const int depth = int(engine::get_int(rows[std::size_t(i)], "depth"));
    _draw_label(canvas, depth);
    for (const engine::Value& node : nodes_of(rows[std::size_t(i)])) {
      // Selectable nodes on the next row are shown by their TrailCard children; drawing them here
      // would put a second disc beneath each card.
      if (depth == current + 1 && flag(node, "selectable")) continue;
      _draw_room(canvas, node, depth, i);
    }
  }
}

// Joins each drawn row to the one after it. A node's "links" array holds lane numbers in that next
// row, and numbers matching no node there are ignored.
void TrailChart::_draw_links(ui::Canvas& canvas, int first, int last) {
  struct Link {
    ui::vec2 from, to;
    Color ink;
  };
  std::vector<Link> plain, lit;
  for (int i = first; i < last; ++i) {
    const engine::Value& lower = rows[std::size_t(i)];
    const engine::Value& upper = rows[std::size_t(i + 1)];
    const int dl = int(engine::get_int(lower, "depth")), du = int(engine::get_int(upper, "depth"));
    for (const engine::Value& a : nodes_of(lower)) {
      const auto links = a.find("links");
      if (links == a.end() || !links->is_array()) continue;
      for (const engine::Value& b : nodes_of(upper)) {
        const int lane = lane_of(b);
        bool linked = false;
        // The type test comes first because get<int>() throws on an entry such as a string.
        for (const auto& l : *links) linked = linked || (l.is_number() && l.get<int>() == lane);
        if (!linked) continue;
        // Links run from the top edge of the lower room to the bottom edge of the upper one.
        const ui::vec2 from = node_point(dl, lane_of(a)) - ui::vec2{0.0f, link_radius(a, dl)};
        const ui::vec2 to = node_point(du, lane) + ui::vec2{0.0f, link_radius(b, du)};
        if (flag(a, "current") && flag(b, "selectable"))
          lit.push_back({from, to, BRASS});
        else if (flag(a, "visited") && flag(b, "visited"))
          lit.push_back({from, to, MOSS});
        else
          plain.push_back({from, to, PLAIN_LINK});
      }
    }
  }
  // One buffer serves all links, so curve() must refill it before each polyline.
  std::vector<ui::vec2> points(LINK_POINTS);
  auto curve = [&](const Link& l) {
    const float lift = 0.58f * (l.from.y - l.to.y);
    for (int k = 0; k < LINK_POINTS; ++k)
      points[std::size_t(k)] = cubic(l.from, l.to, lift, float(k) / float(LINK_POINTS - 1));
  };
  for (const Link& l : plain) {
    curve(l);
    canvas.polyline(points, l.ink, 1.7f);
  }
  for (const Link& l : lit) {
    curve(l);
    // The wider pale stroke goes down first and shows 1.7 on each side of the coloured one,
    // setting lit links apart from the plain ones they cross.
    canvas.polyline(points, PARCHMENT, 7.0f);
    canvas.polyline(points, l.ink, 3.6f);
    // An arrowhead at the middle, pointing up the curve.
    const std::size_t m = LINK_POINTS / 2;
    // The direction is taken from the points on either side of the middle, so LINK_POINTS must be
    // at least 3.
    ui::vec2 d = points[m + 1] - points[m - 1];
    const float len = std::hypot(d.x, d.y);
    // Coinciding points have no direction, and dividing by their distance would spoil the
    // arrowhead.
    if (len < 1e-4f) continue;
    d /= len;
    const float back = std::atan2(-d.y, -d.x);
    for (float side : {-0.64f, 0.64f}) {
      const float a = back + side;
      canvas.polyline({points[m], points[m] + 9.0f * ui::vec2{std::cos(a), std::sin(a)}}, l.ink,
                      2.8f);
    }
  }
}

void TrailChart::_draw_label(ui::Canvas& canvas, int depth) {
  const bool here = depth == current, next = depth == current + 1;
  const Color ink = here ? MOSS : next ? BRASS : UMBER;
  const float y = y_at(depth);
  std::string tag;
  if (here)
    tag = engine::tr("EAST_MAP_HERE");
  else if (next)
    tag = engine::tr("EAST_MAP_NEXT");
  else if (depth % 5 == 0)
    tag = engine::tr("MINE_ROPEWAY");
  // With a tag, the number moves up 9 and the tag lands 12 below the row's centre, so the pair
  // straddles it.
  const float number_y = tag.empty() ? y : y - 9.0f;
  const float g = gutter();
  draw_fitted_text(canvas, engine::format("%02d", {depth}), {0.5f * g, number_y}, g - 8.0f,
                   here || next ? 23.0f : 18.0f, ink);
  if (!tag.empty())
    draw_fitted_text(canvas, tag, {0.5f * g, number_y + 21.0f}, g - 6.0f, 13.0f, ink);
  if (here || next) {
    // The gutter rule starts at g - 1 and is 1.5 wide, so g - 0.25 is its middle.
    canvas.disc({g - 0.25f, y}, 4.0f, ink);
    canvas.ring({g - 0.25f, y}, 6.5f, 1.5f, faded(ink, 0.8f));
  }
}

void TrailChart::_draw_room(ui::Canvas& canvas, const engine::Value& node, int depth, int row) {
  const ui::vec2 at = node_point(depth, lane_of(node));
  const float r = link_radius(node, depth);
  if (!flag(node, "visited")) {
    // A room not reached today: a pale disc with a question mark.
    canvas.disc(at, UNKNOWN_RADIUS, Color::rgb8(0xf1ead8));
    canvas.ring(at, UNKNOWN_RADIUS, 1.2f, faded(PLAIN_LINK, 0.9f));
    draw_fitted_text(canvas, "?", at, 2.0f * UNKNOWN_RADIUS, 16.0f, UMBER);
    return;
  }
  const bool here = flag(node, "current");
  const std::string key = key_of(node);
  if (here) {
    canvas.disc(at + ui::vec2{0.0f, 3.0f}, r + 5.0f, faded(HudArt::SHADOW_INK, 0.18f));
  }
  canvas.disc(at, r, MOSS);
  // The icon is 3 smaller than the green disc under it, which leaves a rim.
  draw_room_icon(canvas, key, at, r - 3.0f);
  if (here) canvas.ring(at, r + 2.0f, 3.0f, Color::rgb8(0xe6bb68));

  // The label plate beside the room.
  std::string text;
  // The departure floor's label wins over the camp label, which wins over the route name. Unlike
  // title_for(), this goes by the room's own depth.
  if (depth == departure)
    text = engine::tr("MINE_STOPS_HERE");
  else if (key == "lift" && depth % 10 == 0)
    text = engine::tr("MINE_CAMP");
  else
    text = Mining::route_name(key);
  if (text.empty()) text = engine::tr("EAST_MAP_PATH");
  const float font = compact ? 13.0f : 16.0f;
  const float plate_h = compact ? 24.0f : 31.0f;
  const float want = text_width(text, font) + 17.0f;
  const engine::Value& nodes = nodes_of(rows[std::size_t(row)]);
  int column = 0;
  for (int i = 0; i < int(nodes.size()); ++i)
    if (lane_of(nodes[std::size_t(i)]) == lane_of(node)) column = i;
  const float chart_right = std::max(size().x, scroll ? scroll->size().x : 0.0f);
  // The plate may reach to within 18 of the next room's centre on either side, or to the chart's
  // edge or gutter where there is no neighbour.
  const float right_limit = column + 1 < int(nodes.size())
                                ? node_point(depth, lane_of(nodes[std::size_t(column + 1)])).x - 18.0f
                                : chart_right;
  const float left_limit = column > 0
                               ? node_point(depth, lane_of(nodes[std::size_t(column - 1)])).x + 18.0f
                               : gutter();
  const float start = r + 6.0f;
  const float right_room = right_limit - 4.0f - (at.x + start);
  const float left_room = (at.x - start) - (left_limit + 4.0f);
  // The right side is preferred; the left is used only if the text does not fit on the right and
  // the left has more room. With x 500, r 26 and limits 300 and 600, the right offers 64 and the
  // left 164, so a plate of 120 goes left, starting at 348.
  const bool left = want > right_room && left_room > right_room;
  const float width = std::min(want, left ? left_room : right_room);
  // Below this width the plate is left out and the room shows only its disc. Returning here,
  // before push_clip, keeps the clip calls paired.
  if (width < 38.0f) return;
  const float x = left ? at.x - start - width : at.x + start;
  const ui::Rect2 plate{{std::round(x), std::round(at.y - 0.5f * plate_h)}, {std::round(width), plate_h}};
  engine::RectStyle face;
  face.fill = here ? MOSS : Color::rgb8(0xdcebdf);
  face.corner_radius = 0.5f * plate_h;
  canvas.rect(plate, face);
  // A name still too long at the smallest size is cut at the plate's edge.
  canvas.push_clip(plate);
  draw_fitted_text(canvas, text, plate.position + 0.5f * plate.size, plate.size.x - 10.0f, font,
                   here ? PARCHMENT : MOSS);
  canvas.pop_clip();
}

}  // namespace vellmar
