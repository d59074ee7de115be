// The strike power of the player's picks: better picks break rock faster, in steps.
#include <algorithm>
#include <array>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/rural.hpp"

namespace vellmar::Mining {

int power_for_tier(int tier) {
  static constexpr std::array<int, 5> POWER = {0, 1, 2, 2, 3};
  return POWER[static_cast<std::size_t>(std::clamp(tier, 0, 4))];
}

int pick_power(std::string_view item) { return power_for_tier(Rural::tier(item)); }

}  // namespace vellmar::Mining
