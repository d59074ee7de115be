// Reading the cave map: its distance fields, the rockfall line and the samplers at floor points.
#include "game/vellmar/expedition/floors/map_fields.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar::MapGen {

namespace {

// Turns a finished rock grid into distances and answers questions about it at floor points.
// `chamfer` makes the fields that `sample_dist` and `sample_outside_dist` later read through
// `bilinear`, and `rockfall_cells` works on the grid directly. Floor points have their origin at
// the map's centre and are shifted by HALF into grid space. `at` does no range check, so the
// callers keep their indices inside the grid.
std::size_t at(int gx, int gy) { return static_cast<std::size_t>(gy * SIZE + gx); }

// A field read bilinearly at a floor point, `outside` beyond the last blendable cell.
double bilinear(const std::vector<float>& field, MapPoint p, double outside) {
  const double fx = p.x + HALF, fy = p.y + HALF;
  const double bx = std::floor(fx), by = std::floor(fy);
  // The blend also reads the cells at +1, so a point exactly on the last row or column already
  // counts as outside.
  if (bx < 0.0 || by < 0.0 || bx >= SIZE - 1 || by >= SIZE - 1) return outside;
  const int x0 = static_cast<int>(bx), y0 = static_cast<int>(by);
  const double tx = fx - bx, ty = fy - by;
  const double a = field[at(x0, y0)], b = field[at(x0 + 1, y0)];
  const double c = field[at(x0, y0 + 1)], d = field[at(x0 + 1, y0 + 1)];
  const double north = a + (b - a) * tx, south = c + (d - c) * tx;
  return north + (south - north) * ty;
}

}  // namespace

std::vector<float> chamfer(const std::vector<std::uint8_t>& grid, std::uint8_t target) {
  std::vector<float> d(static_cast<std::size_t>(CELLS));
  // 99 marks a cell not reached yet; if the grid holds no target, every value stays 99.
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = grid[i] == target ? 0.0f : 99.0f;
  constexpr float DIAGONAL = 1.414f;
  // This sweep carries distances from the left and above, the next one from the right and below;
  // both are needed to cover all directions. Skipping the outer ring keeps the neighbour reads in
  // range. A cell two across and one down from its target gets 2.414.
  for (int y = 1; y <= SIZE - 2; ++y) {
    for (int x = 1; x <= SIZE - 2; ++x) {
      float& v = d[at(x, y)];
      if (v == 0.0f) continue;
      v = std::min({v, d[at(x - 1, y)] + 1.0f, d[at(x, y - 1)] + 1.0f,
                    d[at(x - 1, y - 1)] + DIAGONAL, d[at(x + 1, y - 1)] + DIAGONAL});
    }
  }
  for (int y = SIZE - 2; y >= 1; --y) {
    for (int x = SIZE - 2; x >= 1; --x) {
      float& v = d[at(x, y)];
      if (v == 0.0f) continue;
      v = std::min({v, d[at(x + 1, y)] + 1.0f, d[at(x, y + 1)] + 1.0f,
                    d[at(x + 1, y + 1)] + DIAGONAL, d[at(x - 1, y + 1)] + DIAGONAL});
    }
  }
  return d;
}

std::vector<Cell> rockfall_cells(const std::vector<std::uint8_t>& grid, MapPoint exit_pos,
                                 double phase) {
  std::vector<Cell> best;
  int best_cost = 0;
  std::vector<Cell> line;
  // Each band is a wavy line lying 6 to 11 cells beyond the exit in y, and its cost is the number
  // of open cells it crosses.
  for (int band = 6; band <= 11; ++band) {
    line.clear();
    int cost = 0;
    int previous = 0;
    for (int gx = 1; gx <= SIZE - 2; ++gx) {
      const double wx = gx - HALF;
      const int row = HALF + land_math::rounded(exit_pos.y + band +
                                                1.8 * engine::steady_sin(0.23 * wx + phase) +
                                                0.85 * engine::steady_sin(0.51 * wx - phase));
      // Starting each column at the previous column's row keeps the line joined side to side.
      // Going from row 10 to 13 adds rows 10, 11, 12 and 13 in the new column.
      const int from = gx == 1 ? row : previous;
      const int step = row >= from ? 1 : -1;
      for (int gy = from;; gy += step) {
        line.push_back({gx - HALF, gy - HALF});
        // Cells above or below the grid stay in the line but add no cost. If no band crosses open
        // floor, the result is empty.
        if (gy >= 0 && gy < SIZE && grid[at(gx, gy)] == 0) ++cost;
        if (gy == row) break;
      }
      previous = row;
    }
    // The cheapest band that crosses open floor; the nearer one on a tie.
    if (cost > 0 && (best_cost == 0 || cost < best_cost)) {
      best_cost = cost;
      best = line;
    }
  }
  return best;
}

double sample_dist(const FloorMapRecord& record, MapPoint p) {
  // Without a map each point reads as 10 from rock; with one, a point off the grid reads as 0, as
  // if in rock.
  if (record.empty()) return 10.0;
  return bilinear(record.wall_dist, p, 0.0);
}

double sample_outside_dist(const FloorMapRecord& record, MapPoint p) {
  // The opposite defaults of `sample_dist`: no map counts as open floor, and off the grid counts
  // as 8 deep into rock.
  if (record.empty()) return 0.0;
  return bilinear(record.outside_dist, p, 8.0);
}

bool is_road(const FloorMapRecord& record, MapPoint p) {
  if (record.empty()) return false;
  // Takes the nearest cell instead of blending, since a road cell is a yes or no.
  const int gx = land_math::rounded(p.x) + HALF, gy = land_math::rounded(p.y) + HALF;
  if (gx < 0 || gy < 0 || gx >= SIZE || gy >= SIZE) return false;
  return record.road[at(gx, gy)] != 0;
}

}  // namespace vellmar::MapGen
