/*
 * Prints a sketch of the map, lot sizes, doors and route lengths to standard output for reading by
 * eye. Nothing is asserted, so the tests pass unless a call throws or crashes. Each test builds
 * its own village within its own fixture scope and needs nothing from the other.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
namespace vellmar {
TEST(Probe, Map) {
  testing::BareLand bare;
  testing::VillageScope scope;
  Village v{1};
  std::cout << "manor " << v.manor_site << " cell " << Land::cell(v.manor_site).x << "," << Land::cell(v.manor_site).y << " gate " << Visits::gate(v) << "\n";
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int c = Land::index({x, y});
      // One character per cell, the later mark winning: the ground digit, then # for a solid
      // footpath cell, then B, so a building on a solid cell shows as B.
      char ch = '0' + v.land.ground[c];
      if (v.land.footpaths.is_solid({x,y})) ch = '#';
      if (v.building_at(c) >= 0) ch = 'B';
      std::cout << ch;
    }
    std::cout << "\n";
  }
  for (auto& [k, h] : v.houses.items()) std::cout << k << " " << h["kind"] << "\n";
}
}
namespace vellmar {
TEST(Probe, Lots) {
  testing::BareLand bare;
  testing::VillageScope scope;
  Village v{1};
  v.day = 4;
  const int inn = Land::index({2, 10}), rest = Land::index({2, 14}), dock = Land::index({9, 13});
  v.add_house(inn, "inn");
  v.add_house(rest, "restaurant");
  v.add_house(dock, "market");
  for (int s : {inn, rest, dock}) {
    auto e = v.lot_size(s, engine::get_text(*v.house(s), "kind"));
    std::cout << s << " size " << e.w << "x" << e.h << "\n";
  }
  std::cout << "door " << Canteen::_dining_door(v, rest) << " open " << Visits::open_route(v, rest) << "\n";
  // A route size of 0 means no way through, as open_route reads it.
  std::cout << "manor->inn " << cached_route(v, v.manor_site, inn, true).size() << " inn->dock " << cached_route(v, inn, dock, true).size() << " market " << v.MARKET << " INN " << v.INN << " visitor " << v.visitor << "\n";
  std::cout << "prosperity " << Economy::prosperity(v) << "\n";
}
}
