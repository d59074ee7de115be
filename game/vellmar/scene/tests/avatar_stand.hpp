// Test helpers that put the scene's avatar where a case needs it: at a workshop's work cell, or
// beside goods lying on the ground.
#pragma once

#include <string>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// Builds a timber yard on the first open grass that lets the avatar stand at its work cell and
// moves the player there; answers the yard's site, -1 when none fits.
inline int stand_at_station(Village& v, Pioneer& avatar) {
  for (int y = 14; y < 40; ++y) {
    for (int x = 8; x < 26; ++x) {
      const int site = Land::index({x, y});
      if (v.building_at(site) >= 0 || v.land.ground[site] != Land::GRASS) continue;
      v.add_house(site, "timber");
      const MapPoint at = Land::lot_point(Economy::station(v, site) % Land::CELL_COUNT);
      v.player["x"] = at.x;
      v.player["y"] = at.y;
      if (engine::get_int(avatar.nearest_target(-1, "craft"), "id", -1) == site) return site;
      v.houses.erase(std::to_string(site));
      v.land.register_lots(v.houses);
    }
  }
  return -1;
}

// A settled pile of one wood on the player's own cell; answers the cell.
inline int pile_at_player(Village& v) {
  const int cell = Land::index({int(std::lround(engine::get_real(v.player, "x"))),
                                int(std::lround(engine::get_real(v.player, "y")))});
  if (!v.ground_piles.is_array()) v.ground_piles = engine::Value::array();
  v.ground_piles.push_back({{"cell", cell},
                            {"item", "wood"},
                            {"amount", 1},
                            {"destination", v.manor_site},
                            {"settle", 0.0}});
  return cell;
}

}  // namespace vellmar::testing
