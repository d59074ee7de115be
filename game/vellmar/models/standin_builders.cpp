// Stand-ins for the models that are written later (work buildings, bridges, chests, ruins,
// lodes and water machines): they add nothing, so the factory's dispatch already reaches them
// and the view simply shows no geometry for these kinds. Each goes when its model is written.
#include "game/vellmar/models/occupational_models.hpp"
#include "game/vellmar/models/scenery_models.hpp"

namespace vellmar {

namespace OccupationalModels {
void make(VillageMesh&, std::string_view, int) {}
void stone_yard(VillageMesh&, std::string_view, int) {}
void shelter(VillageMesh&, float, float, float, float, float, glm::vec4, bool) {}
}  // namespace OccupationalModels

void crossing(VillageMesh&, int, bool) {}
void locker(VillageMesh&, bool) {}
void locker_lid(VillageMesh&) {}

Mesh make_ruin(glm::vec2) {
  VillageMesh kit;
  return kit.commit();
}

Mesh mineral_lode(std::string_view, int) {
  VillageMesh kit;
  Mesh mesh = kit.commit();
  MaterialDescription crystals;  // the plain lit material, both faces drawn
  kit.commit_into(mesh, crystals);
  return mesh;
}

namespace waterworks {
void base(VillageMesh&, std::string_view) {}
Mesh pieces(VillageMesh& kit, std::string_view) { return kit.commit(); }
}  // namespace waterworks

}  // namespace vellmar
