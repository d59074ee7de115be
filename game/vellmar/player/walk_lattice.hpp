// The lattice one walk plan searches (each lattice point's cost and parent step, and the sample
// rates that lie nearest it, in one rectangle that grows to take every point asked for) and its
// open rows.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "game/vellmar/player/walk_path.hpp"

namespace vellmar::walk {

// A search tests tens of thousands of sample points, nearly all of them once, and a table hashed
// over the whole search missed the cache on almost every one. Here a sample is filed under the
// lattice point nearest it: the rates a search reads while it expands a point sit beside that
// point's own record, and a byte of each filed point's hash kept in the record answers most
// "not seen yet" without reading the rates themselves.
class Lattice {
 public:
  static constexpr std::uint8_t NO_PARENT = 0xff;

  // Starts a search of the lattice of `step` cells anchored at `start`; the room of the last
  // search is kept.
  void reset(MapPoint start, double step) {
    if (++generation_ == 0) {
      for (Node& n : nodes_) n.generation = 0;
      generation_ = 1;
    }
    // Re-anchored at the new start, the rectangle keeps its size.
    i0_ = -(w_ / 2);
    j0_ = -(h_ / 2);
    ++layout_;
    start_ = start;
    step_ = step;
    inverse_ = 1.0 / step;
    // Room for about as many samples as lie nearest one point: those on the halves of its eight
    // steps. More go to the plain table.
    const auto along = [](double length) {
      return std::isfinite(length) ? std::clamp(std::ceil(length / WalkPath::SAMPLE_SPACING), 1.0,
                                                static_cast<double>(MARKS))
                                   : 1.0;
    };
    const double per_point =
        2.0 * (along(step) - 1.0) + 2.0 * (along(step * std::numbers::sqrt2) - 1.0);
    chunk_ = static_cast<std::uint32_t>(std::clamp(per_point, 2.0, static_cast<double>(MARKS)));
    used_ = 0;
    overflow_.clear();
  }

  // The cost recorded at the point, infinite when none was.
  double cost(std::int64_t i, std::int64_t j) const {
    if (!inside(i, j)) return std::numeric_limits<double>::infinity();
    const Node& n = nodes_[offset(i, j)];
    return n.generation == generation_ ? n.cost : std::numeric_limits<double>::infinity();
  }
  // The index in DIRECTIONS of the step that reached a recorded point.
  std::uint8_t parent(std::int64_t i, std::int64_t j) const { return nodes_[offset(i, j)].parent; }
  void record(std::int64_t i, std::int64_t j, double cost, std::uint8_t parent) {
    Node& n = node(i, j);
    n.cost = cost;
    n.parent = parent;
  }

  // Places: the expansion of a point reads and writes its neighbours by their places in the
  // rectangle, with no bounds to test. `around` makes room for every point within two of
  // (i, j), which holds every point its expansion can ask for, and answers the place of (i, j);
  // a neighbour's place is that plus `stride`. Places hold until `layout` changes.
  std::size_t around(std::int64_t i, std::int64_t j) {
    if (!inside(i - 2, j - 2)) grow(i - 2, j - 2);
    if (!inside(i + 2, j + 2)) grow(i + 2, j + 2);
    return offset(i, j);
  }
  std::ptrdiff_t stride(std::uint8_t d) const { return strides_[d]; }
  std::uint64_t layout() const { return layout_; }
  double cost_at(std::size_t place) const {
    const Node& n = nodes_[place];
    return n.generation == generation_ ? n.cost : std::numeric_limits<double>::infinity();
  }
  void record_at(std::size_t place, double cost, std::uint8_t parent) {
    Node& n = fresh(place);
    n.cost = cost;
    n.parent = parent;
  }
  // What the search learnt of the samples strictly inside the step from the place in direction
  // d: twice the number tested (in order from the start), plus one when the last was refused.
  std::uint8_t step_record_at(std::size_t place, std::uint8_t d) const {
    const Node& n = nodes_[place];
    return n.generation == generation_ ? n.steps[d] : 0;
  }
  void set_step_record_at(std::size_t place, std::uint8_t d, std::uint8_t record) {
    fresh(place).steps[d] = record;
  }
  // The rate of the lattice point itself: what `at` answers for that exact point.
  double& vertex_rate_at(std::size_t place) { return fresh(place).rate; }
  // What `at` answers for p, the middle of the cell whose lowest corner is at `place`, where its
  // two diagonals cross. The four diagonal steps through it nearly always work out the same
  // point, which is kept in the corner's record; one that differs in its last bits is a point of
  // its own and goes to the table.
  double& middle_rate_at(std::size_t place, MapPoint p) {
    Node& n = fresh(place);
    if (!n.middle_filed) {
      n.middle_filed = true;
      n.middle = p;
      return n.middle_rate;
    }
    if (n.middle.x == p.x && n.middle.y == p.y) return n.middle_rate;
    return at(p);
  }

  // The rate cached for the exact point p, made -1 (not yet known) when p is new. The reference
  // holds until the next call.
  double& at(MapPoint p) {
    const double u = (p.x - start_.x) * inverse_ + 0.5, v = (p.y - start_.y) * inverse_ + 0.5;
    // Points far off the lattice, and points that are not numbers, keep to the plain table.
    if (!(std::abs(u) < FAR) || !(std::abs(v) < FAR)) return overflow_.at(p);
    const std::int64_t i = floor_of(u), j = floor_of(v);
    Node& n = node(i, j);
    // The lattice point itself, met by every step that ends there, has a place of its own.
    if (p.x == start_.x + static_cast<double>(i) * step_ &&
        p.y == start_.y + static_cast<double>(j) * step_)
      return n.rate;
    const std::uint8_t mark = mark_of(p);
    if (n.filed == 0) return file(n, p, mark);
    if (any_marked(n, mark)) {
      Rate* const rates = pool_.get() + n.chunk;
      for (std::uint32_t k = 0; k < n.filed; ++k)
        if (n.marks[k] == mark && rates[k].x == p.x && rates[k].y == p.y) return rates[k].rate;
    }
    if (n.filed == chunk_) return overflow_.at(p);
    return file(n, p, mark);
  }

 private:
  static constexpr std::uint32_t MARKS = 16;
  static constexpr double FAR = 1e9;

  struct Node {
    double cost = std::numeric_limits<double>::infinity();
    double rate = -1.0;            // the rate at the lattice point itself
    std::uint32_t generation = 0;  // the node belongs to this search when it equals the lattice's
    std::uint32_t chunk = 0;       // where its other rates start in the pool
    std::uint8_t parent = NO_PARENT;
    std::uint8_t filed = 0;     // the number of other rates filed here
    bool middle_filed = false;  // whether `middle` holds a point
    MapPoint middle;            // the middle of the cell this point is the lowest corner of
    double middle_rate = -1.0;
    std::uint8_t marks[MARKS] = {};
    std::uint8_t steps[8] = {};  // the step records, by direction
  };
  // Left uninitialised: a chunk is written only as far as it is used.
  struct Rate {
    double x, y, rate;
  };

  // floor(u) for |u| below FAR, without a call into the maths library.
  static std::int64_t floor_of(double u) {
    const auto i = static_cast<std::int64_t>(u);
    return static_cast<double>(i) > u ? i - 1 : i;
  }
  // Seven bits of a hash of the point's bits, and the top bit set. Adding zero turns -0 into 0,
  // as the points are equal.
  static std::uint8_t mark_of(MapPoint p) {
    const double x = p.x + 0.0, y = p.y + 0.0;
    std::uint64_t bx = 0, by = 0;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    const std::uint64_t h = (bx ^ (by * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint8_t>(0x80 | (h >> 57));
  }
  // Whether any of the node's marks equals `mark`, eight at a time: a byte of the difference is
  // zero where they match (the test may also flag a byte above a match, but never misses one).
  // Unused bytes are zero and a mark never is.
  static bool any_marked(const Node& n, std::uint8_t mark) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::uint64_t words[MARKS / 8];
    std::memcpy(words, n.marks, sizeof words);
    std::uint64_t found = 0;
    for (const std::uint64_t word : words) {
      const std::uint64_t x = word ^ (ones * mark);
      found |= (x - ones) & ~x & highs;
    }
    return found != 0;
  }
  bool inside(std::int64_t i, std::int64_t j) const {
    return static_cast<std::uint64_t>(i - i0_) < static_cast<std::uint64_t>(w_) &&
           static_cast<std::uint64_t>(j - j0_) < static_cast<std::uint64_t>(h_);
  }
  std::size_t offset(std::int64_t i, std::int64_t j) const {
    return static_cast<std::size_t>((j - j0_) * w_ + (i - i0_));
  }
  // The point's node, fresh when this search has not met it yet.
  Node& node(std::int64_t i, std::int64_t j) {
    if (!inside(i, j)) grow(i, j);
    return fresh(offset(i, j));
  }
  Node& fresh(std::size_t place) {
    Node& n = nodes_[place];
    if (n.generation != generation_) n = Node{.generation = generation_};
    return n;
  }
  double& file(Node& n, MapPoint p, std::uint8_t mark) {
    if (n.filed == 0) n.chunk = take_chunk();
    Rate& r = pool_[n.chunk + n.filed];
    n.marks[n.filed++] = mark;
    r = {p.x, p.y, -1.0};
    return r.rate;
  }
  std::uint32_t take_chunk() {
    if (used_ + chunk_ > capacity_) {
      const std::size_t capacity = std::max<std::size_t>(4096, 2 * (used_ + chunk_));
      std::unique_ptr<Rate[]> pool(new Rate[capacity]);
      if (used_ > 0) std::memcpy(pool.get(), pool_.get(), used_ * sizeof(Rate));
      pool_ = std::move(pool);
      capacity_ = capacity;
    }
    const auto at = static_cast<std::uint32_t>(used_);
    used_ += chunk_;
    return at;
  }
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
    for (std::size_t d = 0; d < WalkPath::DIRECTIONS.size(); ++d)
      strides_[d] = WalkPath::DIRECTIONS[d].y * w_ + WalkPath::DIRECTIONS[d].x;
    ++layout_;
  }

  std::vector<Node> nodes_;
  std::int64_t i0_ = 0, j0_ = 0, w_ = 0, h_ = 0;
  std::array<std::ptrdiff_t, 8> strides_{};  // from a place to its neighbours' places
  std::uint64_t layout_ = 0;                 // counts the rectangle's growths
  std::uint32_t generation_ = 1;
  MapPoint start_;
  double step_ = 1.0, inverse_ = 1.0;
  std::unique_ptr<Rate[]> pool_;  // the rates filed under the nodes, a chunk per node
  std::size_t used_ = 0, capacity_ = 0;
  std::uint32_t chunk_ = 2;  // the room of one node's chunk in this search
  WalkPath::Samples overflow_;
};

struct Row {
  double estimate;
  double cost;
  std::uint64_t order;  // rows inserted earlier come first among equal estimates
  std::int32_t i, j;    // the cell (a search never spans two thousand million cells)
};

// Whether row a is taken after row b. Both parts are always worked out: which child a row sinks
// along is a coin toss to the branch predictor, and a miss costs more than the second compare.
inline bool later(const Row& a, const Row& b) {
  return (a.estimate > b.estimate) | ((a.estimate == b.estimate) & (a.order > b.order));
}

// The open rows as a heap of four children to a row, the row taken next on top: half the levels
// of a binary heap for a row to sink through, and the two pairs of children are compared side
// by side. Any heap takes the rows in the same order, as no two rows are equal (each has its own
// `order`).
class OpenRows {
 public:
  void clear() {
    rows_.clear();
    inserted_ = 0;
  }
  bool empty() const { return rows_.empty(); }
  void insert(double estimate, double cost, std::int64_t i, std::int64_t j) {
    const Row row{estimate, cost, inserted_++, static_cast<std::int32_t>(i),
                  static_cast<std::int32_t>(j)};
    rows_.push_back(row);
    rise(rows_.size() - 1, row);
  }
  // Takes the top row: the hole it leaves sinks along the earliest child to the bottom, and the
  // last row rises from there into place.
  Row take() {
    const Row top = rows_.front();
    const Row last = rows_.back();
    rows_.pop_back();
    const std::size_t size = rows_.size();
    if (size == 0) return top;
    std::size_t hole = 0;
    for (std::size_t first = 1; first + 3 < size; first = 4 * hole + 1) {
      const std::size_t a = first + later(rows_[first], rows_[first + 1]);
      const std::size_t b = first + 2 + later(rows_[first + 2], rows_[first + 3]);
      const std::size_t child = later(rows_[a], rows_[b]) ? b : a;
      rows_[hole] = rows_[child];
      hole = child;
    }
    // Fewer than four children left: the hole has none below them.
    if (const std::size_t first = 4 * hole + 1; first < size) {
      std::size_t child = first;
      for (std::size_t k = first + 1; k < size; ++k)
        if (later(rows_[child], rows_[k])) child = k;
      rows_[hole] = rows_[child];
      hole = child;
    }
    rise(hole, last);
    return top;
  }

 private:
  // Puts the row into the hole, or higher while it comes before the row above.
  void rise(std::size_t hole, const Row& row) {
    while (hole > 0) {
      const std::size_t up = (hole - 1) / 4;
      if (!later(rows_[up], row)) break;
      rows_[hole] = rows_[up];
      hole = up;
    }
    rows_[hole] = row;
  }

  std::vector<Row> rows_;
  std::uint64_t inserted_ = 0;
};

}  // namespace vellmar::walk
