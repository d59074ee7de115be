// Station tiles: the work tile of each kind of building, its dry doors, and the walker's target.
#include "game/vellmar/village/station_tiles.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Economy {
bool _dry_walkable(const Village& village, int tile, bool require_firm) {
  if (tile < 0) return false;
  const Cell c = Land::cell(tile);
  // The index is checked again from the cell, which refuses a tile number beyond the land before
  // the footpath graph is asked.
  if (Land::index(c) < 0 || village.land.footpaths.is_solid(c)) return false;
  return !require_firm ||
         village.land.bank_height({static_cast<double>(c.x), static_cast<double>(c.y)}) >= -0.06;
}

// Tries the front tile for the kind, then the doors on firm ground, then any walkable door. If all
// fail it answers the site itself, which work_tile() reads as "no station".
int station(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  const std::string kind = house ? engine::get_text(*house, "kind") : std::string();
  const Cell anchor = Land::cell(site);
  static constexpr std::string_view WIDE_FRONT[] = {"smith", "timber", "weaver", "workshop"};
  static constexpr std::string_view LEFT_FRONT[] = {"armory", "freight", "canteen", "restaurant"};
  static constexpr std::string_view NEAR_FRONT[] = {"kiln", "quarry", "pasture", "mine", "farm"};
  auto listed = [&](auto& list) {
    return std::find(std::begin(list), std::end(list), kind) != std::end(list);
  };
  if (house != nullptr && (listed(WIDE_FRONT) || listed(LEFT_FRONT) || listed(NEAR_FRONT))) {
    const Catalog::Size size = Catalog::lot_size(kind, false);
    // Offsets count from the site's cell. For a lot 3 wide and 2 high they are (2, 2) for the wide
    // front, (0, 2) for the left front and (0, 1) for the near front.
    Cell off = listed(WIDE_FRONT) ? Cell{size.w - 1, size.h}
                                  : (listed(LEFT_FRONT) ? Cell{0, size.h} : Cell{0, 1});
    // A rotated building turns the offset with it, using the unrotated width: with width 3, (2, 2)
    // becomes (2, 0) and (0, 2) becomes (2, 2).
    if (engine::get_bool(*house, "rotated")) off = {off.y, size.w - 1 - off.x};
    const int tile = Land::index({anchor.x + off.x, anchor.y + off.y});
    if (tile >= 0 && _dry_walkable(village, tile, true)) return tile;
  }
  std::vector<int> doors;
  // The entry can exist and still hold no list, so the pointer is tested as well. Without a list
  // the four neighbouring cells serve as doors, in the order given.
  if (auto e = village.land.entrances.find(Land::index(anchor));
      e != village.land.entrances.end() && e->second) {
    doors = *e->second;
  } else {
    for (Cell d : {Cell{0, 1}, Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}}) {
      if (const int i = Land::index({anchor.x + d.x, anchor.y + d.y}); i >= 0) doors.push_back(i);
    }
  }
  // Firm doors are tried in a pass of their own, so a later firm door beats an earlier one on the
  // bank's slope.
  for (int d : doors) {
    if (_dry_walkable(village, d, true)) return d;
  }
  for (int d : doors) {
    if (_dry_walkable(village, d)) return d;
  }
  return site;
}

bool near(Village& village, const ResidentRecord& person, int site) {
  const int from = current(village, person);
  auto close_to = [&](int tile) {
    if (tile < 0 || from < 0) return false;
    const Cell c = Land::cell(tile);
    const double d =
        std::hypot(engine::get_real(person, "x") - c.x, engine::get_real(person, "y") - c.y);
    // The distance uses the person's exact position, so standing a full cell away is too far. The
    // route test also matters: a tile may be close by but cut off by water. It runs second, just
    // for tiles within reach.
    return d <= 0.92 && !cached_route(village, from, tile, true).empty();
  };
  const int tile = station(village, site);
  if (close_to(tile)) return true;
  if (auto e = village.land.entrances.find(Land::index(Land::cell(site)));
      e != village.land.entrances.end() && e->second) {
    for (int door : *e->second) {
      // The station tile has already failed above, so it is skipped. Doors on the slope are
      // accepted here.
      if (door != tile && _dry_walkable(village, door) && close_to(door)) return true;
    }
  }
  return false;
}

}  // namespace vellmar::Economy

namespace vellmar::Supply {
int work_tile(Village& village, int site, int origin) {
  const int tile = Economy::station(village, site);
  // When there is no station tile or no dry route to it, the route to the site is used and its
  // last cell becomes the target.
  if (tile != site && !cached_route(village, origin, tile, true).empty()) return tile;
  const std::vector<Cell>& route = cached_route(village, origin, site, true);
  return route.empty() ? -1 : Land::index(route.back());
}

}  // namespace vellmar::Supply
