// A scripted village: a house built by a resident, a bridge over the river, demolitions, a
// cancelled order and relocations, saved and loaded back after each step.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/json.hpp"
#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"

namespace vellmar {
namespace {

using testing::ConstructionTest;
using testing::tile;

// Saved, read back from the text of a file into a fresh village and saved again, the village
// keeps its construction state, and a second round trip changes nothing at all.
void expect_saves_and_loads_back_equal(const Village& v) {
  // The baseline is itself taken through text, so a value whose form changes when written and
  // parsed is already in its parsed form before the comparisons start.
  const engine::Value first = testing::through_text(testing::section_of(v));
  // The lambda returns void because gtest's ASSERT macros need that. A failed one leaves the
  // lambda alone, and the outer function carries on with its comparisons.
  auto reload = [](const engine::Value& section, Village& into) {
    Snapshot::DecodedSectionRecord decoded =
        Snapshot::decode_section(testing::through_text(section));
    ASSERT_EQ(decoded.error, engine::Error::OK);
    ASSERT_TRUE(Migration::restore_sim(into, decoded, "vellmar"));
  };
  Village once(0);
  reload(first, once);
  const engine::Value second = testing::section_of(once);
  // A field lost on the first load would be missing from both sides of the second round trip, so
  // that trip cannot reveal it. This list is what catches such a loss: a construction key that is
  // saved but not named here goes unchecked on the first trip.
  for (const char* key : {"houses", "orders", "bridge_spans", "bridge_axis", "arches",
                          "ground_piles", "ground", "bridges", "walls", "blocked", "copper",
                          "serial", "work_round", "primary_sites", "primary_dock", "reports"}) {
    EXPECT_EQ(engine::canonical(second["data"][key]), engine::canonical(first["data"][key])) << key;
  }
  Village twice(0);
  reload(second, twice);
  EXPECT_EQ(engine::canonical(testing::section_of(twice)["data"]),
            engine::canonical(testing::through_text(second["data"])));
}

// Both the key and the whole args value must match. An entry without args is compared as a
// default-constructed Value.
bool logged(const Village& v, const char* key, const engine::Value& args) {
  return std::any_of(v.reports.begin(), v.reports.end(), [&](const engine::Value& entry) {
    return engine::get_text(entry, "key") == key && entry.value("args", engine::Value()) == args;
  });
}

// gtest builds a new fixture for each test, so copper, carried goods and serial numbers do not
// leak from one scenario into the next.
class ScenarioTest : public ConstructionTest {
 protected:
  ScenarioTest() {
    village.copper = 3000;
    carry("wood", 100);
    carry("rock", 100);
  }
  // Works the order from the staging tile until it is complete.
  void finish(std::int64_t id, int staging) {
    // The last argument of advance_project is an amount of work on the scale of required_work, and
    // 1000 is meant to cover the whole order in one call. Completion takes the order out of the
    // village, so the pointer must not be used after that call; the closing lookup by id checks
    // the removal.
    OrderRecord* order = find_order(village, id);
    ASSERT_NE(order, nullptr);
    advance_project(village, *order, staging, 1000.0);
    ASSERT_EQ(find_order(village, id), nullptr);
  }
  // The total covers carried and stored wood alike, which lets the cancelling test compare before
  // and after even though the refund lands in a warehouse and not back in the bag.
  int wood_everywhere() const { return construction_stock(village, "wood"); }
};

TEST_F(ScenarioTest, HouseBuiltByAResidentThenPulledDown) {
  const int lot = tile(3, 13);
  const Result placed = place_order(village, "home", {lot});
  ASSERT_EQ(placed.key, "BUILD_FUNDED");
  // village.serial holds the number handed out last, so it is the new order's id only until
  // something else takes a number. Read it straight after placing.
  const std::int64_t id = village.serial;
  EXPECT_EQ(id, 11);
  expect_saves_and_loads_back_equal(village);

  resident_at(2, 10);
  std::vector<std::int64_t> finished;
  // Ids are collected in a vector rather than a flag, so the later comparison with a one-element
  // list also fails if the signal fires twice for the same order.
  village.construction_finished.connect(
      [&](const engine::Value& order) { finished.push_back(engine::get_int(order, "id")); });
  bool blocked_while_built = true;
  // The limit of 400 steps of 0.5 allows 200 units of time. If the builder gets stuck, the loop
  // still ends and the lookup after it reports the unfinished order.
  for (int step = 0; step < 400 && find_order(village, id) != nullptr; ++step) {
    ASSERT_TRUE(build(village, village.people[0], 0.5));
    // The order is looked up again after each step because the step that completes it also removes
    // it. The lot is checked for being solid only once some work is recorded; the steps before
    // that say nothing about it.
    const OrderRecord* order = find_order(village, id);
    if (order != nullptr && engine::get_real(*order, "work") > 0.0) {
      blocked_while_built = blocked_while_built && village.land.footpaths.is_solid({3, 13});
    }
  }
  EXPECT_EQ(find_order(village, id), nullptr);
  EXPECT_TRUE(blocked_while_built);
  EXPECT_EQ(finished, std::vector<std::int64_t>{id});
  EXPECT_TRUE(logged(village, "NEWS_COMPLETED", {"home"}));
  EXPECT_TRUE(logged(village, "NEWS_NEW_HOME", engine::Value::array()));
  EXPECT_TRUE(engine::get_bool(village.player, "settlement_open"));
  EXPECT_EQ(engine::get_text(*village.house(lot), "kind"), "home");
  // A job of -1 means no order is assigned, so completion has to release the builder as well as
  // remove the order.
  EXPECT_EQ(engine::get_int(village.people[0], "job"), -1);
  EXPECT_EQ(engine::get_int(village.people[0], "home_site"), lot);
  EXPECT_TRUE(village.land.blocked.empty());
  expect_saves_and_loads_back_equal(village);

  // Copper is noted after the build is paid for, so the equality below shows that demolition
  // returns materials and no money.
  const std::int64_t copper = village.copper;
  const Result gone = demolish(village, lot, lot, "home");
  ASSERT_TRUE(gone.ok) << gone.key;
  EXPECT_EQ(gone.message(), "Cottage pulled down: 6 wood and 0 rock returned.");
  EXPECT_EQ(village.copper, copper);
  EXPECT_EQ(lying(lot, "wood"), 6);
  EXPECT_EQ(village.house(lot), nullptr);
  // With its last home gone the village falls back to -1, and the resident loses the home_site key
  // altogether rather than keeping a stale tile, with displaced set in its place.
  EXPECT_EQ(village.HOME, -1);
  EXPECT_FALSE(village.people[0].contains("home_site"));
  EXPECT_TRUE(engine::get_bool(village.people[0], "displaced"));
  EXPECT_EQ(demolish(village, lot, lot, "home").key, "DEMOLISH_SELECT");
  expect_saves_and_loads_back_equal(village);
}

TEST_F(ScenarioTest, BridgeOverTheRiverAndTheDetourTest) {
  // A building on the far bank gives the crossing something to serve. While the old bridge is the
  // one way to it, demolition is refused, and the refusal must leave both the span list and the
  // footpaths untouched.
  const int east = tile(12, 12);
  village.add_house(east, "warehouse");
  const int old_bridge = tile(6, 7);
  EXPECT_EQ(demolish(village, old_bridge, old_bridge, "bridge").key, "DEMOLISH_DETOUR");
  EXPECT_EQ(village.bridge_spans.size(), 1u);
  EXPECT_FALSE(village.land.footpaths.is_solid({6, 7}));

  // The two tiles given are the banks, and the bridge covers the cells strictly between them: from
  // x 6 to x 9 in row 10 that is 7 and 8.
  const Result ordered = order_bridge(village, tile(6, 10), tile(9, 10), "bridge");
  ASSERT_EQ(ordered.key, "BUILD_FUNDED");
  finish(village.serial, tile(6, 10));
  // The new span is appended after the old one, hence index 1. The axis map is keyed by the tile
  // number written as text, and a span along one row has axis x.
  EXPECT_EQ(village.bridge_spans[1], engine::Value::array({tile(7, 10), tile(8, 10)}));
  EXPECT_EQ(village.bridge_axis[std::to_string(tile(7, 10))], "x");
  EXPECT_TRUE(village.land.is_bridge(tile(8, 10)));
  EXPECT_FALSE(village.land.footpaths.is_solid({7, 10}));
  EXPECT_TRUE(logged(village, "NEWS_COMPLETED", {"bridge"}));
  expect_saves_and_loads_back_equal(village);

  // With two ways across, the old bridge may go; its price comes back at its west bank.
  const Result down = demolish(village, tile(7, 7), old_bridge, "bridge");
  ASSERT_TRUE(down.ok) << down.key;
  EXPECT_EQ(lying(tile(5, 7), "wood"), 8);
  EXPECT_EQ(village.bridge_spans.size(), 1u);
  EXPECT_FALSE(village.land.is_bridge(old_bridge));
  EXPECT_TRUE(village.land.footpaths.is_solid({6, 7}));
  EXPECT_FALSE(village.land.route(village.manor_site, east, true).empty());
  expect_saves_and_loads_back_equal(village);

  // The new bridge is now the only way.
  const int new_bridge = tile(7, 10);
  // The resident stands on x 8 while the demolition names x 7, so the check has to look at the
  // whole span. Someone on the bridge is reported ahead of the missing detour: the same call gives
  // DEMOLISH_DETOUR once the resident is moved to x 3.
  resident_at(8, 10);
  EXPECT_EQ(demolish(village, new_bridge, new_bridge, "bridge").key, "DEMOLISH_CROSSING");
  village.people[0]["x"] = 3.0;
  EXPECT_EQ(demolish(village, new_bridge, new_bridge, "bridge").key, "DEMOLISH_DETOUR");
  EXPECT_TRUE(village.land.is_bridge(new_bridge));
}

TEST_F(ScenarioTest, CancellingGivesEverythingBack) {
  village.add_house(tile(12, 12), "warehouse");
  // Both totals are taken before the order is placed, so equality after cancelling means that
  // nothing was kept back.
  const std::int64_t copper = village.copper;
  const int wood = wood_everywhere();
  ASSERT_TRUE(place_order(village, "warehouse", {tile(3, 16)}).ok);
  const std::int64_t id = village.serial;
  OrderRecord* order = find_order(village, id);
  // At nine tenths of the required work the order still exists and its lot is already solid. The
  // refund must be complete despite the work done, and the lot must become walkable again.
  advance_project(village, *order, tile(3, 15), 0.9 * required_work(*order));
  EXPECT_TRUE(village.land.footpaths.is_solid({3, 16}));
  ResidentRecord& builder = resident_at(3, 15);
  // The builder is tied to the order by hand, since advance_project was called without a resident.
  // Cancelling has to undo this link, or the resident would go on pointing at an order that no
  // longer exists.
  builder["job"] = id;
  builder["stage"] = tile(3, 15);

  const Result cancelled = cancel_order(village, id);
  ASSERT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.message(), "Storehouse cancelled: 60 copper, 10 wood and 4 rock returned.");
  EXPECT_EQ(village.copper, copper);
  // The 60 copper is also entered in the day's cash record under other, so the refund shows in the
  // accounts as well as in the purse.
  EXPECT_EQ(engine::get_int(village.player["cash_today"], "other"), 60);
  EXPECT_EQ(wood_everywhere(), wood);
  EXPECT_EQ(stored(*village.house(tile(12, 12)), "wood"), 10);  // warehouses first
  EXPECT_FALSE(village.land.footpaths.is_solid({3, 16}));
  EXPECT_EQ(engine::get_int(village.people[0], "job"), -1);
  EXPECT_EQ(engine::get_text(village.people[0], "status"), "RESIDENT_IDLE");
  EXPECT_EQ(cancel_order(village, id).key, "ORDER_NOT_FOUND");
  expect_saves_and_loads_back_equal(village);
}

TEST_F(ScenarioTest, RefundsWithNoRoomLieAtTheAnchorOrTheManor) {
  // A bag of zero by zero cells holds nothing, and no warehouse is added in this test, so refunds
  // have to be laid on the ground.
  village.player["bag"] = Grid::create(0, 0);
  village.orders.push_back({{"id", 40},
                            {"kind", "home"},
                            {"anchor", tile(3, 16)},
                            {"cells", {tile(3, 16)}},
                            {"cost", 5},
                            {"paid_materials", {{"wood", 0}, {"rock", 3}}}});
  // This order has no paid_materials, only the wood still owed. A two-cell bridge is quoted at 8
  // wood, so with 3 owed the refund is 8 - 3 = 5, and it is laid at the manor instead of at the
  // bridge's own anchor.
  village.orders.push_back({{"id", 41},
                            {"kind", "bridge"},
                            {"anchor", tile(7, 12)},
                            {"cells", {tile(7, 12), tile(8, 12)}},
                            {"cost", 16},
                            {"wood", 3}});
  ASSERT_TRUE(cancel_order(village, 40).ok);
  EXPECT_EQ(lying(tile(3, 16), "rock"), 3);
  // An old order without paid materials refunds its quote less what it still owes.
  const Result bridge = cancel_order(village, 41);
  EXPECT_EQ(bridge.message(), "Wooden Bridge cancelled: 16 copper, 5 wood and 0 rock returned.");
  EXPECT_EQ(lying(village.manor_site, "wood"), 5);
}

TEST_F(ScenarioTest, RelocatingAnOrderAndABuildingRewiresEveryReference) {
  ASSERT_TRUE(place_order(village, "home", {tile(3, 16)}).ok);
  const std::int64_t id = village.serial;
  ResidentRecord& builder = resident_at(3, 15);
  builder["job"] = id;
  builder["stage"] = tile(3, 15);
  // Journeys are keyed by resident id. This one leads to the staging tile beside the old lot, so
  // moving the order must drop it together with the resident's stage.
  village.journeys[engine::get_int(builder, "id")] = {{"goal", tile(3, 15)}};
  ASSERT_TRUE(place_order(village, "earth", {tile(4, 18), tile(5, 18)}).ok);
  // village.serial now belongs to the earth order, which cannot be moved, while id still names the
  // home. The target refused two lines below is one of the earth order's own cells.
  EXPECT_EQ(relocate_order(village, village.serial, tile(4, 20)).key, "RELOCATE_FIXED");
  EXPECT_EQ(relocate_order(village, 999, tile(4, 20)).key, "ORDER_NOT_FOUND");
  EXPECT_EQ(relocate_order(village, id, tile(4, 18)).key, "BUILD_ORDER_EXISTS");
  ASSERT_EQ(relocate_order(village, id, tile(3, 20)).key, "RELOCATE_ORDER_DONE");
  const OrderRecord& moved = *find_order(village, id);
  EXPECT_EQ(engine::get_int(moved, "anchor"), tile(3, 20));
  EXPECT_EQ(moved["cells"], engine::Value::array({tile(3, 20)}));
  EXPECT_EQ(engine::get_int(moved, "cost"), 40);
  EXPECT_FALSE(village.people[0].contains("stage"));
  EXPECT_FALSE(village.journeys.count(engine::get_int(village.people[0], "id")));

  // A warehouse with stock, a worker, a home reference, goods bound for it and links to it.
  const int from = tile(12, 12);
  const int to = tile(14, 15);
  village.add_house(from, "warehouse");
  BuildingRecord& store = *village.house(from);
  store["level"] = 2;
  // The return value is dropped: the call is made for its effect on the record, before the next
  // line stores rock in the grid.
  inventory_grid(store);
  ASSERT_TRUE(Grid::store_piece(store["grid"], "rock", {}, 7));
  village.add_house(tile(20, 20), "kiln");
  (*village.house(tile(20, 20)))["batch"] = {
      {"item", "charcoal"}, {"parcels", {{{"site", from}, {"item", "wood"}, {"amount", 1}}}}};
  ResidentRecord& worker = village.people[0];
  // Each of these fields holds a building's site number, so a move has to rewrite them all. A new
  // field of this kind belongs in this list and in the matching one after the move.
  for (const char* key : {"contract", "guard_site", "work_site", "depot", "goal"}) {
    worker[key] = from;
  }
  village.ground_piles.push_back({{"id", 1},
                                  {"cell", tile(2, 2)},
                                  {"destination", from},
                                  {"item", "wood"},
                                  {"amount", 1},
                                  {"settle", 0.0}});
  village.player["x"] = 12.0;
  village.player["y"] = 12.0;

  // The refusals are tried before the real move, while the links still point at the old site: same
  // place, no building there, and the manor, which stays put.
  EXPECT_EQ(relocate_building(village, from, from).key, "RELOCATE_UNCHANGED");
  EXPECT_EQ(relocate_building(village, tile(30, 30), to).key, "RELOCATE_SELECT");
  EXPECT_EQ(relocate_building(village, village.manor_site, to).key, "RELOCATE_FIXED");
  const Result done = relocate_building(village, from, to);
  ASSERT_EQ(done.key, "RELOCATE_DONE");
  EXPECT_EQ(done.message(), "The Storehouse has been moved.");
  EXPECT_EQ(village.house(from), nullptr);
  ASSERT_NE(village.house(to), nullptr);
  EXPECT_EQ(engine::get_int(*village.house(to), "level"), 2);
  EXPECT_EQ(stored(*village.house(to), "rock"), 7);
  for (const char* key : {"contract", "guard_site", "work_site", "depot", "goal"}) {
    EXPECT_EQ(engine::get_int(village.people[0], key), to) << key;
  }
  EXPECT_EQ(engine::get_int(village.ground_piles[0], "destination"), to);
  EXPECT_EQ(engine::get_int((*village.house(tile(20, 20)))["batch"]["parcels"][0], "site"), to);
  // building_at answers with the anchor for other cells of the footprint too: x 15 belongs to the
  // store anchored at x 14. Where nothing stands it gives -1, which shows that the old lot was
  // released.
  EXPECT_EQ(village.building_at(tile(15, 15)), to);
  EXPECT_EQ(village.building_at(tile(12, 12)), -1);
  expect_saves_and_loads_back_equal(village);

  // A home keeps its household and stays the village's home.
  const int home = tile(16, 22);
  // No other home has been built here, as the earlier one is still an order, so this house becomes
  // village.HOME and takes in the resident. The move must change both references together.
  village.add_house(home, "home");
  ASSERT_EQ(village.HOME, home);
  ASSERT_EQ(engine::get_int(village.people[0], "home_site"), home);
  ASSERT_EQ(relocate_building(village, home, tile(18, 24)).key, "RELOCATE_DONE");
  EXPECT_EQ(village.HOME, tile(18, 24));
  EXPECT_EQ(engine::get_int(village.people[0], "home_site"), tile(18, 24));

  // Chests keep the water pestle that draws from them.
  const int pestle = tile(20, 22);
  // A chest's site is its tile plus Land::CELL_COUNT, which keeps it apart from the plain tile
  // numbers used for buildings. Both ends of the move need the offset.
  const int chest = tile(21, 22) + Land::CELL_COUNT;
  const int chest_to = tile(21, 23) + Land::CELL_COUNT;
  village.add_house(pestle, "water_pestle");
  village.add_house(chest, "locker");
  (*village.house(pestle))["input_site"] = chest;
  ASSERT_EQ(relocate_building(village, chest, chest_to).key, "RELOCATE_DONE");
  EXPECT_EQ(engine::get_int(*village.house(pestle), "input_site"), chest_to);
  expect_saves_and_loads_back_equal(village);

  // Moving onto the player's cell puts the player at the lot's first open door.
  village.player["x"] = 12.0;
  village.player["y"] = 12.0;
  // The store returns to the lot where the player is standing. Since building_at gives the anchor
  // for the player's cell, comparing it with from checks that the player is off the lot without
  // fixing which door was chosen.
  ASSERT_EQ(relocate_building(village, to, from).key, "RELOCATE_DONE");
  EXPECT_NE(village.building_at(Land::index({int(engine::get_real(village.player, "x")),
                                             int(engine::get_real(village.player, "y"))})),
            from);
}

}  // namespace
}  // namespace vellmar
