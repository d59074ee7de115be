// A* over the walking grid and the set of rail steps.
#include "game/vellmar/land/walking_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>

namespace vellmar {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

double octile(int dx, int dy) {
  dx = std::abs(dx);
  dy = std::abs(dy);
  return std::max(dx, dy) + (WalkingGrid::DIAGONAL - 1.0) * std::min(dx, dy);
}

// Open-list entry: lowest f first; among equal f the latest pushed, which is the deepest.
// The order makes the ranking total, so every heap pops the same sequence.
struct Open {
  double f;
  std::uint32_t order;
  int id;
};

bool before(const Open& a, const Open& b) {
  // Written without branches: the heap's sifting is the hot loop of every search.
  return (a.f < b.f) | ((a.f == b.f) & (a.order > b.order));
}

// The open list: entries sorted into buckets by f, the lowest non-empty bucket searched for its
// least entry; entries beyond the buckets' range wait in a heap. Pops come out in exactly the
// order of `before`, as from one heap, at a fraction of the cost: a bucket holds only a few
// entries of the search front.
class OpenBuckets {
 public:
  OpenBuckets() : buckets_(COUNT) {}

  bool empty() const { return size_ == 0 && far_.empty(); }

  void push(Open e) {
    if (!(e.f < COUNT * WIDTH)) {
      far_.push_back(e);
      std::push_heap(far_.begin(), far_.end(), after);
      return;
    }
    const int k = e.f > 0.0 ? static_cast<int>(e.f / WIDTH) : 0;
    buckets_[k].push_back(e);
    low_ = std::min(low_, k);
    high_ = std::max(high_, k);
    ++size_;
  }

  Open pop() {
    if (size_ == 0) {
      std::pop_heap(far_.begin(), far_.end(), after);
      const Open top = far_.back();
      far_.pop_back();
      return top;
    }
    while (buckets_[low_].empty()) ++low_;
    std::vector<Open>& v = buckets_[low_];
    std::size_t best = 0;
    for (std::size_t i = 1; i < v.size(); ++i) best = before(v[i], v[best]) ? i : best;
    const Open top = v[best];
    v[best] = v.back();
    v.pop_back();
    --size_;
    return top;
  }

  void clear() {
    for (int k = 0; k <= high_; ++k) buckets_[k].clear();
    far_.clear();
    low_ = COUNT - 1;
    high_ = -1;
    size_ = 0;
  }

 private:
  static constexpr double WIDTH = 0.0625;
  static constexpr int COUNT = 4096;
  static bool after(const Open& a, const Open& b) { return before(b, a); }
  std::vector<std::vector<Open>> buckets_;
  std::vector<Open> far_;
  int low_ = COUNT - 1;
  int high_ = -1;
  std::size_t size_ = 0;
};

// Search state reused between searches of one thread; a stamp marks what the current search
// has touched, so nothing is cleared between searches.
struct Scratch {
  std::vector<double> g;
  std::vector<int> parent;
  std::vector<std::uint32_t> seen;
  std::vector<std::uint32_t> closed;
  OpenBuckets open;
  std::uint32_t stamp = 0;

  void begin(std::size_t n) {
    if (g.size() < n) {
      g.resize(n);
      parent.resize(n);
      seen.assign(n, 0);
      closed.assign(n, 0);
    }
    if (++stamp == 0) {  // wrapped: forget every old mark
      std::fill(seen.begin(), seen.end(), 0);
      std::fill(closed.begin(), closed.end(), 0);
      stamp = 1;
    }
    open.clear();
  }
};

}  // namespace

int neighbour_direction(int dx, int dy) {
  // Indexed by (dy + 1) * 3 + (dx + 1).
  static constexpr int DIRECTION[9] = {7, 0, 1, 6, -1, 2, 5, 4, 3};
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return -1;
  return DIRECTION[(dy + 1) * 3 + (dx + 1)];
}

RailEdges::RailEdges(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      masks_(static_cast<std::size_t>(width_ * height_), 0) {}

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
      stride_(width_ + 2),
      solid_(static_cast<std::size_t>(stride_ * (height_ + 2)), 1),
      weight_(static_cast<std::size_t>(stride_ * (height_ + 2)), 1.0) {
  fill(false, 1.0);
}

void WalkingGrid::set_solid(Cell c, bool solid) {
  if (in_bounds(c)) solid_[id(c)] = solid ? 1 : 0;
}

void WalkingGrid::set_weight(Cell c, double weight) {
  if (in_bounds(c)) weight_[id(c)] = weight;
}

void WalkingGrid::fill(bool solid, double weight) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      solid_[id({x, y})] = solid ? 1 : 0;
      weight_[id({x, y})] = weight;
    }
  }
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

double WalkingGrid::step_cost(Cell from, Cell to) const {
  if (is_rail_edge(from, to)) return INF;
  const bool diagonal = from.x != to.x && from.y != to.y;
  return (diagonal ? DIAGONAL : 1.0) * weight(to);
}

std::vector<Cell> WalkingGrid::path(Cell from, Cell to) const {
  if (typeid(*this) != typeid(WalkingGrid)) {
    // A derived graph prices its own steps.
    return search(from, to, [this](Cell a, Cell b, int, int) { return step_cost(a, b); });
  }
  // The plain graph: the same rule as step_cost, read straight from the arrays.
  const RailEdges* rails =
      rail_edges && rail_edges->covers(width_, height_) ? rail_edges.get() : nullptr;
  if (rail_edges && !rails) {
    return search(from, to, [this](Cell a, Cell b, int, int) { return step_cost(a, b); });
  }
  return search(from, to, [this, rails](Cell a, Cell, int dir, int to_id) {
    if (rails && ((rails->mask(a.x, a.y) >> dir) & 1u)) return INF;
    return ((dir & 1) ? DIAGONAL : 1.0) * weight_[to_id];
  });
}

template <class Cost>
std::vector<Cell> WalkingGrid::search(Cell from, Cell to, const Cost& cost) const {
  if (is_solid(from) || is_solid(to)) return {};
  if (from == to) return {from};
  thread_local Scratch s;
  s.begin(solid_.size());
  const std::uint32_t stamp = s.stamp;
  double* const g = s.g.data();
  int* const parent = s.parent.data();
  std::uint32_t* const seen = s.seen.data();
  std::uint32_t* const closed = s.closed.data();
  const std::uint8_t* const solid = solid_.data();
  OpenBuckets& open = s.open;
  int offset[8];
  for (int j = 0; j < 8; ++j) offset[j] = NEIGHBOR_STEPS[j].y * stride_ + NEIGHBOR_STEPS[j].x;
  const int start = id(from);
  const int goal = id(to);
  g[start] = 0.0;
  parent[start] = -1;
  seen[start] = stamp;
  std::uint32_t order = 0;
  open.push({octile(to.x - from.x, to.y - from.y), order++, start});
  bool found = false;
  while (!open.empty()) {
    const int at = open.pop().id;
    if (closed[at] == stamp) continue;
    closed[at] = stamp;
    if (at == goal) {
      found = true;
      break;
    }
    const Cell here{at % stride_ - 1, at / stride_ - 1};
    const double g_here = g[at];
    for (int j = 0; j < 8; ++j) {
      const int nid = at + offset[j];
      if (solid[nid] || closed[nid] == stamp) continue;
      // No corner cutting: a diagonal needs both side cells open.
      if ((j & 1) &&
          (solid[at + NEIGHBOR_STEPS[j].x] || solid[at + NEIGHBOR_STEPS[j].y * stride_])) {
        continue;
      }
      const Cell next{here.x + NEIGHBOR_STEPS[j].x, here.y + NEIGHBOR_STEPS[j].y};
      const double step = cost(here, next, j, nid);
      if (!(step < INF)) continue;
      const double tentative = g_here + step;
      if (seen[nid] == stamp && !(tentative < g[nid])) continue;
      seen[nid] = stamp;
      g[nid] = tentative;
      parent[nid] = at;
      open.push({tentative + octile(to.x - next.x, to.y - next.y), order++, nid});
    }
  }
  if (!found) return {};
  std::vector<Cell> out;
  for (int at = goal; at >= 0; at = parent[at]) out.push_back({at % stride_ - 1, at / stride_ - 1});
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace vellmar
