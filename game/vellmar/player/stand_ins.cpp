// Stand-ins for the player's rules still to be written: each answers "nothing" until its issue
// replaces it.
#include <string_view>

#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/player/skills.hpp"

namespace vellmar {

namespace Skills {
// Stand-in for the career bonus of the skills and career paths: no career gives a bonus yet.
double bonus(const PlayerRecord&, std::string_view, int) { return 0.0; }
}  // namespace Skills

namespace Homestead {
// Stand-in for the waterworks: no water machine moves water yet.
void advance_waterworks(Village&, double, bool) {}
// Stand-in for the waterworks' irrigation of a field.
bool irrigated(const Village&, int) { return false; }
}  // namespace Homestead

}  // namespace vellmar
