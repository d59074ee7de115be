// The floors' kinds.
#include "game/vellmar/expedition/encounters.hpp"

namespace vellmar::Encounters {

bool is_infested(int depth) { return depth > 0 && depth % 7 == 0 && depth % 10 != 0; }

}  // namespace vellmar::Encounters
