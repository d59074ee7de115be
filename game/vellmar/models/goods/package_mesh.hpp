// The small packages in which goods are shown when carried or lying on the ground.
#pragma once

#include <glm/vec4.hpp>
#include <string_view>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// Tint of goods whose item has none.
inline constexpr std::string_view DEFAULT_PACKAGE_TINT = "bdac77";

// The package of a kind ("sack", "timber", "bale"; anything else is a "crate") in map units,
// standing on y = 0, coloured by `tint`, with a material of its own of the architecture shader.
Mesh package_mesh(std::string_view kind, glm::vec4 tint);

}  // namespace vellmar
