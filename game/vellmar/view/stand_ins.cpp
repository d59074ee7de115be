// Stand-in for the village's 3D view (its own issue builds it): the land drawn flat in the
// isometric plane of the world layer, with buildings, orders, ground piles, figures and signs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/view/isometric_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Color;
using engine::ui::vec2;

// Budget of one frame's share of batched work, as the real view yields.
constexpr double BATCH_SECONDS = 0.008;

// Grass and any kind not listed fall to the default colour.
Color ground_color(int kind) {
  switch (kind) {
    case Land::WATER:
      return Color::rgb8(0x8FB3B8);
    case Land::DRY:
      return Color::rgb8(0xC9B78F);
    case Land::EARTH:
      return Color::rgb8(0xC2A477);
    case Land::STONE:
      return Color::rgb8(0xA9A49A);
    default:
      return Color::rgb8(0xA9B47A);
  }
}

// A building kind's roof colour, stable per kind.
Color roof_color(const std::string& kind) {
  // Kinds are spread over these five by hash, so two kinds may share a colour, and changing the
  // number of entries reshuffles them. std::hash promises equal results within one run of the
  // program, so the choice should not be saved.
  static const Color roofs[] = {Color::rgb8(0x8A4836), Color::rgb8(0x6D5A4A), Color::rgb8(0x5C6B5A),
                                Color::rgb8(0x7A6244), Color::rgb8(0x4F5A66)};
  if (kind == "manor") return Color::rgb8(0x3E3532);
  return roofs[std::hash<std::string>{}(kind) % std::size(roofs)];
}

// At t = 0 the result is `a`, at t = 1 it has the colour of `b`. Alpha stays that of `a`, so a
// translucent fill keeps its strength when tinted. `t` is not clamped.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Held as a land position and an untranslated text. Both are resolved at each draw, so a sign
// follows the camera and the current language.
struct Sign {
  std::string text;
  ViewPoint at;
};

// Works in three spaces: land cells, the isometric plane that Land::iso() maps them to, and screen
// pixels reached through screen(). start() binds the world, sync() copies its ground and camera,
// and _draw() paints from those copies and the live village. pick_ground_point() runs the same
// mapping backwards, so a change to screen() needs the matching change there.
class FlatIsometricView final : public IsometricView {
 public:
  FlatIsometricView() {
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    set_z_index(1);
  }

  // With `prepare_terrain` the ground is copied at once and the view can draw straight away.
  // Without it `built_` is left alone, and a new view stays blank until rebuild_initial()
  // finishes.
  void start(World& world, bool prepare_terrain) override {
    world_ = &world;
    if (prepare_terrain) {
      if (world.sim) surface_state = world.sim->land.ground;
      built_ = true;
      sync(0.0, 0.0);
    }
  }

  void sync(double dt, double remainder) override {
    (void)remainder;
    if (!world_ || !world_->sim) return;
    for (auto& entry : construction)
      if (entry.finish > 0) entry.finish = std::max(0.0, entry.finish - dt);
    const Village& v = *world_->sim;
    // The ground array is copied when the land's revision has changed, not on each call. Before
    // the first build this is skipped, since rebuild_initial() is the one filling the array.
    if (built_ && v.land.revision != land_revision_) {
      surface_state = v.land.ground;
      land_revision_ = v.land.revision;
    }
    // The list is made afresh from the village's orders, so a finished or withdrawn order drops
    // out by itself. References into it do not survive a sync.
    construction.clear();
    if (v.orders.is_array())
      for (const engine::Value& order : v.orders) {
        ConstructionEntry entry;
        entry.site = static_cast<int>(engine::get_int(order, "anchor", -1));
        entry.order_id = engine::get_int(order, "id", -1);
        // An order without an anchor keeps site -1 in its entry, but its point is taken from lot
        // 0, so that no negative lot number is looked up.
        const MapPoint p = Land::lot_point(std::max(0, entry.site));
        entry.top = {p.x, 0.8, p.y};
        construction.push_back(entry);
      }
    construction_active = !construction.empty();
    sync_camera();
  }

  // Drawing and picking both use these copies, so this has to run after the world is moved or
  // zoomed. A view under 2 pixels in either direction keeps the previous values.
  void sync_camera() override {
    if (size().x < 2 || size().y < 2 || !world_) return;
    scale_ = world_->scale;
    origin_ = {float(world_->position.x), float(world_->position.y)};
  }

  // Copies the scenery in time-limited steps. A step answers false when more is left and true once
  // it has published the list and called `done`. Unbatched, or outside the scene tree, the steps
  // run back to back and `done` is called before this returns.
  void rebuild_props(bool batched, bool terrain_changed, std::function<void()> done) override {
    (void)terrain_changed;
    if (!world_) {
      // Called even with nothing to build, so a caller waiting on it can go on.
      if (done) done();
      return;
    }
    // A private copy, so the scenery may change between steps without upsetting the position in
    // `next`. Both are shared pointers because the step outlives this call when it is queued.
    auto markers = std::make_shared<std::vector<WorldMarker>>(world_->scenery);
    auto next = std::make_shared<std::size_t>(0);
    auto step = [this, markers, next, done]() {
      const auto began = std::chrono::steady_clock::now();
      std::vector<WorldMarker>& built = props_building_;
      if (*next == 0) built.clear();
      while (*next < markers->size()) {
        built.push_back((*markers)[(*next)++]);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
        // The clock is checked after a marker is added, so each step makes progress however slow
        // it is. If the budget runs out on the last marker, the following step does the
        // publishing.
        if (spent.count() >= BATCH_SECONDS) return false;
      }
      // Replaced in one go at the end, so `props_` does not hold a half-built list.
      props_ = built;
      if (done) done();
      return true;
    };
    if (!batched || !is_inside_tree()) {
      while (!step()) {
      }
      return;
    }
    tasks_.add(step);
  }

  // Fills the ground cell by cell under the same budget and calls `done` at the end. `built_` is
  // set after the last cell, so a first build is not drawn while partly filled. Without a village
  // the cells become grass.
  void rebuild_initial(std::function<void()> done) override {
    auto next = std::make_shared<int>(0);
    auto step = [this, next, done]() {
      const auto began = std::chrono::steady_clock::now();
      const Village* v = world_ ? world_->sim : nullptr;
      while (*next < Land::CELL_COUNT) {
        surface_state[*next] = v ? v->land.ground[*next] : Land::GRASS;
        ++*next;
        // The clock is read once per 64 cells to keep its cost small. `next` has already moved on,
        // so a step that stops at 64 resumes with cell 64.
        if (*next % 64 == 0) {
          const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
          if (spent.count() >= BATCH_SECONDS) return false;
        }
      }
      built_ = true;
      // Noted so that the next sync() does not copy the ground again unless the revision has moved
      // on.
      if (v) land_revision_ = v->land.revision;
      if (done) done();
      return true;
    };
    if (!is_inside_tree()) {
      while (!step()) {
      }
      return;
    }
    // The first chunk builds at once; the rest follow frame by frame.
    if (!step()) tasks_.add(step);
  }

  // People are tested before buildings, so someone standing in front of a house is picked first.
  // Where figures overlap, the first in the order of `people` wins, not the nearest.
  ViewPick pick(vec2 point) const override {
    ViewPick out;
    if (!world_ || !world_->sim) return out;
    for (const auto& [id, puppet] : world_->people) {
      const vec2 at = screen(puppet.position);
      // The hit box rises from the feet. At scale 2 it reaches 12 pixels to either side and 36 up;
      // at scale 0.5 the height shrinks to 9 but the side reach stays at 6, so small figures can
      // still be hit.
      if (std::abs(point.x - at.x) < 6 * std::max(1.0f, scale_) && point.y > at.y - 18 * scale_ &&
          point.y < at.y + 3) {
        out.person = id;
        return out;
      }
    }
    const int cell = pick_cell(point, false);
    if (cell >= 0) out.site = world_->sim->building_at(cell);
    return out;
  }

  int pick_cell(vec2 point, bool quarter) const override {
    const MapPoint p = pick_ground_point(point);
    // A NaN coordinate is how pick_ground_point() reports a point off the land; it has to be
    // caught before the rounding below.
    if (!std::isfinite(p.x)) return -1;
    if (quarter) return Land::quarter_at(p);
    // The town path and coast mouth count as ground but lie outside the numbered cells, so a point
    // there can pass the check above and still give a negative index.
    return Land::index({int(std::lround(p.x)), int(std::lround(p.y))});
  }

  MapPoint pick_ground_point(vec2 point) const override {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (scale_ <= 0) return {nan, nan};
    const double X = (point.x - origin_.x) / scale_;
    const double Y = (point.y - origin_.y) / scale_;
    // Solves X = (x - y) * HALF_X and Y = (x + y) * HALF_Y for the land point. With X = HALF_X and
    // Y = 3 * HALF_Y, x is 0.5 * (1 + 3) = 2 and y is 0.5 * (3 - 1) = 1.
    const MapPoint p{0.5 * (X / Land::HALF_X + Y / Land::HALF_Y),
                     0.5 * (Y / Land::HALF_Y - X / Land::HALF_X)};
    // Cells are centred on whole numbers, so cell 3 covers about 2.5 to 3.5. The rounding serves
    // the bounds test; the returned point keeps its fraction.
    const Cell c{int(std::lround(p.x)), int(std::lround(p.y))};
    const bool inside =
        Land::index(c) >= 0 || Land::TOWN_PATH.contains(c) || Land::COAST_MOUTH.contains(c);
    return inside ? p : MapPoint{nan, nan};
  }

  double actor_height(MapPoint point) const override {
    if (!world_ || !world_->sim) return 0.0;
    const Land& land = world_->sim->land;
    // The bank is raised to the waterline where it dips below, and that height is what the dock
    // lookup starts from.
    return land.dock_height(point, std::max(WATERLINE, land.bank_height(point)));
  }

  std::optional<vec2> project(ViewPoint point) const override {
    const vec2 at = screen(Land::iso({point.x, point.depth}));
    // Screen y grows downward, so height is subtracted. One unit of height is twice HALF_Y at the
    // current scale, the full height of a cell's diamond.
    return vec2{at.x, at.y - float(point.height * Land::HALF_Y * 2.0 * scale_)};
  }

  void add_sign(std::string text, ViewPoint point) override {
    signs_.push_back({std::move(text), point});
  }

 protected:
  // Painted from back to front: ground, orders, buildings, piles, figures, signs. `night_` must be
  // set before the first of them, because lit() reads it.
  void _draw(engine::ui::Canvas& c) override {
    if (!world_ || !world_->sim || !built_) return;
    const Village& v = *world_->sim;
    night_ = float(world_->night);
    draw_ground(c);
    draw_orders(c, v);
    draw_buildings(c, v);
    draw_piles(c, v);
    draw_figures(c, v);
    draw_signs(c);
  }

 private:
  vec2 screen(MapPoint iso_point) const {
    return {float(iso_point.x * scale_) + origin_.x, float(iso_point.y * scale_) + origin_.y};
  }
  // Full night moves a colour 55 % of the way to a dull blue; at night 0.5 it is 27.5 %.
  Color lit(Color c) const { return mix(c, Color::rgb8(0x506278), 0.55f * night_); }

  // A diamond of the iso plane around a land point, drawn as horizontal strips.
  void diamond(engine::ui::Canvas& c, MapPoint centre, double w_cells, double h_cells, Color fill,
               int strips = 6) const {
    const vec2 mid = screen(Land::iso(centre));
    // The two extents are averaged, so unequal sides still give a symmetrical diamond. At 1 by 1
    // the half width is HALF_X times the scale.
    const float hx = float(Land::HALF_X * scale_ * 0.5 * (w_cells + h_cells));
    const float hy = float(Land::HALF_Y * scale_ * 0.5 * (w_cells + h_cells));
    // Strips are drawn in pairs above and below the middle: 6 gives three pairs, 4 gives two. At
    // least one pair is kept, which also avoids dividing by zero.
    const int half = std::max(1, strips / 2);
    for (int i = 0; i < half; ++i) {
      const float t0 = float(i) / float(half), t1 = float(i + 1) / float(half);
      // Each strip takes the width at its edge nearest the middle. With three pairs the widths are
      // 2, 4/3 and 2/3 of `hx`, a stepped outline that slightly overlaps the neighbouring cells.
      const float width = hx * (1.0f - t0) * 2.0f;
      const float strip = hy * (t1 - t0);
      // Each strip is grown by half a pixel above and below, so no seams show between them.
      c.rect({{mid.x - width * 0.5f, mid.y + hy * t0 - 0.5f}, {width, strip + 1.0f}}, fill);
      c.rect({{mid.x - width * 0.5f, mid.y - hy * t1 - 0.5f}, {width, strip + 1.0f}}, fill);
    }
  }

  void draw_ground(engine::ui::Canvas& c) const {
    for (int i = 0; i < Land::CELL_COUNT; ++i) {
      const Cell cell = Land::cell(i);
      diamond(c, {double(cell.x), double(cell.y)}, 1.0, 1.0, lit(ground_color(surface_state[i])),
              scale_ > 0.9f ? 6 : 4);
    }
    // The path's cells have negative x and so no entry in `surface_state`; they are painted as
    // earth separately.
    for (int x = Land::TOWN_PATH.position.x; x < 0; ++x)
      for (int y = Land::TOWN_PATH.position.y; y < Land::TOWN_PATH.position.y + 2; ++y)
        diamond(c, {double(x), double(y)}, 1.0, 1.0, lit(ground_color(Land::EARTH)));
  }

  void draw_buildings(engine::ui::Canvas& c, const Village& v) const {
    if (!v.houses.is_object()) return;
    for (const auto& [key, house] : v.houses.items()) {
      // The houses are keyed by their site number written as text.
      const int site = std::atoi(key.c_str());
      const std::string kind = engine::get_text(house, "kind");
      const Extent size = v.lot_size(site, kind);
      const MapPoint base = Land::lot_point(site);
      // The lot point is the centre of the first cell, hence the minus 1: a 2 by 2 lot at (4, 4)
      // is centred on (4.5, 4.5).
      const MapPoint centre{base.x + (size.w - 1) * 0.5, base.y + (size.h - 1) * 0.5};
      // Site numbers from CELL_COUNT upward are drawn at a fixed 0.4 of a cell, whatever size the
      // lot reports.
      const bool small = site >= Land::CELL_COUNT;
      const double across = small ? 0.4 : std::max(size.w, size.h) * 0.8;
      diamond(c, centre, across, across, lit(Color::rgb8(0x6B5B4B)));
      const vec2 mid = screen(Land::iso(centre));
      const float wall = float(Land::HALF_Y * scale_ * (small ? 0.3 : 0.9));
      const float roof = float(Land::HALF_X * scale_ * across * 0.9);
      // The block starts 1.6 wall heights above the lot's centre and is 1.3 high, so it ends 0.3
      // above the centre and leaves the front of the base showing.
      c.rect({{mid.x - roof * 0.5f, mid.y - wall * 1.6f}, {roof, wall * 1.3f}},
             engine::RectStyle{lit(roof_color(kind)), 3.0f * scale_, 1.0f,
                               lit(Color::rgb8(0x271A17))});
    }
  }

  void draw_orders(engine::ui::Canvas& c, const Village& v) const {
    if (!v.orders.is_array()) return;
    for (const engine::Value& order : v.orders) {
      if (const engine::Value* cells = engine::find(order, "cells"); cells && cells->is_array())
        for (const engine::Value& cell : *cells) {
          const MapPoint p = Land::lot_point(int(cell.get<double>()));
          // The fill is translucent and lit() keeps its alpha, so the ground stays visible through
          // a marked cell by day and night.
          diamond(c, p, 0.8, 0.8, lit(Color::rgba8(0xE0C48AC0)));
        }
    }
  }

  void draw_piles(engine::ui::Canvas& c, const Village& v) const {
    if (!v.ground_piles.is_array()) return;
    for (const engine::Value& pile : v.ground_piles) {
      const vec2 at = screen(Land::iso({engine::get_real(pile, "x"), engine::get_real(pile, "y")}));
      const float r = 3.0f * std::max(1.0f, scale_);
      // The corner radius equals half the side, which turns the square into a disc. Its radius
      // does not fall below 3 pixels when zoomed out.
      c.rect({{at.x - r, at.y - r}, {2 * r, 2 * r}},
             engine::RectStyle{lit(Color::rgb8(0xB08850)), r});
    }
  }

  void figure(engine::ui::Canvas& c, vec2 foot, Color body) const {
    const float w = 7.0f * std::max(0.8f, scale_), h = 16.0f * std::max(0.8f, scale_);
    c.rect({{foot.x - w * 0.5f, foot.y - h}, {w, h}}, engine::RectStyle{body, w * 0.5f});
  }

  void draw_figures(engine::ui::Canvas& c, const Village& v) const {
    // A puppet's position is already in the isometric plane and goes straight to screen(); the
    // player's is in land cells and needs Land::iso() first.
    for (const auto& [id, puppet] : world_->people)
      figure(c, screen(puppet.position), lit(Color::rgb8(0x4F5A66)));
    const MapPoint player{engine::get_real(v.player, "x"), engine::get_real(v.player, "y")};
    // Drawn last so that nobody covers the player, and without lit(), so the figure keeps its full
    // colour at night.
    figure(c, screen(Land::iso(player)), Color::rgb8(0x8A4836));
  }

  void draw_signs(engine::ui::Canvas& c) const {
    engine::TextStyle style;
    style.size = 13.0f;
    style.color = Color::rgb8(0x3E3532);
    style.outline_width = 2.0f;
    style.outline_color = Color::rgb8(0xF0EAD7);
    for (const Sign& sign : signs_) {
      const std::optional<vec2> at = project(sign.at);
      if (!at) continue;
      const std::string text = translated(sign.text);
      c.rect({{at->x - 2, at->y - 2}, {4, 18}}, Color::rgb8(0x6B5B4B));
      c.text({at->x - 6.5f * float(text.size()) / 3.0f, at->y - 20}, text, style);
    }
  }

  // Not owned: the world given to start() must outlive this view.
  World* world_ = nullptr;
  bool built_ = false;
  // Starts at -1 so that a land still at revision 0 counts as changed at the first sync.
  std::int64_t land_revision_ = -1;
  float scale_ = 1.0f;
  vec2 origin_{0.0f};
  float night_ = 0.0f;
  std::vector<WorldMarker> props_, props_building_;
  std::vector<Sign> signs_;
  // Declared last and therefore destroyed first, before the members that its queued steps write to
  // through `this`.
  engine::FrameTasks tasks_{*this};
};

}  // namespace

// The class is local to this source file, so other code obtains the view here and knows it by its
// interface alone.
std::unique_ptr<IsometricView> make_isometric_view() {
  return std::make_unique<FlatIsometricView>();
}

}  // namespace vellmar
