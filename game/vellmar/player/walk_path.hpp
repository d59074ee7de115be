// WalkPath: a grid A* planner against any walkability test, and a waypoint follower that gives up
// when the walker stalls. Used by walkers outside the navigation surface and by staged scenes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class WalkPath {
 public:
  using Walkable = std::function<bool(MapPoint)>;
  using Speed = std::function<double(MapPoint)>;  // a speed factor at a point
  // Sample rates by exact point, kept for one whole search.
  class Samples {
   public:
    // The rate recorded at p, or null.
    const double* find(MapPoint p) const;
    void insert(MapPoint p, double rate);
    // The rate at p, made -1 (not yet known) when p is new.
    double& at(MapPoint p);
    std::size_t size() const { return used_; }
    // Forgets every rate (keeping the room for the next search).
    void clear();

   private:
    struct Slot {
      MapPoint p;
      double rate = 0.0;
      std::uint32_t generation = 0;  // the slot is used when it equals the table's
    };
    std::size_t slot_of(MapPoint p) const;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint32_t generation_ = 1;
  };

  // The eight grid steps in the order they are tried: left, right, up, down, then the diagonals.
  static constexpr std::array<Cell, 8> DIRECTIONS{
      {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
  static constexpr double SAMPLE_SPACING = 0.14;
  static constexpr double STALL_DISTANCE = 0.015;
  static constexpr double STALL_SECONDS = 0.8;

  std::vector<MapPoint> points;  // the waypoints; the start is not among them, the goal is last
  std::size_t index = 0;         // the waypoint being walked to
  MapPoint last{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double stalled = 0.0;  // seconds without progress

  // Plans on a grid of `step` cells anchored at `start`; replaces any previous path. `walkable`
  // must refuse everything outside a finite area (the search has no other bound). `max_rate` is
  // the largest factor `speed` can answer. False (and no points) when the goal is refused, not
  // finite, or cannot be reached.
  bool plan(MapPoint start, MapPoint goal, const Walkable& walkable, const Speed& speed = {},
            double max_rate = 1.0, double step = 0.5);
  // The offset from `at` to the current waypoint, zero when the path is done or was dropped (a
  // walker that moved less than 0.015 for 0.8 s is dropped).
  MapPoint advance(MapPoint at, double seconds, double tolerance = 0.08);
  bool active() const { return index < points.size(); }
  bool final_step() const { return index + 1 >= points.size(); }
  void clear();

  // The time to walk from a to b sampled every 0.14 (a itself untested): infinite when a sample
  // is refused; rates are cached in `samples`.
  static double segment_cost(MapPoint a, MapPoint b, const Walkable& walkable, const Speed& speed,
                             Samples& samples);
  // The turning points of start → path, then the path's last point.
  static std::vector<MapPoint> corners(MapPoint start, const std::vector<MapPoint>& path);
};

}  // namespace vellmar
