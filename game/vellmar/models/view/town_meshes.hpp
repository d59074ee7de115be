// Meshes of the market town and of the fort that the regional map shows, as the town and the
// coastal watch will provide them. Until they are built these come from the mesh kit
// (stand_ins.cpp); the fort's gate is the real model.
#pragma once

#include <string_view>

#include "engine/render/world.hpp"
#include "game/vellmar/models/village_mesh.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar {
class TownLayout;
}

namespace vellmar::view {

Mesh stone_well();
Mesh market_stall(std::string_view trade);
Mesh notice_pavilion();
Mesh east_gate();
// A wall `length` long along x, centred on the origin, with piers at its ends and merlons.
Mesh wall_segment(float length, bool start_pier = true, bool end_pier = true,
                  bool merlons = true);
// The prebaked mesh of the town's houses by its id ("atlas_city"): empty when there is none.
Mesh baked_house(std::string_view id, const TownLayout& town);
// The fort's gate complex at a level under `parent`, with its name plaques (the watchtower's
// only at level 3). The battle board adds its gate doors itself.
engine::NodeId populate_fort(engine::World& world, ModelMaterials& materials,
                             engine::NodeId parent, int level);

}  // namespace vellmar::view
