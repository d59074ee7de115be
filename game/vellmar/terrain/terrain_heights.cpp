// The terrain's height model: ground kinds, river bed, roads, hills, the pass, furrows, normals.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <numbers>
#include <string_view>

#include "engine/core/hash.hpp"
#include "engine/core/work_clock.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/land/river_cut.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

using land_math::lerp;
using land_math::smoothstep;

// Works out the kind, height, normal and mesh density of ground points from the map's cells, and
// keeps results in caches keyed by position or cell. A cached query first compares the land's
// revision with the one the caches were filled for and empties them if it moved. Cell kinds then
// feed the river cut and road levels, these make the bed, and furrows go on top to give the ground
// height that normals and grass sample. Changes that leave the revision alone, such as new fields,
// need an explicit cache clear before heights are read again.
std::uint32_t whole_numbers_hash(std::initializer_list<int> parts) {
  // Room for two brackets and 16 numbers, each at most 11 characters ("-2147483648") plus a comma.
  // The 13 in the loop's check is a comma, the longest number and the closing bracket.
  char text[16 * 12 + 2];
  std::size_t n = 0;
  text[n++] = '[';
  for (const int part : parts) {
    if (n + 13 >= sizeof text) break;  // more parts than any seed here takes
    if (n > 1) text[n++] = ',';
    n = static_cast<std::size_t>(std::to_chars(text + n, text + sizeof text, part).ptr - text);
  }
  text[n++] = ']';
  return engine::stable_hash(std::string_view(text, n));
}

// alive_ is a lifetime token: an InitialBuild watches it and stops once this terrain is destroyed.
// The flag's value is not what resume looks at, only whether the object still exists.
Terrain::Terrain() : flora(std::make_unique<GroundFlora>()), alive_(std::make_shared<bool>(true)) {}

// Defaulted here, where GroundFlora is a complete type, as unique_ptr needs in order to delete it.
Terrain::~Terrain() = default;

// clock_us, when set, replaces the engine's clock, so the time slices of InitialBuild::resume can
// be driven by a chosen time.
std::int64_t Terrain::now_us() const {
  if (clock_us) return clock_us();
  return engine::work_clock_us();
}

// Must run before a cache is read. Without a land the revision counts as -1. Only the land is
// watched: install_town_fields and update_fields change tilled_cells and so call finish_rebuild
// themselves.
void Terrain::check_revision() const {
  const std::int64_t revision = land ? land->revision : -1;
  if (revision != cached_revision_) {
    cached_revision_ = revision;
    clear_caches();
  }
}

void Terrain::finish_rebuild() { clear_caches(); }

// Emptying the two grids also makes their next use size them again from the current map_size. The
// row sine of river_at stays, since it depends on the coordinate alone and not on the land.
void Terrain::clear_caches() const {
  heights_.clear();
  wet_beds_.clear();
  bank_normals_.clear();
  divisions_.clear();
  division_grid_.clear();
  division_count_ = 0;
  kinds_.clear();
}

// Divisions are counted by division_count_ because the grid's size is its whole window, not the
// number of cells filled in.
std::size_t Terrain::cached_entries() const {
  return heights_.size() + wet_beds_.size() + bank_normals_.size() + division_count_;
}

// Gives the row-major index of a cell, or a negative number off the map. On a town map 20 cells
// wide, cell (3, 2) has index 2 * 20 + 3 = 43.
int Terrain::map_index(Cell c) const {
  if (village_edges) return Land::index(c);
  if (c.x < 0 || c.y < 0 || c.x >= map_size.x || c.y >= map_size.y) return -1;
  return c.y * map_size.x + c.x;
}

int Terrain::sample_cell(Cell c) const {
  check_revision();
  return known_kind(c);
}

int Terrain::first_kind(Cell c) const {
  if (kinds_.empty()) {
    // The window reaches APRON + 4 cells past the map on each side. Cells beyond it are still
    // answered, but worked out again on every call.
    kinds_origin_ = {-APRON - 4, -APRON - 4};
    kinds_size_ = {map_size.x + 2 * APRON + 8, map_size.y + 2 * APRON + 8};
    kinds_.assign(static_cast<std::size_t>(kinds_size_.x) * kinds_size_.y, -1);
  }
  const int x = c.x - kinds_origin_.x, z = c.y - kinds_origin_.y;
  if (x < 0 || z < 0 || x >= kinds_size_.x || z >= kinds_size_.y) return sample_cell_uncached(c);
  std::int8_t& kind = kinds_[static_cast<std::size_t>(z) * kinds_size_.x + x];
  // -1 marks a cell not yet sampled, so kinds have to be non-negative and fit in eight bits.
  if (kind < 0) kind = static_cast<std::int8_t>(sample_cell_uncached(c));
  return kind;
}

int Terrain::sample_cell_uncached(Cell c) const {
  const int i = map_index(c);
  // The coastal trail comes first: off the village map it is earth, while on the map it replaces
  // grass only, so water or stone laid there keeps its own kind.
  if (village_edges && Land::coastal_trail(c) &&
      (i < 0 || (land && land->ground[i] == Land::GRASS))) {
    return Land::EARTH;
  }
  if (i >= 0) {
    if (village_edges) return land ? land->ground[i] : Land::base_ground(c);
    // A fixed_ground list shorter than the map is allowed; the cells it doesn't reach are grass.
    return i < static_cast<int>(fixed_ground.size()) ? fixed_ground[i] : Land::GRASS;
  }
  return outside_ground ? outside_ground(c) : Land::base_ground(c);
}

double Terrain::excavation(Cell c, bool wet_only) const {
  return excavation_of(sample_cell(c), wet_only);
}

double Terrain::road_level(Cell c) const {
  const int kind = sample_cell(c);
  return kind == Land::STONE ? 0.032 : kind == Land::EARTH ? 0.014 : 0.0;
}

double Terrain::river_at(MapPoint p, bool wet_only) const {
  check_revision();  // once for the four cells
  // Normals sample two points on the row of their vertex, and vertices come row by row: the
  // row's sine is kept for the next point on it.
  if (std::memcmp(&p.y, &wobble_row_, sizeof p.y) != 0) {  // the very same double, sign of 0 too
    wobble_row_ = p.y;
    wobble_sin_ = std::sin(1.08 * p.y);
  }
  return river_blend_at(river_wobble(p, wobble_sin_), wet_only,
                        [this](Cell c) { return known_kind(c); });
}

double Terrain::river_bed(MapPoint p, bool wet_only) const {
  return BED * river_cut(river_at(p, wet_only));
}

// Height of a valley with hills on both sides, depth units in and across units off its axis. The
// floor follows a winding centre line, the sides climb from about 1.5 to 4.8 units away from it,
// and the saddle lifts the floor itself. At depth 13 on the axis the slope is 0 and both ramps are
// full, so the height is 1.45.
double Terrain::mountain_pass(double depth, double across) {
  if (depth <= 0.0 || std::abs(across) >= 15.0) return 0.0;
  const double entry = smoothstep(0.0, 5.2, depth);
  const double shoulder = std::abs(across + 0.23 * std::sin(0.63 * depth));
  const double slope = smoothstep(1.5 + 0.24 * std::cos(0.51 * depth), 4.8, shoulder);
  const double crest =
      3.3 + 0.6 * std::cos(0.52 * depth + 0.38 * across) + 0.55 * std::sin(0.75 * across);
  const double hillside = slope * crest * (1.0 - smoothstep(8.0, 15.0, shoulder));
  const double saddle =
      1.45 * smoothstep(0.0, 13.0, depth) * (1.0 - smoothstep(6.0, 14.0, shoulder));
  return entry * (hillside + saddle);
}

double Terrain::bed_height(MapPoint p, bool wet_only) const {
  const double river = river_at(p, wet_only);
  const double cut = river_cut(river);
  // The river wins over everything else: where it cuts at all, roads, pass and hills are left out.
  // With wet_only the result is the river alone, 0 away from it.
  if (wet_only || cut > 0.0) return BED * cut;
  const Cell c{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
  // Cells are centred on whole coordinates, so a road stays level for 0.3 around its centre and
  // ramps over the middle of the gap. Halfway between stone (0.032) and grass (0) the height is
  // 0.016.
  const double gx = smoothstep(0.3, 0.7, p.x - c.x);
  const double gz = smoothstep(0.3, 0.7, p.y - c.y);
  const double north = lerp(road_level(c), road_level({c.x + 1, c.y}), gx);
  const double south = lerp(road_level({c.x, c.y + 1}), road_level({c.x + 1, c.y + 1}), gx);
  const double level = lerp(north, south, gz);
  const double pass = town_pass ? mountain_pass(p.x - town_pass->x, p.y - town_pass->y) : 0.0;
  // Distance past the centres of the border cells, zero or less inside them. On a map 20 cells
  // wide, x = 21 gives 21 - 19 = 2.
  const double beyond = std::max({-p.x, p.x - (map_size.x - 1), -p.y, p.y - (map_size.y - 1)});
  if (beyond <= 0.0) return level + pass;
  const double hill = smoothstep(0.0, 8.0, beyond) *
                      smoothstep(0.1, 1.7, std::cos(0.29 * p.x) + std::sin(0.25 * p.y));
  if (!village_edges) return level + 0.36 * hill + pass;
  // Only the west and north sides can make this positive, so the high ridge stands there and the
  // other sides get just the low hills.
  const double back = std::max(-p.x - 0.5, -p.y - 0.5);
  const double ridge = smoothstep(0.0, 2.8, back) * (2.5 + 0.8 * std::cos(0.43 * p.x + 0.31 * p.y) +
                                                     0.55 * std::sin(0.63 * p.x - 0.57 * p.y));
  double relief = 0.86 * hill + ridge;
  if (p.x < 0.0) {
    // The road west to the town runs up a pass through the ridge, on the town path's centre row.
    const double across = p.y - (Land::TOWN_PATH.position.y + 0.5);
    // The pass replaces the relief fully within 4.5 of the path's row and 13 out from the edge,
    // and is gone at 10 across or 19 out.
    const double blend =
        (1.0 - smoothstep(4.5, 10.0, std::abs(across))) * (1.0 - smoothstep(13.0, 19.0, -p.x));
    relief = lerp(relief, mountain_pass(-p.x, across), blend);
  }
  // Relief fades as the river value rises from 0.04 to 0.37, so hills come down to road level
  // beside the water.
  return level + relief * (1.0 - smoothstep(0.04, 0.37, river));
}

// Height of the tilled soil above the base, with local measured from the plot's centre. inset is
// the distance inwards from a rounded square that ends 0.024 short of the plot's side: at width 1,
// about 0.476 from the centre, apart from a small waviness.
double Terrain::field_relief(MapPoint p, MapPoint local, double width, bool joined) {
  const double half = width / 2.0 - 0.061;
  const double cx = std::abs(local.x) - half, cz = std::abs(local.y) - half;
  double inset =
      0.037 - std::hypot(std::max(cx, 0.0), std::max(cz, 0.0)) - std::min(std::max(cx, cz), 0.0);
  inset += 0.004 * std::sin(14.0 * p.x + 22.0 * p.y);
  // Four furrows per plot width, bent slightly along y. ridge runs from 0 to 1, which gives soil
  // 0.011 to 0.025 high.
  const double ridge = 0.5 + 0.5 * std::cos(local.x * 2.0 * std::numbers::pi * 4.0 / width +
                                            0.36 * std::sin(17.0 * p.y));
  double relief = 0.011 + 0.014 * ridge;
  // A joined bed gets a raised rim and a shallow seam along its two centre lines, where its
  // quarters meet.
  if (joined) {
    const double rim = 1.0 - smoothstep(0.0, 0.045, std::abs(inset - 0.045));
    const double seam =
        1.0 - smoothstep(0.0, 0.032, std::min(std::abs(local.x), std::abs(local.y)));
    relief += 0.018 * rim - 0.004 * seam;
  }
  // The soil sinks to nothing at the plot's edge, so it meets the surrounding ground without a
  // step.
  return smoothstep(0.0, 0.07, inset) * relief;
}

double Terrain::ground_height(MapPoint p) const {
  const double base = bed_height(p);
  if (tilled_cells.empty()) return base;
  if (!village_edges) {
    const Cell c{static_cast<int>(std::floor(p.x + 0.5)), static_cast<int>(std::floor(p.y + 0.5))};
    if (!tilled_cells.contains(map_index(c))) return base;
    // Centre of the half-cell plot holding p. For x = 3.1, floor(7.2) * 0.5 - 0.25 = 3.25, the
    // middle of 3.0 to 3.5.
    const MapPoint q{std::floor((p.x + 0.5) * 2.0) * 0.5 - 0.25,
                     std::floor((p.y + 0.5) * 2.0) * 0.5 - 0.25};
    return base + field_relief(p, {p.x - q.x, p.y - q.y}, 0.5);
  }
  const int small = Land::quarter_at(p);
  if (small < 0) return base;
  const int tile = small % Land::CELL_COUNT;
  const auto tilled = tilled_cells.find(tile);
  if (tilled == tilled_cells.end()) return base;
  // A count of 4 means every quarter of the tile is tilled, and they are shaped as one full-width
  // bed.
  if (tilled->second == 4) {
    const Cell c = Land::cell(tile);
    return base + field_relief(p, {p.x - c.x, p.y - c.y}, 1.0, true);
  }
  // Site numbers below CELL_COUNT are whole tiles and higher ones are quarters. An untilled
  // quarter beside a tilled one falls through to the bare base.
  int site = -1;
  if (field_levels.contains(small)) {
    site = small;
  } else if (field_levels.contains(tile)) {
    site = tile;
  } else {
    return base;
  }
  const MapPoint lot = Land::lot_point(site);
  return base + field_relief(p, {p.x - lot.x, p.y - lot.y}, site >= Land::CELL_COUNT ? 0.5 : 1.0);
}

// Heights are cached by exact coordinates, so a corner asked for again at the same point gets the
// very same height.
glm::vec3 Terrain::vertex_at(MapPoint p) const {
  check_revision();
  double h = 0.0;
  if (const double* at = heights_.find(p.x, p.y)) {
    h = *at;
  } else {
    h = ground_height(p);
    heights_.put(p.x, p.y, h);
  }
  return {static_cast<float>(p.x), static_cast<float>(h), static_cast<float>(p.y)};
}

double Terrain::wet_bed(MapPoint p) const {
  check_revision();
  if (const double* at = wet_beds_.find(p.x, p.y)) return *at;
  const double h = bed_height(p, true);
  wet_beds_.put(p.x, p.y, h);
  return h;
}

glm::vec3 Terrain::ground_normal(glm::vec3 v, Cell cell) const {
  // Ground at height zero is taken as level, which saves four height samples for each such vertex.
  if (std::abs(v.y) <= 0.0001f) return {0.0f, 1.0f, 0.0f};
  check_revision();
  if (const glm::vec3* at = bank_normals_.find(v.x, v.z)) return *at;
  // Furrows on a half-cell plot are 0.125 apart. Samples 0.06 to either side would span 0.12,
  // almost a full furrow, and miss its slope; 0.014 catches it.
  const double step = tilled_cells.contains(map_index(cell)) ? 0.014 : 0.06;
  const MapPoint p{v.x, v.z};
  const double dx = ground_height({p.x + step, p.y}) - ground_height({p.x - step, p.y});
  const double dz = ground_height({p.x, p.y + step}) - ground_height({p.x, p.y - step});
  const glm::vec3 n = glm::normalize(glm::dvec3(-dx, 2.0 * step, -dz));
  bank_normals_.put(v.x, v.z, n);
  return n;
}

// Interpolates over the flat triangle of the cell's n by n grid that holds p, not over the smooth
// height, and returns the normal in xyz and the height in w. The weights add up to 1: for w =
// (0.7, 0.2) they are 0.3, 0.5 and 0.2.
glm::vec4 Terrain::grass_surface(MapPoint p, Cell cell) const {
  const double n = tile_divisions(cell);
  const MapPoint corner{cell.x - 0.5, cell.y - 0.5};
  const MapPoint g{(p.x - corner.x) * n, (p.y - corner.y) * n};
  const MapPoint w{g.x - std::floor(g.x), g.y - std::floor(g.y)};
  const MapPoint a{corner.x + std::floor(g.x) / n, corner.y + std::floor(g.y) / n};
  const MapPoint b = w.x >= w.y ? MapPoint{a.x + 1.0 / n, a.y} : MapPoint{a.x, a.y + 1.0 / n};
  const MapPoint c{a.x + 1.0 / n, a.y + 1.0 / n};
  const double w0 = 1.0 - std::max(w.x, w.y), w1 = std::abs(w.x - w.y), w2 = std::min(w.x, w.y);
  const glm::vec3 va = vertex_at(a), vb = vertex_at(b), vc = vertex_at(c);
  const glm::dvec3 normal = w0 * glm::dvec3(ground_normal(va, cell)) +
                            w1 * glm::dvec3(ground_normal(vb, cell)) +
                            w2 * glm::dvec3(ground_normal(vc, cell));
  const glm::vec3 unit = glm::normalize(normal);
  const double height = w0 * va.y + w1 * vb.y + w2 * vc.y;
  return {unit, static_cast<float>(height)};
}

// In the river the result is held at no less than 0.1 below the waterline, however deep the bed
// goes.
double Terrain::walking_height(MapPoint p) const {
  const double h = ground_height(p);
  if (bed_height(p, true) < WATERLINE) return std::max(h, WATERLINE - 0.1);
  return h;
}

int Terrain::tile_divisions(Cell c) const {
  check_revision();
  const Cell origin{-APRON - 4, -APRON - 4};
  const Cell extent{map_size.x + 2 * APRON + 8, map_size.y + 2 * APRON + 8};
  const int gx = c.x - origin.x, gz = c.y - origin.y;
  std::int8_t* slot = nullptr;
  if (gx >= 0 && gz >= 0 && gx < extent.x && gz < extent.y) {
    if (division_grid_.empty())
      division_grid_.assign(static_cast<std::size_t>(extent.x) * extent.y, 0);
    slot = &division_grid_[static_cast<std::size_t>(gz) * extent.x + gx];
    // 0 marks an empty slot, which works because a count is at least 1.
    if (*slot > 0) return *slot;
  } else if (const auto at = divisions_.find(c); at != divisions_.end()) {
    return at->second;
  }
  int count = 1;
  bool road = false;
  if (tilled_cells.contains(map_index(c))) {
    count = web_mesh ? 8 : 16;
  } else {
    // Step -1 is the cell itself, then come its eight neighbours, so the cells beside a bank or
    // road are refined too. Water ends the search, since its count outranks the road's.
    for (int j = -1; j < 8; ++j) {
      const Cell n = j < 0 ? c : Cell{c.x + NEIGHBOR_STEPS[j].x, c.y + NEIGHBOR_STEPS[j].y};
      const int kind = sample_cell(n);
      if (kind == Land::WATER || kind == Land::DRY) {
        count = map_index(c) >= 0 ? DIVISIONS : 4;
        break;
      }
      road = road || kind == Land::STONE || kind == Land::EARTH;
    }
    if (web_mesh) count = std::max(1, count / 2);
    // The road minimum is applied after halving. A web cell by a road but away from water goes 1,
    // then 1 again, then up to 2.
    count = std::max(count, road ? (web_mesh ? 2 : 4) : 1);
  }
  ++division_count_;
  if (slot)
    *slot = static_cast<std::int8_t>(count);
  else
    divisions_.emplace(c, count);
  return count;
}

// Floor division keeps negative cells out of chunk 0: with chunks of 8, cell -1 belongs to chunk
// -1, where plain division would give 0.
Cell Terrain::chunk_of(Cell c) const {
  return {land_math::floor_div(c.x, chunk_size), land_math::floor_div(c.y, chunk_size)};
}

}  // namespace vellmar
