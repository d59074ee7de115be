// A farmer's week with every rule running: a four-lot block planned for spinach is sown,
// watered, reaped and its harvest carried to the granary, and a save taken in the middle of a
// beat loses nothing but the beat.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::Value;
using testing::tile;

constexpr int CC = Land::CELL_COUNT;
const int BLOCK = tile(14, 20);
const int GRANARY = tile(16, 24);
const int SEEDS = tile(18, 16);

std::unique_ptr<Village> founded() {
  auto v = std::make_unique<Village>(1);
  v->copper = 3000;
  v->clock = testing::hour(8);
  v->add_house(GRANARY, "warehouse");
  (*v->house(GRANARY))["granary"] = true;
  v->add_house(SEEDS, "warehouse");
  EXPECT_TRUE(store_batch(*v, *v->house(SEEDS), "seed_spinach", Value::object(), 12));
  for (int b = 1; b <= 4; ++b) v->add_house(BLOCK + b * CC, "farm");
  ResidentRecord farmer = v->actor(v->take_serial(), "禾生", -1);
  farmer["x"] = 14.0;
  farmer["y"] = 22.0;
  v->people.push_back(farmer);
  EXPECT_TRUE(Fields::configure(*v, BLOCK, "spinach", get_int(farmer, "id"), false).ok);
  return v;
}

// The village written and read back as a save section, installed into a fresh village.
std::unique_ptr<Village> reloaded(const Village& live) {
  Snapshot::DecodedSectionRecord decoded =
      Snapshot::decode_section(testing::through_text(testing::section_of(live)));
  EXPECT_EQ(decoded.error, engine::Error::OK);
  auto restored = std::make_unique<Village>(0);
  EXPECT_TRUE(Migration::restore_sim(*restored, decoded, "vellmar"));
  return restored;
}

TEST(FarmerDays, SownWateredReapedAndCarriedToTheGranaryInSixDaysThroughASave) {
  testing::BareLand bare;
  testing::VillageScope config;
  std::unique_ptr<Village> v = founded();
  const std::int64_t id = get_int(v->people[0], "id");
  std::map<std::string, int> contacts;
  auto listen = [&](Village& village) {
    village.labor_contact.connect(
        [&](const std::string& action, int site, MapPoint) {
          if (site >= BLOCK + CC && site % CC == BLOCK) ++contacts[action];
        });
  };
  listen(*v);
  bool reloaded_once = false;
  for (int day = 1; day <= 6; ++day) {
    v->people[0]["hunger"] = 80.0;  // the canteen is not what this is about
    if (day == 2) {
      // A beat well before its middle: save, load, and go on with the loaded village.
      for (int i = 0; i < 20000; ++i) {
        const Value* running = Fields::beat(*v, id);
        if (running != nullptr && get_real(*running, "progress") < 0.4 &&
            get_real(*running, "progress") > 0.0) {
          break;
        }
        update(*v, 0.05);
      }
      ASSERT_NE(Fields::beat(*v, id), nullptr);
      std::unique_ptr<Village> loaded = reloaded(*v);
      EXPECT_EQ(loaded->houses, v->houses);
      for (const char* key : {"contract", "x", "y", "cargo", "load", "status", "earnings"}) {
        EXPECT_EQ(loaded->people[0].value(key, Value()), v->people[0].value(key, Value())) << key;
      }
      EXPECT_EQ(Fields::beat(*loaded, id), nullptr);
      v = std::move(loaded);
      listen(*v);
      reloaded_once = true;
    }
    testing::run_until(*v, 18.0 / 24.0);
    ASSERT_TRUE(sleep_until_dawn(*v)) << day;
  }
  EXPECT_TRUE(reloaded_once);
  EXPECT_GE(contacts["sow"], 8);  // every lot sown twice: at the start and after the harvest
  EXPECT_GE(contacts["water"], 4);
  EXPECT_EQ(contacts["harvest"], 4);
  EXPECT_EQ(stored(*v->house(GRANARY), "spinach"), 8);  // four lots of two
  EXPECT_EQ(stored(*v->house(SEEDS), "seed_spinach"), 4);
  EXPECT_EQ(get_int(v->people[0], "contract"), BLOCK + CC);
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(engine::get_text(*v->house(BLOCK + b * CC), "crop"), "spinach") << b;
  }
}

}  // namespace
}  // namespace vellmar
