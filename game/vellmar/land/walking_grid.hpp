// Grid path-finder of the village's walkers: 8-neighbour A* over solid flags and cell weights.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

// A set of directed steps between neighbouring cells (the steps that cross a bridge rail).
// Lookups are per cell of a width × height rectangle; steps that leave from outside it are kept
// in the list but never asked for by a search.
class RailEdges {
 public:
  RailEdges(int width, int height);
  void add(Cell from, Cell to);
  bool contains(Cell from, Cell to) const;
  std::size_t size() const { return steps_.size(); }
  // Bit j set: the step from (x, y) towards NEIGHBOR_STEPS[j] crosses a rail. (x, y) in the
  // rectangle.
  std::uint8_t mask(int x, int y) const { return masks_[y * width_ + x]; }
  bool covers(int width, int height) const { return width == width_ && height == height_; }
  // Every step as (from x, from y, to x, to y), sorted.
  const std::set<std::array<int, 4>>& steps() const { return steps_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> masks_;  // per cell, bit j: the step towards direction j
  std::set<std::array<int, 4>> steps_;
};

class WalkingGrid {
 public:
  static constexpr double DIAGONAL = 1.4142135623730951;

  explicit WalkingGrid(int width = 32, int height = 48);
  virtual ~WalkingGrid() = default;
  WalkingGrid(const WalkingGrid&) = default;
  WalkingGrid& operator=(const WalkingGrid&) = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool in_bounds(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }

  // Whether the graph stops a walker on the cell; every cell outside the rectangle is solid.
  bool is_solid(Cell c) const { return !in_bounds(c) || solid_[id(c)] != 0; }
  void set_solid(Cell c, bool solid);
  double weight(Cell c) const { return in_bounds(c) ? weight_[id(c)] : 1.0; }
  void set_weight(Cell c, double weight);
  // Every cell open (or solid) with the given weight.
  void fill(bool solid, double weight);

  // The steps that cross a rail; shared by the graphs of one land. May be null (no rails).
  std::shared_ptr<const RailEdges> rail_edges;
  bool is_rail_edge(Cell from, Cell to) const;
  // Whether any consecutive pair of the path is a rail edge.
  bool crosses_rail(const std::vector<Cell>& path) const;

  // Cost of one step between neighbours: its length (1 along a side, √2 along a diagonal) times
  // the weight of `to`, and infinity across a rail. An infinite cost closes the step.
  virtual double step_cost(Cell from, Cell to) const;

  // A cheapest path from `from` to `to`, both included, searched with the octile estimate.
  // Diagonal steps only where neither side cell is solid. Empty when an end is solid or outside,
  // or when `to` cannot be reached through finite steps. Ties are broken deterministically.
  std::vector<Cell> path(Cell from, Cell to) const;

 private:
  // Cells are stored with a border of solid cells, so neighbour reads need no bounds test.
  int id(Cell c) const { return (c.y + 1) * stride_ + c.x + 1; }
  template <class Cost>
  std::vector<Cell> search(Cell from, Cell to, const Cost& cost) const;
  int width_;
  int height_;
  int stride_;
  std::vector<std::uint8_t> solid_;
  std::vector<double> weight_;
};

// Index 0..7 of a neighbour step in clockwise order from north, or -1 for any other offset.
int neighbour_direction(int dx, int dy);

}  // namespace vellmar
