// Guard duty over a day of the real fixed step: posts spread over the usable cells, the wage is
// charged at the shift start and settled at its end, and posts follow the land and the armory.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/defense/tests/defense_fixture.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {
namespace {

using nlohmann::json;
using testing::hour;
using testing::run_until;

// Runs three guards through a working day and follows their position, status and money, then
// changes the ground under a post to see it move. The constructor enlists and posts them before
// the shift begins, and the rank of a guard, counted from 0 in the order of posting, decides the
// cell and the foothold there. The expected places come from Militia::post_position and
// Work::guard_stance, so they follow the map instead of fixed coordinates. The later tests call
// Militia::duty directly, to control how many steps pass between a change and its effect.
class GuardDuty : public testing::DefenseTest {
 protected:
  // A longer paid shift than the day's shift hours, so the settled wage has a fraction.
  GuardDuty()
      : DefenseTest([](std::string_view file, json& rows) {
          if (file == "vl_tbglobalconfig") rows[0]["shift_pay_seconds"] = 1000.0;
        }) {
    village.clock = hour(6.5);
    village.copper = 500;
    for (int i = 0; i < 3; ++i) {
      ResidentRecord& p = resident("guard");
      ids.push_back(engine::get_int(p, "id"));
      defense()["roster"].push_back(ids.back());
    }
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
    // in a constructor.
    for (std::int64_t id : ids) EXPECT_TRUE(Militia::post(village, id, armory).ok);
    gate = Supply::work_tile(village, armory, current(village, person(ids[0])));
  }
  // The post cells in use, in rank order.
  std::vector<int> post_cells() {
    // Ranks go round the usable cells, so the first tile coming up again marks the end of the
    // list. With cells A and B, ranks 0, 1 and 2 give A, B and A, and the loop stops with two. At
    // most six cells are returned.
    std::vector<int> cells;
    for (int rank = 0; rank < 6; ++rank) {
      const int tile = Militia::post_position(village, armory, gate, rank).tile;
      if (!cells.empty() && tile == cells.front()) break;
      cells.push_back(tile);
    }
    return cells;
  }
  // Blocks post cells until only two are usable.
  void leave_two_post_cells() {
    // The list is worked out anew after each blocked cell, because blocking one can change which
    // cells the ranks fall on. Taking the third one leaves the first two in use.
    for (std::vector<int> cells = post_cells(); cells.size() > 2; cells = post_cells()) {
      village.land.blocked.push_back(cells[2]);
      // The blocked list is followed by a refresh before the posts are asked for again.
      village.land.refresh();
    }
  }
  MapPoint where(std::int64_t id) {
    return {engine::get_real(person(id), "x"), engine::get_real(person(id), "y")};
  }
  // The cell's position plus the offset of the foothold, which keeps two guards at one cell apart.
  MapPoint expected(int tile, int foothold) {
    const MapPoint off = Work::guard_stance(village, armory, tile, foothold);
    const Cell c = Land::cell(tile);
    return {c.x + off.x, c.y + off.y};
  }

  // Ids and not references: adding a resident can move the records in the people array.
  std::vector<std::int64_t> ids;
  int gate = -1;
};

TEST_F(GuardDuty, ADayOfGuardsAtTwoPostCells) {
  ASSERT_GE(gate, 0);
  leave_two_post_cells();
  const std::vector<int> cells = post_cells();
  ASSERT_EQ(cells.size(), 2u);
  const std::int64_t wage = Economy::operating(village, "armory");
  const std::int64_t start = village.copper;
  run_until(village, hour(6.9));
  EXPECT_EQ(village.copper, start) << "off shift nobody is paid";
  // False tells that guard duty does not claim the resident at this hour.
  EXPECT_FALSE(Militia::duty(village, person(ids[0]), 0.05));
  run_until(village, hour(7.1));
  // The whole wage of all three is taken in advance; what is not earned comes back at the
  // settlement.
  EXPECT_EQ(village.copper, start - 3 * wage) << "the wage is charged at the shift start";
  run_until(village, hour(10));
  // Cell and foothold by rank. With two cells, rank 2 returns to cell 0 and takes foothold 1.
  const std::vector<std::pair<int, int>> places = {{0, 0}, {1, 0}, {0, 1}};
  for (std::size_t rank = 0; rank < ids.size(); ++rank) {
    const auto [cell, foothold] = places[rank];
    const MapPoint want = expected(cells[static_cast<std::size_t>(cell)], foothold);
    EXPECT_NEAR(where(ids[rank]).x, want.x, 1e-6) << rank;
    EXPECT_NEAR(where(ids[rank]).y, want.y, 1e-6) << rank;
    EXPECT_EQ(engine::get_text(person(ids[rank]), "status"), "RESIDENT_DOING_TASK");
    EXPECT_EQ(engine::get_text(person(ids[rank]), "status_arg"), "guard");
    const Cell c = Land::cell(cells[static_cast<std::size_t>(cell)]);
    // Worked out from the cell and not from the guard's own offset place, so ranks 0 and 2, who
    // share a cell, face the same way.
    const double outward =
        Work::look_yaw({double(c.x), double(c.y)}, Work::lot_center(village, armory, "armory"));
    EXPECT_NEAR(engine::get_real(person(ids[rank]), "idle_yaw"), outward, 1e-9) << rank;
  }
  run_until(village, hour(18.5));
  std::int64_t earned = 0;
  for (std::int64_t id : ids) {
    const ResidentRecord& p = person(id);
    EXPECT_FALSE(engine::has(p, "pay")) << "settled at the shift's end";
    const std::int64_t e = engine::get_int(p, "earnings");
    EXPECT_GT(e, 0);
    // 462 of 1000 seconds is less than half of the wage, so a full payment would be caught here.
    EXPECT_LT(e, wage) << "paid for 462 of 1000 seconds";
    const double fraction = engine::get_real(p["wage_credit"], "fraction");
    EXPECT_GT(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
    EXPECT_EQ(engine::get_int(p["wage_credit"], "day"), village.day);
    earned += e;
  }
  // The advance less the refund leaves exactly the sum earned, and the day's wages entry must
  // agree with it.
  EXPECT_EQ(village.copper, start - earned);
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "wages"), -earned)
      << "every copper is booked under wages";
}

TEST_F(GuardDuty, ShortCashLandChangesAndARuinedArmory) {
  village.clock = hour(9);
  // One copper less than the wage: the guard is still handled by guard duty, hence true, but
  // marked as unpaid.
  village.copper = Economy::operating(village, "armory") - 1;
  EXPECT_TRUE(Militia::duty(village, person(ids[0]), 0.05));
  EXPECT_EQ(engine::get_text(person(ids[0]), "status"), "RESIDENT_NO_WAGE");
  village.copper = 500;
  for (int i = 0; i < 40; ++i) Militia::duty(village, person(ids[0]), 0.05);
  // A copy, since the entry in journeys is rewritten when the post moves.
  const json post = village.journeys[ids[0]]["guard_post"];
  ASSERT_TRUE(post.is_object());
  EXPECT_EQ(post["rank"], 0);
  // A new building on the post cell moves the post.
  village.land.blocked.push_back(static_cast<int>(post["tile"]));
  village.land.refresh();
  // The new post has to be there after two steps; the test does not ask for it after the first.
  for (int i = 0; i < 2; ++i) Militia::duty(village, person(ids[0]), 0.05);
  EXPECT_NE(village.journeys[ids[0]]["guard_post"]["tile"], post["tile"]);
  (*village.house(armory))["ruined"] = true;
  // A ruined armory ends the posting itself: both the site and the running pay are removed from
  // the resident.
  EXPECT_FALSE(Militia::duty(village, person(ids[0]), 0.05));
  EXPECT_FALSE(engine::has(person(ids[0]), "guard_site"));
  EXPECT_FALSE(engine::has(person(ids[0]), "pay"));
}

// The post is cached with the walk; a deposit that opens on its cell (the player's resources
// change, not the land) must move it, since a guard may not stand on workable ground.
TEST_F(GuardDuty, ADepositOpenedOnThePostCellMovesThePost) {
  village.clock = hour(9);
  for (int i = 0; i < 40; ++i) Militia::duty(village, person(ids[0]), 0.05);
  const int tile = static_cast<int>(village.journeys[ids[0]]["guard_post"]["tile"]);
  // The cell must not be a deposit beforehand, or opening one would prove nothing.
  ASSERT_FALSE(deposit_open(village, tile));
  // Remembers the spot's kind and puts it back on leaving the test, also when an assertion returns
  // early. FieldNodes takes no village here, so the change would otherwise outlive this one. The
  // tile has to be declared before the kind, whose initial value reads it.
  struct Spot {
    int tile;
    std::string kind = FieldNodes::kind_at(tile);
    ~Spot() { FieldNodes::set_spot(tile, kind); }
  } restore{tile};
  FieldNodes::set_spot(tile, "tree");
  ASSERT_TRUE(deposit_open(village, tile));
  Militia::duty(village, person(ids[0]), 0.05);
  EXPECT_EQ(village.journeys[ids[0]]["guard_post"]["tile"], tile)
      << "kept while no revision says the resources changed";
  // The raised revision is what makes duty look at the cached post again.
  ++village.player_resource_revision;
  for (int i = 0; i < 2; ++i) Militia::duty(village, person(ids[0]), 0.05);
  EXPECT_NE(village.journeys[ids[0]]["guard_post"]["tile"], tile);
}

}  // namespace
}  // namespace vellmar
