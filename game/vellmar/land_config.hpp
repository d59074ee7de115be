// The land's view of the loaded configuration: ground speeds, the bridge speed and lot sizes.
#pragma once

#include "game/vellmar/land.hpp"

namespace vellmar {

// Copies what the land reads from the configuration, once loaded: the speed of every ground
// row, `bridge_speed` of the global record, and the footprint of every building row whose width
// and height are both above 0 (other kinds stand on 1 by 1 lots). Loads the configuration if
// needed, so it throws ConfigError when the configuration is damaged.
LandCatalog configured_land_catalog();

}  // namespace vellmar
