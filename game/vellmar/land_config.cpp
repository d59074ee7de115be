// Builds the land's catalogue of speeds and lot sizes from the configuration tables.
#include "game/vellmar/land_config.hpp"

#include <map>
#include <memory>
#include <string>

#include "game/vellmar/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

// Takes a snapshot of the loaded tables: ground speeds and the bridge speed are copied as numbers,
// and lot sizes become a lookup function that carries its own map.
LandCatalog configured_land_catalog() {
  const CfgTables& tables = ConfigDB::tables();
  LandCatalog out;
  for (const VlGround& row : tables.tbGround.get_data_list()) {
    out.ground_speed[static_cast<int>(row.id)] = row.speed;
  }
  out.bridge_speed = ConfigDB::cfg().bridge_speed;
  auto footprints = std::make_shared<std::map<std::string, Cell, std::less<>>>();
  for (const VlBuilding& row : tables.tbBuilding.get_data_list()) {
    if (row.footprint_w > 0 && row.footprint_h > 0) {
      (*footprints)[row.id] = {static_cast<int>(row.footprint_w),
                               static_cast<int>(row.footprint_h)};
    }
  }
  // Capturing the shared pointer by value keeps the map alive after this function returns. A 3 by
  // 2 footprint comes back as 2 by 3 when rotated.
  out.lot_size = [footprints](std::string_view kind, bool rotated) {
    const auto at = footprints->find(kind);
    const Cell size = at == footprints->end() ? Cell{1, 1} : at->second;
    return rotated ? Cell{size.y, size.x} : size;
  };
  return out;
}

}  // namespace vellmar
