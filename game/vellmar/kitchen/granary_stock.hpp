// The granary's reckoning: produce and seeds on one store's board, and how long the village's
// meals, stores and still-uncooked ingredients will feed its residents.
#pragma once

#include <cstdint>
#include <string>

#include "game/vellmar/data/grid.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Granary {

// Produce and seed units lying on one board.
struct LocalStock {
  std::int64_t produce = 0;
  std::int64_t seeds = 0;
};

// What the village has to eat and how fast it eats it. Nothing here is saved.
struct Estimate {
  std::int64_t ready = 0;      // meal units on the shelves of the standing canteens
  std::int64_t held = 0;       // meal units kept in the standing warehouses
  std::int64_t potential = 0;  // servings the stored ingredients could still give
  std::int64_t paddy = 0;      // paddy counted as milled into grain (whole batches only)
  bool kitchen = false;        // at least one canteen stands
  std::int64_t people = 0;     // residents of the village
  double demand = 0.0;         // hunger points all residents lose per day
  double daily = 0.0;          // meals eaten per day at that demand
  double days = 0.0;           // days the food lasts
};

// Counts the board's pieces: items named "seed_..." are seeds, other produce is produce.
LocalStock local_counts(const ItemGridRecord& board);
// "GRAIN_STOCK" with [produce, seeds] of the board.
std::string local_stock(const ItemGridRecord& board);
// Reads the canteens and warehouses (never restaurants) and the menu; changes nothing.
Estimate estimate(const Village& village);

}  // namespace vellmar::Granary
