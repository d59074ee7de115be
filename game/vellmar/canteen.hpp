// Canteen: kitchen settings of canteens and restaurants.
#pragma once

#include <string>
#include <vector>

#include "game/vellmar/records.hpp"

namespace vellmar::Canteen {

// The precious dishes, left out of automatic cooking unless the player allows them.
std::vector<std::string> default_auto_disabled();
// For a canteen or restaurant, gives every missing or ill-typed kitchen setting its default;
// nothing for other kinds.
void ensure_config(BuildingRecord& house);

}  // namespace vellmar::Canteen
