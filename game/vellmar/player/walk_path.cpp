// WalkPath: the grid planner (open rows in a heap, pruned by the best complete cost, on the lattice
// of walk_lattice.hpp) and the waypoint follower with its stall rule.
#include "game/vellmar/player/walk_path.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/vellmar/player/walk_lattice.hpp"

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

// The cost of a to b (`len` apart) sampled every 0.14, with the rates cached in `rates`, which
// answers a rate by exact point (-1 when not yet known).
template <class Rates>
double sampled_cost(MapPoint a, MapPoint b, double len, const WalkPath::Walkable& walkable,
                    const WalkPath::Speed& speed, Rates& rates) {
  const int n = std::max(1, static_cast<int>(std::ceil(len / WalkPath::SAMPLE_SPACING)));
  const double part = len / n;
  double cost = 0.0;
  for (int k = 1; k <= n; ++k) {
    const MapPoint p{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n};
    double& rate = rates.at(p);
    if (rate < 0.0) rate = !walkable(p) ? 0.0 : speed ? std::max(0.01, speed(p)) : 1.0;
    if (rate == 0.0) return INF;
    cost += part / rate;
  }
  return cost;
}

// The direction opposite each of DIRECTIONS.
constexpr std::array<std::uint8_t, 8> OPPOSITE{1, 0, 3, 2, 7, 6, 5, 4};

// A search without a speed hook, on a lattice of a sane step near the origin, where rounding is
// far below the sample spacing. There the samples strictly inside a lattice step can only meet
// the samples of the same step walked the other way, and of the crossing diagonal at its middle:
// any other two are at least a third of the spacing apart. So those samples need no table: the
// step's record (how many were tested, whether the last was refused) and the reverse step's
// record, whose samples are recomputed to compare, answer them. The end point, a diagonal's
// middle, and everything near the goal (where the last leg's samples fall) still go through the
// lattice's table by exact point.
struct PlainSearch {
  MapPoint goal;
  double near_goal;  // half the side of the square round the goal left to the table
  double step;
  static bool applies(MapPoint start, MapPoint goal, const WalkPath::Speed& speed, double step) {
    constexpr double SANE = 1e6;
    return !speed && step >= 1e-3 && step <= 8.0 && std::abs(start.x) < SANE &&
           std::abs(start.y) < SANE && std::abs(goal.x) < SANE && std::abs(goal.y) < SANE;
  }
};

// The number of samples along a step and the length each one stands for. The steps of one
// direction differ in length only by rounding, if at all, so the last answer for each direction
// is kept and reused while the length is the same.
struct StepShape {
  double len = -1.0;
  int n = 1;
  double part = 0.0;
};
using StepShapes = std::array<StepShape, 8>;

// What sampled_cost answers for the lattice step from (i, j) (at a, in place `here`) in
// direction d (to b). Every rate here is 0 or 1, and a cost divided by 1 is the cost itself.
double lattice_step_cost(walk::Lattice& lattice, std::int64_t i, std::int64_t j, std::size_t here,
                         std::uint8_t d, MapPoint a, MapPoint b, double len,
                         const WalkPath::Walkable& walkable, const PlainSearch& search,
                         StepShapes& shapes) {
  StepShape& shape = shapes[d];
  if (shape.len != len) {
    const int count = std::max(1, static_cast<int>(std::ceil(len / WalkPath::SAMPLE_SPACING)));
    shape = {len, count, len / count};
  }
  const int n = shape.n;
  const double part = shape.part;
  // The table may grow only for points far off the start, where rounding is coarse.
  const std::uint64_t layout = lattice.layout();
  auto place = [&] { return lattice.layout() == layout ? here : lattice.around(i, j); };
  // The lowest corner of the cell a diagonal step crosses.
  auto corner = [&] {
    return place() + (WalkPath::DIRECTIONS[d].x < 0 ? lattice.stride(0) : 0) +
           (WalkPath::DIRECTIONS[d].y < 0 ? lattice.stride(2) : 0);
  };
  double cost = 0.0;
  if (n > 1) {
    const std::uint8_t back = lattice.step_record_at(here + lattice.stride(d), OPPOSITE[d]);
    const int back_tested = back >> 1;
    const bool back_refused = back & 1;
    const std::uint8_t mine = lattice.step_record_at(here, d);
    int tested = mine >> 1;
    const bool was_refused = mine & 1;
    const int middle = d >= 4 && n % 2 == 0 ? n / 2 : 0;
    // Whether the step comes near enough the goal for a sample to fall in its square (with a
    // whole step to spare over rounding).
    const double reach = search.near_goal + search.step;
    const bool by_goal = std::min(a.x, b.x) - search.goal.x <= reach &&
                         search.goal.x - std::max(a.x, b.x) <= reach &&
                         std::min(a.y, b.y) - search.goal.y <= reach &&
                         search.goal.y - std::max(a.y, b.y) <= reach;
    for (int k = 1; k < n; ++k) {
      if (k <= tested) {
        if (k == tested && was_refused) return INF;
        cost += part;
        continue;
      }
      const MapPoint p{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n};
      bool open_ground;
      const bool goal_square = by_goal && std::abs(p.x - search.goal.x) <= search.near_goal &&
                               std::abs(p.y - search.goal.y) <= search.near_goal;
      if (goal_square || k == middle) {
        // The goal's square is the table's alone: the last leg files its samples there.
        double& cached = goal_square ? lattice.at(p) : lattice.middle_rate_at(corner(), p);
        if (cached < 0.0) cached = walkable(p) ? 1.0 : 0.0;
        open_ground = cached != 0.0;
      } else {
        const int r = n - k;  // the same sample's index walking back
        const bool shared = r <= back_tested && p.x == b.x + (a.x - b.x) * r / n &&
                            p.y == b.y + (a.y - b.y) * r / n;
        open_ground = shared ? !(r == back_tested && back_refused) : walkable(p);
      }
      tested = k;
      if (!open_ground) {
        lattice.set_step_record_at(place(), d, static_cast<std::uint8_t>(tested * 2 + 1));
        return INF;
      }
      cost += part;
    }
    lattice.set_step_record_at(place(), d, static_cast<std::uint8_t>(tested * 2));
  }
  // The end is the lattice point b itself unless rounding moved it off.
  const MapPoint end{a.x + (b.x - a.x) * n / n, a.y + (b.y - a.y) * n / n};
  double& cached = end == b ? lattice.vertex_rate_at(place() + lattice.stride(d)) : lattice.at(end);
  if (cached < 0.0) cached = walkable(end) ? 1.0 : 0.0;
  if (cached == 0.0) return INF;
  return cost + part;
}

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
  return sampled_cost(a, b, length(a, b), walkable, speed, samples);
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
  // The lattice and the open list keep their room between searches of one thread.
  thread_local walk::Lattice lattice;
  thread_local walk::OpenRows open;
  lattice.reset(start, step);
  open.clear();
  const bool plain = PlainSearch::applies(start, goal, speed, step);
  const PlainSearch plain_search{goal, 1.5 * step, step};
  StepShapes shapes;
  auto point_of = [&](std::int64_t i, std::int64_t j) {
    return MapPoint{start.x + static_cast<double>(i) * step,
                    start.y + static_cast<double>(j) * step};
  };
  lattice.record(0, 0, 0.0, walk::Lattice::NO_PARENT);
  // The open rows, smallest estimate first and among equal estimates the oldest first: the order
  // of a list kept sorted by bisection with new rows before their equals.
  open.insert(length(start, goal) / max_rate, 0.0, 0, 0);
  double best = INF;
  std::int64_t end_i = 0, end_j = 0;
  bool found_end = false;
  const double reach = 1.42 * step;
  const bool positive_rate = max_rate > 0.0;
  // A distance over the largest rate (a division by 1 is the distance itself).
  auto per_rate = [max_rate](double distance) {
    return max_rate == 1.0 ? distance : distance / max_rate;
  };
  while (!open.empty()) {
    const walk::Row row = open.take();
    if (!(row.estimate < best)) break;
    if (row.cost > lattice.cost(row.i, row.j)) continue;
    const MapPoint p = point_of(row.i, row.j);
    const double to_goal = length(p, goal);
    if (to_goal <= reach) {
      const double complete = row.cost + sampled_cost(p, goal, to_goal, walkable, speed, lattice);
      if (complete < best) {
        best = complete;
        end_i = row.i;
        end_j = row.j;
        found_end = true;
      }
    }
    std::size_t here = lattice.around(row.i, row.j);
    std::uint64_t layout = lattice.layout();
    for (std::uint8_t d = 0; d < DIRECTIONS.size(); ++d) {
      const std::int64_t ni = row.i + DIRECTIONS[d].x, nj = row.j + DIRECTIONS[d].y;
      const double known = lattice.cost_at(here + lattice.stride(d));
      // A step adds a cost of at least 0 when the rate is positive: a neighbour already reached
      // as cheaply as this cell needs no look.
      if (positive_rate && known <= row.cost) continue;
      const MapPoint q = point_of(ni, nj);
      const double apart = length(p, q);
      const double lower = row.cost + per_rate(apart);
      if (!(lower < known)) continue;
      const double heuristic = per_rate(length(q, goal));
      if (!(lower + heuristic < best)) continue;
      const double cost =
          row.cost + (plain ? lattice_step_cost(lattice, row.i, row.j, here, d, p, q, apart,
                                                walkable, plain_search, shapes)
                            : sampled_cost(p, q, apart, walkable, speed, lattice));
      if (lattice.layout() != layout) {
        here = lattice.around(row.i, row.j);
        layout = lattice.layout();
      }
      if (!(cost < known)) continue;
      lattice.record_at(here + lattice.stride(d), cost, d);
      open.insert(cost + heuristic, cost, ni, nj);
    }
  }
  if (!found_end) return false;
  std::vector<MapPoint> path{goal};
  for (std::int64_t i = end_i, j = end_j; i != 0 || j != 0;) {
    path.push_back(point_of(i, j));
    const Cell d = DIRECTIONS[lattice.parent(i, j)];
    i -= d.x;
    j -= d.y;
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
