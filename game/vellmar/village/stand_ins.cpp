// Stand-ins for the quest system's rules still to be written.
#include "game/vellmar/village/quests.hpp"

#include <nlohmann/json.hpp>

namespace vellmar::Quests {
// Stand-in for the quest book's dawn: no commissions or letters arrive yet.
void dawn(Village&) {}
}  // namespace vellmar::Quests
