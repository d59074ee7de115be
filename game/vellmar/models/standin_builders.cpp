// Stand-ins for the models that are written later (bridges, chests, ruins and lodes): they add
// nothing, so the factory's dispatch already reaches them and the view simply shows no geometry
// for these kinds. Each goes when its model is written.
#include "game/vellmar/models/scenery_models.hpp"

namespace vellmar {

void crossing(VillageMesh&, int, bool) {}
void locker(VillageMesh&, bool) {}
void locker_lid(VillageMesh&) {}

}  // namespace vellmar
