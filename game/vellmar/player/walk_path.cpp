// WalkPath: the grid planner (open list kept sorted by bisection, pruned by the best complete
// cost) and the waypoint follower with its stall rule.
#include "game/vellmar/player/walk_path.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace vellmar {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

double length(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Approximate equality of two numbers: a relative tolerance of 1e-5, never below 1e-5.
bool near(double a, double b) {
  if (a == b) return true;
  const double tolerance = std::max(1e-5 * std::abs(a), 1e-5);
  return std::abs(a - b) < tolerance;
}

std::int64_t key_of(std::int64_t i, std::int64_t j) {
  return (i << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(j));
}

struct Row {
  double estimate;
  std::int64_t i, j;
  double cost;
};

struct Node {
  double cost = INF;
  std::int64_t parent = 0;
  std::int64_t i = 0, j = 0;
};

}  // namespace

std::size_t WalkPath::PointHash::operator()(MapPoint p) const {
  const auto x = std::bit_cast<std::uint64_t>(p.x);
  const auto y = std::bit_cast<std::uint64_t>(p.y);
  return static_cast<std::size_t>(x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull + (x << 6)));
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
    auto found = samples.find(p);
    double rate;
    if (found != samples.end()) {
      rate = found->second;
    } else {
      rate = !walkable(p) ? 0.0 : speed ? std::max(0.01, speed(p)) : 1.0;
      samples.emplace(p, rate);
    }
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
  Samples samples;
  std::unordered_map<std::int64_t, Node> nodes;
  auto point_of = [&](std::int64_t i, std::int64_t j) {
    return MapPoint{start.x + static_cast<double>(i) * step, start.y + static_cast<double>(j) * step};
  };
  auto recorded = [&](std::int64_t key) {
    const auto found = nodes.find(key);
    return found == nodes.end() ? INF : found->second.cost;
  };
  // Largest estimate first, so the smallest is taken from the back; a new row goes before the
  // rows of equal estimate, so the oldest of them is taken first.
  std::vector<Row> open;
  auto insert = [&](const Row& row) {
    const auto at = std::partition_point(open.begin(), open.end(), [&](const Row& r) {
      return r.estimate > row.estimate;
    });
    open.insert(at, row);
  };
  nodes[key_of(0, 0)] = Node{0.0, key_of(0, 0), 0, 0};
  insert({length(start, goal) / max_rate, 0, 0, 0.0});
  double best = INF;
  std::int64_t end = 0;
  bool found_end = false;
  const double reach = 1.42 * step;
  while (!open.empty()) {
    const Row row = open.back();
    open.pop_back();
    if (!(row.estimate < best)) break;
    const std::int64_t key = key_of(row.i, row.j);
    if (row.cost > recorded(key)) continue;
    const MapPoint p = point_of(row.i, row.j);
    if (length(p, goal) <= reach) {
      const double complete = row.cost + segment_cost(p, goal, walkable, speed, samples);
      if (complete < best) {
        best = complete;
        end = key;
        found_end = true;
      }
    }
    for (const Cell d : DIRECTIONS) {
      const std::int64_t ni = row.i + d.x, nj = row.j + d.y;
      const std::int64_t nkey = key_of(ni, nj);
      const MapPoint q = point_of(ni, nj);
      const double lower = row.cost + length(p, q) / max_rate;
      const double known = recorded(nkey);
      if (!(lower < known)) continue;
      const double heuristic = length(q, goal) / max_rate;
      if (!(lower + heuristic < best)) continue;
      const double cost = row.cost + segment_cost(p, q, walkable, speed, samples);
      if (!(cost < known)) continue;
      nodes[nkey] = Node{cost, key, ni, nj};
      insert({cost + heuristic, ni, nj, cost});
    }
  }
  if (!found_end) return false;
  std::vector<MapPoint> path{goal};
  for (std::int64_t at = end; at != key_of(0, 0);) {
    const Node& node = nodes.at(at);
    path.push_back(point_of(node.i, node.j));
    at = node.parent;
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
