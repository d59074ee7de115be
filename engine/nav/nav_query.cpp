// NavMesh queries: point location, nearest points, A* over the cells' portals and the funnel
// pass that pulls the channel tight into corner-to-corner paths.
#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/nav/nav_mesh.hpp"

namespace engine::nav {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

double dist(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The projection is clamped to the segment's ends: for p (5, 3) against (0, 0) to (4, 0), t is 20
// / 16, cut to 1, giving (4, 0). A cell's lower or upper side can be a single point, so zero
// length returns a before the division.
Point closest_on_segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 <= 0.0) return a;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return {a.x + dx * t, a.y + dy * t};
}

// Twice the signed area of a, b, c; positive when c lies clockwise of the ray a → b.
double turn(Point a, Point b, Point c) {
  // With a (0, 0), b (0, 1) and c (1, 0) this is 1 * 1 - 0 * 0 = 1: right of the walking direction
  // is positive, left is negative, and in line is 0.
  return (c.x - a.x) * (b.y - a.y) - (b.x - a.x) * (c.y - a.y);
}

}  // namespace

int NavMesh::locate(Point p) const {
  // An empty mesh has no bands to index, and a NaN or infinite y must not reach the cast to int in
  // band_of.
  if (cells_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
  // band_of clamps, so a y beyond the mesh still gets an end band and is turned away by the span
  // test. Bands list cells in index order, so on a shared side the lowest index wins.
  for (const int i : bands_[band_of(p.y)]) {
    const Cell& c = cells_[i];
    if (p.y < c.y0 - eps_ || p.y > c.y1 + eps_) continue;
    // The clamp stops a point in the eps_ margin above or below the cell from extending the
    // slanted sides past their ends.
    const double t = std::clamp((p.y - c.y0) / (c.y1 - c.y0), 0.0, 1.0);
    const double xl = c.xl0 + (c.xl1 - c.xl0) * t, xr = c.xr0 + (c.xr1 - c.xr0) * t;
    if (p.x >= xl - eps_ && p.x <= xr + eps_) return i;
  }
  return -1;
}

bool NavMesh::contains(Point p) const { return locate(p) >= 0; }

Point NavMesh::closest_in(int cell, Point p) const {
  const Cell& c = cells_[cell];
  // No eps_ here: a point inside comes back unchanged, at distance 0, and any other is measured
  // against the four sides.
  if (p.y >= c.y0 && p.y <= c.y1) {
    const double t = (p.y - c.y0) / (c.y1 - c.y0);
    const double xl = c.xl0 + (c.xl1 - c.xl0) * t, xr = c.xr0 + (c.xr1 - c.xr0) * t;
    if (p.x >= xl && p.x <= xr) return p;
  }
  const Point corners[4] = {{c.xl0, c.y0}, {c.xr0, c.y0}, {c.xr1, c.y1}, {c.xl1, c.y1}};
  Point best = corners[0];
  double best_d = INF;
  for (int k = 0; k < 4; ++k) {
    const Point q = closest_on_segment(p, corners[k], corners[(k + 1) % 4]);
    const double d = dist(p, q);
    if (d < best_d) {
      best_d = d;
      best = q;
    }
  }
  return best;
}

// A linear scan that keeps the first of equally near cells. The result is none when no cell has
// the component, as on an empty mesh.
std::optional<std::pair<int, Point>> NavMesh::nearest_in(Point p, int component) const {
  std::optional<std::pair<int, Point>> best;
  double best_d = INF;
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    const Cell& c = cells_[i];
    if (component >= 0 && c.component != component) continue;
    // The cell's bounding box first: no point of it is nearer than the box.
    const double bx0 = std::min(c.xl0, c.xl1), bx1 = std::max(c.xr0, c.xr1);
    const double gx = std::max({bx0 - p.x, 0.0, p.x - bx1});
    const double gy = std::max({c.y0 - p.y, 0.0, p.y - c.y1});
    // For p (7, 6) and a box from (0, 0) to (4, 2) the gaps are 3 and 4, so the cell is skipped
    // once something at distance 5 or less is known.
    if (std::hypot(gx, gy) >= best_d) continue;
    const Point q = closest_in(i, p);
    const double d = dist(p, q);
    if (d < best_d) {
      best_d = d;
      best = std::pair{i, q};
    }
  }
  return best;
}

std::optional<Point> NavMesh::nearest(Point p) const {
  const auto found = nearest_in(p, -1);
  if (!found) return std::nullopt;
  return found->second;
}

// The cells from `from` to `to`, both included; each step's cost is measured between the points
// where the walk crosses the portals, taken nearest the straight line toward the goal.
std::vector<int> NavMesh::search(int from, Point start, int to, Point goal) const {
  const std::size_t n = cells_.size();
  std::vector<double> cost(n, INF);
  std::vector<int> came(n, -1);
  // Where the cheapest walk known so far enters each cell; it changes together with cost and came,
  // since later steps are measured from it.
  std::vector<Point> at(n);
  std::vector<char> closed(n, 0);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[from] = 0.0;
  at[from] = start;
  open.push({dist(start, goal), from});
  while (!open.empty()) {
    const int c = open.top().second;
    open.pop();
    // A cell is pushed again whenever its cost drops, so older entries stay in the queue and are
    // dropped here.
    if (closed[c]) continue;
    closed[c] = 1;
    if (c == to) break;
    const Point here = at[c];
    for (const int link : cells_[c].links) {
      const Portal& portal = portals_[link];
      const int other = portal.below == c ? portal.above : portal.below;
      if (closed[other]) continue;
      double x = here.x;
      // Only when the portal's line lies strictly between here and the goal is there a crossing to
      // aim for, and then goal.y - here.y cannot be 0. From (0, 0) toward (10, 10), a portal at y
      // 4 spanning x 5 to 8 is aimed at x 4 and crossed at x 5.
      if ((here.y - portal.y) * (goal.y - portal.y) < 0)
        x = here.x + (goal.x - here.x) * (portal.y - here.y) / (goal.y - here.y);
      const Point cross{std::clamp(x, portal.x0, portal.x1), portal.y};
      // Entering the last cell also pays the leg to the goal, so its estimate of what remains is 0
      // and its queue key is the whole length.
      const Point target = other == to ? goal : cross;
      const double g = cost[c] + dist(here, cross) + (other == to ? dist(cross, goal) : 0.0);
      if (g < cost[other]) {
        cost[other] = g;
        came[other] = c;
        at[other] = cross;
        open.push({g + dist(target, goal), other});
      }
    }
  }
  if (came[to] < 0 && to != from) return {};
  std::vector<int> chain;
  // came[from] stays -1, because `from` is closed before any link is followed; that ends the walk
  // back.
  for (int c = to; c >= 0; c = came[c]) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::vector<Point> NavMesh::path(Point start, Point goal) const {
  if (cells_.empty() || !std::isfinite(start.x) || !std::isfinite(start.y) ||
      !std::isfinite(goal.x) || !std::isfinite(goal.y))
    return {};
  int from = locate(start);
  if (from < 0) {
    const auto snapped = nearest_in(start, -1);
    if (!snapped) return {};
    from = snapped->first;
    start = snapped->second;
  }
  int to = locate(goal);
  // `from` has to be settled first, since its component decides which cells the goal may be moved
  // to. A goal on the surface but in another component is moved too.
  if (to < 0 || cells_[to].component != cells_[from].component) {
    const auto snapped = nearest_in(goal, cells_[from].component);
    to = snapped->first;
    goal = snapped->second;
  }
  // A cell is convex, so the straight leg stays inside it. Two points come back even when start
  // and goal coincide.
  if (from == to) return {start, goal};
  const std::vector<int> chain = search(from, start, to, goal);
  if (chain.empty()) return {};
  // The portals along the channel as (left, right) seen walking through them.
  std::vector<std::pair<Point, Point>> gates{{start, start}};
  for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
    const Cell& c = cells_[chain[k]];
    // Consecutive cells of the chain were joined through one of these links, so the loop finds a
    // portal and the pointer is set before use.
    const Portal* portal = nullptr;
    for (const int link : c.links) {
      const Portal& p = portals_[link];
      if (p.below == chain[k + 1] || p.above == chain[k + 1]) portal = &p;
    }
    const Point a{portal->x0, portal->y}, b{portal->x1, portal->y};
    // Walking up (toward greater y) the right hand points toward greater x.
    if (portal->above == chain[k + 1]) gates.push_back({a, b});
    else gates.push_back({b, a});
  }
  // Both sides close on the goal at this last gate, which brings out the corners still pending.
  gates.push_back({goal, goal});

  // The funnel: tighten its two sides gate by gate; a side crossing the other makes a corner.
  std::vector<Point> out{start};
  Point apex = start, left = start, right = start;
  std::size_t apex_at = 0, left_at = 0, right_at = 0;
  auto same = [&](Point a, Point b) { return dist(a, b) <= eps_; };
  for (std::size_t i = 1; i < gates.size(); ++i) {
    const Point l = gates[i].first, r = gates[i].second;
    // The right side may only move left, toward the left side. While it still sits on the apex it
    // has no direction, turn gives 0, and any point is taken.
    if (turn(apex, right, r) <= 0.0) {
      if (same(apex, right) || turn(apex, left, r) > 0.0) {
        right = r;
        right_at = i;
      } else {
        // The new right point has passed the left side, so the path must bend at the left corner.
        // Neighbouring gates can share that corner, hence the check against adding it twice.
        if (!same(out.back(), left)) out.push_back(left);
        apex = left;
        apex_at = left_at;
        right = left = apex;
        right_at = left_at = apex_at;
        // The loop's ++i resumes at the gate after the corner's own, so gates already passed are
        // measured again from the new apex.
        i = apex_at;
        continue;
      }
    }
    // The mirror of the right side, with the signs turned round.
    if (turn(apex, left, l) >= 0.0) {
      if (same(apex, left) || turn(apex, right, l) < 0.0) {
        left = l;
        left_at = i;
      } else {
        if (!same(out.back(), right)) out.push_back(right);
        apex = right;
        apex_at = right_at;
        right = left = apex;
        right_at = left_at = apex_at;
        i = apex_at;
        continue;
      }
    }
  }
  // The size check keeps the result at two points or more even when the goal is within eps_ of the
  // start.
  if (!same(out.back(), goal) || out.size() == 1) out.push_back(goal);
  return out;
}

}  // namespace engine::nav
