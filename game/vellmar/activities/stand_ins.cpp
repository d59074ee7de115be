// Stand-ins for the work activities still to be written (the mine's shift and dawn): each does the
// least that keeps the village sound until its issue replaces it.
#include <string>
#include <string_view>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace Mining {
// Stand-in for the miners' shift: hired miners stay where they are and dig nothing yet.
bool shift(Village&, ResidentRecord&, double) { return false; }
// Stand-in for the mine's dawn: no ore is stored yet.
void dawn(Village&) {}
}  // namespace Mining

}  // namespace vellmar
