// The expedition's floor minimap: terrain picture, fog of war, explored percent, marks, clicks.
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// One over the square root of two. Both projection functions use it, and they undo each other only
// because twice its square is 1.
constexpr double DIAG = 0.70710678;
constexpr double SQUARE = 2.0 * RangeMinimap::WORLD_SPAN;  // 58 floor units across the image
// In camp the road is painted within 3.4 units of the origin and along the strip where x lies
// between -1.3 and 1.3.
constexpr double CAMP_DISC = 3.4, CAMP_BAND = 1.3;
constexpr double TAU = 6.283185307179586;

constexpr Color ROAD = Color::rgb8(0xcbb88d);
// Indexed by biome, which setup_floor clamps to 0..5, so the palette and that clamp must change
// together.
constexpr std::array<Color, 6> VALLEY = {Color::rgb8(0x7d906b), Color::rgb8(0x9d7b5d),
                                         Color::rgb8(0x6d7774), Color::rgb8(0x6e846d),
                                         Color::rgb8(0x788062), Color::rgb8(0x8d918b)};
constexpr Color WATER = Color::rgb8(0x3d788b);
constexpr Color RIM = Color::rgb8(0x9d8358);
constexpr Color WALL = Color::rgb8(0x232b29);
constexpr Color FOG = Color::rgb8(0x0d1713);
constexpr Color DARK = Color::rgb8(0x101613);
constexpr Color OUTLINE = Color::rgb8(0x17120f);
constexpr Color FRAME_TAN = Color::rgb8(0xb79a6c);
constexpr Color TITLE_PEARL = Color::rgb8(0xfffdf8);
constexpr Color FLOOR_GREEN = Color::rgb8(0xb6d9a4);
constexpr Color PERCENT_TAN = Color::rgb8(0xd6b47c);
constexpr Color BOULDER = Color::rgb8(0xa3a19b);
constexpr Color CACHE = Color::rgb8(0xd59c56);
constexpr Color FIND = Color::rgb8(0xffe98a);
constexpr Color ENTRY = Color::rgb8(0x66cbb0);
constexpr Color GATE = Color::rgb8(0xffd15c);
constexpr Color CART = Color::rgb8(0xe0b16e);
constexpr Color ENEMY = Color::rgb8(0xee5244);
constexpr Color HERO = Color::rgb8(0xf6f3ea);
constexpr Color CHEST_GOLD = Color::rgb8(0xf0b845);
constexpr Color CHEST_DARK = Color::rgb8(0x4a2a1f);

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Color lode_colour(const std::string& mineral) {
  if (mineral == "copper_ore") return Color::rgb8(0xf06e44);
  if (mineral == "tin_ore") return Color::rgb8(0xdceaf5);
  if (mineral == "magnetite") return Color::rgb8(0x63b7ff);
  // Any other mineral gets this orange, so an unknown name still draws a lode.
  return Color::rgb8(0xe29648);
}

// A smooth step: 0 up to a, 1 from b on, with no slope at either end. Halfway between them t is
// 0.5 and the result 0.5. The two bounds must differ, since their difference is the divisor.
double sight_ramp(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// The floor point under the centre of an image pixel.
MapPoint pixel_point(int px, int py) {
  return RangeMinimap::iso_uv_to_world(
      {float((px + 0.5) / RangeMinimap::TEX_SIZE), float((py + 0.5) / RangeMinimap::TEX_SIZE)});
}

// The floor points of every image pixel's centre, in rows (the projection never changes).
const std::vector<MapPoint>& pixel_points() {
  // Built on the first call and shared by every minimap. The order is py * TEX_SIZE + px, the same
  // index that fog, alpha_, walkable_ and both images use.
  static const std::vector<MapPoint> points = [] {
    std::vector<MapPoint> all;
    all.reserve(std::size_t(RangeMinimap::TEX_SIZE * RangeMinimap::TEX_SIZE));
    for (int py = 0; py < RangeMinimap::TEX_SIZE; ++py)
      for (int px = 0; px < RangeMinimap::TEX_SIZE; ++px) all.push_back(pixel_point(px, py));
    return all;
  }();
  return points;
}

Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }

// The index counts pixels, not bytes. Alpha is clamped here but the colour channels are not, so
// they must already lie in 0..1.
void put(engine::Image& image, std::size_t i, Color c, float alpha) {
  std::uint8_t* px = &image.rgba[i * 4];
  px[0] = std::uint8_t(std::lround(c.r * 255.0f));
  px[1] = std::uint8_t(std::lround(c.g * 255.0f));
  px[2] = std::uint8_t(std::lround(c.b * 255.0f));
  px[3] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

// The text cut to `width` pixels in `font`, with an ellipsis when it had to be cut.
std::string fitted(const std::string& text, engine::Font* font, float width) {
  // With no font nothing can be measured, so the text comes back uncut; with no room it comes back
  // empty.
  if (!font || width <= 0.0f) return width <= 0.0f ? std::string() : text;
  if (font->measure(text).width <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Drop one whole UTF-8 code point from the end.
    std::size_t at = cut.size() - 1;
    while (at > 0 && (std::uint8_t(cut[at]) & 0xC0) == 0x80) --at;
    // The loop above has stepped back over continuation bytes (10xxxxxx) to the lead byte, so a
    // multi-byte character goes in one piece and the string stays valid UTF-8.
    cut.erase(at);
    if (font->measure(cut + "…").width <= width) return cut + "…";
  }
  // Reached when not even the ellipsis alone fits, or when the text was empty to begin with.
  return {};
}

}  // namespace

RangeMinimap::RangeMinimap() : Control("RangeMinimap") {
  set_mouse_filter(ui::MouseFilter::STOP);
  terrain_.width = terrain_.height = fog_image_.width = fog_image_.height = TEX_SIZE;
  terrain_.rgba.assign(std::size_t(TEX_SIZE * TEX_SIZE * 4), 0);
  fog_image_.rgba.assign(std::size_t(TEX_SIZE * TEX_SIZE * 4), 0);
  alpha_.assign(std::size_t(TEX_SIZE * TEX_SIZE), ALPHA_UNEXPLORED);
  // The one place that writes the fog's colour. Later changes go through _set_alpha, which touches
  // only the fourth byte of a pixel.
  for (std::size_t i = 0; i < alpha_.size(); ++i) put(fog_image_, i, FOG, ALPHA_UNEXPLORED);
  walkable_.assign(std::size_t(TEX_SIZE * TEX_SIZE), 0);
  // The object's address goes into both texture names, so two minimaps alive at once do not share
  // a texture.
  const std::string self = std::to_string(reinterpret_cast<std::uintptr_t>(this));
  terrain_name_ = "range_minimap/terrain/" + self;
  fog_name_ = "range_minimap/fog/" + self;
  HudArt::floating_shadow(this);
  _apply_size();
}

// Turns the floor by 45 degrees and scales it to 0..1 with the origin at the centre. Point (10, 0)
// lands near (0.62, 0.62), right and down; (0, 10) lands near (0.38, 0.62), left and down.
ui::vec2 RangeMinimap::world_to_iso_uv(MapPoint p) {
  return {float(0.5 + (p.x - p.y) * DIAG / SQUARE), float(0.5 + (p.x + p.y) * DIAG / SQUARE)};
}

// The exact inverse of world_to_iso_uv; clicks and the pixel table rely on the two matching.
// Change both or neither.
MapPoint RangeMinimap::iso_uv_to_world(vec2 uv) {
  const double s = (double(uv.x) - 0.5) * SQUARE, t = (double(uv.y) - 0.5) * SQUARE;
  return {(s + t) * DIAG, (t - s) * DIAG};
}

std::size_t RangeMinimap::_pixel_of(MapPoint p) {
  const vec2 uv = world_to_iso_uv(p);
  // A point off the image takes the nearest edge pixel, so the index always fits the fog. The
  // point must be finite, because converting an infinite or NaN value to int is undefined.
  const int px = std::clamp(int(std::floor(uv.x * TEX_SIZE)), 0, TEX_SIZE - 1);
  const int py = std::clamp(int(std::floor(uv.y * TEX_SIZE)), 0, TEX_SIZE - 1);
  return std::size_t(py * TEX_SIZE + px);
}

void RangeMinimap::setup_floor(int floor_depth, int floor_biome, bool camp,
                               std::shared_ptr<const MapGen::FloorMapRecord> map,
                               const std::vector<Cell>& cells, std::vector<MapPoint> floor_pools,
                               bool on_coast, Shore shore, MapPoint entry, MapPoint exit,
                               MapPoint cart) {
  // The fog of the floor left is kept for a return within the trip.
  if (_ready && !fog.empty()) explored_floors[depth] = fog;
  // Must come after the save above, which files the old fog under the old depth. Leaving floor 2
  // for floor 3 stores under 2 and then looks up 3.
  depth = floor_depth;
  biome = std::clamp(floor_biome, 0, 5);
  is_camp = camp;
  // Camp keeps no map record, so its road comes from the fixed disc and strip, and its title from
  // the fallback below.
  map_data = camp ? nullptr : std::move(map);
  trail_cells = std::set<Cell>(cells.begin(), cells.end());
  pools = std::move(floor_pools);
  coast = on_coast;
  shore_fn = std::move(shore);
  entry_pos = entry;
  exit_pos = exit;
  cart_pos = cart;
  // Nothing is in sight until the first reveal; what was seen before is dimmed.
  const auto stored = explored_floors.find(depth);
  if (stored != explored_floors.end()) fog = stored->second;
  else fog.assign(std::size_t(TEX_SIZE * TEX_SIZE), UNEXPLORED);
  for (std::size_t i = 0; i < fog.size(); ++i) {
    // Stored fog can still hold pixels that were in sight on leaving. They drop to explored,
    // because the hero now stands elsewhere.
    if (fog[i] > UNEXPLORED) fog[i] = EXPLORED;
    _set_alpha(i, fog[i] == UNEXPLORED ? ALPHA_UNEXPLORED : ALPHA_EXPLORED);
  }
  // Needs the biome, camp flag, map, cells, pools and shore set above. It also fills walkable_ and
  // walkable_total, which the percentage is worked out from.
  _paint_terrain();
  explored_total = 0;
  percent_ = 0;
  // Puts the last reveal far away, so the next reveal_around passes its distance test wherever the
  // hero arrives.
  _last_reveal = {RangeExpedition::INF, RangeExpedition::INF};
  // The labels.
  if (depth >= Mining::FLOOR_COUNT) title_ = engine::tr("RANGE_SUMMIT_TITLE");
  else if (!map_data || map_data->style.empty()) title_ = engine::tr("RANGE_UI_SUPPLY");
  else title_ = engine::tr(map_data->style);
  set_tooltip_text(engine::format(engine::tr("RANGE_MAP_FLOOR"), {title_, depth}));
  _ready = true;
  _upload_fog();
}

// Gives each pixel the first match of walkable ground, sea, pool, rim and wall. Walkable comes
// first, so a trail that crosses water stays visible and counts towards the percentage.
void RangeMinimap::_paint_terrain() {
  const auto walkable = [this](Cell c) { return trail_cells.count(c) > 0; };
  walkable_total = 0;
  for (int py = 0; py < TEX_SIZE; ++py) {
    for (int px = 0; px < TEX_SIZE; ++px) {
      const std::size_t i = std::size_t(py * TEX_SIZE + px);
      const MapPoint w = pixel_points()[i];
      const Cell cell = cell_of(w);
      Color colour = WALL;
      walkable_[i] = 0;
      if (walkable(cell)) {
        const bool road = is_camp ? std::hypot(w.x, w.y) <= CAMP_DISC || std::abs(w.x) < CAMP_BAND
                                  : map_data && MapGen::is_road(*map_data, w);
        colour = road ? ROAD : VALLEY[std::size_t(biome)];
        walkable_[i] = 1;
        ++walkable_total;
      } else if (coast && shore_fn && w.x > shore_fn(w.y)) {
        // The shore is tested at the pixel's own point rather than its cell, so the coastline
        // follows the curve instead of cell steps.
        colour = WATER;
      } else if (biome == 3 && std::any_of(pools.begin(), pools.end(), [&](MapPoint pond) {
                   // An ellipse, wider along x: it reaches about 2.7 units along x and 1.9 along
                   // y. For a pond centred on a cell, the cell 2 away in x gives 1.54 and is
                   // water, while 2 away in y gives 2.2 and is not.
                   return std::hypot((cell.x - pond.x) * 0.77, (cell.y - pond.y) * 1.1) < 2.1;
                 })) {
        colour = WATER;
      } else if (walkable({cell.x + 1, cell.y}) || walkable({cell.x - 1, cell.y}) ||
                 walkable({cell.x, cell.y + 1}) || walkable({cell.x, cell.y - 1})) {
        // Rim is any remaining cell that shares a side with a walkable one; touching at a corner
        // is not enough.
        colour = RIM;
      }
      put(terrain_, i, colour, 1.0f);
    }
  }
  // At least 1, because _count_explored divides by it even when the floor has no walkable pixel.
  walkable_total = std::max(1, walkable_total);
  terrain_id_ = engine::textures().add(terrain_name_, terrain_).id;
}

// Keeps alpha_ and the image byte in step. It does not upload, so callers change all their pixels
// first and then call _upload_fog once.
void RangeMinimap::_set_alpha(std::size_t i, float alpha) {
  alpha_[i] = alpha;
  fog_image_.rgba[i * 4 + 3] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

void RangeMinimap::_upload_fog() {
  fog_id_ = engine::textures().add(fog_name_, fog_image_).id;
  ++fog_updates;
}

void RangeMinimap::_count_explored() {
  explored_total = 0;
  for (std::size_t i = 0; i < fog.size(); ++i)
    if (fog[i] != UNEXPLORED && walkable_[i]) ++explored_total;
  // Rounded to the nearest whole number, so 199 of 200 pixels already reads 100%.
  percent_ = std::min(100, int(std::lround(100.0 * explored_total / walkable_total)));
}

void RangeMinimap::reveal_around(MapPoint at, bool force) {
  if (!_ready) return;
  // Small steps are skipped because a reveal walks every pixel and uploads the texture. Force gets
  // past this test and also guarantees a recount and an upload.
  if (!force && std::hypot(at.x - _last_reveal.x, at.y - _last_reveal.y) <= REVEAL_STEP) return;
  _last_reveal = at;
  bool fresh = false, changed = force;
  // The fog stays fully clear out to 76% of the radius, then thickens to ALPHA_SIGHT_EDGE at the
  // rim; at 88% it is half of that. Reach is squared so that pixels out of sight need no square
  // root.
  const double inner = VISION_RADIUS * 0.76, reach = VISION_RADIUS * VISION_RADIUS;
  const std::vector<MapPoint>& points = pixel_points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double dx = points[i].x - at.x, dy = points[i].y - at.y, d2 = dx * dx + dy * dy;
    if (d2 <= reach) {
      if (fog[i] == UNEXPLORED) fresh = true;
      fog[i] = IN_SIGHT;
      _set_alpha(i, float(sight_ramp(inner, VISION_RADIUS, std::sqrt(d2)) * ALPHA_SIGHT_EDGE));
      changed = true;
    } else if (fog[i] == IN_SIGHT) {
      // Pixels that fall out of sight keep their explored state and are only dimmed; nothing here
      // turns them back to unexplored.
      fog[i] = EXPLORED;
      _set_alpha(i, ALPHA_EXPLORED);
      changed = true;
    }
  }
  if (fresh || force) _count_explored();
  if (changed) _upload_fog();
}

bool RangeMinimap::is_revealed(MapPoint p, bool require_live) const {
  if (!_ready || fog.empty()) return false;
  const std::uint8_t state = fog[_pixel_of(p)];
  // With require_live the point must be in sight now; without it, having been seen once is enough.
  return require_live ? state == IN_SIGHT : state != UNEXPLORED;
}

void RangeMinimap::sync_state(double dt, MapPoint hero, MapPoint facing_dir, bool unlocked,
                              const std::vector<RangeExpedition::FloorBoulderRecord>& floor_boulders,
                              const std::vector<RangeExpedition::FloorLodeRecord>& floor_rocks,
                              const std::vector<RangeExpedition::FloorContainerRecord>& floor_containers,
                              const std::vector<RangeExpedition::FloorFindRecord>& floor_finds,
                              const std::vector<RangeExpedition::FloorEnemyRecord>& floor_tracks) {
  // Wraps after 1000 full turns. The drawing takes sines of 4 and 4.5 times this value, both whole
  // numbers of turns at that point, so the pulse does not jump.
  _pulse = std::fmod(_pulse + dt, 1000.0 * TAU);
  player = hero;
  facing = facing_dir;
  gate_unlocked = unlocked;
  // The mark lists are rebuilt from the records on every call, so anything gone from the floor
  // leaves the map on the next sync.
  boulder_points.clear();
  for (const auto& b : floor_boulders) boulder_points.push_back(b.p);
  lode_points.clear();
  for (const auto& r : floor_rocks) lode_points.emplace_back(r.p, r.mineral);
  cache_points.clear();
  for (const auto& c : floor_containers) cache_points.push_back(c.p);
  find_points.clear();
  for (const auto& f : floor_finds) find_points.push_back(f.p);
  enemy_points.clear();
  for (const auto& e : floor_tracks) enemy_points.push_back(e.p);
  reveal_around(hero);
}

void RangeMinimap::toggle_size() {
  expanded = !expanded;
  _apply_size();
  // Called after the new size is set, so a listener that reads the size sees the new one.
  if (size_changed) size_changed();
}

void RangeMinimap::fit_short_screen(bool enabled) {
  // Repeating the same setting must not fire size_changed again.
  if (short_screen == enabled) return;
  short_screen = enabled;
  _apply_size();
  if (size_changed) size_changed();
}

void RangeMinimap::_apply_size() {
  if (short_screen) set_size(expanded ? SHORT_EXPANDED_SIZE : SHORT_COMPACT_SIZE);
  else set_size(expanded ? EXPANDED_SIZE : COMPACT_SIZE);
}

// The largest square that fits below the title row, centred in the room left. Compact on a short
// screen has no title row and a padding of 4: a 100 by 120 control would give a side of 92 at (4,
// 14). Drawing and clicks both use it, so they agree on where the map lies.
ui::Rect2 RangeMinimap::map_square() const {
  const bool top_row = !(short_screen && !expanded);
  const float pad = short_screen && !expanded ? 4.0f : PADDING;
  const float top = pad + (top_row ? TOP_ROW : 0.0f);
  // A control smaller than its padding gives a side of 0, which _gui_input and _draw both check
  // before using it.
  const float w = std::max(0.0f, size().x - 2.0f * pad), h = std::max(0.0f, size().y - top - pad);
  const float side = std::min(w, h);
  return {{std::round(pad + 0.5f * (w - side)), std::round(top + 0.5f * (h - side))}, {side, side}};
}

std::string RangeMinimap::floor_text() const {
  return engine::format(engine::tr("MINE_STATUS_FLOOR"), {depth});
}

std::string RangeMinimap::percent_text() const { return std::to_string(percent_) + "%"; }

void RangeMinimap::_gui_input(engine::InputEvent& e) {
  // Touch arrives as the left button.
  if (e.type != engine::InputType::MOUSE_BUTTON || e.button != engine::MOUSE_BUTTON_LEFT ||
      !e.pressed)
    return;
  // Taken before the branches, so each left press is consumed, whether it travels or only resizes.
  accept_event();
  const ui::Rect2 square = map_square();
  // Leaves before the division below, which needs a side above zero.
  if (square.size.x <= 0.0f) {
    toggle_size();
    return;
  }
  const vec2 uv = (e.position - square.position) / square.size.x;
  // Only the expanded map takes travel clicks. A press on its title row or padding, or anywhere on
  // the compact map, toggles the size instead.
  if (expanded && uv.x >= 0.0f && uv.x < 1.0f && uv.y >= 0.0f && uv.y < 1.0f) {
    if (travel_requested) travel_requested(iso_uv_to_world(uv));
    // Returns even with no listener set, so a press inside the expanded map does not fold it.
    return;
  }
  toggle_size();
}

void RangeMinimap::_draw(ui::Canvas& c) {
  const vec2 s = size();
  // The night frame.
  static const ui::StyleBoxRef frame = HudArt::frame(HudArt::NIGHT, {6.0f, 6.0f});
  if (frame) c.style(*frame, {{0.0f, 0.0f}, s});
  else c.rect({{0.0f, 0.0f}, s}, DARK);
  const ui::Rect2 sq = map_square();
  // The top row: title, floor and percent.
  if (!(short_screen && !expanded)) {
    engine::Font* small = engine::fonts().font(engine::FontFace::SANS, 12.0f);
    const float y = PADDING + 2.0f;
    const std::string percent = percent_text(), floor = floor_text();
    // Without a font these fixed widths stand in for the measured ones, so the row still has a
    // layout.
    const float pw = small ? small->measure(percent).width : 28.0f;
    const float fw = small ? small->measure(floor).width : 40.0f;
    const float left = PADDING + 2.0f, right = s.x - PADDING - 2.0f;
    c.text({right - pw, y}, percent, {engine::FontFace::SANS, 12.0f, PERCENT_TAN});
    c.text({right - pw - 8.0f - fw, y}, floor, {engine::FontFace::SANS, 12.0f, FLOOR_GREEN});
    // The row is laid out from the right: percent, a gap of 8, floor, another gap of 8. The title
    // gets what remains and is cut to it.
    const std::string title = fitted(title_, small, right - pw - fw - 16.0f - left);
    c.text({left, y}, title, {engine::FontFace::SANS, 12.0f, TITLE_PEARL});
  }
  if (sq.size.x <= 0.0f) return;
  const float side = sq.size.x;
  const bool big = expanded;
  c.rect(sq, DARK);
  if (_ready) {
    c.texture(sq, terrain_id_);
    // Drawn over the terrain, so the fog's alpha decides how much of the ground shows through.
    c.texture(sq, fog_id_);
  }
  const auto at = [&](MapPoint p) {
    const vec2 uv = world_to_iso_uv(p);
    return sq.position + uv * side;
  };
  // Before the first setup_floor the fog may be empty, so each point counts as unexplored and the
  // fog is not indexed.
  const auto state = [&](MapPoint p) { return _ready ? fog[_pixel_of(p)] : std::uint8_t(UNEXPLORED); };
  // Keeps marks near the edge inside the square. It is paired with pop_clip below, so nothing in
  // between may return early.
  c.push_clip(sq);
  // Boulders, then lodes: they stay on the map, dimmed, once explored.
  for (const MapPoint& p : boulder_points) {
    const std::uint8_t f = state(p);
    if (f == UNEXPLORED) continue;
    c.disc(at(p), big ? 1.8f : 1.35f, with_alpha(BOULDER, f == IN_SIGHT ? 0.72f : 0.36f));
  }
  for (const auto& [p, mineral] : lode_points) {
    const std::uint8_t f = state(p);
    if (f == UNEXPLORED) continue;
    const float r = big ? 3.6f : 2.7f;
    const vec2 o = at(p);
    c.polygon({{o.x, o.y - r}, {o.x + r, o.y}, {o.x, o.y + r}, {o.x - r, o.y}},
              with_alpha(lode_colour(mineral), f == IN_SIGHT ? 0.98f : 0.55f));
  }
  // Caches and finds only in sight.
  for (const MapPoint& p : cache_points) {
    if (state(p) != IN_SIGHT) continue;
    const float h = (big ? 2.6f : 2.0f) * 0.5f;
    c.rect({at(p) - vec2{h, h}, {2.0f * h, 2.0f * h}}, CACHE);
  }
  for (const MapPoint& p : find_points)
    if (state(p) == IN_SIGHT) c.disc(at(p), big ? 2.2f : 1.7f, FIND);
  // The entry.
  if (state(entry_pos) != UNEXPLORED) {
    const float r = big ? 4.4f : 3.4f;
    c.disc(at(entry_pos), r + 1.0f, OUTLINE);
    c.disc(at(entry_pos), r, ENTRY);
  }
  // The waiting chest at the exit, whatever the fog; else the open gate once explored.
  if (chest_waiting) {
    const float k = big ? 9.0f : 6.0f;
    const vec2 o = at(exit_pos);
    // The glow swings one pixel either way around 1.55 times k: 12.95 to 14.95 expanded, 8.3 to
    // 10.3 compact.
    c.disc(o, std::max(0.0f, float(1.55 * k + std::sin(4.0 * _pulse))), with_alpha(GATE, 0.32f));
    const float w = 2.0f * k, h = 1.5f * k;
    const ui::Rect2 box{{o.x - 0.5f * w, o.y - 0.5f * h}, {w, h}};
    c.rect(box, CHEST_DARK);
    // Inset by one pixel on each side, which leaves the dark box beneath showing as a border.
    c.rect({box.position + vec2{1.0f, 1.0f}, box.size - vec2{2.0f, 2.0f}}, CHEST_GOLD);
    c.rect({{box.position.x + 1.0f, o.y - 0.15f * h}, {w - 2.0f, std::max(1.0f, 0.08f * k)}},
           CHEST_DARK);
    c.rect({{o.x - 0.12f * k, o.y - 0.05f * h}, {0.24f * k, 0.3f * k}}, CHEST_DARK);
  } else if (gate_unlocked && state(exit_pos) != UNEXPLORED) {
    // The radius pulses between 4.3 and 5.7 on the expanded map and between 3.1 and 4.5 on the
    // compact one.
    const float r = float((big ? 5.0 : 3.8) + 0.7 * std::sin(4.5 * _pulse));
    c.disc(at(exit_pos), r + 1.0f, OUTLINE);
    c.disc(at(exit_pos), r, GATE);
  }
  // The cart.
  if (std::isfinite(cart_pos.x) && std::isfinite(cart_pos.y) && state(cart_pos) != UNEXPLORED) {
    // A cart point that is not finite means no cart mark. That test comes before the fog lookup,
    // which cannot take such a point.
    const float h = (big ? 5.2f : 4.0f) * 0.5f;
    c.rect({at(cart_pos) - vec2{h, h}, {2.0f * h, 2.0f * h}}, CART);
  }
  // Enemies in sight.
  for (const MapPoint& p : enemy_points)
    if (state(p) == IN_SIGHT) c.disc(at(p), big ? 3.2f : 2.5f, ENEMY);
  // The hero's arrow, turned into the map's diagonal frame.
  {
    // The same turn as world_to_iso_uv without its scale, so facing (1, 0) points right and down.
    // The length is divided out next.
    vec2 dir{float(facing.x - facing.y), float(facing.x + facing.y)};
    const float len = std::hypot(dir.x, dir.y);
    // A facing of almost zero length has no direction to normalise, so the arrow points straight
    // up.
    dir = len < 1e-4f ? vec2{0.0f, -1.0f} : dir / len;
    const vec2 side_dir{-dir.y, dir.x};
    const float tip = big ? 6.2f : 4.8f, wing = big ? 3.6f : 2.8f;
    const vec2 o = at(player);
    // Tip, one wing, the notch in the tail, the other wing. Expanded, the tip is 6.2 pixels ahead
    // of the hero, the wings about 3.4 behind and the notch about 1.6 behind.
    const std::vector<vec2> arrow = {o + dir * tip, o - dir * (0.55f * tip) + side_dir * wing,
                                     o - dir * (0.25f * tip), o - dir * (0.55f * tip) - side_dir * wing};
    c.polygon(arrow, HERO);
    c.polyline(arrow, OUTLINE, 1.0f, true);
  }
  c.pop_clip();
  // The thin tan frame around the square.
  c.polyline({sq.position, sq.position + vec2{side, 0.0f}, sq.position + vec2{side, side},
              sq.position + vec2{0.0f, side}},
             with_alpha(FRAME_TAN, 0.85f), 1.0f, true);
}

}  // namespace vellmar
