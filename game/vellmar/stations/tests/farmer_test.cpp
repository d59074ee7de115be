// The farmer of a managed block: what he does first, the player's own lot, beats that end or go
// on when the plan or the lot changes, the effect once at the beat's middle, tending only,
// waiting for seed, the hand-harvest rest day, rain at sowing, and the waiting status.
#include "game/vellmar/stations/farmer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;
using testing::tile;

constexpr int CC = Land::CELL_COUNT;

// A four-lot block east of the river planned for wheat, its farmer beside it on his shift, and a
// warehouse with seed.
class FarmerTest : public testing::ConstructionTest {
 public:
  FarmerTest() {
    village.copper = 500;
    village.clock = testing::hour(8);
    village.add_house(store, "warehouse");
    for (int b = 1; b <= 4; ++b) village.add_house(lot(b), "farm");
    ResidentRecord& p = resident_at(14, 22);
    p["name"] = "禾生";
    farmer = get_int(p, "id");
    EXPECT_TRUE(Fields::configure(village, block, "wheat", farmer, false).ok);
    // Every lot growing and watered: nothing to do until a case says otherwise.
    for (int b = 1; b <= 4; ++b) grow(b, "wheat", 0.3, Crops::WATERED);
    village.labor_contact.connect(
        [this](const std::string& action, int site, MapPoint) { contacts.push_back({action, site}); });
  }

  const int block = tile(14, 20);
  const int store = tile(16, 24);
  std::int64_t farmer = -1;
  std::vector<std::pair<std::string, int>> contacts;

  int lot(int band) const { return block + band * CC; }
  BuildingRecord& field(int band) { return *village.house(lot(band)); }
  ResidentRecord& me() {
    for (ResidentRecord& p : village.people) {
      if (get_int(p, "id") == farmer) return p;
    }
    throw std::out_of_range("no farmer");
  }
  void grow(int band, const char* crop, double growth, double moisture) {
    field(band)["crop"] = crop;
    field(band)["growth"] = growth;
    field(band)["moisture"] = moisture;
  }
  void bare(int band) { Crops::clear(field(band)); }
  void seeds(int n) {
    ASSERT_TRUE(store_batch(village, *village.house(store), "seed_wheat", Value::object(), n));
  }
  // Goods lying by the block, bound for the lot, ready to be picked up.
  void lying_for(int band, const char* item, int n) {
    drop_goods(village, tile(14, 21), item, n, lot(band));
    village.ground_piles.back()["settle"] = 0.0;
  }
  bool step(double seconds = 0.05) { return Economy::worker(village, me(), seconds); }
  const Value* beat() { return Fields::beat(village, farmer); }
  // Steps until a beat begins; "action band", or "" when none begins in 30 seconds.
  std::string next_beat() {
    for (int i = 0; i < 600 && beat() == nullptr; ++i) step();
    if (beat() == nullptr) return "";
    const int target = static_cast<int>(get_int(*beat(), "target"));
    return get_text(*beat(), "action") + " " + std::to_string(target / CC);
  }
  // Steps until the running beat ends; answers the steps taken.
  int finish() {
    int n = 0;
    while (beat() != nullptr && n < 100) {
      step();
      ++n;
    }
    return n;
  }
  std::string status() { return get_text(me(), "status"); }
  int lying_total(const char* item) const {
    int n = 0;
    for (const Value& pile : village.ground_piles) {
      if (get_text(pile, "item") == item) n += static_cast<int>(get_int(pile, "amount"));
    }
    return n;
  }
  int count(const char* action) {
    int n = 0;
    for (const auto& [a, site] : contacts) n += a == action;
    return n;
  }
};

TEST_F(FarmerTest, HarvestThenWaterThenSowThenFetchThenCarry) {
  seeds(2);
  lying_for(1, "wheat", 2);
  grow(1, "wheat", 1.0, 0.0);
  grow(3, "wheat", 1.0, 0.0);
  grow(2, "wheat", 0.5, 0.0);
  bare(4);
  field(4)["seed_trip"] = {{"crop", "wheat"}, {"source", store}};
  EXPECT_EQ(next_beat(), "harvest 3");  // of two ripe lots the later one
  finish();
  EXPECT_EQ(next_beat(), "harvest 1");
  finish();
  EXPECT_EQ(next_beat(), "water 2");
  finish();
  EXPECT_EQ(next_beat(), "sow 4");
  finish();
  EXPECT_EQ(get_text(field(4), "crop"), "wheat");
  EXPECT_FALSE(field(4).contains("seed_trip"));
  EXPECT_EQ(count("harvest"), 2);
  EXPECT_EQ(count("water"), 1);
  EXPECT_EQ(count("sow"), 1);

  // A bare lot asks for seed once nothing else is due.
  grow(1, "wheat", 0.2, Crops::WATERED);
  grow(3, "wheat", 0.2, Crops::WATERED);
  grow(4, "wheat", 0.0, Crops::WATERED);
  bare(2);
  step();
  EXPECT_EQ(status(), "RESIDENT_FETCH_INPUT");
  EXPECT_EQ(get_text(me(), "status_arg"), "seed_wheat");
  for (int i = 0; i < 600 && !field(2).contains("seed_trip"); ++i) step();
  EXPECT_EQ(field(2)["seed_trip"], (Value{{"crop", "wheat"}, {"source", store}}));
  EXPECT_EQ(stored(*village.house(store), "seed_wheat"), 1);

  // With every lot growing, what lies for the lots is carried to a store.
  grow(2, "wheat", 0.1, Crops::WATERED);
  field(2).erase("seed_trip");
  step();
  EXPECT_EQ(status(), "RESIDENT_PICKUP");
  for (int i = 0; i < 600 && get_text(me(), "cargo").empty(); ++i) step();
  EXPECT_EQ(get_text(me(), "cargo"), "wheat");
  EXPECT_EQ(get_int(me(), "depot"), store);  // produce of a managed block goes to the stores
}

// He works a lot from the cell beside it on its own side: the row above for the first two
// bands, the row below for the others, leaning toward the lot; where that cell cannot be stood
// on he works from the block's station.
TEST_F(FarmerTest, HeStandsOnTheLotsSideOfTheBlockByBand) {
  const Cell block_cell = Land::cell(block);
  for (int b = 1; b <= 4; ++b) {
    SCOPED_TRACE(b);
    grow(b, "wheat", 1.0, Crops::WATERED);
    ASSERT_EQ(next_beat(), "harvest " + std::to_string(b));
    const Value& at = (*beat())["position"];
    const MapPoint stand{at[0].get<double>(), at[1].get<double>()};
    const double row = block_cell.y + (b <= 2 ? -1.0 : 1.0);
    const MapPoint toward = Land::lot_point(lot(b));
    EXPECT_NEAR(stand.x, block_cell.x + std::clamp(toward.x - block_cell.x, -0.34, 0.34), 1e-6);
    EXPECT_NEAR(stand.y, row + std::clamp(toward.y - row, -0.34, 0.34), 1e-6);
    finish();
    grow(b, "wheat", 0.3, Crops::WATERED);
  }
  // The row above blocked: the first band's lot is worked from the station instead.
  village.land.footpaths.set_solid({block_cell.x, block_cell.y - 1}, true);
  grow(1, "wheat", 1.0, Crops::WATERED);
  ASSERT_EQ(next_beat(), "harvest 1");
  const Value& at = (*beat())["position"];
  const int station = Supply::work_tile(village, block, tile(14, 22));
  EXPECT_EQ(Land::index({int(std::lround(at[0].get<double>())), int(std::lround(at[1].get<double>()))}),
            station);
  EXPECT_NE(station, tile(block_cell.x, block_cell.y - 1));
}

TEST_F(FarmerTest, ThePlayersLotIsLeftAloneAndItsSeedIdlesTheFarmer) {
  grow(4, "wheat", 1.0, 0.0);
  village.field_claim = lot(4);
  EXPECT_EQ(next_beat(), "");
  EXPECT_TRUE(Crops::ripe(field(4)));
  EXPECT_EQ(status(), "RESIDENT_WAIT_CROP");

  grow(4, "wheat", 0.2, Crops::WATERED);
  bare(2);
  field(2)["seed_trip"] = {{"crop", "wheat"}, {"source", store}};
  village.field_claim = lot(2);
  step();
  EXPECT_EQ(status(), "RESIDENT_IDLE");
  EXPECT_TRUE(field(2).contains("seed_trip"));
  // The player leaves the lot: the farmer sows it.
  village.field_claim = -1;
  EXPECT_EQ(next_beat(), "sow 2");
}

TEST_F(FarmerTest, ReconfiguringEvenWithTheSameValuesEndsTheBeatBeforeItsEffect) {
  grow(1, "wheat", 1.0, 0.0);
  ASSERT_EQ(next_beat(), "harvest 1");
  ASSERT_LT(get_real(*beat(), "progress"), 0.5);
  const Value running = *beat();
  ASSERT_TRUE(Fields::configure(village, block, "wheat", farmer, false).ok);
  EXPECT_EQ(beat(), nullptr);
  EXPECT_EQ(status(), "RESIDENT_IDLE");
  // Even a beat that had survived is bound to the plan it began under, not to one like it.
  village.journeys[farmer][std::string(Fields::BEAT)] = running;
  Work::working(me(), "farm", "RESIDENT_TENDING_CROP", "wheat");
  step();
  ASSERT_NE(beat(), nullptr);
  EXPECT_NE(get_int(*beat(), "plan"), get_int(running, "plan"));
  EXPECT_LT(get_real(*beat(), "progress"), get_real(running, "progress") + 0.07);
  EXPECT_TRUE(Crops::ripe(field(1)));
  EXPECT_EQ(count("harvest"), 0);
}

TEST_F(FarmerTest, ABeatPastItsMiddleFinishesWhateverHappensToTheLot) {
  grow(2, "wheat", 0.5, 0.0);
  ASSERT_EQ(next_beat(), "water 2");
  while (get_real(*beat(), "progress") < 0.5) step();
  EXPECT_DOUBLE_EQ(get_real(field(2), "moisture"), Crops::WATERED);
  grow(2, "rice", 0.1, 0.0);  // the lot changes under the second half
  const int left = finish();
  EXPECT_GT(left, 4);
  EXPECT_EQ(count("water"), 1);
  // Before its middle the same change ends it.
  grow(3, "wheat", 0.5, 0.0);
  ASSERT_EQ(next_beat(), "water 3");
  grow(3, "rice", 0.5, 0.0);
  step();
  ASSERT_NE(beat(), nullptr);
  EXPECT_EQ(get_text(*beat(), "crop"), "rice");  // a new beat, for what the lot holds now
}

TEST_F(FarmerTest, TheEffectComesOnceAfterFourTenthsOfASecondOfPaidWork) {
  grow(3, "wheat", 1.0, 0.0);
  ASSERT_EQ(next_beat(), "harvest 3");
  double worked = get_real(*beat(), "progress") * Fields::ACTION_SECONDS;
  for (int i = 0; i < 50 && Crops::ripe(field(3)); ++i) {
    step();
    worked += 0.05;
  }
  EXPECT_GE(worked, 0.4 - 1e-9);  // paid seconds of the beat when the lot was reaped
  EXPECT_LT(worked, 0.45 + 1e-9);
  EXPECT_EQ(count("harvest"), 1);
  finish();
  EXPECT_EQ(count("harvest"), 1);
  EXPECT_EQ(lying_total("wheat"), Crops::variety("wheat")->yield);
}

TEST_F(FarmerTest, UnpaidTheBeatStopsAndIsDropped) {
  grow(3, "wheat", 1.0, 0.0);
  ASSERT_EQ(next_beat(), "harvest 3");
  Economy::settle_pay(village, me());
  village.copper = 0;
  const double progress = get_real(*beat(), "progress");
  step();
  EXPECT_EQ(status(), "RESIDENT_NO_WAGE");
  EXPECT_DOUBLE_EQ(get_real(*beat(), "progress"), progress);
  step();
  EXPECT_EQ(beat(), nullptr);
  EXPECT_TRUE(Crops::ripe(field(3)));
}

TEST_F(FarmerTest, TendingOnlyNeverFetchesSeed) {
  seeds(4);
  ASSERT_TRUE(Fields::configure(village, block, "", farmer, false).ok);
  for (int b = 1; b <= 4; ++b) bare(b);
  lying_for(2, "wheat", 1);
  bool fetched = false;
  for (int i = 0; i < 400; ++i) {
    step();
    fetched = fetched || status() == "RESIDENT_FETCH_INPUT";
    if (!get_text(me(), "cargo").empty()) break;
  }
  EXPECT_FALSE(fetched);
  EXPECT_EQ(get_text(me(), "cargo"), "wheat");
  me()["cargo"] = "";
  me()["load"] = 0;
  step();
  EXPECT_EQ(status(), "RESIDENT_IDLE");
  EXPECT_FALSE(me().contains("pay"));
  for (int b = 1; b <= 4; ++b) EXPECT_FALSE(field(b).contains("seed_trip"));
}

TEST_F(FarmerTest, WithoutSeedHeWaitsForIt) {
  bare(3);
  step();
  EXPECT_EQ(status(), "RESIDENT_WAIT_ITEM");
  EXPECT_EQ(get_text(me(), "status_arg"), "seed_wheat");
  EXPECT_FALSE(me().contains("pay"));
  // The waiting status refreshed elsewhere reads the same, and a source turns it to fetching.
  auto refreshed = [&] {
    Work::set_status(me(), "RESIDENT_WAIT_ITEM", "seed_wheat");
    Supply::refresh_wait(village, me());
    return status() + " " + get_text(me(), "status_arg");
  };
  EXPECT_EQ(refreshed(), "RESIDENT_WAIT_ITEM seed_wheat");
  seeds(1);
  EXPECT_EQ(refreshed(), "RESIDENT_FETCH_INPUT seed_wheat");
  field(3)["seed_trip"] = {{"crop", "wheat"}, {"source", store}};
  EXPECT_EQ(refreshed(), "RESIDENT_TO_BUILDING farm");
  field(1)["farm_plan"]["paused"] = true;
  EXPECT_EQ(refreshed(), "RESIDENT_IDLE ");
  ASSERT_TRUE(Fields::configure(village, block, "", farmer, false).ok);
  EXPECT_EQ(refreshed(), "RESIDENT_IDLE ");
}

TEST_F(FarmerTest, ALotHarvestedByHandIsNotSownTheSameDay) {
  seeds(2);
  bare(2);
  field(2)["hand_day"] = village.day;
  step();
  EXPECT_EQ(status(), "RESIDENT_WAIT_CROP");
  EXPECT_EQ(get_text(me(), "status_arg"), "wheat");
  village.day += 1;  // the day's end clears the mark; the lot only counts as today's here
  step();
  EXPECT_EQ(status(), "RESIDENT_FETCH_INPUT");
}

TEST_F(FarmerTest, RiceSownInTheRainIsWateredAtOnce) {
  ASSERT_TRUE(Fields::configure(village, block, "rice", farmer, false).ok);
  ASSERT_FALSE(rice_by_water(village, lot(2)));
  auto sow_rice = [&] {
    bare(2);
    field(2)["seed_trip"] = {{"crop", "rice"}, {"source", store}};
    Fields::drop_beat(village, farmer);
    EXPECT_EQ(next_beat(), "sow 2");
    finish();
    EXPECT_EQ(get_text(field(2), "crop"), "rice");
  };
  bool rain = false, dry = false;
  for (std::int64_t day = 1; day <= 28 && !(rain && dry); ++day) {
    for (double h = 8.0; h < 16.0 && !(rain && dry); h += 0.5) {
      village.day = day;
      village.clock = testing::hour(h);
      const bool wet = rain_strength(village) > 0.0;
      if ((wet && rain) || (!wet && dry)) continue;
      sow_rice();
      EXPECT_DOUBLE_EQ(get_real(field(2), "moisture"), wet ? Crops::WATERED : 0.0) << day << h;
      (wet ? rain : dry) = true;
    }
  }
  EXPECT_TRUE(rain && dry);
  // Sown dry, the lot is the next thing watered.
  grow(2, "rice", 0.0, 0.0);
  EXPECT_EQ(next_beat(), "water 2");
}

TEST_F(FarmerTest, APausedPlanSettlesThePayAndOrdersAreRefused) {
  grow(2, "wheat", 0.5, 0.0);
  ASSERT_EQ(next_beat(), "water 2");
  ASSERT_TRUE(me().contains("pay"));
  field(1)["farm_plan"]["paused"] = true;
  EXPECT_FALSE(step());
  EXPECT_FALSE(me().contains("pay"));
  EXPECT_EQ(Economy::append_order(village, lot(3), "wheat"), engine::tr("FARMS_MANAGE"));
}

}  // namespace
}  // namespace vellmar
