// The crowd's gear pieces as meshes in the figure's rest pose, each bound rigidly to one bone:
// held tools, weapons and the rod on the right hand, the bow on the left, the armour on the
// chest. The character content bakes them into the crowd's library under their own keys.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/mesh.hpp"

namespace vellmar {

// Part key ("armor", "bow", "hammer", "forge_hammer", "hoe", "wood_axe", the picks,
// "fishing_rod", "blade", "sword", "scroll", "merchant_kit", "meal_bowl", "stool") to its mesh:
// unindexed counter-clockwise triangles in sRGB vertex colours, each vertex's custom floats (bone,
// bone, 1, the prop's surface code). `rest` holds every bone's rest transform in skeleton space,
// in the figure's bone order; empty when it is short.
std::map<std::string, engine::MeshData> crowd_gear(const std::vector<engine::Mat4>& rest);

}  // namespace vellmar
