// The land reads its speeds and lot sizes from the packaged configuration.
#include "game/vellmar/land/land_config.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {
namespace {

TEST(LandConfig, SpeedsAndLotsComeFromTheCatalogue) {
  Catalog::init();
  const LandCatalog catalog = configured_land_catalog();
  const CfgTables& tables = ConfigDB::tables();
  for (int kind = Land::GRASS; kind <= Land::STONE; ++kind) {
    ASSERT_TRUE(tables.tbGround.get_item(kind)) << kind;
    EXPECT_DOUBLE_EQ(catalog.ground_speed.at(kind), tables.tbGround.get_item(kind)->speed);
  }
  EXPECT_DOUBLE_EQ(catalog.bridge_speed, ConfigDB::cfg().bridge_speed);
  // Every building row with a footprint stands on it, turned when rotated; the rest on 1 by 1.
  for (const VlBuilding& row : tables.tbBuilding.get_data_list()) {
    const bool sized = row.footprint_w > 0 && row.footprint_h > 0;
    const Cell plain = catalog.lot_size(row.id, false);
    const Cell turned = catalog.lot_size(row.id, true);
    const Cell expected =
        sized ? Cell{static_cast<int>(row.footprint_w), static_cast<int>(row.footprint_h)}
              : Cell{1, 1};
    EXPECT_EQ(plain, expected) << row.id;
    EXPECT_EQ(turned, (Cell{plain.y, plain.x})) << row.id;
  }
  EXPECT_EQ(catalog.lot_size("no such kind", true), (Cell{1, 1}));
  // A village land built on it weighs its cells by those speeds.
  const Land land(catalog);
  const int path = Land::index({3, 7});
  EXPECT_DOUBLE_EQ(land.speed(path), catalog.ground_speed.at(Land::EARTH));
  EXPECT_DOUBLE_EQ(land.nav.weight({3, 7}), 1.65 / catalog.ground_speed.at(Land::EARTH));
  EXPECT_DOUBLE_EQ(land.speed(Land::index({6, 7})), catalog.bridge_speed);
}

}  // namespace
}  // namespace vellmar
