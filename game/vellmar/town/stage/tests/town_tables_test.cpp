// The town's fish and stock lists follow the configuration: table order, and only shops that
// keep stock.
#include "game/vellmar/town/stage/town_tables.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

TEST(TownTables, FishInTableOrderAndOnlyShopsWithStock) {
  // One row has an empty stock list and the other two items, so both outcomes of the stock filter
  // are exercised whatever the other shops hold.
  testing::VillageScope config(testing::all_of(
      {testing::set_row("vl_tbtownshop", "test_empty", {{"stock_items", nlohmann::json::array()}}),
       testing::set_row("vl_tbtownshop", "test_kept", {{"stock_items", {"seed_wild", "crucian"}}})}));
  const std::vector<std::string> fish = town_fish();
  // Two empty lists would agree in size and skip the loop below, passing without comparing
  // anything.
  ASSERT_FALSE(fish.empty());
  const auto& rows = ConfigDB::tables().tbFish.get_data_list();
  // Fatal on a mismatch, because the loop indexes rows by the length of fish.
  ASSERT_EQ(fish.size(), rows.size());
  for (std::size_t i = 0; i < fish.size(); ++i) EXPECT_EQ(fish[i], rows[i].id);
  const auto stock = town_stock();
  EXPECT_FALSE(stock.contains("test_empty"));
  // Fatal as well, since at() throws on a missing key.
  ASSERT_TRUE(stock.contains("test_kept"));
  EXPECT_EQ(stock.at("test_kept"), (std::vector<std::string>{"seed_wild", "crucian"}));
  for (const auto& [id, items] : stock) EXPECT_FALSE(items.empty()) << id;
}

}  // namespace
}  // namespace vellmar
