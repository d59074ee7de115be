// The floor's state as laid, its walkable cells, and the collision, sight and passage tests.
#include "game/vellmar/expedition/floors/range_landscape.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar {

// Lays one floor and answers geometry queries on it. Laying takes a generated map, or the fixed
// camp layout, then places sites, then ponds, then derives the walkable cells, and hands all but
// those cells to the ground builder. Each later step reads what the earlier ones stored in the
// members, so their order matters. Queries combine two obstacles: the railing, which is the edge
// of the walkable unit cells, and the capsule barriers in the cover list. The passage test merges
// both into one grid and searches it from entrance to gate.
const std::array<std::string_view, 6> RangeLandscape::BIOMES = {
    "RANGE_UI_BIOMES_BAMBOO", "RANGE_UI_BIOMES_RED_ROCK", "RANGE_UI_BIOMES_MOSS",
    "RANGE_UI_BIOMES_REEDS",  "RANGE_UI_BIOMES_PINES",    "RANGE_UI_BIOMES_SUMMIT"};
// Both tables are indexed by the biome number 0..5 that lay computes; row 3 is the biome that gets
// ponds.
const std::array<std::string_view, 6> RangeLandscape::FLORA = {"bamboo", "bush", "outcrop",
                                                               "weed",   "tree", "rubble"};

namespace {

using land_math::rounded;

double length(double x, double y) { return std::sqrt(x * x + y * y); }
double distance(MapPoint a, MapPoint b) { return length(a.x - b.x, a.y - b.y); }
double dot(MapPoint a, MapPoint b) { return a.x * b.x + a.y * b.y; }
MapPoint sub(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }

// One empty record shared by all landscapes, so map_data can be dereferenced on a camp floor and
// before the first lay.
const std::shared_ptr<const MapGen::FloorMapRecord>& empty_map() {
  static const auto empty = std::make_shared<const MapGen::FloorMapRecord>();
  return empty;
}

// Squared distance from p to the segment a-b.
double segment_distance2(MapPoint p, MapPoint a, MapPoint b) {
  const MapPoint ab = sub(b, a), ap = sub(p, a);
  const double len2 = dot(ab, ab);
  // Clamping t keeps the nearest point on the segment, and a zero-length segment uses t = 0, its
  // single point, instead of dividing by zero.
  const double t = len2 > 0.0 ? std::clamp(dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
  const double dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
  return dx * dx + dy * dy;
}

// Squared distance between the closest points of segments p1-q1 and p2-q2.
double segments_distance2(MapPoint p1, MapPoint q1, MapPoint p2, MapPoint q2) {
  // Here s runs along p1-q1 and t along p2-q2, both 0..1. For (0,0)-(4,0) against (2,1)-(2,3), s
  // is 0.5 and t comes out at -0.5, is clamped to 0, and the result is 1.
  const MapPoint d1 = sub(q1, p1), d2 = sub(q2, p2), r = sub(p1, p2);
  const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  constexpr double EPS = 1e-12;
  double s = 0.0, t = 0.0;
  if (a <= EPS && e <= EPS) return dot(r, r);
  if (a <= EPS) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = dot(d1, r);
    if (e <= EPS) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = dot(d1, d2), denom = a * e - b * b;
      // Parallel segments make denom vanish; any s is then a valid start, so 0 is taken and t is
      // solved from it.
      s = denom > EPS ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      // Once t is clamped to an end, s is no longer the nearest for it and must be solved again.
      if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  const double dx = p1.x + d1.x * s - (p2.x + d2.x * t);
  const double dy = p1.y + d1.y * s - (p2.y + d2.y * t);
  return dx * dx + dy * dy;
}

}  // namespace

// The cell grid has its full size from the start, so is_trail can index it before any floor is
// laid and finds nothing walkable.
RangeLandscape::RangeLandscape() : map_data(empty_map()), trail_(SPAN * SPAN, 0) {}

void RangeLandscape::lay(int depth, int layout_depth) {
  floor_number = depth;
  // Twenty floors share a biome: 1 to 20 give 0, 21 to 40 give 1, and everything from 101 up stays
  // at 5.
  const int biome = std::clamp((depth - 1) / 20, 0, 5);
  const bool camp_floor = depth % 10 == 0;
  const int raiders = Encounters::camp(depth);
  cover.clear();
  pools.clear();
  elevator_cart = {};
  if (camp_floor) {
    map_data = empty_map();
    entry_point = CAMP_ENTRY;
    exit_point = CAMP_EXIT;
    camp_point = {};
    sites = FloorSites::sites(depth);
  } else {
    map_data = MapGen::build(depth, biome, Encounters::coast(depth), layout_depth);
    entry_point = map_data->entry;
    exit_point = map_data->exit;
    camp_point = raiders > 0 ? map_data->mid_b : MapPoint{};
    // Needs map_data in place, and must come before the ponds, which keep their distance from the
    // sites.
    sites = _design_sites_from_ca(depth, biome, FloorSites::sites(depth));
    if (biome == 3) {
      for (const MapPoint anchor : map_data->pools) {
        // Each pond is stored before the next anchor is tried, so the search also keeps the ponds
        // apart. An anchor with no fitting spot yields no pond.
        if (const auto pond = _pond_with_bank(anchor)) pools.push_back(*pond);
      }
    }
  }
  // Must follow the ponds, whose cells are taken out of the walkable set.
  rebuild_trail_cells();
  FloorGroundPlan plan;
  plan.depth = depth;
  plan.biome = biome;
  plan.camp = camp_floor;
  plan.coast = !camp_floor && Encounters::coast(depth);
  plan.map = camp_floor ? nullptr : map_data.get();
  plan.sites = &sites;
  plan.ponds = &pools;
  if (!camp_floor && raiders > 0) plan.raider_camp = camp_point;
  ground = lay_ground(plan);
}

int RangeLandscape::trail_count() const {
  return static_cast<int>(std::count(trail_.begin(), trail_.end(), std::uint8_t{1}));
}

std::vector<Cell> RangeLandscape::trail_cells() const {
  std::vector<Cell> out;
  for (int y = 0; y < SPAN; ++y) {
    for (int x = 0; x < SPAN; ++x) {
      if (trail_[static_cast<std::size_t>(y * SPAN + x)]) out.push_back({x + LOW, y + LOW});
    }
  }
  return out;
}

void RangeLandscape::set_trail(Cell c, bool walkable) {
  // A coordinate below LOW turns into a huge unsigned value, so one comparison covers both ends: x
  // = -29 gives 4294967295 and the write is ignored.
  const unsigned x = static_cast<unsigned>(c.x - LOW), y = static_cast<unsigned>(c.y - LOW);
  if (x < unsigned(SPAN) && y < unsigned(SPAN)) {
    trail_[static_cast<std::size_t>(y * SPAN + x)] = walkable ? 1 : 0;
  }
}

void RangeLandscape::rebuild_trail_cells() {
  // The loop below only switches cells on, so the previous floor's cells have to be cleared first.
  std::fill(trail_.begin(), trail_.end(), std::uint8_t{0});
  const bool camp_floor = map_data->empty();
  for (int y = LOW; y < LOW + SPAN; ++y) {
    for (int x = LOW; x < LOW + SPAN; ++x) {
      bool walkable = false;
      if (camp_floor) {
        // The sum cuts the square's corners: (5, 3) is walkable, (5, 4) is not.
        walkable = std::abs(x) <= 5 && std::abs(y) <= 5 && std::abs(x) + std::abs(y) <= 8;
      } else {
        walkable = !map_data->rock(x + MapGen::HALF, y + MapGen::HALF);
        const MapPoint p{double(x), double(y)};
        for (const MapPoint pond : pools) {
          if (FloorSites::in_pond(p, pond)) walkable = false;
        }
      }
      if (walkable) set_trail({x, y}, true);
    }
  }
}

double RangeLandscape::elevation(MapPoint p) const {
  return ground.relief.rise({p.x + OFFSET.x, p.y + OFFSET.y});
}

void RangeLandscape::barrier(MapPoint a, MapPoint b, double r, std::string_view impact) {
  cover.push_back({a, b, r, std::string(impact)});
}

MapPoint RangeLandscape::closest(MapPoint p, const BarrierRecord& barrier) {
  const MapPoint ab = sub(barrier.b, barrier.a);
  const double len2 = dot(ab, ab);
  if (len2 <= 0.0) return barrier.a;
  const double t = std::clamp(dot(sub(p, barrier.a), ab) / len2, 0.0, 1.0);
  return {barrier.a.x + ab.x * t, barrier.a.y + ab.y * t};
}

bool RangeLandscape::outside_fence(MapPoint p, double margin) const {
  const Cell cell{rounded(p.x), rounded(p.y)};
  if (!is_trail(cell)) return true;
  // A body wholly inside its own walkable cell needs no look at the neighbours: 0.2 off centre
  // with margin 0.23 gives 0.43, under the half width 0.5.
  if (std::max(std::abs(p.x - cell.x), std::abs(p.y - cell.y)) + margin < 0.5) return false;
  const int x0 = static_cast<int>(std::floor(p.x - margin + 0.5));
  const int x1 = static_cast<int>(std::floor(p.x + margin + 0.5));
  const int y0 = static_cast<int>(std::floor(p.y - margin + 0.5));
  const int y1 = static_cast<int>(std::floor(p.y + margin + 0.5));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (is_trail({x, y})) continue;
      // The gap from p to the cell's square, not to its centre, so corners are rounded by the
      // margin. At x = 3.3 with margin 0.23 the range reaches cell 4, whose gap is 0.2; if that
      // cell is not walkable the body is outside.
      const double gx = std::max(std::abs(p.x - x) - 0.5, 0.0);
      const double gy = std::max(std::abs(p.y - y) - 0.5, 0.0);
      if (gx * gx + gy * gy <= margin * margin) return true;
    }
  }
  return false;
}

bool RangeLandscape::blocked(MapPoint p, double margin) const {
  if (outside_fence(p, margin)) return true;
  for (const BarrierRecord& b : cover) {
    const double reach = b.r + margin;
    // Strict, so a body that just touches a barrier is not blocked, while touching a closed cell
    // counts as outside.
    if (segment_distance2(p, b.a, b.b) < reach * reach) return true;
  }
  return false;
}

bool RangeLandscape::occludes(MapPoint a, MapPoint b) const {
  const double span = distance(a, b);
  if (span < 1e-9) return blocked(a, 0.0);
  // Railing samples lie at most 0.32 apart: a span of 1 gives 4 samples at steps of 0.25. The
  // start point itself is not sampled; the barriers below are tested exactly, without samples.
  const int samples = std::max(1, static_cast<int>(std::ceil(span / 0.32)));
  for (int i = 1; i <= samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    if (outside_fence({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, 0.0)) return true;
  }
  for (const BarrierRecord& bar : cover) {
    if (segments_distance2(a, b, bar.a, bar.b) < bar.r * bar.r) return true;
  }
  return false;
}

bool RangeLandscape::in_doorway(MapPoint p) const {
  for (const FloorSiteRecord& site : sites) {
    if (site.kind != 'H') continue;
    // Offsets are divided by the scale to compare in model units; at 0.5 the zone is 0.925 to
    // either side and 0.5 to 2.55 south of the site.
    const double ox = (p.x - site.p.x) / SHELTER_SCALE, oy = (p.y - site.p.y) / SHELTER_SCALE;
    if (std::abs(ox) < 1.85 && oy > 1.0 && oy < 5.1) return true;
  }
  return false;
}

// The qualified name reaches the free function, which this member would otherwise hide.
double RangeLandscape::shore_x(double y) const { return vellmar::shore_x(y, floor_number); }

std::vector<FloorSiteRecord> RangeLandscape::_design_sites_from_ca(
    int depth, int biome, const std::vector<FloorSiteRecord>& entries) const {
  char ruin = 0;
  std::vector<char> covers;
  for (const FloorSiteRecord& e : entries) {
    if (FloorSites::is_ruin(e.kind) && !ruin) ruin = e.kind;
    if (FloorSites::is_cover(e.kind)) covers.push_back(e.kind);
  }
  const bool raiders = Encounters::camp(depth) > 0;
  if (raiders && !ruin) ruin = 's';
  const MapGen::FloorMapRecord& map = *map_data;
  std::vector<FloorSiteRecord> out;
  const bool rocky = biome == 1 || biome == 3 || biome == 5;
  out.push_back({map.core, rocky ? 'r' : 'h', depth % 2 == 0, biome});
  if (ruin) out.push_back({map.mid_a, ruin, false, biome});
  // Cover k belongs to choke k. A choke too near the ruin or the raider camp is skipped together
  // with its cover, which does not move on to the next choke.
  const std::size_t pairs = std::min(covers.size(), map.chokes.size());
  for (std::size_t k = 0; k < pairs; ++k) {
    const MapPoint choke = map.chokes[k];
    if (ruin && distance(choke, map.mid_a) < 5.2) continue;
    if (raiders && distance(choke, map.mid_b) < 5.2) continue;
    const int i = static_cast<int>(k) + 1;
    out.push_back({choke, covers[k], (depth + i) % 2 == 0, biome});
  }
  return out;
}

std::optional<MapPoint> RangeLandscape::_pond_with_bank(MapPoint anchor) const {
  const MapGen::FloorMapRecord& map = *map_data;
  const bool raiders = Encounters::camp(floor_number) > 0;
  constexpr double TAU = 2.0 * std::numbers::pi;
  for (int r = 0; r <= 12; ++r) {
    // Ring r has 6r candidates, about one floor point apart, and the anchor itself is ring 0. The
    // first fit wins, so the pond lands on the innermost ring that has room.
    const int steps = std::max(1, 6 * r);
    for (int s = 0; s < steps; ++s) {
      const double a = TAU * s / steps;
      const MapPoint c{double(rounded(anchor.x + engine::steady_cos(a) * r)),
                       double(rounded(anchor.y + engine::steady_sin(a) * r))};
      if (MapGen::sample_dist(map, c) < 3.8) continue;
      if (distance(c, entry_point) < 6.0 || distance(c, exit_point) < 6.0) continue;
      if (std::any_of(sites.begin(), sites.end(),
                      [&](const FloorSiteRecord& site) { return distance(c, site.p) < 6.0; }))
        continue;
      if (std::any_of(pools.begin(), pools.end(),
                      [&](MapPoint pond) { return distance(c, pond) < 7.0; }))
        continue;
      if (raiders && distance(c, map.mid_b) < 5.0) continue;
      bool banked = true;
      for (int i = 0; i < 16 && banked; ++i) {
        const double b = TAU * i / 16.0;
        // Sixteen points on an ellipse around the pond must keep 0.95 from rock, leaving a bank
        // all round. Points beyond the grid read 0 and fail.
        banked = MapGen::sample_dist(map, {c.x + 3.65 * engine::steady_cos(b), c.y + 2.95 * engine::steady_sin(b)}) >=
                 0.95;
      }
      if (banked) return c;
    }
  }
  return std::nullopt;
}

void RangeLandscape::_trail_barrier(const FloorSiteRecord& site) {
  const MapPoint axis = site.vertical ? MapPoint{0.0, 1.0} : MapPoint{1.0, 0.0};
  barrier({site.p.x - 1.72 * axis.x, site.p.y - 1.72 * axis.y},
          {site.p.x + 1.72 * axis.x, site.p.y + 1.72 * axis.y}, 0.29,
          site.kind == 'w' ? "stone_hit" : "wood_hit");
}

bool RangeLandscape::_passage_open() const {
  std::vector<std::uint8_t> open = trail_;
  for (const BarrierRecord& b : cover) {
    const double reach = b.r + BODY_RADIUS;
    // The extra 0.25 covers the walk between cell centres. On a unit step the squared distance to
    // a barrier point can drop by at most 0.25 below the smaller end value, so two open neighbours
    // keep the whole step at least reach away. For a radius of 0.29, reach is 0.52 and the limit
    // 0.5204.
    const double limit = reach * reach + 0.25;
    const double widen = std::sqrt(limit);
    const int x0 = std::max(LOW, static_cast<int>(std::floor(std::min(b.a.x, b.b.x) - widen)));
    const int x1 = std::min(LOW + SPAN - 1, static_cast<int>(std::ceil(std::max(b.a.x, b.b.x) + widen)));
    const int y0 = std::max(LOW, static_cast<int>(std::floor(std::min(b.a.y, b.b.y) - widen)));
    const int y1 = std::min(LOW + SPAN - 1, static_cast<int>(std::ceil(std::max(b.a.y, b.b.y) + widen)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (segment_distance2({double(x), double(y)}, b.a, b.b) < limit) {
          open[static_cast<std::size_t>((y - LOW) * SPAN + (x - LOW))] = 0;
        }
      }
    }
  }
  const Cell start{rounded(entry_point.x), rounded(entry_point.y)};
  const Cell goal{rounded(exit_point.x), rounded(exit_point.y)};
  const auto index = [](Cell c) -> int {
    const unsigned x = static_cast<unsigned>(c.x - LOW), y = static_cast<unsigned>(c.y - LOW);
    return x < unsigned(SPAN) && y < unsigned(SPAN) ? int(y * SPAN + x) : -1;
  };
  const int from = index(start), to = index(goal);
  if (from < 0 || to < 0 || !open[std::size_t(from)] || !open[std::size_t(to)]) return false;
  std::vector<int> queue{from};
  queue.reserve(open.size());
  // Closing a cell as it is queued marks it visited, so no cell enters the queue twice.
  open[std::size_t(from)] = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int at = queue[head];
    if (at == to) return true;
    const int x = at % SPAN, y = at / SPAN;
    // The column checks stop a step from wrapping into the neighbouring row. Diagonals are left
    // out, since the clearance above holds for unit steps.
    const int next[4] = {x + 1 < SPAN ? at + 1 : -1, x > 0 ? at - 1 : -1,
                         y + 1 < SPAN ? at + SPAN : -1, y > 0 ? at - SPAN : -1};
    for (const int n : next) {
      if (n < 0 || !open[std::size_t(n)]) continue;
      open[std::size_t(n)] = 0;
      queue.push_back(n);
    }
  }
  return false;
}

bool RangeLandscape::_fit_trail_barrier(FloorSiteRecord& site) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    _trail_barrier(site);
    const bool open = _passage_open();
    // The barrier is only a trial and is removed on success too; the caller adds the real one with
    // the axis left in site.
    cover.pop_back();
    if (open) return true;
    site.vertical = !site.vertical;
  }
  return false;  // turned twice: back on its first axis
}

}  // namespace vellmar
