// The hunter as the rest of the village calls it.
#pragma once

namespace vellmar {
class Village;
}

namespace vellmar::Hunter {
bool unlocked(const Village& village);
}  // namespace vellmar::Hunter
