// Installing a decoded section: the conversions every load applies and the supply check.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::resealed;
using testing::section_of;
using testing::VillageScope;

// Decodes the edited section of a fresh village and installs it into another fresh one.
struct Installed {
  // True only when the section decoded and restore_sim then accepted it; a decoding error leaves
  // it false.
  bool ok = false;
  std::unique_ptr<Village> sim;
};
// Decoding is checked with EXPECT because the ASSERT macros can only return from void functions.
// The error is therefore tested again before restore_sim runs, and sim points to a village even on
// failure.
Installed install(const json& section) {
  Snapshot::DecodedSectionRecord r = Snapshot::decode_section(section);
  EXPECT_EQ(r.error, Error::OK);
  Installed out{false, std::make_unique<Village>(0)};
  if (r.error == Error::OK) out.ok = Migration::restore_sim(*out.sim, r, "vellmar");
  return out;
}

TEST(SnapshotRestore, OrdersMarketDurationWarehouseCellsAndStartedFootprints) {
  VillageScope config;
  Village live(8);
  const json base = section_of(live);
  const json edited = resealed(base, [](json& d) {
    d["orders"] = json::array({json{{"id", 20},
                                    {"kind", "market"},
                                    {"anchor", 600},
                                    {"cells", {600}},
                                    {"work", 10.0},
                                    {"duration", 25.0}},
                               json{{"id", 21},
                                    {"kind", "warehouse"},
                                    {"anchor", 700},
                                    {"cells", {700, 701, 732, 733}},
                                    {"work", 0.0}},
                               json{{"id", 22},
                                    {"kind", "home"},
                                    {"anchor", 800},
                                    {"cells", {800}},
                                    {"work", 1.0},
                                    {"started", true}}});
    // These four cells belong to the warehouse order, which carries no started flag. After the
    // load none of them stays blocked.
    d["blocked"] = json::array({700, 701, 732, 733});  // the home's cell 800 is missing
  });
  Installed in = install(edited);
  ASSERT_TRUE(in.ok);
  const json& orders = in.sim->orders;
  // The share of work done survives the shorter duration: 10 of 25 is 0.4, and 0.4 of 20 is 8.
  EXPECT_DOUBLE_EQ(orders[0]["duration"].get<double>(), 20.0);
  EXPECT_DOUBLE_EQ(orders[0]["work"].get<double>(), 8.0);
  EXPECT_EQ(orders[1]["cells"], json::array({700}));
  // A started order must have its cells blocked; 800 is not in the list, so the order goes back to
  // not started.
  EXPECT_EQ(orders[2]["started"], false);
  EXPECT_TRUE(in.sim->land.blocked.empty());
}

TEST(SnapshotRestore, AchievementsLeaveTheLogAndWagesOfARunningShiftAreBooked) {
  VillageScope config;
  Village live(9);
  live.people.push_back(live.actor(live.take_serial(), "A", live.manor_site));
  live.people.push_back(live.actor(live.take_serial(), "B", live.manor_site));
  live.people[0]["pay"] = {{"rate", 5}, {"seconds", 10}};
  live.people[1]["pay"] = {{"rate", 7}, {"seconds", 10}};
  // Without the day's record in the save, the load has to create it before it can book the wages.
  live.player.erase("cash_today");
  Installed in = install(section_of(live));
  ASSERT_TRUE(in.ok);
  // Wages are booked as the negative sum of the rates, -(5 + 7) = -12; the 10 seconds do not
  // multiply it.
  EXPECT_DOUBLE_EQ(in.sim->player["cash_today"]["wages"].get<double>(), -12.0);
  EXPECT_EQ(in.sim->player["first_household_settled"], true);
  EXPECT_EQ(in.sim->people.size(), 2u);
}

TEST(SnapshotRestore, GatheredInputsBeyondTheRecipeRefuseTheVillage) {
  VillageScope config;
  Village live(10);
  const json base = section_of(live);
  std::string chest;
  for (const int site : live.sites("locker")) chest = std::to_string(site);
  struct Case {
    json batch;
    bool ok;
  };
  for (const Case& c : {Case{json{{"item", "x"}}, true},
                        Case{json{{"item", "x"},
                                  {"gathered", {{"wood", 1}}},
                                  {"time", 0},
                                  {"parcels", json::array()}},
                             false},
                        Case{json{{"gathered", json::object()}}, false}}) {
    // install expects decoding to succeed in each row, so a refusal here comes from restore_sim. A
    // batch with just an item passes; one that holds gathered wood, or has no item, does not.
    Installed in = install(resealed(base, [&](json& d) { d["houses"][chest]["batch"] = c.batch; }));
    EXPECT_EQ(in.ok, c.ok) << c.batch.dump();
  }
}

}  // namespace
}  // namespace vellmar
