// Small value types of the village map: cells, map points and rectangles in map units.
#pragma once

#include <array>
#include <compare>

namespace vellmar {

// A cell of the land grid: x grows to the east, y to the south.
struct Cell {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Cell, Cell) = default;
  friend constexpr auto operator<=>(Cell, Cell) = default;
};

// A point of the map plane; cell (x, y) is centred on the point (x, y).
struct MapPoint {
  double x = 0.0;
  double y = 0.0;
  friend constexpr bool operator==(MapPoint, MapPoint) = default;
};

// An axis-aligned rectangle: its north-west corner and its size.
struct MapRect {
  MapPoint position;
  MapPoint size;
  friend constexpr bool operator==(const MapRect&, const MapRect&) = default;
  constexpr double left() const { return position.x; }
  constexpr double top() const { return position.y; }
  constexpr double right() const { return position.x + size.x; }
  constexpr double bottom() const { return position.y + size.y; }
  // The rectangle grown by `margin` on every side.
  constexpr MapRect grown(double margin) const {
    return {{position.x - margin, position.y - margin},
            {size.x + 2.0 * margin, size.y + 2.0 * margin}};
  }
};

// A rectangle of whole cells: its first cell and its size in cells.
struct CellRect {
  Cell position;
  Cell size;
  constexpr bool contains(Cell c) const {
    return c.x >= position.x && c.x < position.x + size.x && c.y >= position.y &&
           c.y < position.y + size.y;
  }
};

// The eight neighbour steps, clockwise from north; the even positions are the four sides.
inline constexpr std::array<Cell, 8> NEIGHBOR_STEPS{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

}  // namespace vellmar
