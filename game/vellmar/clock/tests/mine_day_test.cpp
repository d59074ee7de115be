// A day of the village mine on the real clock: the miners walk to the mine in the shift and dig,
// and when the player sleeps through to the next dawn the ore of both is stocked at the mine.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using testing::hour;
using testing::tile;

class MineDay : public testing::ConstructionTest {};

TEST_F(MineDay, TwoMinersDigInTheShiftAndTheirOreIsStockedAtDawn) {
  const int mine = tile(12, 20), home = tile(10, 16);
  village.add_house(mine, "mine");
  village.add_house(home, "home");
  std::map<std::int64_t, const char*> picks;
  for (const char* pick : {"wood_pick", "iron_pick"}) {
    ResidentRecord& p = resident_at(10, 17);
    p["home_site"] = home;
    p["hunger"] = 90.0;
    const std::int64_t id = engine::get_int(p, "id");
    (*village.house(mine))["miners"][std::to_string(id)] = pick;
    picks[id] = pick;
  }
  village.clock = hour(6);
  testing::run_until(village, hour(ConfigDB::cfg().shift_start_hour + 2));
  for (const ResidentRecord& p : village.people) {
    EXPECT_EQ(engine::get_text(p, "status"), "RESIDENT_MINING") << engine::get_int(p, "id");
  }
  testing::run_until(village, hour(22));
  ASSERT_TRUE(sleep_until_dawn(village));
  ASSERT_EQ(village.day, 2);
  std::map<std::string, int> expected;
  for (const auto& [id, pick] : picks) {
    const engine::Value ore =
        Mining::output_for(village.weather_seed, 2, mine, id, 1, Rural::tier(pick));
    for (const auto& [item, n] : ore.items()) expected[item] += n.get<int>();
  }
  int total = 0;
  for (const auto& [item, n] : expected) {
    EXPECT_EQ(Grid::count(inventory_grid(*village.house(mine)), item), n) << item;
    total += n;
  }
  EXPECT_EQ(total, 2 + 3) << "tier-1 and tier-2 picks at a level-1 mine";
}

}  // namespace
}  // namespace vellmar
