// The small meshes of served meals, by meal item id, that stand on canteen counters and before
// eating diners. Dishes are built about their own origin on the table top, y up.
#pragma once

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::canteen_dishes {

// The dish of an item id, built on first use and kept for the process: the same mesh (the same
// object) on every later call. Any id without a dish of its own gets the bowl of rice, kept
// under that id. Main thread only.
const Mesh& mesh(std::string_view item);
// Adds the dish of an id to the kit (the bowl of rice for an unknown id).
void build(VillageMesh& kit, std::string_view item);
// The ids that have a dish of their own, in table order.
const std::vector<std::string_view>& dish_ids();

// A bowl of `outer` glaze: a foot ring, a wall widening from 0.62 r to r up to h, and its
// contents of `inner` as a thin disc of radius 0.9 r just under the rim.
void _bowl(VillageMesh& kit, glm::vec4 outer, glm::vec4 inner, float r = 0.068f, float h = 0.044f);
// A round plate when rx equals rz (a foot and a rim), else an oblong tray of two slabs; its top
// is at 0.015.
void _plate(VillageMesh& kit, glm::vec4 color, float rx = 0.082f, float rz = 0.082f);
// Two bamboo sticks 0.14 long along z beside the vessel.
void _chopsticks(VillageMesh& kit, float x = 0.075f, float z = 0.0f);

}  // namespace vellmar::canteen_dishes
