// The shipped content: every item and building kind of the data set has an icon, and so do copper
// and the page symbols; the item modules fill from the shipped configuration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/resources.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar {
namespace {

// Missing icons are collected and reported together at the end, so one run names every gap.
// Catalog::init comes first because the loops read the loaded tables.
TEST(IconContentTest, EveryItemBuildingAndPageHasAnIcon) {
  Catalog::init();
  const CfgTables& t = ConfigDB::tables();
  std::vector<std::string> missing;
  for (const auto& [id, row] : t.tbItem.get_data_map()) {
    if (!Goods::icon(id)) missing.push_back("item " + id);
  }
  for (const auto& [id, row] : t.tbBuilding.get_data_map()) {
    if (!Goods::icon(id)) missing.push_back("building " + id);
  }
  if (!Goods::icon("copper")) missing.push_back("copper");
  engine::Value desc;
  // The page ids come from the same description that Goods uses. If it cannot be read there is
  // nothing to loop over, so the test stops here.
  ASSERT_EQ(engine::read_resource_json(Goods::ATLAS_DESCRIPTION, desc), engine::Error::OK);
  ASSERT_TRUE(desc["navigation"].is_object());
  for (const auto& [id, index] : desc["navigation"].items()) {
    if (!Goods::nav_icon(id)) missing.push_back("page " + id);
  }
  // These pages must have a symbol even if the description does not list them.
  for (const char* page : {"bag", "build", "quest", "people", "news"}) {
    if (!Goods::nav_icon(page)) missing.push_back(std::string("page ") + page);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  // This must stop the test, since the next line reads through the pointer.
  ASSERT_TRUE(Goods::icon("copper")) << "the icon atlases are built with the content tools";
  EXPECT_EQ(Goods::icon("copper")->texture, "game/vellmar/icons/goods/copper.png");
}

// The values set by Catalog::init are compared with the rows themselves, so new content needs no
// change here.
TEST(IconContentTest, ItemModulesFollowTheShippedTables) {
  Catalog::init();
  const CfgTables& t = ConfigDB::tables();
  EXPECT_EQ(Grid::WATER_CAPACITY, ConfigDB::cfg().water_can_capacity);
  EXPECT_EQ(Grid::PACK_SIZES.size(), t.tbPack.get_data_list().size());
  for (const auto& [id, row] : t.tbPack.get_data_map()) {
    EXPECT_EQ(Grid::pocket(id)["w"], row->width) << id;
    EXPECT_TRUE(Grid::knows(id)) << id << " is a pack without an item row";
  }
  for (const auto& [id, row] : t.tbItem.get_data_map()) {
    // A limit below 1 in a row is raised to 1, so every item can form a stack.
    EXPECT_EQ(Grid::stack_limit(id), std::max<std::int64_t>(1, row->stack_limit)) << id;
  }
  EXPECT_EQ(Catalog::NAMES().size(), t.tbItem.get_data_map().size());
  // With true as second argument the lot is turned, so its width is the footprint_h of the row.
  EXPECT_EQ(Catalog::lot_size("warehouse", true).w,
            t.tbBuilding.get_item("warehouse")->footprint_h);
}

}  // namespace
}  // namespace vellmar
