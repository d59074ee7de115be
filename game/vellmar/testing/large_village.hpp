// Busy villages for benchmarks and long runs: a large one of 40 residents and 120 buildings with
// full stocks, the same plan housing any number of residents, and a mid-sized one of 12
// residents built the same way.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::testing {

inline constexpr int LARGE_RESIDENTS = 40;
inline constexpr int LARGE_BUILDINGS = 120;
inline constexpr int MID_RESIDENTS = 12;
inline constexpr int MID_BUILDINGS = 26;

namespace large_detail {

struct Plan {
  std::string_view kind;
  int count;
};

// Kinds and counts of the buildings, large lots first so they get whole blocks.
inline constexpr std::array<Plan, 20> PLAN = {{
    {"canteen", 4},    {"inn", 1},   {"restaurant", 2}, {"pasture", 4}, {"weaver", 3},
    {"workshop", 3},   {"smith", 3}, {"armory", 1},     {"timber", 4},  {"freight", 2},
    {"warehouse", 18}, {"home", 10}, {"farm", 24},      {"locker", 22}, {"clinic", 3},
    {"quarry", 4},     {"kiln", 4},  {"mine", 4},       {"market", 2},  {"water_pestle", 2},
}};

// One of each trade, with warehouses, chests and fields, for twelve residents.
inline constexpr std::array<Plan, 15> MID_PLAN = {{
    {"canteen", 1},
    {"pasture", 1},
    {"weaver", 1},
    {"workshop", 1},
    {"smith", 1},
    {"timber", 1},
    {"freight", 1},
    {"warehouse", 5},
    {"home", 3},
    {"farm", 5},
    {"locker", 2},
    {"clinic", 1},
    {"quarry", 1},
    {"kiln", 1},
    {"market", 1},
}};

// Goods the stocks are filled with, in turn, so every grid holds a mix.
inline constexpr std::array<std::string_view, 10> GOODS = {
    "wood", "rock", "grain", "paddy", "cloth", "wool", "ore", "charcoal", "hay", "iron"};

inline bool free_grass(const Village& v, Cell c) {
  if (c.x < 0 || c.y < 0 || c.x >= Land::W || c.y >= Land::H) return false;
  const int i = Land::index(c);
  return v.land.ground[i] == Land::GRASS && v.building_at(i) < 0;
}

inline bool by_water(const Village& v, Cell c) {
  for (const Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
    const Cell n{c.x + d.x, c.y + d.y};
    if (n.x < 0 || n.y < 0 || n.x >= Land::W || n.y >= Land::H) continue;
    if (v.land.ground[Land::index(n)] == Land::WATER) return true;
  }
  return false;
}

// Lots sit in 2 by 2 squares of a 3 by 3 pattern, so a street runs round every square.
inline bool in_square(Cell c) { return c.x % 3 != 2 && c.y % 3 != 2; }

// A free lot for the kind: a whole square for large kinds, any square cell for 1 by 1 kinds,
// a square cell on the bank for kinds that need water. -1 when none is left.
inline int find_lot(const Village& v, std::string_view kind) {
  const Catalog::Size size = Catalog::lot_size(kind, false);
  const bool wet = kind == "market" || kind == "water_pestle";
  for (int y = 0; y < Land::H; ++y) {
    for (int x = 0; x < Land::W; ++x) {
      const Cell c{x, y};
      if (!in_square(c)) continue;
      if (wet) {
        if (free_grass(v, c) && by_water(v, c)) return Land::index(c);
        continue;
      }
      bool fits = true;
      for (int dx = 0; dx < size.w && fits; ++dx) {
        for (int dy = 0; dy < size.h && fits; ++dy) {
          const Cell cell{x + dx, y + dy};
          fits = in_square(cell) && free_grass(v, cell);
        }
      }
      if (fits) return Land::index(c);
    }
  }
  return -1;
}

// Fills the building's stock with the goods in turn until nothing more fits.
inline void fill_stock(Village& v, BuildingRecord& house) {
  const engine::Value plain = engine::Value::object();
  for (bool progress = true; progress;) {
    progress = false;
    for (const std::string_view item : GOODS) {
      progress |= store_batch(v, house, item, plain, 10) || store_one(v, house, item, plain);
    }
  }
}

// A kitchen's shelf gets grain on half its cells, so its cooks have room for their dishes.
inline void fill_kitchen(Village& v, BuildingRecord& house) {
  const ItemGridRecord& grid = inventory_grid(house);
  const int cells = static_cast<int>(engine::get_int(grid, "w") * engine::get_int(grid, "h"));
  for (int i = 0; i < cells / 2; ++i) {
    if (!store_batch(v, house, "grain", engine::Value::object(), Grid::stack_limit("grain"))) break;
  }
}

// Builds the planned buildings into `v` on free grass with streets between them, fills every
// stocked building (kitchens half, with grain) and houses and feeds `residents` residents.
// Answers the number of buildings; throws when the map has no room left (a change of the land
// would show here first).
template <std::size_t N>
int build_planned(Village& v, const std::array<Plan, N>& planned, int residents) {
  int built = 0;
  for (const Plan& plan : planned) {
    for (int n = 0; n < plan.count; ++n) {
      const int site = find_lot(v, plan.kind);
      if (site < 0) throw std::runtime_error("no lot left for " + std::string(plan.kind));
      const int turn = plan.kind == "market" ? Harbor::dock_turn(v.land, site) : -1;
      // A chest stands on a quarter lot: the first quarter of the free cell.
      const int lot = plan.kind == "locker" ? site + Land::CELL_COUNT : site;
      v.add_house(lot, plan.kind, false, turn);
      ++built;
    }
  }
  for (auto& entry : v.houses.items()) {
    BuildingRecord& house = entry.value();
    const std::string kind = engine::get_text(house, "kind");
    if (kind == "canteen" || kind == "restaurant") {
      fill_kitchen(v, house);
    } else if (Village::uses_local_stock(kind)) {
      fill_stock(v, house);
    }
  }
  static constexpr std::array<std::string_view, 8> SURNAMES = {"王", "李", "张", "刘",
                                                               "陈", "杨", "赵", "黄"};
  static constexpr std::array<std::string_view, 5> GIVEN = {"福", "禄", "寿", "喜", "安"};
  const std::vector<int> homes = v.sites("home");
  for (int i = 0; i < residents; ++i) {
    const std::string name = std::string(SURNAMES[i % 8]) + std::string(GIVEN[i / 8 % 5]);
    const int home = homes[static_cast<std::size_t>(i / Work::BEDS_PER_LEVEL) % homes.size()];
    ResidentRecord person = v.actor(v.take_serial(), name, home);
    person["hp"] = 100;
    person["hunger"] = 80.0;
    person["mood"] = 60.0;
    person["job"] = -1;
    person["cargo"] = "";
    person["load"] = 0;
    person["home_site"] = home;
    v.people.push_back(std::move(person));
  }
  Work::homes(v);
  return built;
}

}  // namespace large_detail

// Builds the large village into a new village `v`: the planned buildings, every stocked
// building filled and the residents housed (every bed taken, so nobody new moves in) and fed.
inline void build_large_village(Village& v) {
  const int built = large_detail::build_planned(v, large_detail::PLAN, LARGE_RESIDENTS);
  if (built != LARGE_BUILDINGS) throw std::runtime_error("building plan does not add up");
}

// A village on the large village's plan with `residents` residents and homes enough for a bed
// each (the plan's other buildings as they are): the large village itself for 40 residents.
inline void build_village_of(Village& v, int residents) {
  std::array<large_detail::Plan, large_detail::PLAN.size()> plan = large_detail::PLAN;
  for (large_detail::Plan& entry : plan) {
    if (entry.kind == "home") {
      entry.count = (residents + Work::BEDS_PER_LEVEL - 1) / Work::BEDS_PER_LEVEL;
    }
  }
  large_detail::build_planned(v, plan, residents);
}

// A village of one of each trade, built the same way: a month of it at work stays affordable
// in a soak. Every bed is taken.
inline void build_mid_village(Village& v) {
  const int built = large_detail::build_planned(v, large_detail::MID_PLAN, MID_RESIDENTS);
  if (built != MID_BUILDINGS) throw std::runtime_error("building plan does not add up");
}

}  // namespace vellmar::testing
