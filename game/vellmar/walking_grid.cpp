// A* over the walking grid and the set of rail steps.
#include "game/vellmar/walking_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vellmar {

namespace {

// Finds walking paths with A* over an eight-way grid, and stores the directed rail steps that such
// paths may not take. set_solid, set_weight and fill shape the grid; path then reads it through
// is_solid and step_cost, where a rail step costs infinity. RailEdges answers from a byte of
// direction bits for cells on its grid, and from the set of steps for a start outside it.
constexpr double INF = std::numeric_limits<double>::infinity();

// The cost on open ground of weight 1: with dx 5 and dy 2 it is 2 diagonal and 3 straight steps.
// Weights below 1 can make it exceed the true cost, and the path found may then not be the
// cheapest.
double octile(Cell a, Cell b) {
  const int dx = std::abs(a.x - b.x);
  const int dy = std::abs(a.y - b.y);
  return std::max(dx, dy) + (WalkingGrid::DIAGONAL - 1.0) * std::min(dx, dy);
}

// Open-list entry: lowest f first, then lowest estimate (nearer the goal), then first pushed.
struct Open {
  double f;
  double h;
  std::uint32_t order;
  int id;
};

// The standard heap keeps its greatest entry in front, so the order is reversed: true means that a
// is taken after b.
bool later(const Open& a, const Open& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.h != b.h) return a.h > b.h;
  return a.order > b.order;
}

}  // namespace

int neighbour_direction(int dx, int dy) {
  for (int j = 0; j < 8; ++j) {
    if (NEIGHBOR_STEPS[j].x == dx && NEIGHBOR_STEPS[j].y == dy) return j;
  }
  return -1;
}

RailEdges::RailEdges(int width, int height)
    : width_(width), height_(height), masks_(static_cast<std::size_t>(width * height), 0) {}

// Only the step from-to is stored; the way back needs its own call, and cells that are not
// neighbours are ignored.
void RailEdges::add(Cell from, Cell to) {
  const int dir = neighbour_direction(to.x - from.x, to.y - from.y);
  if (dir < 0) return;
  steps_.insert({from.x, from.y, to.x, to.y});
  if (from.x >= 0 && from.y >= 0 && from.x < width_ && from.y < height_) {
    masks_[from.y * width_ + from.x] |= static_cast<std::uint8_t>(1u << dir);
  }
}

bool RailEdges::contains(Cell from, Cell to) const {
  const int dir = neighbour_direction(to.x - from.x, to.y - from.y);
  if (dir < 0) return false;
  if (from.x >= 0 && from.y >= 0 && from.x < width_ && from.y < height_) {
    return (masks_[from.y * width_ + from.x] >> dir) & 1u;
  }
  return steps_.count({from.x, from.y, to.x, to.y}) != 0;
}

WalkingGrid::WalkingGrid(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      solid_(static_cast<std::size_t>(width_ * height_), 0),
      weight_(static_cast<std::size_t>(width_ * height_), 1.0) {}

void WalkingGrid::set_solid(Cell c, bool solid) {
  if (in_bounds(c)) solid_[id(c)] = solid ? 1 : 0;
}

void WalkingGrid::set_weight(Cell c, double weight) {
  if (in_bounds(c)) weight_[id(c)] = weight;
}

void WalkingGrid::fill(bool solid, double weight) {
  std::fill(solid_.begin(), solid_.end(), solid ? 1 : 0);
  std::fill(weight_.begin(), weight_.end(), weight);
}

bool WalkingGrid::is_rail_edge(Cell from, Cell to) const {
  return rail_edges && rail_edges->contains(from, to);
}

bool WalkingGrid::crosses_rail(const std::vector<Cell>& path) const {
  if (!rail_edges) return false;
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (rail_edges->contains(path[i - 1], path[i])) return true;
  }
  return false;
}

// Only the entered cell's weight counts, so the same step can cost differently each way.
double WalkingGrid::step_cost(Cell from, Cell to) const {
  if (is_rail_edge(from, to)) return INF;
  const bool diagonal = from.x != to.x && from.y != to.y;
  return (diagonal ? DIAGONAL : 1.0) * weight(to);
}

std::vector<Cell> WalkingGrid::path(Cell from, Cell to) const {
  if (is_solid(from) || is_solid(to)) return {};
  if (from == to) return {from};
  const std::size_t n = solid_.size();
  std::vector<double> g(n, INF);
  std::vector<int> parent(n, -1);
  std::vector<std::uint8_t> closed(n, 0);
  std::vector<Open> open;
  open.reserve(256);
  std::uint32_t order = 0;
  const int start = id(from);
  const int goal = id(to);
  g[start] = 0.0;
  const double h0 = octile(from, to);
  open.push_back({h0, h0, order++, start});
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const Open top = open.back();
    open.pop_back();
    // A cheaper way to a cell pushes a new entry and leaves the old one in the heap; the old one
    // is dropped here.
    if (closed[top.id]) continue;
    closed[top.id] = 1;
    // The goal is final only when taken from the heap, as a cheaper way may still turn up after it
    // is first pushed.
    if (top.id == goal) break;
    const Cell here{top.id % width_, top.id / width_};
    for (int j = 0; j < 8; ++j) {
      const Cell next{here.x + NEIGHBOR_STEPS[j].x, here.y + NEIGHBOR_STEPS[j].y};
      if (is_solid(next)) continue;
      const int nid = id(next);
      if (closed[nid]) continue;
      // No corner cutting: a diagonal needs both side cells open.
      if ((j & 1) && (is_solid({next.x, here.y}) || is_solid({here.x, next.y}))) continue;
      const double cost = step_cost(here, next);
      if (!(cost < INF)) continue;
      const double tentative = g[top.id] + cost;
      if (!(tentative < g[nid])) continue;
      g[nid] = tentative;
      parent[nid] = top.id;
      const double h = octile(next, to);
      open.push_back({tentative + h, h, order++, nid});
      std::push_heap(open.begin(), open.end(), later);
    }
  }
  if (!closed[goal]) return {};
  std::vector<Cell> out;
  // The start keeps parent -1, which ends the walk back from the goal.
  for (int at = goal; at >= 0; at = parent[at]) out.push_back({at % width_, at / width_});
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace vellmar
