// The mine at work: the ore stored at dawn (who counts, what fits, the news) and the miners'
// shift (its hours, their places before the door, the walk and the digging).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

// A level-1 mine east of the river and a home that reaches it on dry land.
class MineWorkTest : public testing::ConstructionTest {
 public:
  // The island home is not built here; only the case that needs it puts it up.
  MineWorkTest() {
    village.add_house(mine, "mine");
    village.add_house(home, "home");
  }

  const int mine = tile(12, 20), home = tile(10, 16), island_home = tile(17, 16);

  // A grown miner of the mine with the pick, living at the home and standing at its door.
  ResidentRecord& miner(std::int64_t id, const char* pick = "wood_pick") {
    // The job is kept on the mine's record, not on the resident's: the pick stands under his id,
    // written as text because JSON keys are strings.
    ResidentRecord& p = resident_at(10, 17);
    p["id"] = id;
    p["home_site"] = home;
    (*village.house(mine))["miners"][std::to_string(id)] = pick;
    return p;
  }
  // Finds a resident anew by id. A reference returned by miner() may no longer hold once another
  // resident joins the array, so tests with several people go through here.
  ResidentRecord& person(std::int64_t id) {
    for (ResidentRecord& p : village.people)
      if (engine::get_int(p, "id") == id) return p;
    throw std::out_of_range("no resident");
  }
  // Adds up the pieces of all kinds in the mine's stock, not the stacks.
  int units() {
    int n = 0;
    for (const Value& piece : inventory_grid(*village.house(mine))["pieces"]) {
      n += Grid::amount(piece);
    }
    return n;
  }
  int news(const char* key) const {
    int n = 0;
    for (const Value& entry : village.reports) n += engine::get_text(entry, "key") == key;
    return n;
  }
  void at_hour(double h) { village.clock = h / 24.0; }
};

TEST_F(MineWorkTest, AFitMinerWithARouteStoresHisDaysOreAtDawn) {
  miner(4);
  // Worked out beforehand from the same seed, day, mine and miner, with level 1 and pick tier 1.
  // It matches only if the output depends on nothing else that dawn changes.
  const Value expected = Mining::output_for(village.weather_seed, village.day, mine, 4, 1, 1);
  Mining::dawn(village);
  std::int64_t total = 0;
  for (const auto& [item, n] : expected.items()) {
    EXPECT_EQ(Grid::count(inventory_grid(*village.house(mine)), item), n.get<int>()) << item;
    total += n.get<std::int64_t>();
  }
  // The loop compares dawn with the same function; this number ties both to a fixed amount.
  EXPECT_EQ(total, 2) << "level 1 and a tier-1 pick dig two units";
  ASSERT_EQ(news("NEWS_ORE"), 1);
  EXPECT_EQ(village.reports.back()["args"], Value::array({2}));
}

TEST_F(MineWorkTest, NothingIsDugWithoutAFitReachableMinerOrRoom) {
  // Each case spoils one condition for a miner who would otherwise dig, as the test above shows.
  const std::function<void(ResidentRecord&)> cases[] = {
      [this](ResidentRecord& p) { p["young_until"] = village.day + 3; },  // a child
      [this](ResidentRecord& p) { p["recover_day"] = village.day + 1; },  // recovering
      [](ResidentRecord& p) { p["hp"] = 0.0; },
      [](ResidentRecord& p) { p.erase("home_site"); },
      [this](ResidentRecord&) { (*village.house(mine))["ruined"] = true; },
      [this](ResidentRecord& p) {
        // A home cut off by water all around.
        village.add_house(island_home, "home");
        // Floods the eight cells around (17, 16) and leaves the home's own cell dry. The land has
        // to be refreshed after its ground is edited directly.
        for (int x = 16; x <= 18; ++x)
          for (int y = 15; y <= 17; ++y)
            if (x != 17 || y != 16) village.land.ground[std::size_t(tile(x, y))] = Land::WATER;
        village.land.refresh();
        p["home_site"] = island_home;
      },
      [this](ResidentRecord&) {
        // A stock full of rock.
        ItemGridRecord& grid = inventory_grid(*village.house(mine));
        // Stores single rocks until one is refused, so not even one unit of ore would fit.
        while (Grid::store_piece(grid, "rock", Value::object(), 1)) {
        }
      },
  };
  // Copied before the first case, because the island case floods cells that later cases need dry.
  const auto ground = village.land.ground;
  int index = 0;
  for (const auto& meanwhile : cases) {
    SCOPED_TRACE(index++);
    // People, reports, ground and mine are set up again each time, since the cases change them in
    // place.
    village.people = Value::array();
    village.reports = Value::array();
    village.land.ground = ground;
    village.land.refresh();
    village.add_house(mine, "mine");
    ResidentRecord& p = miner(7);
    meanwhile(p);
    // Counted after the case has done its work, as the full stock already holds its rocks by then.
    const int before = units();
    const std::int64_t revision = village.inventory_revision;
    Mining::dawn(village);
    EXPECT_EQ(units(), before);
    EXPECT_EQ(news("NEWS_ORE"), 0);
    // With nothing stored, the inventory must not be reported as changed either.
    EXPECT_EQ(village.inventory_revision, revision);
  }
}

TEST_F(MineWorkTest, TheShiftRunsFromItsStartHourToJustBeforeItsEnd) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  ResidentRecord& p = miner(4);
  // The start hour belongs to the shift, the end hour does not. The hours come from the config, so
  // the test still holds when the shift is moved.
  const struct {
    double hour;
    bool kept;
  } hours[] = {{cfg.shift_start_hour - 0.01, false},
               {cfg.shift_start_hour, true},
               {cfg.shift_end_hour - 0.01, true},
               {cfg.shift_end_hour, false}};
  for (const auto& h : hours) {
    SCOPED_TRACE(h.hour);
    at_hour(h.hour);
    // The result tells whether the shift has taken this step of the resident; false leaves him to
    // other work.
    EXPECT_EQ(Mining::shift(village, p, 0.05), h.kept);
  }
  // A ruined mine and a resident of no mine leave the step to other work.
  at_hour(cfg.shift_start_hour + 1);
  // An hour into the shift the time is no reason to refuse, so what counts is that no mine lists
  // him.
  ResidentRecord& idle = resident_at(10, 17);
  EXPECT_FALSE(Mining::shift(village, idle, 0.05));
  (*village.house(mine))["ruined"] = true;
  EXPECT_FALSE(Mining::shift(village, person(4), 0.05));
}

TEST_F(MineWorkTest, MinersWalkToTheirPlacesByIdAndDigThere) {
  // Miner 9 is added before miner 4, so places given by order of arrival would come out the other
  // way round.
  miner(9, "iron_pick");
  miner(4);
  at_hour(ConfigDB::cfg().shift_start_hour + 1);
  for (const std::int64_t id : {9, 4}) {
    ResidentRecord& p = person(id);
    ASSERT_TRUE(Mining::shift(village, p, 0.05));
    EXPECT_EQ(engine::get_text(p, "status"), "RESIDENT_TO_MINE");
  }
  // 2000 steps of 0.05 give both time to arrive. The clock stands still meanwhile, so the shift
  // cannot end on the way.
  for (int step = 0; step < 2000; ++step) {
    for (const std::int64_t id : {9, 4}) Mining::shift(village, person(id), 0.05);
  }
  for (const auto& [id, slot, pick] : std::vector<std::tuple<std::int64_t, int, const char*>>{
           {4, 0, "wood_pick"}, {9, 1, "iron_pick"}}) {
    SCOPED_TRACE(id);
    ResidentRecord& p = person(id);
    EXPECT_EQ(engine::get_text(p, "status"), "RESIDENT_MINING");
    EXPECT_EQ(engine::get_text(p, "work_kind"), "mine");
    EXPECT_EQ(engine::get_text(p, "work_tool"), pick);
    // The default is true, so a missing field fails the check instead of passing as standing
    // still.
    EXPECT_FALSE(engine::get_bool(p, "moving", true));
    const int door = Supply::work_tile(village, mine, current(village, p));
    // The stance is an offset from the door's cell and differs by slot, so the two miners do not
    // stand in one spot. Cell and offset together give the place he must have reached.
    const MapPoint place = Work::mine_stance(village, mine, door, slot);
    const Cell cell = Land::cell(door);
    EXPECT_NEAR(engine::get_real(p, "x"), cell.x + place.x, 0.05);
    EXPECT_NEAR(engine::get_real(p, "y"), cell.y + place.y, 0.05);
    EXPECT_DOUBLE_EQ(
        engine::get_real(p, "work_yaw"),
        Work::station_yaw(village, mine, {engine::get_real(p, "x"), engine::get_real(p, "y")}));
  }
}

TEST_F(MineWorkTest, AMinerWhoCannotReachTheDoorIsHeldWithABlockedPath) {
  ResidentRecord& p = miner(4);
  // He stands on an island of one cell.
  p["x"] = 16.0;
  p["y"] = 28.0;
  // Water on all eight cells around (16, 28) leaves him no way off.
  for (int x = 15; x <= 17; ++x)
    for (int y = 27; y <= 29; ++y)
      if (x != 16 || y != 28) village.land.ground[std::size_t(tile(x, y))] = Land::WATER;
  village.land.refresh();
  at_hour(ConfigDB::cfg().shift_start_hour + 1);
  // Makes sure the island really cuts him off: -1 means no tile by the mine can be reached from
  // where he stands.
  ASSERT_EQ(Supply::work_tile(village, mine, current(village, p)), -1);
  // The step still counts as taken, so he waits with this status and does not go to other work.
  EXPECT_TRUE(Mining::shift(village, p, 0.05));
  EXPECT_EQ(engine::get_text(p, "status"), "RESIDENT_PATH_BLOCKED");
}

}  // namespace
}  // namespace vellmar
