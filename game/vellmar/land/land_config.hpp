// The land's view of the loaded configuration: ground speeds, the bridge speed and lot sizes.
#pragma once

#include "game/vellmar/land/land.hpp"

namespace vellmar {

// The catalogue a village's land reads: the walking speed of every ground kind (`SPEED` of the
// building catalogue, copied now), `bridge_speed` of the global record, and the catalogue's lot
// sizes (looked up whenever lots are registered). Call after Catalog::init().
LandCatalog configured_land_catalog();

}  // namespace vellmar
