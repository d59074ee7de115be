// A navigation surface of our own: traversable outlines minus obstructions, baked into convex
// cells, answering corner-to-corner paths. Portable; used by the village and later the town.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace engine::nav {

struct Point {
  double x = 0.0;
  double y = 0.0;
  friend constexpr bool operator==(Point, Point) = default;
};

// A simple polygon, in either winding; the last point joins the first.
using Outline = std::vector<Point>;

class NavMesh {
 public:
  // Replaces the surface with the union of `traversable` minus the union of `obstructions`,
  // synchronously. Outlines may overlap, touch and share edges freely.
  void bake(const std::vector<Outline>& traversable, const std::vector<Outline>& obstructions);
  void clear();
  bool empty() const { return cells_.empty(); }

  // The convex cells of the surface (each counter-clockwise in a y-up frame: left to right along
  // its lower side first), for drawing and checks.
  std::vector<Outline> polygons() const;
  // The total area of the surface.
  double area() const;

  // Whether p lies on the surface (its boundary included).
  bool contains(Point p) const;
  // The point of the surface nearest to p (p itself when on it); none on an empty surface.
  std::optional<Point> nearest(Point p) const;

  // The shortest corner-to-corner path from start toward goal: the start (moved onto the surface
  // when it lies off it), every turning point, and last the point reachable from the start that
  // is nearest to the goal (the goal itself when it can be reached). Empty on an empty surface.
  std::vector<Point> path(Point start, Point goal) const;

 private:
  // A trapezoid between two horizontal lines: its lower side from xl0 to xr0 at y0 and its upper
  // side from xl1 to xr1 at y1 (y0 < y1).
  struct Cell {
    double y0 = 0, y1 = 0, xl0 = 0, xr0 = 0, xl1 = 0, xr1 = 0;
    int component = 0;
    std::vector<int> links;  // indices into portals_
  };
  // A shared horizontal stretch between a lower and an upper cell.
  struct Portal {
    int below = 0, above = 0;
    double y = 0, x0 = 0, x1 = 0;
  };
  int band_of(double y) const;
  int locate(Point p) const;
  Point closest_in(int cell, Point p) const;
  // The nearest point to p over the cells of one component (-1 for all), and its cell.
  std::optional<std::pair<int, Point>> nearest_in(Point p, int component) const;
  std::vector<int> search(int from, Point start, int to, Point goal) const;

  double eps_ = 0.0;  // lengths below this are none, in the outlines' units
  std::vector<Cell> cells_;
  std::vector<Portal> portals_;
  // Point location: the cells whose span of y meets each band of the index, by band.
  double band_origin_ = 0.0, band_size_ = 1.0;
  std::vector<std::vector<int>> bands_;
};

}  // namespace engine::nav
