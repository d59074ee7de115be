// The landscape props of the village, the trail and the town, each a builder of its own that the
// `landscape` dispatch calls.
#pragma once

#include <glm/vec3.hpp>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// Where a raider camp of a tier has its hearth (and the expedition its fire).
glm::vec3 camp_fire_site(int tier);
// The ring of eight stones about a camp fire; shapes fixed by `variant`.
void hearth_stones(VillageMesh& kit, glm::vec3 center, int variant);
// The raider camp of a tier 0 to 4.
void raider_camp(VillageMesh& kit, int tier);

// A box lantern glowing at `strength`, its foot centred on `at`.
void box_lantern(VillageMesh& kit, glm::vec3 at, glm::vec3 size, glm::vec4 light, float strength);

namespace props {
void trail_gate(VillageMesh& kit);
void mining_outpost(VillageMesh& kit);
void rickshaw_cart(VillageMesh& kit);
void supply_cart(VillageMesh& kit);
void weapon_rack(VillageMesh& kit);
void ore_heap(VillageMesh& kit, int variant);
void scorched_sill(VillageMesh& kit);
void seized_beams(VillageMesh& kit);
void trail_jar(VillageMesh& kit, int variant);
void trail_crate(VillageMesh& kit);
void trail_wall(VillageMesh& kit);
void trail_fence(VillageMesh& kit);
void fallen_tree(VillageMesh& kit);
void hand_cart(VillageMesh& kit);
void rowing_boat(VillageMesh& kit);
void stump(VillageMesh& kit);
void inlet(VillageMesh& kit);
void reeds(VillageMesh& kit);
void wall(VillageMesh& kit);
void well(VillageMesh& kit);
}  // namespace props

}  // namespace vellmar
