// A working day of a freight post under the real rules, read through its board: the waiting rows
// name what the next free driver goes for, and every claim ends with the shift.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_text;
using engine::Value;

// What a driver is going for, as "item@source" (the source -1 for the ground).
std::string aim(const Value& record) {
  return get_text(record, "item") + "@" + std::to_string(get_int(record, "source", -1));
}

TEST(FreightBoardDay, WaitingRowsNameTheNextLoadAndNoClaimOutlivesTheShift) {
  testing::BareLand bare;
  testing::VillageScope config;
  Village v(7);
  v.player["economy"]["recipes"] = {"kiln_iron", "weaver_cloth"};
  struct Lot {
    const char* kind;
    Cell at;
  };
  // The post, three stations (a kiln with a full rack, a kiln short of charcoal and a weaver
  // with cloth to clear) and a warehouse, on the west bank.
  const Lot lots[] = {{"freight", {1, 18}},
                      {"kiln", {4, 18}},
                      {"kiln", {1, 24}},
                      {"weaver", {4, 21}},
                      {"warehouse", {4, 24}}};
  for (const Lot& lot : lots) {
    const int site = Land::index(lot.at);
    const Result placed = check_placement(v, lot.kind, {site}, -1, -1, false, false);
    ASSERT_TRUE(placed.ok) << lot.kind << " " << placed.key;
    v.add_house(site, lot.kind);
  }
  const int post = Land::index(lots[0].at), full = Land::index(lots[1].at),
            needy = Land::index(lots[2].at), weaver = Land::index(lots[3].at),
            store = Land::index(lots[4].at);
  (*v.house(post))["level"] = 2;
  const Value plain = Value::object();
  while (store_batch(v, *v.house(full), "charcoal", plain, 10)) {
  }
  ASSERT_TRUE(store_batch(v, *v.house(weaver), "cloth", plain, 6));
  drop_goods(v, Land::index({2, 21}), "wood", 7, store);
  drop_goods(v, Land::index({6, 20}), "rock", 5, store);
  ResidentRecord& burner = testing::add_resident(v, "孙窑");
  Economy::sign(v, burner, needy);
  std::vector<std::int64_t> drivers;
  for (const char* name : {"赵车", "钱车"}) {
    ResidentRecord& d = testing::add_resident(v, name);
    drivers.push_back(get_int(d, "id"));
    Economy::sign(v, d, post);
    ASSERT_EQ(get_int(d, "contract"), post) << name;
  }

  FreightDispatch& dispatch = FreightDispatch::of(v);
  int named = 0, ground_runs = 0, direct_runs = 0;
  std::vector<std::string> wrong;
  const double end = ConfigDB::cfg().shift_end_hour / 24.0;
  std::size_t claims_at_end = 0;
  bool late_pile = false;
  while (Calendar::timeline(v.clock) < testing::hour(22)) {
    if (v.clock >= end) {
      // Off shift the board is not read (reading it prunes): the rules' own steps keep the
      // claims away.
      update(v, 0.05);
      ASSERT_TRUE(dispatch.claims.empty()) << "clock " << v.clock;
      continue;
    }
    // Late in the shift a pile turns up: a driver is still on its way when the shift ends.
    if (!late_pile && v.clock >= end - 20.0 / Calendar::DAY) {
      late_pile = true;
      drop_goods(v, Land::index({6, 20}), "wood", 3, store);
    }
    // The first free driver is the one the board's waiting rows are for.
    const ResidentRecord* free = nullptr;
    for (const std::int64_t id : drivers) {
      const ResidentRecord& d = *Residents::find_resident(std::as_const(v), id);
      if (get_text(d, "cargo").empty() && !dispatch.claims.contains(id)) {
        free = &d;
        break;
      }
    }
    const Value rows = dispatch.snapshot(v, post);
    std::string next;
    for (const Value& row : rows) {
      if (!row.contains("driver")) {
        next = aim(row);
        break;
      }
    }
    const std::int64_t id = free ? get_int(*free, "id") : -1;
    const std::int64_t trips = dispatch.trips;
    const std::size_t claims = dispatch.claims.size();
    update(v, 0.05);
    if (v.clock >= end) {
      // The step that ended the shift ended every claim.
      claims_at_end = claims;
      ASSERT_TRUE(dispatch.claims.empty()) << "clock " << v.clock;
      continue;
    }
    // Once the free driver takes something, and no load in the step changed the order, it is
    // what the board named first.
    if (id < 0 || next.empty() || dispatch.trips != trips) continue;
    const auto claim = dispatch.claims.find(id);
    if (claim == dispatch.claims.end()) continue;
    ++named;
    ground_runs += get_int(claim->second, "source", -1) < 0;
    direct_runs += get_int(claim->second, "rank") == 0;
    if (aim(claim->second) != next) {
      wrong.push_back("clock " + std::to_string(v.clock) + ": board " + next + ", driver " +
                      aim(claim->second));
    }
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << named << ", first: " << wrong.front();
  EXPECT_GE(named, 5);
  EXPECT_GE(ground_runs, 1);
  EXPECT_GE(direct_runs, 1);
  EXPECT_GT(claims_at_end, 0u);
  EXPECT_GT(dispatch.trips, 5) << "the day's loads are still counted";
  EXPECT_EQ(v.ground_piles.size(), 1u) << "only the late pile is left for tomorrow";
}

}  // namespace
}  // namespace vellmar
