// NavMesh baking: the outlines' edges are swept bottom to top in bands between every vertex and
// crossing height; inside a band the edges keep their order, so the free stretches between them
// (inside a traversable outline, outside every obstruction, by winding counts) are trapezoids.
// Trapezoids of consecutive bands between the same two edges are one cell.
#include "engine/nav/nav_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>

namespace engine::nav {
namespace {

struct Edge {
  double xa, ya, xb, yb;  // ya < yb
  double slope;           // dx / dy
  int wind;               // +1 or -1 of its set's winding when crossed left to right
  int set;                // 0 traversable, 1 obstruction
  double x_at(double y) const {
    if (y <= ya) return xa;
    if (y >= yb) return xb;
    return xa + (y - ya) * slope;
  }
};

double signed_area(const Outline& o) {
  double a = 0.0;
  for (std::size_t i = 0, n = o.size(); i < n; ++i) {
    const Point p = o[i], q = o[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

void add_edges(const Outline& o, int set, std::vector<Edge>& out) {
  if (o.size() < 3) return;
  const double area = signed_area(o);
  if (area == 0.0 || !std::isfinite(area)) return;
  // Every outline counts as counter-clockwise, so overlapping outlines add up.
  const int orientation = area > 0 ? 1 : -1;
  for (std::size_t i = 0, n = o.size(); i < n; ++i) {
    const Point p = o[i], q = o[(i + 1) % n];
    if (p.y == q.y) continue;
    const bool up = q.y > p.y;
    Edge e;
    e.xa = up ? p.x : q.x;
    e.ya = up ? p.y : q.y;
    e.xb = up ? q.x : p.x;
    e.yb = up ? q.y : p.y;
    e.slope = (e.xb - e.xa) / (e.yb - e.ya);
    // Counter-clockwise: the edge going down is met first from the left, and enters.
    e.wind = (up ? -1 : 1) * orientation;
    e.set = set;
    out.push_back(e);
  }
}

// Heights where two edges cross inside both of their spans, found per bucket of a coarse grid.
void crossing_heights(const std::vector<Edge>& edges, std::vector<double>& out) {
  if (edges.size() < 2) return;
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Edge& e : edges) {
    x0 = std::min({x0, e.xa, e.xb});
    x1 = std::max({x1, e.xa, e.xb});
    y0 = std::min(y0, e.ya);
    y1 = std::max(y1, e.yb);
  }
  const int g = std::clamp(static_cast<int>(std::sqrt(double(edges.size()))), 1, 256);
  const double bw = std::max((x1 - x0) / g, 1e-12), bh = std::max((y1 - y0) / g, 1e-12);
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(g) * g);
  auto column = [&](double x) { return std::clamp(static_cast<int>((x - x0) / bw), 0, g - 1); };
  auto row = [&](double y) { return std::clamp(static_cast<int>((y - y0) / bh), 0, g - 1); };
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    const Edge& e = edges[i];
    const int c0 = column(std::min(e.xa, e.xb)), c1 = column(std::max(e.xa, e.xb));
    const int r0 = row(e.ya), r1 = row(e.yb);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) buckets[static_cast<std::size_t>(r) * g + c].push_back(i);
  }
  for (const std::vector<int>& bucket : buckets) {
    for (std::size_t a = 0; a < bucket.size(); ++a) {
      const Edge& p = edges[bucket[a]];
      for (std::size_t b = a + 1; b < bucket.size(); ++b) {
        const Edge& q = edges[bucket[b]];
        const double lo = std::max(p.ya, q.ya), hi = std::min(p.yb, q.yb);
        if (!(lo < hi)) continue;
        const double d_lo = p.x_at(lo) - q.x_at(lo), d_hi = p.x_at(hi) - q.x_at(hi);
        if (!((d_lo < 0 && d_hi > 0) || (d_lo > 0 && d_hi < 0))) continue;
        const double y = lo + (hi - lo) * (d_lo / (d_lo - d_hi));
        if (y > lo && y < hi) out.push_back(y);
      }
    }
  }
}

}  // namespace

void NavMesh::clear() {
  cells_.clear();
  portals_.clear();
  bands_.clear();
}

void NavMesh::bake(const std::vector<Outline>& traversable,
                   const std::vector<Outline>& obstructions) {
  clear();
  std::vector<Edge> edges;
  for (const Outline& o : traversable) add_edges(o, 0, edges);
  for (const Outline& o : obstructions) add_edges(o, 1, edges);
  if (edges.empty()) return;
  std::vector<double> heights;
  heights.reserve(edges.size() * 2);
  double extent = 1.0;
  for (const Edge& e : edges) {
    heights.push_back(e.ya);
    heights.push_back(e.yb);
    extent = std::max({extent, std::abs(e.xa), std::abs(e.xb), std::abs(e.ya), std::abs(e.yb)});
  }
  eps_ = extent * 1e-9;
  crossing_heights(edges, heights);
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ya < b.ya; });

  std::vector<int> active;
  std::vector<double> mid;
  std::size_t next = 0;
  // The cells of the band below, by their bounding edges, and in order along x.
  std::map<std::pair<int, int>, int> open, reopened;
  struct Span {
    int id;
    double xl, xr;
  };
  std::vector<Span> below, starts, tops;
  for (std::size_t h = 0; h + 1 < heights.size(); ++h) {
    const double y0 = heights[h], y1 = heights[h + 1];
    std::erase_if(active, [&](int i) { return edges[i].yb <= y0; });
    while (next < edges.size() && edges[next].ya <= y0) active.push_back(static_cast<int>(next++));
    // Keep the band's order along x at its middle; the last band's order is nearly right.
    const double ym = (y0 + y1) / 2;
    for (std::size_t k = 1; k < active.size(); ++k) {
      const int e = active[k];
      const double x = edges[e].x_at(ym);
      std::size_t j = k;
      while (j > 0 && edges[active[j - 1]].x_at(ym) > x) {
        active[j] = active[j - 1];
        --j;
      }
      active[j] = e;
    }
    starts.clear();
    tops.clear();
    reopened.clear();
    int wind[2] = {0, 0};
    bool free = false;
    int left = -1;
    for (const int e : active) {
      wind[edges[e].set] += edges[e].wind;
      const bool now = wind[0] > 0 && wind[1] <= 0;
      if (now == free) continue;
      free = now;
      if (free) {
        left = e;
        continue;
      }
      const Edge &l = edges[left], &r = edges[e];
      double xl0 = l.x_at(y0), xl1 = l.x_at(y1), xr0 = r.x_at(y0), xr1 = r.x_at(y1);
      if (xr0 < xl0) xl0 = xr0 = (xl0 + xr0) / 2;
      if (xr1 < xl1) xl1 = xr1 = (xl1 + xr1) / 2;
      if (std::max(xr0 - xl0, xr1 - xl1) <= eps_) continue;
      const auto found = open.find({left, e});
      int id;
      if (found != open.end()) {
        id = found->second;
        Cell& c = cells_[id];
        c.y1 = y1;
        c.xl1 = xl1;
        c.xr1 = xr1;
      } else {
        id = static_cast<int>(cells_.size());
        cells_.push_back(Cell{y0, y1, xl0, xr0, xl1, xr1, 0, {}});
      }
      reopened[{left, e}] = id;
      starts.push_back({id, xl0, xr0});
      tops.push_back({id, xl1, xr1});
    }
    // Portals where the cells of the band below end and the new cells of this band begin.
    std::size_t a = 0, b = 0;
    while (a < below.size() && b < starts.size()) {
      const Span& lo = below[a];
      const Span& hi = starts[b];
      if (cells_[lo.id].y1 == y0 && cells_[hi.id].y0 == y0) {
        const double x0 = std::max(lo.xl, hi.xl), x1 = std::min(lo.xr, hi.xr);
        if (x1 - x0 > eps_) {
          const int p = static_cast<int>(portals_.size());
          portals_.push_back({lo.id, hi.id, y0, x0, x1});
          cells_[lo.id].links.push_back(p);
          cells_[hi.id].links.push_back(p);
        }
      }
      if (lo.xr < hi.xr) ++a;
      else ++b;
    }
    std::swap(open, reopened);
    std::swap(below, tops);
  }

  // Components, for goals that cannot be reached.
  std::vector<int> parent(cells_.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const Portal& p : portals_) parent[root(p.below)] = root(p.above);
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i].component = root(static_cast<int>(i));

  // Bands of the point-location index.
  if (cells_.empty()) return;
  double lo = cells_.front().y0, hi = cells_.front().y1;
  for (const Cell& c : cells_) {
    lo = std::min(lo, c.y0);
    hi = std::max(hi, c.y1);
  }
  const int n = std::clamp(static_cast<int>(std::sqrt(double(cells_.size()))) * 4, 1, 4096);
  band_origin_ = lo;
  band_size_ = std::max((hi - lo) / n, eps_);
  bands_.assign(n, {});
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    const int b0 = band_of(cells_[i].y0), b1 = band_of(cells_[i].y1);
    for (int b = b0; b <= b1; ++b) bands_[b].push_back(i);
  }
}

int NavMesh::band_of(double y) const {
  return std::clamp(static_cast<int>((y - band_origin_) / band_size_), 0,
                    static_cast<int>(bands_.size()) - 1);
}

std::vector<Outline> NavMesh::polygons() const {
  std::vector<Outline> out;
  out.reserve(cells_.size());
  for (const Cell& c : cells_)
    out.push_back({{c.xl0, c.y0}, {c.xr0, c.y0}, {c.xr1, c.y1}, {c.xl1, c.y1}});
  return out;
}

double NavMesh::area() const {
  double a = 0.0;
  for (const Cell& c : cells_) a += ((c.xr0 - c.xl0) + (c.xr1 - c.xl1)) / 2 * (c.y1 - c.y0);
  return a;
}

}  // namespace engine::nav
