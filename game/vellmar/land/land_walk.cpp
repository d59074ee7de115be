// The land's walking graphs: cell speeds, bridge rails and the route search with its fall-backs.
#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/models/scenery/bridge.hpp"

namespace vellmar {

namespace {

// Whether the segment a-b touches the closed rectangle r.
bool segment_touches(MapPoint a, MapPoint b, const MapRect& r) {
  // Clips the segment's parameter range, 0 to 1, against the x extent of r and then the y extent;
  // what remains lies inside both. A mere touch leaves t0 equal to t1 and still counts.
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[2] = {a.x, a.y};
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double lo[2] = {r.left(), r.top()};
  const double hi[2] = {r.right(), r.bottom()};
  for (int k = 0; k < 2; ++k) {
    // A segment with no movement on this axis would divide by zero; it lies either within the
    // extent for its whole length or outside it.
    if (d[k] == 0.0) {
      if (p[k] < lo[k] || p[k] > hi[k]) return false;
      continue;
    }
    double enter = (lo[k] - p[k]) / d[k];
    double leave = (hi[k] - p[k]) / d[k];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return false;
  }
  return true;
}

// A site above the cell count stands for its tile's cell.
int fold(int i) { return i >= Land::CELL_COUNT ? Land::index(Land::cell(i)) : i; }

}  // namespace

bool Land::is_bridge(int i) const {
  return std::find(bridges.begin(), bridges.end(), i) != bridges.end();
}

double Land::speed(int i) const {
  if (i < 0 || i >= CELL_COUNT) return 1.0;
  // Tested before the ground because a bridged cell can still be water underneath.
  if (is_bridge(i)) return catalog.bridge_speed;
  const auto at = catalog.ground_speed.find(ground[i]);
  return at == catalog.ground_speed.end() ? 1.0 : at->second;
}

void Land::rebuild_graphs() {
  std::array<std::uint8_t, CELL_COUNT> occupied{};
  std::array<std::uint8_t, CELL_COUNT> bridged{};
  for (const auto* list : {&walls, &blocked}) {
    for (int i : *list) {
      if (i >= 0 && i < CELL_COUNT) occupied[i] = 1;
    }
  }
  // Buildings with doors are solid on both graphs, which is why route_on starts and ends at door
  // cells.
  for (const auto& [i, doors] : entrances) {
    if (i >= 0 && i < CELL_COUNT) occupied[i] = 1;
  }
  for (int i : bridges) {
    if (i >= 0 && i < CELL_COUNT) bridged[i] = 1;
  }
  std::array<double, 5> kind_weight{};
  for (int k = 0; k < 5; ++k) {
    const auto at = catalog.ground_speed.find(k);
    const double s = at == catalog.ground_speed.end() ? 1.0 : at->second;
    // A faster ground weighs less: a speed of 1.25 gives 1.32. A speed of zero or below makes the
    // cell infinitely costly instead of dividing by it.
    kind_weight[k] = s > 0.0 ? 1.65 / s : INFINITY;
  }
  const double bridge_weight = catalog.bridge_speed > 0.0 ? 1.65 / catalog.bridge_speed : INFINITY;
  for (int i = 0; i < CELL_COUNT; ++i) {
    const Cell c = cell(i);
    double weight = bridge_weight;
    if (!bridged[i]) {
      const int kind = ground[i];
      if (kind >= 0 && kind < 5) {
        weight = kind_weight[kind];
      } else {
        const double s = speed(i);
        weight = s > 0.0 ? 1.65 / s : INFINITY;
      }
    }
    // This is the only difference between the two graphs: a channel without a bridge is solid on
    // footpaths and open on nav.
    const bool wet = !bridged[i] && is_channel(i);
    nav.set_solid(c, occupied[i] != 0);
    nav.set_weight(c, weight);
    footpaths.set_solid(c, occupied[i] != 0 || wet);
    footpaths.set_weight(c, weight);
  }
}

void Land::register_rails(const std::vector<std::vector<int>>& spans,
                          const std::map<std::string, std::string>& axes) {
  rail_boxes.clear();
  auto edges = std::make_shared<RailEdges>(W, H);
  for (const auto& span : spans) {
    if (span.empty() || span.front() < 0 || span.back() < 0) continue;
    const Cell first = cell(span.front());
    const Cell last = cell(span.back());
    const MapPoint centre{(first.x + last.x) / 2.0, (first.y + last.y) / 2.0};
    const auto axis = axes.find(std::to_string(span.front()));
    const bool along_x = axis == axes.end() || axis->second == "x";
    for (const MapRect& rail : Bridge::rails(centre, static_cast<int>(span.size()), along_x)) {
      // Steps are tested as bare lines between cell centres, so the rail is widened by the
      // walker's radius to catch a body that would brush it.
      const MapRect grown = rail.grown(PEDESTRIAN_RADIUS);
      const int y0 = static_cast<int>(std::floor(grown.top())) - 1;
      const int y1 = static_cast<int>(std::ceil(grown.bottom())) + 1;
      const int x0 = static_cast<int>(std::floor(grown.left())) - 1;
      const int x1 = static_cast<int>(std::ceil(grown.right())) + 1;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          // The rail is stored without the margin because hits_rail applies the caller's own
          // radius.
          rail_boxes[{x, y}].push_back(rail);
          const MapPoint from{static_cast<double>(x), static_cast<double>(y)};
          for (const Cell step : NEIGHBORS) {
            const Cell to{x + step.x, y + step.y};
            if (segment_touches(from, {static_cast<double>(to.x), static_cast<double>(to.y)},
                                grown)) {
              edges->add({x, y}, to);
            }
          }
        }
      }
    }
  }
  // Both graphs share one new edge set. rebuild_graphs leaves rail_edges alone, so refresh by
  // itself does not bring the rails in line with changed bridges.
  nav.rail_edges = edges;
  footpaths.rail_edges = edges;
}

bool Land::hits_rail(MapPoint p, double radius) const {
  const auto at = rail_boxes.find({land_math::rounded(p.x), land_math::rounded(p.y)});
  if (at == rail_boxes.end()) return false;
  for (const MapRect& r : at->second) {
    // The gap to the rail along each axis is 0 within its extent, so a point inside the rail has
    // distance 0.
    const double dx = std::max({r.left() - p.x, 0.0, p.x - r.right()});
    const double dy = std::max({r.top() - p.y, 0.0, p.y - r.bottom()});
    if (std::sqrt(dx * dx + dy * dy) <= radius) return true;
  }
  return false;
}

std::vector<Cell> Land::route(int start, int finish, bool shore_only) const {
  if (start < 0 || finish < 0) return {};
  start = fold(start);
  finish = fold(finish);
  auto path = route_on(footpaths, start, finish);
  if (!path.empty()) return path;
  // These walkers may not wade across: unless the start is a channel cell without a bridge, the
  // answer is no route.
  if (shore_only || dock_tiles.count(start) || dock_tiles.count(finish)) {
    if (is_channel(start) && !is_bridge(start)) return return_to_bank(start, finish);
    return {};
  }
  return route_on(nav, start, finish);
}

std::vector<Cell> Land::route_on(const WalkingGrid& graph, int start, int finish) const {
  if (start < 0 || finish < 0) return {};
  start = fold(start);
  finish = fold(finish);
  std::vector<int> destinations{finish};
  if (const auto at = entrances.find(finish); at != entrances.end()) destinations = *at->second;
  const auto inside = entrances.find(start);
  const Cell from = cell(start);
  // Doors are tried in list order and the first path that crosses no rail wins, even when a later
  // door is nearer. For a building the path ends at the door, not at the finish cell.
  for (int d : destinations) {
    const Cell to = cell(d);
    if (graph.is_solid(to)) continue;
    if (inside != entrances.end()) {
      for (int door : *inside->second) {
        if (graph.is_solid(cell(door))) continue;
        auto path = graph.path(cell(door), to);
        if (path.empty()) continue;
        // The search began at the door because the building's own cell is solid. The step added
        // here was not part of it, so the rail check below covers the whole list.
        path.insert(path.begin(), from);
        if (!graph.crosses_rail(path)) return path;
      }
    } else if (!graph.is_solid(from)) {
      auto path = graph.path(from, to);
      if (!path.empty() && !graph.crosses_rail(path)) return path;
    }
  }
  return {};
}

std::vector<Cell> Land::return_to_bank(int start, int finish) const {
  if (start < 0 || finish < 0) return {};
  start = fold(start);
  finish = fold(finish);
  std::array<int, CELL_COUNT> parent;
  // Here -2 marks a cell not seen yet and -1 the start, which stops the walk back along the
  // parents.
  parent.fill(-2);
  parent[start] = -1;
  std::deque<int> queue{start};
  constexpr int ORDER[4] = {2, 4, 6, 0};  // east, south, west, north
  while (!queue.empty()) {
    const int here = queue.front();
    queue.pop_front();
    const Cell at = cell(here);
    for (int dir : ORDER) {
      const Cell next{at.x + NEIGHBORS[dir].x, at.y + NEIGHBORS[dir].y};
      const int n = index(next);
      // The search is bounded by nav, since the walker is still wading and footpaths would close
      // off the channels.
      if (n < 0 || parent[n] != -2 || nav.is_solid(next) || nav.is_rail_edge(at, next)) continue;
      // Set before the dry-foot test, so a bank cell without a path to finish is tried only once.
      parent[n] = here;
      // Open on nav but solid on footpaths means an unbridged channel, so the search goes on
      // through it. A bridge cell counts as bank.
      if (footpaths.is_solid(next)) {
        queue.push_back(n);
        continue;
      }
      auto path = route_on(footpaths, n, finish);
      if (path.empty()) continue;
      std::vector<Cell> chain;
      // The chain stops at the last wading cell because path already begins with the bank cell n.
      for (int c = here; c >= 0; c = parent[c]) chain.push_back(cell(c));
      std::reverse(chain.begin(), chain.end());
      chain.insert(chain.end(), path.begin(), path.end());
      return chain;
    }
  }
  return {};
}

}  // namespace vellmar
