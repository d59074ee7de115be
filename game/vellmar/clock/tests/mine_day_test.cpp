// A day of the village mine on the real clock: the miners walk to the mine in the shift and dig,
// and when the player sleeps through to the next dawn the ore of both is stocked at the mine. Who
// works which mine is read from an index: after every kind of change to the posts and the houses
// it answers as the records do, and the shift walks exactly the miners the records list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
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

// The mine whose "miners" list the id, found the long way: every house in order.
int listed_at(const Village& village, std::int64_t id) {
  for (const auto& [key, house] : village.houses.items()) {
    if (engine::get_text(house, "kind") != "mine") continue;
    const engine::Value* miners = engine::find(house, "miners");
    if (miners != nullptr && miners->is_object() && miners->contains(std::to_string(id))) {
      return std::stoi(key);
    }
  }
  return -1;
}

// Two level-2 mines and a warehouse by one home, four residents living there, in the shift.
class MinePosts : public testing::ConstructionTest {
 public:
  MinePosts() {
    for (const int site : {mine, second}) {
      village.add_house(site, "mine");
      (*village.house(site))["level"] = 2;
      inventory_grid(*village.house(site));  // the stock grows with the level
    }
    village.add_house(home, "home");
    village.add_house(store, "warehouse");
    village.player["bag"]["pieces"] = engine::Value::array();
    for (int i = 0; i < 4; ++i) {
      ResidentRecord& p = resident_at(10, 17);
      p["home_site"] = home;
      p["hunger"] = 90.0;
      ids.push_back(engine::get_int(p, "id"));
    }
    village.clock = hour(ConfigDB::cfg().shift_start_hour + 1);
  }

  const int mine = tile(12, 20), second = tile(15, 20), home = tile(10, 16), store = tile(16, 24);
  std::vector<std::int64_t> ids;

  // Hires the resident with a pick put into the bag for him.
  void hire(int site, std::int64_t id, const char* pick) {
    carry(pick, 1);
    const int piece = int(engine::get_int(village.player["bag"]["pieces"].back(), "id"));
    const std::string said = Mining::assign(village, site, id, piece);
    ASSERT_NE(said.find("goes to the mine"), std::string::npos) << said;
  }
  // Every resident, and an id nobody has, as the houses list them.
  void expect_answers_as_listed(const Village& v, const std::string& after) const {
    for (const std::int64_t id : ids) {
      EXPECT_EQ(Mining::site_for(v, id), listed_at(v, id)) << after << ": resident " << id;
    }
    EXPECT_EQ(Mining::site_for(v, 4242), -1) << after;
  }
  // A second of the shift: the listed miners of a standing mine walk to it or dig, nobody else.
  void expect_shift_as_listed(Village& v, const std::string& after) const {
    for (int i = 0; i < 20; ++i) update(v, 0.05);
    for (const ResidentRecord& p : v.people) {
      const std::int64_t id = engine::get_int(p, "id");
      const BuildingRecord* at = v.house(listed_at(v, id));
      const bool works = at != nullptr && !engine::get_bool(*at, "ruined");
      const std::string status = engine::get_text(p, "status");
      EXPECT_EQ(status == "RESIDENT_TO_MINE" || status == "RESIDENT_MINING", works)
          << after << ": resident " << id << " is " << status;
    }
    expect_answers_as_listed(v, after + ", a second on");
  }
};

TEST_F(MinePosts, WhoWorksWhichMineIsAnsweredAsTheHousesListAfterEveryChange) {
  engine::Value saved;
  struct Change {
    const char* name;
    std::function<void()> apply;
    bool read_at_once;  // false for a record written by hand: the next step holds the index to it
  };
  const std::vector<Change> changes = {
      {"hires",
       [&] {
         hire(mine, ids[0], "wood_pick");
         hire(mine, ids[1], "iron_pick");
         hire(second, ids[2], "wood_pick");
         saved = testing::through_text(testing::section_of(village));
       },
       true},
      {"a pick exchanged",
       [&] {
         carry("iron_pick", 1);
         const int piece = int(engine::get_int(village.player["bag"]["pieces"].back(), "id"));
         Mining::assign(village, second, ids[2], piece, Mining::PACK, "", "wood_pick");
       },
       true},
      {"a release", [&] { Mining::release(village, mine, ids[0]); }, true},
      {"a hire at the other mine", [&] { hire(second, ids[3], "wood_pick"); }, true},
      {"a dismissal", [&] { dismiss(village, ids[2]); }, true},
      {"another building moved",
       [&] {
         const Result moved = relocate_building(village, store, tile(18, 24));
         ASSERT_TRUE(moved.ok) << moved.key;
       },
       true},
      {"a miner written by hand",
       [&] { (*village.house(mine))["miners"][std::to_string(ids[0])] = "iron_pick"; }, false},
      {"a miner struck out by hand",
       [&] { (*village.house(mine))["miners"].erase(std::to_string(ids[1])); }, false},
      {"a ruin", [&] { (*village.house(second))["ruined"] = true; }, true},
      {"a demolition",
       [&] {
         const Result gone = demolish(village, mine, mine, "mine");
         ASSERT_TRUE(gone.ok) << gone.key;
       },
       true},
      {"the mine's lot built over", [&] { village.add_house(second, "warehouse"); }, true},
      {"a new mine with a miner by hand",
       [&] {
         village.add_house(mine, "mine");
         (*village.house(mine))["miners"][std::to_string(ids[1])] = "wood_pick";
       },
       false},
  };
  ASSERT_EQ(Mining::site_for(village, ids[0]), -1) << "asked first, so the index stands before";
  for (const Change& change : changes) {
    change.apply();
    if (change.read_at_once) expect_answers_as_listed(village, change.name);
    expect_shift_as_listed(village, change.name);
  }

  // A save loaded over a village that has been asked: it answers for the loaded houses.
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(saved);
  ASSERT_EQ(decoded.error, engine::Error::OK);
  ASSERT_TRUE(Migration::restore_sim(village, decoded, "vellmar"));
  ASSERT_EQ(listed_at(village, ids[0]), mine);
  expect_answers_as_listed(village, "a load");
  expect_shift_as_listed(village, "a load");
}

}  // namespace
}  // namespace vellmar
