// WalkPath: the grid planner (open list kept sorted by bisection, pruned by the best complete
// cost) and the waypoint follower with its stall rule.
#include "game/vellmar/player/walk_path.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdint>

namespace vellmar {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The square root is exact on every compiler, unlike libm's hypot.
double length(MapPoint a, MapPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Approximate equality of two numbers: a relative tolerance of 1e-5, never below 1e-5.
bool near(double a, double b) {
  if (a == b) return true;
  const double tolerance = std::max(1e-5 * std::abs(a), 1e-5);
  return std::abs(a - b) < tolerance;
}

// A well-mixed hash of a word (the finaliser of splitmix64), so that points of round numbers,
// whose low bits are all zero, spread over the slots.
std::size_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::size_t>(z ^ (z >> 31));
}

struct Row {
  double estimate;
  std::int64_t i, j;
  double cost;
  std::uint64_t order = 0;
};

struct Node {
  double cost = INF;
  std::int64_t pi = 0, pj = 0;  // the parent cell
  std::uint32_t generation = 0;
};

// The cells met in one search, in a rectangle of the grid that grows to take every cell asked
// for (the caller's test bounds the search). A search clears it by a new generation, so that its
// room is kept from one search to the next.
class Nodes {
 public:
  void clear() {
    if (++generation_ == 0) {
      for (Node& n : nodes_) n.generation = 0;
      generation_ = 1;
    }
    // Re-anchored at the new start, the rectangle keeps its size.
    i0_ = -(w_ / 2);
    j0_ = -(h_ / 2);
  }
  // The cell's node, or null when it was never recorded.
  const Node* find(std::int64_t i, std::int64_t j) const {
    if (i < i0_ || j < j0_ || i >= i0_ + w_ || j >= j0_ + h_) return nullptr;
    const Node& n = nodes_[static_cast<std::size_t>((j - j0_) * w_ + (i - i0_))];
    return n.generation == generation_ ? &n : nullptr;
  }
  void put(std::int64_t i, std::int64_t j, Node node) {
    if (i < i0_ || j < j0_ || i >= i0_ + w_ || j >= j0_ + h_) grow(i, j);
    node.generation = generation_;
    nodes_[static_cast<std::size_t>((j - j0_) * w_ + (i - i0_))] = node;
  }

 private:
  void grow(std::int64_t i, std::int64_t j) {
    const std::int64_t ni0 = std::min(i0_, i - w_ / 2 - 8), nj0 = std::min(j0_, j - h_ / 2 - 8);
    const std::int64_t ni1 = std::max(i0_ + w_, i + w_ / 2 + 8);
    const std::int64_t nj1 = std::max(j0_ + h_, j + h_ / 2 + 8);
    std::vector<Node> grown(static_cast<std::size_t>((ni1 - ni0) * (nj1 - nj0)));
    for (std::int64_t y = 0; y < h_; ++y)
      for (std::int64_t x = 0; x < w_; ++x) {
        const Node& n = nodes_[static_cast<std::size_t>(y * w_ + x)];
        if (n.generation == generation_)
          grown[static_cast<std::size_t>((y + j0_ - nj0) * (ni1 - ni0) + (x + i0_ - ni0))] = n;
      }
    nodes_ = std::move(grown);
    i0_ = ni0;
    j0_ = nj0;
    w_ = ni1 - ni0;
    h_ = nj1 - nj0;
  }
  std::vector<Node> nodes_;
  std::int64_t i0_ = 0, j0_ = 0, w_ = 0, h_ = 0;
  std::uint32_t generation_ = 1;
};

}  // namespace

// The bits of a double (the web build's library has no std::bit_cast).
std::uint64_t bits_of(double v) {
  std::uint64_t out = 0;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

std::size_t hash_of(std::uint64_t x, std::uint64_t y) {
  return mix(x ^ (std::rotl(y, 32) * 0x9E3779B97F4A7C15ull));
}

std::size_t WalkPath::Samples::slot_of(MapPoint p) const {
  // Adding zero turns -0 into 0, so equal points share a slot.
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash_of(bits_of(p.x + 0.0), bits_of(p.y + 0.0)) & mask;
  while (slots_[at].generation == generation_ && !(slots_[at].p == p)) at = (at + 1) & mask;
  return at;
}

const double* WalkPath::Samples::find(MapPoint p) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[slot_of(p)];
  return slot.generation == generation_ ? &slot.rate : nullptr;
}

double& WalkPath::Samples::at(MapPoint p) {
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
    for (const Slot& s : old)
      if (s.generation == generation_) slots_[slot_of(s.p)] = s;
  }
  Slot& slot = slots_[slot_of(p)];
  if (slot.generation != generation_) {
    ++used_;
    slot = {p, -1.0, generation_};
  }
  return slot.rate;
}

void WalkPath::Samples::insert(MapPoint p, double rate) {
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
    for (const Slot& s : old)
      if (s.generation == generation_) slots_[slot_of(s.p)] = s;
  }
  Slot& slot = slots_[slot_of(p)];
  if (slot.generation != generation_) ++used_;
  slot = {p, rate, generation_};
}

void WalkPath::Samples::clear() {
  used_ = 0;
  if (++generation_ == 0) {
    for (Slot& s : slots_) s.generation = 0;
    generation_ = 1;
  }
}

void WalkPath::clear() {
  points.clear();
  index = 0;
  last = {INF, INF};
  stalled = 0.0;
}

double WalkPath::segment_cost(MapPoint a, MapPoint b, const Walkable& walkable, const Speed& speed,
                              Samples& samples) {
  const double len = length(a, b);
  const int n = std::max(1, static_cast<int>(std::ceil(len / SAMPLE_SPACING)));
  double cost = 0.0;
  for (int k = 1; k <= n; ++k) {
    const MapPoint p{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n};
    double& rate = samples.at(p);
    if (rate < 0.0) rate = !walkable(p) ? 0.0 : speed ? std::max(0.01, speed(p)) : 1.0;
    if (rate == 0.0) return INF;
    cost += (len / n) / rate;
  }
  return cost;
}

std::vector<MapPoint> WalkPath::corners(MapPoint start, const std::vector<MapPoint>& path) {
  std::vector<MapPoint> out;
  if (path.empty()) return out;
  MapPoint prev = start;
  MapPoint heading{0.0, 0.0};
  bool heading_known = false;
  for (const MapPoint p : path) {
    if (p == prev) continue;
    const double len = length(prev, p);
    const MapPoint d{(p.x - prev.x) / len, (p.y - prev.y) / len};
    if (heading_known && !(near(d.x, heading.x) && near(d.y, heading.y))) out.push_back(prev);
    heading = d;
    heading_known = true;
    prev = p;
  }
  out.push_back(path.back());
  return out;
}

bool WalkPath::plan(MapPoint start, MapPoint goal, const Walkable& walkable, const Speed& speed,
                    double max_rate, double step) {
  clear();
  if (!std::isfinite(goal.x) || !std::isfinite(goal.y) || !walkable(goal)) return false;
  // The tables and the open list keep their room between searches of one thread.
  thread_local Samples samples;
  thread_local Nodes nodes;
  thread_local std::vector<Row> open;
  samples.clear();
  nodes.clear();
  open.clear();
  auto point_of = [&](std::int64_t i, std::int64_t j) {
    return MapPoint{start.x + static_cast<double>(i) * step,
                    start.y + static_cast<double>(j) * step};
  };
  auto recorded = [&](std::int64_t i, std::int64_t j) {
    const Node* found = nodes.find(i, j);
    return found ? found->cost : INF;
  };
  // The open rows, smallest estimate first and among equal estimates the oldest first: the order
  // of a list kept sorted by bisection with new rows before their equals, as a heap.
  std::uint64_t inserted = 0;
  auto later = [](const Row& a, const Row& b) {
    return a.estimate > b.estimate || (a.estimate == b.estimate && a.order > b.order);
  };
  auto insert = [&](Row row) {
    row.order = inserted++;
    open.push_back(row);
    std::push_heap(open.begin(), open.end(), later);
  };
  nodes.put(0, 0, Node{0.0, 0, 0, 0});
  insert({length(start, goal) / max_rate, 0, 0, 0.0});
  double best = INF;
  std::int64_t end_i = 0, end_j = 0;
  bool found_end = false;
  const double reach = 1.42 * step;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const Row row = open.back();
    open.pop_back();
    if (!(row.estimate < best)) break;
    if (row.cost > recorded(row.i, row.j)) continue;
    const MapPoint p = point_of(row.i, row.j);
    if (length(p, goal) <= reach) {
      const double complete = row.cost + segment_cost(p, goal, walkable, speed, samples);
      if (complete < best) {
        best = complete;
        end_i = row.i;
        end_j = row.j;
        found_end = true;
      }
    }
    for (const Cell d : DIRECTIONS) {
      const std::int64_t ni = row.i + d.x, nj = row.j + d.y;
      const MapPoint q = point_of(ni, nj);
      const double lower = row.cost + length(p, q) / max_rate;
      const double known = recorded(ni, nj);
      if (!(lower < known)) continue;
      const double heuristic = length(q, goal) / max_rate;
      if (!(lower + heuristic < best)) continue;
      const double cost = row.cost + segment_cost(p, q, walkable, speed, samples);
      if (!(cost < known)) continue;
      nodes.put(ni, nj, Node{cost, row.i, row.j, 0});
      insert({cost + heuristic, ni, nj, cost});
    }
  }
  if (!found_end) return false;
  std::vector<MapPoint> path{goal};
  for (std::int64_t i = end_i, j = end_j; i != 0 || j != 0;) {
    path.push_back(point_of(i, j));
    const Node* node = nodes.find(i, j);
    i = node->pi;
    j = node->pj;
  }
  std::reverse(path.begin(), path.end());
  points = corners(start, path);
  return true;
}

MapPoint WalkPath::advance(MapPoint at, double seconds, double tolerance) {
  while (index < points.size() && length(at, points[index]) <= tolerance) ++index;
  if (index >= points.size()) return {0.0, 0.0};
  if (length(at, last) > STALL_DISTANCE) {
    last = at;
    stalled = 0.0;
  } else {
    stalled += seconds;
    if (stalled > STALL_SECONDS) {
      clear();
      return {0.0, 0.0};
    }
  }
  return {points[index].x - at.x, points[index].y - at.y};
}

}  // namespace vellmar
