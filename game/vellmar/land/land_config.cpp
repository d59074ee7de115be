// Builds the land's catalogue of speeds and lot sizes from the building catalogue.
#include "game/vellmar/land/land_config.hpp"

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"

namespace vellmar {

LandCatalog configured_land_catalog() {
  LandCatalog out;
  for (const auto& [kind, speed] : Catalog::SPEED) out.ground_speed[static_cast<int>(kind)] = speed;
  out.bridge_speed = ConfigDB::cfg().bridge_speed;
  out.lot_size = [](std::string_view kind, bool rotated) {
    const Catalog::Size size = Catalog::lot_size(kind, rotated);
    return Cell{size.w, size.h};
  };
  return out;
}

}  // namespace vellmar
