// The models that are not buildings: landscape props, bridges, chests, ruins, ore lodes and the
// water machines (built in waterworks_models.cpp).
#pragma once

#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// The prop of a kind; any kind it does not know gets the stone well.
void landscape(VillageMesh& kit, std::string_view kind, int variant = 0);
// The timber bridge (or stone arch) of `cells` cells along x, centred on the origin.
void crossing(VillageMesh& kit, int cells, bool arch);
// The storage chest, with its lid unless `with_lid` is false; the lid alone in place.
void locker(VillageMesh& kit, bool with_lid = true);
void locker_lid(VillageMesh& kit);
// The burnt ruin of a lot of size.x by size.y cells: a mesh of its own.
Mesh make_ruin(glm::vec2 size);
// The ore lode of a mineral: two surfaces (rock, crystals), fixed by mineral and variant.
Mesh mineral_lode(std::string_view mineral, int variant);

namespace waterworks {
// The fixed frame of a water machine ("water_pestle" or "irrigator").
void base(VillageMesh& kit, std::string_view kind);
// The moving part of the machine, its pivot at the origin.
Mesh pieces(VillageMesh& kit, std::string_view kind);
}  // namespace waterworks

}  // namespace vellmar
