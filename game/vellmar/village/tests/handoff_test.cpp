// Goods hand-offs: standing slots, the contact moment and reservations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using testing::VillageScope;

// Four residents of a fresh village drop wood at one tile, so each must get a standing slot of its
// own. The second part takes one carrier through a whole pickup, up to contact and then to the end
// of the gesture.
TEST(GoodsHandoff, SlotsAtOneTileAndTheContactMoment) {
  VillageScope config;
  Village v(2);
  GoodsHandoff& h = *v.handoffs;
  std::set<std::pair<double, double>> places;
  for (int i = 0; i < 4; ++i) {
    ResidentRecord& r = testing::add_resident(v, "挑夫");
    const int tile = current(v, r);
    ASSERT_GE(tile, 0);
    h.contact(v, r, 0.05, "drop", "wood", -1, tile);
    const auto& pose = h.poses.at(engine::get_int(r, "id"));
    EXPECT_EQ(engine::get_int(pose, "slot"), i);
    places.insert({pose["offset"][0].get<double>(), pose["offset"][1].get<double>()});
  }
  // The set drops duplicates, so four entries prove that no two of the offsets are equal.
  EXPECT_EQ(places.size(), 4u);

  // One carrier plays its gesture step by step until the goods change hands at 0.325 s.
  Village w(2);
  ResidentRecord& r = testing::add_resident(w, "挑夫");
  const int tile = current(w, r);
  GoodsHandoff& g = *w.handoffs;
  double played = 0.0;
  int steps_to_contact = 0;
  bool walked = true;
  // After six steps of 0.05 s the gesture stands at 0.30 s, short of contact; the seventh brings
  // it to 0.35 s and contact answers true. The cap of 200 steps ends the loop if that never
  // happens.
  while (walked && steps_to_contact < 200) {
    const bool ready = g.contact(w, r, 0.05, "pickup", "rock", -1, tile);
    g.end_tick();
    ++steps_to_contact;
    const auto pose = g.poses.find(engine::get_int(r, "id"));
    if (pose != g.poses.end()) played = engine::get_real(pose->second, "elapsed");
    if (ready) walked = false;
  }
  EXPECT_GE(played, GoodsHandoff::CONTACT);
  EXPECT_LT(played, GoodsHandoff::CONTACT + 0.05 + 1e-9);
  int finishing = 0;
  // Each call counts as a touch, so the end_tick in the loop keeps the pose until finishing
  // answers false and the pose is gone.
  while (g.finishing(r, 0.05)) {
    g.end_tick();
    ++finishing;
  }
  EXPECT_EQ(g.poses.count(engine::get_int(r, "id")), 0u);
  EXPECT_GE(finishing, 6);
  EXPECT_LE(finishing, 7);
}

TEST(GoodsHandoff, UntouchedPosesEndWithTheStep) {
  VillageScope config;
  Village v(2);
  ResidentRecord& r = testing::add_resident(v, "挑夫");
  GoodsHandoff& h = *v.handoffs;
  h.contact(v, r, 0.05, "drop", "wood", -1, current(v, r));
  h.end_tick();
  ASSERT_EQ(h.poses.size(), 1u);
  h.end_tick();  // turned away: nothing touched it in this step
  EXPECT_TRUE(h.poses.empty());
  // The new gesture starts over; going on from the old one would show 0.10 s here.
  h.contact(v, r, 0.05, "drop", "wood", -1, current(v, r));
  EXPECT_LE(engine::get_real(h.poses.begin()->second, "elapsed"), 0.05 + 1e-9);
}

TEST(GoodsHandoff, ReservationsCountOnlyForOtherWorkplaces) {
  GoodsHandoff h;
  const int warehouse = 300;
  const int a = 100;
  const int b = 200;
  const auto parcels = engine::Value::parse(
      R"([{"site":300,"item":"wood","amount":4},{"site":300,"item":"rock","amount":1}])");
  h.reserve({{"id", 11}, {"contract", a}}, parcels);
  h.reserve({{"id", 12}, {"contract", warehouse}}, parcels);  // the warehouse's own staff
  // Residents 11 and 12 both hold 4 wood, but 12 is under the warehouse's own contract and is left
  // out, so b sees 4 and not 8. Workplace a sees 0 because 11 is its own carrier.
  EXPECT_EQ(h.reserved(warehouse, "wood", b), 4);
  EXPECT_EQ(h.reserved(warehouse, "wood", a), 0);
  EXPECT_EQ(h.reserved(warehouse, "rock"), 1);
  h.cancel(11);
  EXPECT_EQ(h.reserved(warehouse, "wood", b), 0);
  GoodsHandoff fresh;  // after a load
  EXPECT_TRUE(fresh.runs.empty() && fresh.poses.empty());
}

}  // namespace
}  // namespace vellmar
