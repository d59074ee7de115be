// The cave map's generation: the rock fill, its smoothing, the core mound, the carved roads,
// halls and side paths, the rim, the clean passes, reachability, the distance fields, ponds and
// chokes; and the cache that shares each layout.
#include "game/vellmar/expedition/floors/map_gen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/expedition/floors/map_fields.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar::MapGen {

// Grows repeatable cave layouts from seeds. `choose` turns a floor into an archetype, seed and
// key, `generate` makes the map, and `build` keeps one finished record per key. Within `generate`,
// random rock is filled and smoothed, curves and halls are carved through it, and only then is the
// grid cleaned, cut down to what the entry reaches and measured. One random generator serves the
// whole run, so adding, removing or reordering a draw changes what follows for that seed. Grid
// cells hold 1 for rock and 0 for open.
const std::array<BiomeRule, 6> BIOME_RULES = {{
    {0.45, 5, 1.0, 1.0, 2.25, 0},
    {0.49, 5, 0.96, 1.04, 2.15, 0},
    {0.52, 6, 0.96, 1.0, 2.05, 0},
    {0.44, 5, 1.04, 0.98, 2.25, 3},
    {0.47, 5, 1.02, 1.02, 2.2, 0},
    {0.46, 5, 1.0, 1.0, 2.25, 0},
}};

// Points are relative to the map's centre. A row's position matters: `generate` treats 4, 5 and 6
// specially, and the same index picks the seed column.
const std::array<Archetype, 8> ARCHETYPES = {{
    {{-8, 21}, {10, -21}, {-11, 4}, {10, -5}, {-18, -9}, {18, 8}, "双谷环道"},
    {{9, 21}, {-10, -21}, {11, 3}, {-10, -6}, {18, -9}, {-18, 9}, "斜脊双岔"},
    {{0, 22}, {6, -22}, {-12, 4}, {12, -3}, {-18, -11}, {17, 11}, "中岛回廊"},
    {{-9, 21}, {-7, -21}, {12, 8}, {11, -9}, {-17, 1}, {19, -1}, "蛇行峡弯"},
    {{-3, 21}, {4, -21}, {-4, 7}, {3, -8}, {-17, -4}, {16, 2}, "葫芦双厅"},
    {{0, 21}, {-2, -21}, {0, 2}, {12, 1}, {-17, -7}, {17, -11}, "三岔矿厅"},
    {{-11, 19}, {-10, -19}, {10, 10}, {9, -10}, {-2, 0}, {18, 0}, "盘山折返"},
    {{10, 19}, {2, -21}, {-9, 10}, {-10, -8}, {16, -2}, {-18, 1}, "错台矿坪"},
}};

// Rows are biomes, columns archetypes. `choose` adds 97 per variant, so 12008 becomes 12202 for
// variant 2.
const std::array<std::array<int, 8>, 6> CURATED_SEEDS = {{
    {10027, 10102, 10227, 10302, 10411, 10519, 10607, 10723},
    {11019, 11102, 11205, 11303, 11417, 11529, 11613, 11709},
    {12008, 12126, 12226, 12310, 12421, 12507, 12619, 12703},
    {13011, 13119, 13212, 13301, 13409, 13517, 13623, 13711},
    {14001, 14126, 14222, 14329, 14413, 14505, 14617, 14721},
    {15005, 15122, 15224, 15323, 15409, 15513, 15627, 15715},
}};

namespace {

using land_math::floor_mod;
using land_math::rounded;
constexpr double PI = std::numbers::pi;
// The shift between floor points and grid space: added before carving, subtracted before a point
// is stored in the record.
constexpr MapPoint CENTRE{HALF, HALF};

MapPoint add(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint sub(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }
MapPoint scaled(MapPoint a, double k) { return {a.x * k, a.y * k}; }
MapPoint midpoint(MapPoint a, MapPoint b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }
double distance(MapPoint a, MapPoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}
std::size_t at(int gx, int gy) { return static_cast<std::size_t>(gy * SIZE + gx); }

// Sets every cell whose centre lies within r of c, never the two outer rows and columns.
void disk(std::vector<std::uint8_t>& cells, MapPoint c, double r, std::uint8_t value) {
  // The box is clamped before the loops, so a disk that runs off the map is trimmed and its
  // indices stay valid.
  const int x0 = std::max(2, static_cast<int>(std::floor(c.x - r - 1.0)));
  const int x1 = std::min(SIZE - 3, static_cast<int>(std::ceil(c.x + r + 1.0)));
  const int y0 = std::max(2, static_cast<int>(std::floor(c.y - r - 1.0)));
  const int y1 = std::min(SIZE - 3, static_cast<int>(std::ceil(c.y + r + 1.0)));
  const double r2 = r * r;
  for (int gy = y0; gy <= y1; ++gy) {
    for (int gx = x0; gx <= x1; ++gx) {
      const double dx = gx - c.x, dy = gy - c.y;
      if (dx * dx + dy * dy <= r2) cells[at(gx, gy)] = value;
    }
  }
}

// Holds references, so carving changes the caller's grids directly and both must outlive the
// carver.
struct Carver {
  std::vector<std::uint8_t>& grid;
  std::vector<std::uint8_t>& road;

  // A quadratic curve from p0 to p1 bent toward c (grid space), opened with a wavy radius; a
  // road curve also paves a narrower band. Every fourth sample joins the path as a floor point.
  void curve(MapPoint p0, MapPoint p1, MapPoint c, double radius, bool paved,
             std::vector<MapPoint>& path) {
    // About 2.4 samples per cell of straight distance, at least 16, so neighbouring disks overlap.
    // A span of 20 gives 48 samples and 13 path points; p1 itself joins the path only when the
    // sample count is a multiple of four.
    const int samples = std::max(16, static_cast<int>(distance(p0, p1) * 2.4));
    for (int i = 0; i <= samples; ++i) {
      const double t = static_cast<double>(i) / samples, u = 1.0 - t;
      const MapPoint p{p0.x * u * u + c.x * 2.0 * u * t + p1.x * t * t,
                       p0.y * u * u + c.y * 2.0 * u * t + p1.y * t * t};
      // The wave is zero at both ends, so a curve meets its halls at the plain radius and varies
      // by up to 0.28 between them.
      disk(grid, p, radius + 0.28 * engine::steady_sin(3.0 * PI * t), 0);
      // The paved band is 0.62 of the radius but at least 1.25: a radius of 2.25 paves about 1.4.
      if (paved) disk(road, p, std::max(1.25, 0.62 * radius), 1);
      if (i % 4 == 0) path.push_back(sub(p, CENTRE));
    }
  }
};

// The count of rock cells among the neighbours of (gx, gy), all eight or the four sides.
int rock_around(const std::vector<std::uint8_t>& g, int gx, int gy, bool sides_only) {
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx == 0 && dy == 0) || (sides_only && dx != 0 && dy != 0)) continue;
      // Cells are 0 or 1, so the sum is the count. Neighbours are read unchecked, so callers stay
      // at least one cell inside the border.
      n += g[at(gx + dx, gy + dy)];
    }
  }
  return n;
}

std::map<std::string, std::shared_ptr<const FloorMapRecord>>& cache() {
  static std::map<std::string, std::shared_ptr<const FloorMapRecord>> maps;
  return maps;
}
int g_builds = 0;

}  // namespace

// Tries five spots in a fixed order and keeps the first that pass, up to the target. It reads
// `wall_dist` and the hall points, so both must be filled in beforehand.
std::vector<MapPoint> pond_anchors(const FloorMapRecord& m, int pool_target) {
  std::vector<MapPoint> pools;
  if (pool_target <= 0) return pools;
  const auto wall_at = [&](MapPoint p) {
    const Cell c = _to_grid(p);
    return m.wall_dist[at(c.x, c.y)];
  };
  // The offsets are not mirrored with the halls.
  const std::array<MapPoint, 5> candidates = {
      add(midpoint(m.entry, m.mid_a), {-4.5, 0.0}),
      add(midpoint(m.mid_b, m.exit), {4.5, 0.0}),
      add(midpoint(m.mid_a, m.alcove_b), {0.0, 4.0}),
      add(scaled(m.alcove_a, 0.72), {0.0, 4.5}),
      add(scaled(m.alcove_b, 0.72), {0.0, -4.5}),
  };
  for (const MapPoint c : candidates) {
    if (static_cast<int>(pools.size()) >= pool_target) break;
    // The limits give a pond room from rock, then distance from the entry and exit (7), the middle
    // halls (6) and ponds already kept (8).
    if (wall_at(c) < 1.8) continue;
    if (distance(c, m.entry) < 7.0 || distance(c, m.exit) < 7.0) continue;
    if (distance(c, m.mid_a) < 6.0 || distance(c, m.mid_b) < 6.0) continue;
    if (std::any_of(pools.begin(), pools.end(), [&](MapPoint q) { return distance(c, q) < 8.0; }))
      continue;
    pools.push_back(c);
  }
  // When no spot passes, this midpoint is taken without the tests, so a positive target gives at
  // least one pond.
  if (pools.empty()) pools.push_back(midpoint(m.alcove_a, m.mid_a));
  return pools;
}

int FloorMapRecord::open_cells() const {
  return static_cast<int>(std::count(grid.begin(), grid.end(), std::uint8_t{0}));
}

Cell _to_grid(MapPoint p) {
  // Clamping to 2..SIZE - 3 means the result can index a grid, and so can its eight neighbours,
  // even for a point far off the map.
  return {std::clamp(rounded(p.x) + HALF, 2, SIZE - 3), std::clamp(rounded(p.y) + HALF, 2, SIZE - 3)};
}

LayoutChoice choose(int depth, int biome, bool coast, int layout_depth) {
  LayoutChoice c;
  c.biome = std::clamp(biome, 0, 5);
  // A positive `layout_depth` replaces the depth for the archetype only; mirroring and variant
  // still follow the real depth.
  const int layout = layout_depth > 0 ? layout_depth : depth;
  // Neighbouring depths get different archetypes, and each biome starts three further on. Depth 10
  // in biome 1 gives (9 + 3) mod 8 = 4.
  c.archetype = floor_mod(layout - 1 + 3 * c.biome, 8);
  // Depths 9 to 16 are mirrored, 17 to 24 are not, and so on in eights. Coast floors never are,
  // because the sea is fixed on the east side.
  c.flip = ((depth - 1) / 8) % 2 != 0 && !coast;
  // Changes every 16 depths and repeats after three: depths 1 to 16 give 0, 17 to 32 give 1, 33 to
  // 48 give 2, and 49 gives 0 again.
  c.variant = floor_mod((depth - 1) / 16, 3);
  c.seed = CURATED_SEEDS[static_cast<std::size_t>(c.biome)][static_cast<std::size_t>(c.archetype)] +
           97 * c.variant;
  char key[64];
  std::snprintf(key, sizeof key, "%d_%d_%d_%d_%d", c.biome, c.archetype, c.flip ? 1 : 0, c.variant,
                coast ? 1 : 0);
  c.key = key;
  // The shoreline in `generate` depends on the depth itself, so coast floors need it in the key or
  // they would share a map with another shore. Inland, depth acts only through the values already
  // in the key.
  if (coast) c.key += "_" + std::to_string(depth);
  return c;
}

FloorMapRecord generate(int depth, int biome, bool coast, int layout_depth) {
  const LayoutChoice choice = choose(depth, biome, coast, layout_depth);
  const BiomeRule& rule = BIOME_RULES[static_cast<std::size_t>(choice.biome)];
  const Archetype& arch = ARCHETYPES[static_cast<std::size_t>(choice.archetype)];
  const int a = choice.archetype;
  engine::Rng rng(static_cast<std::uint64_t>(choice.seed));

  FloorMapRecord out;
  out.size = SIZE;
  out.half = HALF;
  out.archetype = a;
  out.style = std::string(arch.style);
  out.mirrored = choice.flip;

  // 6-7. The halls, mirrored and kept off the shore; in grid space for the carving.
  std::array<MapPoint, 6> halls = {arch.entry, arch.exit,     arch.mid_a,
                                   arch.mid_b, arch.alcove_a, arch.alcove_b};
  // Limits follow the order of `halls`. On a coast floor an alcove at x = 18 moves to 14, clear of
  // the sea's rock.
  static constexpr std::array<double, 6> SHORE_LIMIT = {7, 8, 10, 12, 14, 14};
  for (std::size_t i = 0; i < halls.size(); ++i) {
    if (choice.flip) halls[i].x = -halls[i].x;
    if (coast) halls[i].x = std::min(halls[i].x, SHORE_LIMIT[i]);
  }
  out.entry = halls[0];
  out.exit = halls[1];
  out.mid_a = halls[2];
  out.mid_b = halls[3];
  out.alcove_a = halls[4];
  out.alcove_b = halls[5];
  const MapPoint entry = add(out.entry, CENTRE), exit = add(out.exit, CENTRE);
  const MapPoint mid_a = add(out.mid_a, CENTRE), mid_b = add(out.mid_b, CENTRE);
  const MapPoint alcove_a = add(out.alcove_a, CENTRE), alcove_b = add(out.alcove_b, CENTRE);

  // 8. The first fill: rock beyond a wavy rim and the border, on the sea side, and by chance.
  std::vector<std::uint8_t> grid(CELLS, 1);
  // The first draw. It is kept in the record's field because the rockfall line is shaped by the
  // same phase.
  out.phase = rng.range_real(0.0, 2.0 * PI);
  const double phase = out.phase;
  for (int gy = 0; gy < SIZE; ++gy) {
    for (int gx = 0; gx < SIZE; ++gx) {
      const double wx = gx - HALF, wy = gy - HALF;
      const double angle = engine::steady_atan2(wy, wx);
      const double rim = 22.8 + 1.8 * engine::steady_sin(3.0 * angle + phase) +
                         1.0 * engine::steady_cos(5.0 * angle - 0.7 * phase);
      const double nx = wx / (rim * rule.ax), ny = wy / (rim * rule.ay);
      const double r_norm = std::sqrt(nx * nx + ny * ny);
      std::uint8_t rock = 0;
      // Cells outside the rim, in the border or in the sea take no random draw, so the shape of
      // the rim also decides how many draws the fill uses.
      if (r_norm >= 1.0 || gx < 3 || gx >= SIZE - 3 || gy < 3 || gy >= SIZE - 3) {
        rock = 1;
      } else if (coast && wx > 19.5 + 1.5 * engine::steady_sin(0.22 * wy + 0.31 * depth)) {
        rock = 1;
      } else {
        // Rock grows likelier from 0.7 of the way to the rim, by up to 0.24 at the rim itself: a
        // base chance of 0.45 ends near 0.69.
        const double edge_bias = 0.24 * std::max(0.0, (r_norm - 0.7) / 0.3);
        rock = rng.fraction() < rule.wall_p + edge_bias ? 1 : 0;
      }
      grid[at(gx, gy)] = rock;
    }
  }

  // 9. Cellular smoothing.
  for (int step = 0; step < rule.ca_steps; ++step) {
    // Starts as solid rock, so the two outer rows and columns, which the loop skips, come out
    // closed after each step.
    std::vector<std::uint8_t> next(CELLS, 1);
    for (int gy = 2; gy <= SIZE - 3; ++gy) {
      for (int gx = 2; gx <= SIZE - 3; ++gx) {
        const int n = rock_around(grid, gx, gy, false);
        // With exactly four rock neighbours a cell keeps its state; five or more close it and
        // three or fewer open it. This gathers the noise into solid masses and caves.
        next[at(gx, gy)] = grid[at(gx, gy)] ? (n >= 4 ? 1 : 0) : (n >= 5 ? 1 : 0);
      }
    }
    grid.swap(next);
  }

  // 10-11. No road yet; the rock mound between the middle halls.
  std::vector<std::uint8_t> road(CELLS, 0);
  Carver carve{grid, road};
  MapPoint core = midpoint(mid_a, mid_b);
  // Both draws are made even for archetypes 4 and 5, which then replace the point, so the draws
  // after them keep their place in the sequence.
  core.x += rng.range_real(-1.6, 1.6);
  core.y += rng.range_real(-1.6, 1.6);
  if (a == 4) core = {HALF + (choice.flip ? -7.5 : 7.5), HALF};
  if (a == 5) core = {HALF + (choice.flip ? -6.5 : 6.5), 20.5};
  // Laid before the roads, so any road that passes through the mound still cuts its way open.
  disk(grid, core, rng.range_real(3.0, 4.2), 1);
  out.core = sub(core, CENTRE);

  // 12. The roads' control points.
  std::array<MapPoint, 4> controls = {midpoint(entry, mid_a), midpoint(mid_a, exit),
                                      midpoint(entry, mid_b), midpoint(mid_b, exit)};
  // Only x is moved, by up to 3.2, which bends the mostly north-south roads sideways. All four are
  // drawn even when an archetype uses just two.
  for (MapPoint& c : controls) c.x += rng.range_real(-3.2, 3.2);
  const auto [c1, c2, c3, c4] = controls;
  const double r = rule.road_r;

  // 13. The roads.
  if (a == 4) {
    // One main route runs through both middle halls in turn, and a paved loop by way of `alcove_b`
    // joins the same two halls.
    carve.curve(entry, mid_a, c1, r, true, out.main_path);
    carve.curve(mid_a, mid_b, midpoint(mid_a, mid_b), r * 0.85, true, out.main_path);
    carve.curve(mid_b, exit, c4, r, true, out.main_path);
    carve.curve(mid_a, alcove_b, add(midpoint(mid_a, alcove_b), {2.0, 3.0}), r * 0.88, true,
                out.branch_path);
    carve.curve(alcove_b, mid_b, add(midpoint(alcove_b, mid_b), {2.0, -3.0}), r * 0.88, true,
                out.branch_path);
  } else if (a == 6) {
    // The main route swings across the map towards `alcove_b` between the middle halls, while an
    // unpaved bypass links entry and exit through `alcove_a`.
    carve.curve(entry, mid_a, c1, r, true, out.main_path);
    carve.curve(mid_a, mid_b, {alcove_b.x - 1.5, HALF}, r, true, out.main_path);
    carve.curve(mid_b, exit, c4, r, true, out.main_path);
    carve.curve(entry, alcove_a, midpoint(entry, alcove_a), r * 0.82, false, out.branch_path);
    carve.curve(alcove_a, exit, midpoint(alcove_a, exit), r * 0.82, false, out.branch_path);
  } else {
    // Two routes lead from entry to exit: the main one through `mid_a` and a slightly narrower
    // branch through `mid_b`.
    carve.curve(entry, mid_a, c1, r, true, out.main_path);
    carve.curve(mid_a, exit, c2, r, true, out.main_path);
    carve.curve(entry, mid_b, c3, r * 0.92, true, out.branch_path);
    carve.curve(mid_b, exit, c4, r * 0.92, true, out.branch_path);
  }

  // 14. The halls, and the paved ground at the way in and the way on.
  disk(grid, entry, 4.1, 0);
  disk(grid, exit, 3.8, 0);
  disk(grid, mid_a, a == 5 ? 5.2 : 4.6, 0);
  disk(grid, mid_b, 4.4, 0);
  disk(grid, alcove_a, 3.6, 0);
  disk(grid, alcove_b, 3.5, 0);
  disk(road, entry, 2.3, 1);
  disk(road, exit, 2.2, 1);

  // 15. The side paths into the alcoves.
  MapPoint neck_a = midpoint(mid_a, alcove_a), neck_b = midpoint(mid_b, alcove_b);
  neck_a.y += rng.range_real(-2.2, 2.2);
  neck_b.y += rng.range_real(-2.2, 2.2);
  // The alcoves are reached by narrow, unpaved paths. They start from the middle halls, which the
  // roads already connect.
  carve.curve(mid_a, alcove_a, neck_a, 1.85, false, out.side_path);
  carve.curve(mid_b, alcove_b, neck_b, 1.85, false, out.side_path);
  out.alcove_necks = {sub(neck_a, CENTRE), sub(neck_b, CENTRE)};

  // 16. The rim, and the shore.
  for (int gy = 0; gy < SIZE; ++gy) {
    for (int gx = 0; gx < SIZE; ++gx) {
      const double x = gx - HALF, y = gy - HALF;
      // Comes after the carving so that rock is put back wherever a hall or curve broke through
      // the rim or into the sea. The shore wave matches the main one in `shore_x`, so open ground
      // ends 0.3 to 1.7 short of the waterline.
      if (std::sqrt(x * x + y * y) > MAX_RIM_RADIUS ||
          (coast && x > 20.5 + 1.4 * engine::steady_sin(0.22 * y + 0.31 * depth))) {
        grid[at(gx, gy)] = 1;
      }
    }
  }

  // 17. Two clean passes: lone rock opens, open cells boxed in by rock close.
  for (int pass = 0; pass < 2; ++pass) {
    // Decisions read the old grid and go into a copy, so the scan order has no effect on the
    // result.
    std::vector<std::uint8_t> next = grid;
    for (int gy = 2; gy <= SIZE - 3; ++gy) {
      for (int gx = 2; gx <= SIZE - 3; ++gx) {
        const int w4 = rock_around(grid, gx, gy, true);
        // Only the four sides count: rock with at most one rock side opens, and an open cell with
        // three or more closes. Two passes also catch cells that the first one exposes.
        if (grid[at(gx, gy)] && w4 <= 1) next[at(gx, gy)] = 0;
        if (!grid[at(gx, gy)] && w4 >= 3) next[at(gx, gy)] = 1;
      }
    }
    grid.swap(next);
  }

  // 18. The way in and the way on opened again.
  disk(grid, entry, 3.6, 0);
  disk(grid, exit, 3.4, 0);

  // 19. Only what the entry reaches stays open.
  {
    std::vector<std::uint8_t> reached(CELLS, 0);
    // The vector serves as the queue: `head` moves forward while new cells are appended. Marking a
    // cell when it is queued means each enters once, so the reserved space is enough.
    std::vector<Cell> queue;
    queue.reserve(CELLS);
    const Cell start = _to_grid(out.entry);
    reached[at(start.x, start.y)] = 1;
    queue.push_back(start);
    // Only side steps count, so two areas touching at a corner are not connected.
    static constexpr std::array<Cell, 4> STEPS = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const Cell c = queue[head];
      for (const Cell s : STEPS) {
        const int nx = c.x + s.x, ny = c.y + s.y;
        if (nx < 1 || ny < 1 || nx > SIZE - 2 || ny > SIZE - 2) continue;
        if (reached[at(nx, ny)] || grid[at(nx, ny)]) continue;
        reached[at(nx, ny)] = 1;
        queue.push_back({nx, ny});
      }
    }
    // Fills cut-off pockets with rock, which keeps the distance fields and the checks built on
    // them from treating unreachable ground as open.
    for (int i = 0; i < CELLS; ++i) {
      if (!grid[static_cast<std::size_t>(i)] && !reached[static_cast<std::size_t>(i)])
        grid[static_cast<std::size_t>(i)] = 1;
    }
  }

  // 20. The distance fields.
  out.wall_dist = chamfer(grid, 1);
  out.outside_dist = chamfer(grid, 0);
  const auto wall_at = [&](MapPoint p) {
    const Cell c = _to_grid(p);
    return out.wall_dist[at(c.x, c.y)];
  };

  // 21. Pond anchors.
  out.pools = pond_anchors(out, rule.pool_target);

  // 22. Chokes on the two routes, where a cover has room.
  for (const MapPoint c : {scaled(add(out.entry, out.mid_a), 0.52),
                           scaled(add(out.mid_a, out.exit), 0.48),
                           scaled(add(out.entry, out.mid_b), 0.52),
                           scaled(add(out.mid_b, out.exit), 0.48)}) {
    // The factors apply to the sum of two halls, so each spot is their midpoint moved 4 percent
    // away from the map's centre or towards it: a sum of (-20, 20) times 0.52 gives (-10.4, 10.4).
    // It is kept only with 1.6 or more to the nearest rock.
    if (wall_at(c) >= 1.6) out.chokes.push_back(c);
  }

  // 23. The rockfall line, and the finished grids.
  out.rockfall_cells = rockfall_cells(grid, out.exit, out.phase);
  out.grid = std::move(grid);
  out.road = std::move(road);
  return out;
}

std::shared_ptr<const FloorMapRecord> build(int depth, int biome, bool coast, int layout_depth) {
  const std::string key = choose(depth, biome, coast, layout_depth).key;
  auto& maps = cache();
  // Floors with equal keys get the same record, not a copy; it is const, so no caller can alter it
  // through this pointer for the others.
  if (const auto found = maps.find(key); found != maps.end()) return found->second;
  ++g_builds;
  auto record = std::make_shared<const FloorMapRecord>(generate(depth, biome, coast, layout_depth));
  maps.emplace(key, record);
  return record;
}

// Counts the layouts `build` had to make: cache hits and direct calls to `generate` do not raise
// it.
int builds() { return g_builds; }

}  // namespace vellmar::MapGen
