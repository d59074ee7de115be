// Stand-ins for the quest book's rules still to be written.
#include "game/vellmar/quests/quest_book.hpp"

namespace vellmar::Quests {
// Stand-in for the commons book's quotas (fairs and commons donations): none is met yet.
bool commons_ready(const Village&) { return false; }
}  // namespace vellmar::Quests
