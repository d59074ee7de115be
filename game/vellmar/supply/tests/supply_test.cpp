// Supply of workplaces: plans over sources, spare output, needed materials and the batch check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/supply/village_supply.hpp"

namespace vellmar {
namespace {

using testing::at;

// Cloth takes 4 wool, iron 2 charcoal, as the supply examples count them.
testing::Patch supply_recipes() {
  // The expected numbers below are worked out from these amounts, for instance 5 gathered wool
  // being too much for a cloth that takes 4, so a change here means recounting them.
  return testing::all_of({
      testing::set_row(
          "vl_tbrecipe", "weaver_cloth",
          {{"materials", nlohmann::json::array({nlohmann::json::array({"wool", 4})})}}),
      testing::set_row(
          "vl_tbrecipe", "kiln_iron",
          {{"materials", nlohmann::json::array({nlohmann::json::array({"ore", 2}),
                                                nlohmann::json::array({"charcoal", 2})})}}),
  });
}

class SupplyTest : public testing::StockTest {
 protected:
  SupplyTest() : StockTest(supply_recipes()) {}
};

TEST_F(SupplyTest, WoolPlanCountsGoodsOnTheWay) {
  BuildingRecord& store = build(0, 14, "warehouse");
  BuildingRecord& weaver = build(2, 30, "weaver");
  // The store could cover the whole need of 4 alone, so a plan that ignored the weaver's own unit
  // or the carrier's load would show up as a larger warehouse parcel.
  stack(inventory_grid(store), "wool", 5);
  stack(inventory_grid(weaver), "wool", 1);
  testing::add_resident(village, "挑夫");
  ResidentRecord& carrier = village.people[0];
  carrier["cargo"] = "wool";
  carrier["load"] = 2;
  // Cargo, load and depot belong together: incoming counts a resident only when the depot is this
  // site and the cargo is the item asked for.
  carrier["depot"] = at(2, 30);
  const int origin = Economy::station(village, at(2, 30));
  const engine::Value report = Supply::plan(village, {{"wool", 4}}, origin, at(2, 30));
  // The weaver's own unit leaves 3 to find; 2 are on the way, so the warehouse is asked for 1. The
  // order of the parcels is compared too, and it follows the source ranks.
  const engine::Value want = {{{"site", at(2, 30)}, {"item", "wool"}, {"amount", 1}},
                              {{"site", at(0, 14)}, {"item", "wool"}, {"amount", 1}}};
  EXPECT_EQ(report["parcels"], want);
  // The 2 wool still being carried stay in the missing count: the plan lowers its requests by them
  // but does not treat them as delivered.
  EXPECT_EQ(report["missing"], (engine::Value{{"wool", 2}}));
  EXPECT_FALSE(report["cross_supply"].get<bool>());
  EXPECT_EQ(Supply::incoming(village, at(2, 30), "wool"), 2);
  // Nothing was taken, and the page shows only the wool on the way.
  EXPECT_EQ(stored(store, "wool"), 5);
  engine::set_locale("en");
  EXPECT_TRUE(Supply::status(village, at(2, 30), weaver).empty());  // nothing to weave yet
  village.player["economy"]["recipes"] = {"weaver_cloth"};
  const engine::Value line = Supply::status(village, at(2, 30), weaver);
  EXPECT_EQ(line["tone"], "warn");
  EXPECT_EQ(line["text"].get<std::string>(),
            engine::format(engine::tr("SUPPLY_INBOUND"), {engine::tr("data.item.wool.title"), 2}));
  // Sources for construction (site -1) are warehouses only.
  const std::vector<Supply::Source> only = Supply::reachable_sources(village, origin, -1);
  // The weaver also holds wool, yet with site -1 neither the own-site test nor the output-rack
  // test can accept it, so just the warehouse remains.
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].site, at(0, 14));
  EXPECT_EQ(only[0].rank, 1);
  EXPECT_EQ(Supply::reachable_sources(village, origin, at(2, 30)).front().rank, 0);
}

TEST_F(SupplyTest, KilnSparesWhatItsQueueDoesNotNeed) {
  BuildingRecord& kiln = build(6, 30, "kiln");
  village.player["economy"]["recipes"] = {"kiln_iron"};
  stack(inventory_grid(kiln), "charcoal", 5);
  // No queue is stored yet, so the effective queue is used; the 2 units held back of 5 are the
  // charcoal for one iron.
  EXPECT_EQ(Supply::spare_output(village, kiln, "charcoal"), 3);
  EXPECT_EQ(Supply::spare_output(village, kiln, "wool"), 0);
  kiln["queue"] = {"iron", "iron"};
  // Each queue entry holds back its own share: 5 - 2 - 2 leaves 1.
  EXPECT_EQ(Supply::spare_output(village, kiln, "charcoal"), 1);
  EXPECT_TRUE(Supply::output_rack(village, kiln));
  // The full recipe is expected although 5 charcoal lie in the kiln, because next_materials does
  // not subtract stock.
  EXPECT_EQ(Supply::next_materials(village, kiln), (Supply::Counts{{"charcoal", 2}, {"ore", 2}}));
  kiln["batch"] = {{"item", "iron"},
                   {"parcels", engine::Value::array()},
                   {"time", 0.0},
                   {"gathered", {{"ore", 2}}}};
  // Both units of ore are gathered, so ore drops out of the map instead of staying with 0.
  EXPECT_EQ(Supply::next_materials(village, kiln), (Supply::Counts{{"charcoal", 2}}));
  kiln["batch"].erase("gathered");
  // A batch without the gathered map counts as fully supplied, so nothing is asked for and the
  // queue is not consulted.
  EXPECT_TRUE(Supply::next_materials(village, kiln).empty());
  kiln["ruined"] = true;
  EXPECT_FALSE(Supply::output_rack(village, kiln));
}

TEST_F(SupplyTest, CollectingBatchesInSaves) {
  const engine::Value arr = engine::Value::array();
  struct Case {
    const char* what;
    engine::Value batch;
    bool valid;
  };
  // Each rejected case breaks one rule while the rest of its batch stays acceptable, so a failure
  // points at that rule.
  const std::vector<Case> cases = {
      {"no batch", nullptr, true},
      {"not gathering", {{"item", "cloth"}, {"time", 3.0}, {"parcels", arr}}, true},
      {"gathering",
       {{"item", "cloth"}, {"time", 0}, {"parcels", arr}, {"gathered", {{"wool", 3}}}},
       true},
      {"flagged",
       {{"item", "cloth"},
        {"time", 0},
        {"parcels", arr},
        {"gathered", {{"wool", 4}}},
        {"cross_supply", true}},
       true},
      {"half worked",
       {{"item", "cloth"}, {"time", 0.5}, {"parcels", arr}, {"gathered", {{"wool", 1}}}},
       false},
      {"too much",
       {{"item", "cloth"}, {"time", 0}, {"parcels", arr}, {"gathered", {{"wool", 5}}}},
       false},
      {"zero",
       {{"item", "cloth"}, {"time", 0}, {"parcels", arr}, {"gathered", {{"wool", 0}}}},
       false},
      {"fraction",
       {{"item", "cloth"}, {"time", 0}, {"parcels", arr}, {"gathered", {{"wool", 1.5}}}},
       false},
      {"other item",
       {{"item", "cloth"}, {"time", 0}, {"parcels", arr}, {"gathered", {{"hay", 1}}}},
       false},
      {"empty",
       {{"item", "cloth"}, {"time", 0}, {"parcels", arr}, {"gathered", engine::Value::object()}},
       false},
      {"parcels left",
       {{"item", "cloth"},
        {"time", 0},
        {"parcels", {{{"site", 1}, {"item", "wool"}, {"amount", 1}}}},
        {"gathered", {{"wool", 1}}}},
       false},
      {"flag text",
       {{"item", "cloth"},
        {"time", 0},
        {"parcels", arr},
        {"gathered", {{"wool", 1}}},
        {"cross_supply", "yes"}},
       false},
  };
  for (const Case& c : cases) {
    BuildingRecord weaver = {{"kind", "weaver"}};
    // A null batch in the table stands for a building with no batch key at all.
    if (!c.batch.is_null()) weaver["batch"] = c.batch;
    EXPECT_EQ(Supply::valid_collection(village, weaver), c.valid) << c.what;
  }
}

}  // namespace
}  // namespace vellmar
