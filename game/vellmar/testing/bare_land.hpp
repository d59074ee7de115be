// Test helper for the player's rules and those above: land without the generated natural
// resource spots.
#pragma once

#include "game/vellmar/player/field_nodes.hpp"

namespace vellmar::testing {

// Land without natural resource spots for the scope, for cases about walking and placing on open
// ground; the generated layout is back afterwards. Cases add spots with FieldNodes::set_spot.
class BareLand {
 public:
  BareLand() { FieldNodes::clear_spots(); }
  ~BareLand() { FieldNodes::reset_spots(); }
  BareLand(const BareLand&) = delete;
  BareLand& operator=(const BareLand&) = delete;
};

}  // namespace vellmar::testing
