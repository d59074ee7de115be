// Village life: residents' off-duty strolls, neighbour chats and news bubbles.
#pragma once

#include <cstdint>
#include <map>

#include "game/vellmar/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar {

// One per village, never saved; a restored village starts with nobody strolling.
class VillageLife {
 public:
  // Resident id -> stroll state; the entry of a resident who leaves is removed.
  std::map<std::int64_t, engine::Value> strolls;

  // An off-duty resident strolls between the village's meeting places for this step.
  void stroll(Village& village, ResidentRecord& resident, double seconds);
  // Once at the end of every step: chats between strolling neighbours and news bubbles.
  void update(Village& village);
};

}  // namespace vellmar
