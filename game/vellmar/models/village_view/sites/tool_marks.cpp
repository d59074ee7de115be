// The ground marks of the tools: which lots are marked and how, the map grid, irrigation reach
// and the mill's chest ring, built as one vertex-coloured surface that follows the ground.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/sites/tool_overlay.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Turns the world layer's tool state into two overlay nodes, one for the map grid and one for the
// other ground marks. start has to run first, since update_overlay returns at once without a view.
// update_overlay gathers coloured lots, irrigation centres and a mill centre, and sums them up in
// a text key. When that key changes, make_marks lays out the triangles, mesh_of packs them into
// one surface and show swaps the node. Corner heights all come from mark_point, so marks bend with
// the ground, the water surface and bridges.
engine::Color hex(std::uint32_t rgba) { return engine::Color::rgba8(rgba); }
engine::Color faded(engine::Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Four decimals per channel are enough to tell two mark colours apart in the overlay key. Channels
// from 0 to 1 take 27 characters plus the terminator, which fits the buffer.
std::string color_key(engine::Color c) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f,%.4f", c.r, c.g, c.b, c.a);
  return buf;
}

bool road_kind(std::string_view tool) {
  return std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), tool) !=
         Village::ROAD_KINDS.end();
}

}  // namespace

// The signal handlers capture `this`, so the overlay must stay at the same address while they are
// connected. They are connected only if the world already has its village here; a village set
// later gets no arrows or hit numbers from this call.
void ToolOverlay::start(VillageView& view) {
  view_ = &view;
  paint_ = std::make_shared<engine::Material>();
  paint_->mode = engine::ShadingMode::UNSHADED;
  paint_->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  paint_->blend = engine::BlendMode::ALPHA;
  // The marks are translucent and lie almost on the ground, so they blend over it without writing
  // depth of their own.
  paint_->depth_write = false;
  paint_->cull = engine::CullMode::NONE;
  paint_->render_priority = 1;
  if (view.world_ && view.world_->sim) {
    Village& v = *view.world_->sim;
    v.attack.connect(tracker_, [this](const engine::Value& a, const engine::Value& b, bool ranged) {
      projectile(a, b, ranged);
    });
    v.impact.connect(tracker_, [this](const engine::Value& t, int n) { hit_number(t, n); });
  }
}

ToolOverlay::~ToolOverlay() = default;

// Map x and y become world x and z, and the height goes into y. Where the bed lies below the
// waterline the mark is lifted to the water surface, and on a bridge cell to the height an actor
// walks at. A negative `cell` skips the bridge test.
glm::vec3 ToolOverlay::mark_point(MapPoint p, int cell, double lift) const {
  const Terrain& terrain = *view_->terrain;
  double h = terrain.ground_height(p);
  if (terrain.bed_height(p, true) < IsometricView::WATERLINE)
    h = std::max(h, IsometricView::WATERLINE);
  if (view_->world_ && cell >= 0 && view_->world_->bridge_walks.contains(Land::cell(cell)))
    h = std::max(h, view_->actor_height(p));
  return {float(p.x), float(h + lift), float(p.y)};
}

// `offset` is measured in cell widths from the lot's own centre, so the same offsets work for
// whole cells and for quarters.
glm::vec3 ToolOverlay::mark_vertex(int cell, MapPoint offset, double lift) const {
  const MapPoint c = Land::lot_point(cell);
  return mark_point({c.x + offset.x, c.y + offset.y}, cell, lift);
}

// Two triangles, a-b-c and a-c-d, share the diagonal from `lo` to `hi`. The ground is sampled at
// the four corners only, so a large quad can cut through a bump that several small ones would
// follow.
void ToolOverlay::mark_quad(MarkMesh& m, int cell, MapPoint lo, MapPoint hi,
                            engine::Color tint) const {
  const glm::vec3 a = mark_vertex(cell, lo), b = mark_vertex(cell, {hi.x, lo.y}),
                  c = mark_vertex(cell, hi), d = mark_vertex(cell, {lo.x, hi.y});
  for (const glm::vec3& p : {a, b, c, a, c, d}) {
    m.points.push_back(p);
    m.colors.push_back(tint);
  }
}

MarkMesh ToolOverlay::make_marks(const std::vector<int>& tiles, const Marked& cells,
                                 const std::vector<MapPoint>& water_centers,
                                 MapPoint mill_center) const {
  MarkMesh m;
  if (!view_ || !view_->terrain) return m;
  const Village* v = view_->world_ ? view_->world_->sim : nullptr;
  // Irrigation: the quarters each irrigator reaches, each once, rimmed where the reach ends.
  if (!water_centers.empty() && v) {
    const double radius = ConfigDB::cfg().irrigator_radius;
    std::set<std::pair<int, int>> covered;
    std::vector<std::pair<int, int>> order;
    std::map<std::pair<int, int>, int> quarter_site;
    // The extra cell makes up for rounding the centre to a whole cell and for quarters lying off
    // their cell's centre. A radius of 1.5 gives a span of 3, and the exact distance test below
    // trims the square to a circle.
    const int span = int(std::ceil(radius)) + 1;
    for (const MapPoint& c : water_centers) {
      const int cx = int(std::lround(c.x)), cy = int(std::lround(c.y));
      for (int y = std::max(0, cy - span); y <= std::min(Land::H - 1, cy + span); ++y) {
        for (int x = std::max(0, cx - span); x <= std::min(Land::W - 1, cx + span); ++x) {
          const int cell = Land::index({x, y});
          if (cell < 0) continue;
          const int g = v->land.ground[std::size_t(cell)];
          if (g == Land::WATER || g == Land::DRY) continue;
          for (int q = 1; q <= 4; ++q) {
            // Lots below CELL_COUNT are whole cells; quarter q of a cell is numbered CELL_COUNT *
            // q + cell, with q from 1 to 4.
            const int site = Land::CELL_COUNT * q + cell;
            const MapPoint p = Land::lot_point(site);
            if (std::hypot(p.x - c.x, p.y - c.y) > radius) continue;
            // Doubling the centre and adding a half gives neighbouring quarters neighbouring whole
            // numbers: x 2.75 becomes 6, 3.25 becomes 7 and 3.75 becomes 8. The rim test below can
            // then find a neighbour by adding or taking away 1, even across a cell border.
            const std::pair<int, int> key{int(std::lround(2.0 * p.x + 0.5)),
                                          int(std::lround(2.0 * p.y + 0.5))};
            // A quarter within reach of two irrigators is taken once, otherwise its translucent
            // fill would be laid twice and look stronger there.
            if (covered.insert(key).second) {
              order.push_back(key);
              quarter_site[key] = site;
            }
          }
        }
      }
    }
    const engine::Color fill = hex(MarkColors::WATER_FILL), rim = hex(MarkColors::WATER_RIM);
    constexpr double R = 0.032;
    for (const auto& key : order) {
      const int site = quarter_site[key];
      mark_quad(m, site, {-0.245, -0.245}, {0.245, 0.245}, fill);
      // A side gets a rim only if the quarter beyond it is not covered. Water and dry ground were
      // left out above, so the rim also runs along them inside the radius.
      if (!covered.contains({key.first - 1, key.second}))
        mark_quad(m, site, {-0.25, -0.25}, {-0.25 + R, 0.25}, rim);
      if (!covered.contains({key.first + 1, key.second}))
        mark_quad(m, site, {0.25 - R, -0.25}, {0.25, 0.25}, rim);
      if (!covered.contains({key.first, key.second - 1}))
        mark_quad(m, site, {-0.25, -0.25}, {0.25, -0.25 + R}, rim);
      if (!covered.contains({key.first, key.second + 1}))
        mark_quad(m, site, {-0.25, 0.25 - R}, {0.25, 0.25}, rim);
    }
  }
  // Lots: quarters as a soft square with fine edges, cells as a fill or the grid's cross.
  std::map<int, engine::Color> colors;
  // emplace keeps the first colour given for a lot, so earlier entries in `cells` win over later
  // ones.
  for (const auto& [lot, c] : cells) colors.emplace(lot, c);
  // Without any colours the tiles are drawn as the map grid. A call that has only irrigation or
  // mill marks passes no tiles either, so it draws no grid by accident.
  const bool grid = cells.empty();
  for (int lot : tiles) {
    if (lot < 0) continue;
    auto at = colors.find(lot);
    const engine::Color c = at != colors.end() ? at->second : hex(MarkColors::GRID);
    // The upper and lower strips run the full width and the side strips stop short of them, so the
    // translucent corners are not covered twice.
    auto edges = [&](double h, double w) {
      mark_quad(m, lot, {-h, -h}, {h, -h + w}, c);
      mark_quad(m, lot, {-h, h - w}, {h, h}, c);
      mark_quad(m, lot, {-h, -h + w}, {-h + w, h - w}, c);
      mark_quad(m, lot, {h - w, -h + w}, {h, h - w}, c);
    };
    if (lot >= Land::CELL_COUNT) {
      // The fill ends at 0.228 and the edge runs from there to 0.24, so the two meet without
      // overlapping.
      mark_quad(m, lot, {-0.228, -0.228}, {0.228, 0.228}, faded(c, 0.38f));
      edges(0.24, 0.012);
      continue;
    }
    if (grid) {
      mark_quad(m, lot, {-0.5, -0.006}, {0.5, 0.006}, c);
      mark_quad(m, lot, {-0.006, -0.5}, {0.006, 0.5}, c);
    } else {
      // Sixteen patches of 0.24 a side cover the cell from -0.48 to 0.48, so the fill follows
      // slopes inside the cell instead of spanning it with one flat quad.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          mark_quad(m, lot, {-0.48 + 0.24 * i, -0.48 + 0.24 * j},
                    {-0.48 + 0.24 * (i + 1), -0.48 + 0.24 * (j + 1)}, faded(c, 0.46f));
    }
    edges(0.49, 0.024);
  }
  // The mill's reach: a thin ring just over the ground.
  if (std::isfinite(mill_center.x) && std::isfinite(mill_center.y)) {
    const double outer = Homestead::WATERWORKS_CHEST_REACH, inner = outer - 0.055;
    const engine::Color c = hex(MarkColors::MILL_RING);
    const int cell =
        Land::index({int(std::lround(mill_center.x)), int(std::lround(mill_center.y))});
    // Point k of 64 on a circle of radius r, 5.625 degrees apart; k = 64 comes back to the start
    // and closes the ring. The lift of 0.024 keeps the ring above the lot marks at 0.018.
    auto at = [&](int k, double r) {
      const double a = 2.0 * std::numbers::pi * k / 64.0;
      return mark_point({mill_center.x + std::cos(a) * r, mill_center.y + std::sin(a) * r}, cell,
                        0.018 + 0.006);
    };
    for (int k = 0; k < 64; ++k) {
      const glm::vec3 a = at(k, inner), b = at(k, outer), cc = at(k + 1, outer),
                      d = at(k + 1, inner);
      for (const glm::vec3& p : {a, b, cc, a, cc, d}) {
        m.points.push_back(p);
        m.colors.push_back(c);
      }
    }
  }
  return m;
}

// Gives null for an empty list or a mesh the engine refuses, and show then leaves no node
// standing. The points are already in triangle order, so one surface with the shared paint covers
// them all.
std::shared_ptr<engine::Mesh> ToolOverlay::mesh_of(const MarkMesh& marks) const {
  if (marks.empty()) return nullptr;
  engine::MeshData d;
  for (std::size_t i = 0; i < marks.points.size(); ++i) {
    d.positions.push_back({marks.points[i].x, marks.points[i].y, marks.points[i].z});
    d.normals.push_back({0.0f, 1.0f, 0.0f});
    d.colors.push_back(marks.colors[i]);
  }
  engine::MeshSurface all;
  all.count = std::uint32_t(d.positions.size());
  all.material = paint_;
  d.surfaces.push_back(std::move(all));
  std::string error;
  auto mesh = engine::Mesh::make(std::move(d), &error);
  if (!mesh) engine::log_error("village view: mark mesh refused: " + error);
  return mesh;
}

// The old node is removed before anything else, so passing an empty mark mesh is the way to clear
// a layer. `rebuilds` goes up even then.
void ToolOverlay::show(engine::NodeId& node, const MarkMesh& marks, const char* name) {
  engine::World& w = view_->world3d;
  if (w.alive(node)) w.remove(node);
  node = 0;
  auto mesh = mesh_of(marks);
  ++rebuilds;
  if (!mesh) return;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name;
  n.parent = view_->root;
  n.mesh = mesh;
  n.layers = engine::LAYER_OVERLAYS;
  n.shadow = engine::ShadowCasting::OFF;
  node = w.add(std::move(n));
}

void ToolOverlay::update_overlay() {
  if (!view_ || !view_->world_ || !view_->world_->sim || !view_->terrain_ready()) return;
  const World& w = *view_->world_;
  const Village& v = *w.sim;
  const bool has_cells = !w.preview_cells.empty();
  // While a quarter is aimed at, the 2D field preview draws the target, so the target and flash
  // marks below are held back.
  const bool aiming = w.tool_target >= Land::CELL_COUNT && !has_cells;
  Marked marked;
  if (w.guide_lot >= 0 && w.guide_lot != w.tool_target)
    marked.push_back({w.guide_lot, hex(MarkColors::GUIDE)});
  if (w.tool_target >= 0 && !aiming)
    marked.push_back(
        {w.tool_target, hex(w.tool_valid ? MarkColors::TARGET : MarkColors::TARGET_BAD)});
  if (!aiming && w.flash_cell >= 0 && w.flash_left > 0.0 && !has_cells && !w.flash_invalid) {
    // The flash fades in nine steps rather than smoothly, so the overlay key changes at most nine
    // times per flash instead of every frame. With 0.21 seconds left, 4.5 rounds up to 5, and the
    // alpha is 0.88 * 5 / 9, about 0.49.
    const double steps =
        std::ceil(std::min(w.flash_left, FLASH_SECONDS) / FLASH_SECONDS * 9.0) / 9.0;
    marked.push_back({w.flash_cell, {1.0f, 0.83f, 0.46f, float(0.88 * steps)}});
  }
  road_overlay = road_kind(w.preview_tool) && has_cells;
  // `has_cells` is tested before preview_cells[0] is read, because the list may be empty.
  field_overlay =
      aiming ||
      (has_cells && (w.preview_tool == "fill_field" ||
                     (w.preview_tool == "demolish" && farm_at(v, w.preview_cells[0]) >= 0)));
  if (road_overlay) {
    field_overlay = false;
  } else if (!field_overlay) {
    for (int c : w.preview_cells)
      if (c >= 0)
        marked.push_back({c, hex(w.preview_ok ? MarkColors::PLACE : MarkColors::PLACE_BAD)});
  }
  MapPoint mill{INFINITY, INFINITY};
  std::vector<int> eligible;
  // The focus must be stored before sync_mill_chest_markers runs, since that picks the marker
  // colours from it. The sync is also called with an empty list, which removes the markers once no
  // mill is chosen.
  mill_chest_focus = w.mill_chest_focus;
  if (w.mill_chest_site >= 0) {
    mill = Land::lot_point(w.mill_chest_site);
    eligible = waterworks_chests(v, w.mill_chest_site);
    for (int chest : eligible)
      marked.push_back(
          {chest, hex(chest == w.mill_chest_focus ? MarkColors::CHEST_FOCUS : MarkColors::CHEST)});
  }
  sync_mill_chest_markers(eligible);
  std::vector<MapPoint> centres;
  if ((w.preview_tool == "irrigator" || w.relocate_kind == "irrigator") && has_cells &&
      w.preview_cells[0] >= 0)
    centres.push_back(Land::lot_point(w.preview_cells[0]));
  const MapPoint me{engine::get_real(v.player, "x"), engine::get_real(v.player, "y")};
  for (int site : v.sites("irrigator")) {
    const MapPoint p = Land::lot_point(site);
    if (std::hypot(p.x - me.x, p.y - me.y) <= 2.2) centres.push_back(p);
  }
  // The grid: rebuilt only when the land changes.
  const bool grid_on = w.show_grid || has_cells;
  // The grid covers the whole map, so it is rebuilt only while wanted and after the land's
  // revision has moved on. Switching it off merely hides the node.
  if (grid_on && v.land.revision != grid_revision) {
    std::vector<int> all(Land::CELL_COUNT);
    for (int i = 0; i < Land::CELL_COUNT; ++i) all[std::size_t(i)] = i;
    show(grid, make_marks(all, {}), "Grid");
    grid_revision = v.land.revision;
  }
  if (engine::Node3D* g = view_->world3d.node(grid)) g->visible = grid_on;
  // Whatever shapes the mark mesh has to be part of this key, or a change to it would not be
  // drawn. The land revision stands for the heights and ground kinds, and a moved chest focus
  // shows up through the colours.
  std::vector<std::string> key{std::to_string(v.land.revision)};
  for (const auto& [lot, c] : marked) key.push_back(std::to_string(lot) + ":" + color_key(c));
  key.push_back("|");
  for (const MapPoint& c : centres)
    key.push_back(std::to_string(std::lround(c.x * 4.0)) + "," +
                  std::to_string(std::lround(c.y * 4.0)));
  key.push_back(std::isfinite(mill.x) ? std::to_string(mill.x) + "," + std::to_string(mill.y)
                                      : "-");
  if (key == overlay_key) return;
  overlay_key = std::move(key);
  std::vector<int> tiles;
  for (const auto& [lot, c] : marked) tiles.push_back(lot);
  if (marked.empty() && centres.empty() && !std::isfinite(mill.x)) {
    show(overlay, {}, "Marks");
    return;
  }
  show(overlay, make_marks(tiles, marked, centres, mill), "Marks");
}

}  // namespace vellmar
