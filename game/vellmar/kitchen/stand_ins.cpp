// Stand-ins for kitchen rules whose owners have not taken them over yet.
#include "game/vellmar/kitchen/canteen.hpp"

namespace vellmar::Canteen {
// Stand-in for dining's abort when a kitchen goes: the diner's record is left as it is.
void stop_dining(Village&, ResidentRecord&, int) {}
}  // namespace vellmar::Canteen
