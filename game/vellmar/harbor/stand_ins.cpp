// Stand-ins for the harbour's sailing, still to be written: no ship moves until it replaces them.
#include "game/vellmar/harbor/harbor.hpp"

namespace vellmar::Harbor {
// Stand-in for the merchant ships' sailing: no ship is under way.
void advance(Village&, double) {}
// Stand-in for the fleet's activity: no ship is under way or moored.
bool ships_active(const Village&) { return false; }
}  // namespace vellmar::Harbor
