// The hand tools the player carries, as models the village view can lay out (the starter chest
// shows the first two). Built about the tool's grip, the handle along +y, about one unit long.
#pragma once

#include <string_view>

#include "game/vellmar/models/village_mesh.hpp"

namespace vellmar::HandTools {

// The model of a tool kind ("wood_hoe", "wood_axe", ...).
Mesh make(std::string_view kind);

}  // namespace vellmar::HandTools
