// The player's items: storing goods into the bag.
#pragma once

#include <string_view>

#include "engine/core/value.hpp"

namespace vellmar {
class Village;

// Stores one unit into the bag with the source's quality and provenance. False, and nothing
// changes, for a pack kind (a pack never goes into a pack) or when the bag has no room.
bool player_add_item(Village& village, std::string_view item, const engine::Value& source);
bool player_add_item(Village& village, std::string_view item);

}  // namespace vellmar
