// The building on a town plot: a hall at the back and one or two front wings flanking the
// entrance, with the interior's scale and its room coordinates.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

// In the building's own frame: x along the street front, y from the back (negative) toward the
// door (positive). Turned into the town by the door side's DOOR_ROT when placed.
class TownFootprint {
 public:
  explicit TownFootprint(const PlotRecord& plot);

  MapRect hall;                // the main hall, centred across x, at the back
  std::vector<MapRect> wings;  // one or two front wings, the low-x one first

  // The hall's depth plus the first wing's: the building's whole length.
  double total_depth() const;
  // The interior's scale: the hall at least 4.9 deep and two units broad per bed (at least two
  // beds) plus 0.25.
  double indoor_scale(int beds) const;
  // The rectangle in room coordinates: the hall's front edge lands at room y = 2.16.
  MapRect indoor_rect(const MapRect& r, double scale) const;
};

// The 32-bit djb2 hash over a text's code points (start 5381, h = h * 33 + code point), for fixed
// choices that depend on a name: a building's wing side, its style variant.
std::uint32_t town_text_hash(std::string_view text);

}  // namespace vellmar
