// Stand-ins for the player's rules still to be written: each answers "nothing" until its issue
// replaces it.
#include <string_view>

#include "game/vellmar/player/homestead.hpp"

namespace vellmar {

namespace Homestead {
// Stand-in for the waterworks: no water machine moves water yet.
void advance_waterworks(Village&, double, bool) {}
// Stand-in for the waterworks' irrigation of a field.
bool irrigated(const Village&, int) { return false; }
}  // namespace Homestead

}  // namespace vellmar
