// The canteen's table and seat layout, shared by the dining rules and the canteen model.
#pragma once

#include <algorithm>
#include <array>
#include <numbers>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar::OccupationalModels {

inline constexpr double CANTEEN_TABLE_Y = 0.285;    // table-top height
inline constexpr double CANTEEN_BENCH_Y = 0.175;    // bench-top height
inline constexpr double CANTEEN_COUNTER_Y = 0.295;  // serving-counter top height

// A place to eat: lot-local (x, z) and height y of the bowl.
struct CanteenSeatRecord {
  MapPoint pos;                  // lot-local (x, z) where the diner sits
  double yaw = 0.0;              // 0 faces +z, pi faces -z
  std::array<double, 3> dish{};  // lot-local (x, y, z) of the bowl on the table top
};

// Table centres (x, z) in table order: two tables at level 1 or less, three at 2, four from 3.
inline std::vector<MapPoint> canteen_tables(int level) {
  static constexpr MapPoint all[4] = {{0.24, 0.44}, {1.02, 0.44}, {0.24, -0.34}, {1.02, -0.34}};
  const int count = std::clamp(level, 1, 3) + 1;
  return {all, all + count};
}

// Two seats per table facing each other: the -z side first (yaw 0), then the +z side (yaw pi).
// Seat index = 2 x table + side; diners keep their index in saves, so this order never changes.
inline std::vector<CanteenSeatRecord> canteen_seats(int level) {
  std::vector<CanteenSeatRecord> out;
  for (const MapPoint t : canteen_tables(level)) {
    out.push_back({{t.x, t.y - 0.255}, 0.0, {t.x, CANTEEN_TABLE_Y, t.y - 0.075}});
    out.push_back({{t.x, t.y + 0.255}, std::numbers::pi, {t.x, CANTEEN_TABLE_Y, t.y + 0.075}});
  }
  return out;
}

// The four places on the serving counter where dishes stand, lot-local (x, y, z); the same at
// every level.
inline std::array<std::array<double, 3>, 4> canteen_counter_slots() {
  return {{{-0.34, CANTEEN_COUNTER_Y, -0.3},
           {-0.34, CANTEEN_COUNTER_Y, -0.1},
           {-0.34, CANTEEN_COUNTER_Y, 0.1},
           {-0.34, CANTEEN_COUNTER_Y, 0.3}}};
}

}  // namespace vellmar::OccupationalModels
