// Meshes of the market town and of the fort that the regional map shows, as the town and the
// coastal watch will provide them. Until they are built these come from the mesh kit
// (stand_ins.cpp); the fort's gate is the real model, and the houses are read from the mesh the
// content tools bake (town_houses.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/world.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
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
Mesh wall_segment(float length, bool start_pier = true, bool end_pier = true, bool merlons = true);
// The prebaked mesh of the town's houses by its id ("atlas_city"): empty when there is none.
// Read from the packaged file the content tools bake (`baked_house_path`); when that is missing
// or refused by its checks, the refusal is logged and the mesh is built now instead.
Mesh baked_house(std::string_view id, const TownLayout& town);
// The town's houses built from its plan, as the content tool bakes them (empty for an unknown
// id): the kit model of each building plot's kind, facing its door and filling its footprint.
Mesh bake_house(std::string_view id, const TownLayout& town);
// Resource path of a baked house mesh ("assets/vellmar/town/atlas_city.vmsh").
std::string baked_house_path(std::string_view id);
// Hash of what `bake_house` builds from (the plots, their kit models and the building table's
// say on them); a baked file of another plan is refused.
std::uint32_t house_plan_hash(const TownLayout& town);

}  // namespace vellmar::view
