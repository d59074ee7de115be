// Two days of the real rules after work set up through the register in the real scene: an
// armory staffed on its posts page finishes the platform begun on its platforms page, a kiln
// loops its queue, a kitchen cooks its manual queue, a repaired home takes in the homeless,
// and the keys the register wrote survive a save and a load.
#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/ui/register/tests/register_fixture.hpp"
#include "game/vellmar/ui/residents/post_slots.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using testing::RegisterTest;
using Days = RegisterTest;

// The news log holds an entry of the key.
bool logged(const Village& v, const std::string& key) {
  if (!v.reports.is_array()) return false;
  for (const engine::Value& entry : v.reports)
    if (entry.dump().find(key) != std::string::npos) return true;
  return false;
}

TEST_F(Days, WorkSetUpInTheRegisterRunsForTwoDaysAndIsSaved) {
  own("kiln_charcoal");
  sim().player["training"] = "done";  // past the lessons, as a save holds it
  // Lots on open ground east of the manor, all reachable from one another.
  const int armory = Land::index({12, 20}), kiln = Land::index({16, 20});
  const int canteen = Land::index({16, 24}), home = Land::index({10, 16});
  sim().add_house(armory, "armory");
  sim().add_house(kiln, "kiln");
  sim().add_house(canteen, "canteen");
  sim().add_house(home, "home");
  const std::int64_t smith = resident("Smith");
  const std::int64_t burner = resident("Burner");
  const std::int64_t cook = resident("Cook");
  sim().copper = 2000;
  for (const char* good : {"wood", "rock"})
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(player_add_item(sim(), good)) << good;
  ASSERT_TRUE(store_batch(sim(), *sim().house(kiln), "wood", engine::Value::object(), 24));
  ASSERT_TRUE(store_batch(sim(), *sim().house(canteen), "grain", engine::Value::object(), 12));

  // The platform begun on the platforms page closes the register with the alert.
  ASSERT_NE(open("platforms", armory), nullptr);
  press("ExpandPlatform2");
  EXPECT_EQ(scene->village_book, nullptr);
  EXPECT_EQ(scene->alert_text(), tr("BUILD_EXPANSION_STARTED"));
  ASSERT_EQ(Defense::expansion_site(sim()), armory);
  // Each workplace staffed on its posts page.
  for (const auto& [site, id] : {std::pair{armory, smith}, {kiln, burner}, {canteen, cook}}) {
    ASSERT_NE(open("详情", site), nullptr);
    auto* roster = named<ResidentRoster>("PostRoster");
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(roster->slots, nullptr);
    roster->choose(id);
    roster->slots->assign(id, 0);
    EXPECT_EQ(engine::get_int(*Residents::find_resident(sim(), id), "contract", -1), site);
  }
  // The kiln's loop of two, and the kitchen's manual queue.
  ASSERT_NE(open("工位", kiln), nullptr);
  press("Queue_charcoal");
  press("Queue_charcoal");
  ASSERT_NE(open("工位", canteen), nullptr);
  press("CanteenManualBtn");
  press("Queue_steamed_rice");
  press("Cap_6");
  // A ruined home repaired takes in the homeless.
  BuildingRecord& house = *sim().house(home);
  house["ruined"] = true;
  for (engine::Value& p : sim().people) p.erase("home_site");
  ASSERT_NE(open("详情", home), nullptr);
  press("RepairRuin");
  EXPECT_EQ(banner(), tr("REGISTER_REPAIRED"));
  int housed = 0;
  for (const engine::Value& p : sim().people) housed += engine::get_int(p, "home_site", -1) == home;
  EXPECT_GT(housed, 0);
  scene->close_village_book();
  frame(0.05);

  const std::int64_t first = sim().day;
  for (int d = 0; d < 2; ++d) {
    testing::run_until(sim(), 10.0);  // to the night's end, where the player must sleep
    ASSERT_TRUE(sleep_until_dawn(sim()));
  }
  EXPECT_EQ(sim().day, first + 2);
  EXPECT_EQ(Defense::state(sim())["slots"].size(), 2u) << "the platform is built";
  EXPECT_FALSE(Defense::state(sim()).contains("expansion"));
  EXPECT_TRUE(logged(sim(), "NEWS_WALL_READY"));
  EXPECT_GE(stored(*sim().house(kiln), "charcoal"), 2) << "the loop came round";
  EXPECT_LT(stored(*sim().house(kiln), "wood"), 24 - 3);
  EXPECT_GT(Canteen::ready_meals(*sim().house(canteen)), 0);

  // What the register wrote survives a save and a load.
  const nlohmann::json section = testing::through_text(testing::section_of(sim()));
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
  ASSERT_EQ(decoded.error, engine::Error::OK);
  Village restored(0);
  ASSERT_TRUE(Migration::restore_sim(restored, decoded, "vellmar"));
  for (const int site : {kiln, canteen}) {
    const BuildingRecord& before = *sim().house(site);
    const BuildingRecord& after = *restored.house(site);
    for (const char* key : {"queue", "cursor", "auto_cook", "stock_cap", "source_mode",
                            "auto_disabled"}) {
      if (!before.contains(key)) continue;
      EXPECT_EQ(after.value(key, engine::Value()), before.at(key)) << site << " " << key;
    }
  }
  EXPECT_FALSE(restored.house(home)->contains("ruined"));
  EXPECT_EQ(Defense::state(restored)["slots"], Defense::state(sim())["slots"]);
}

}  // namespace
}  // namespace vellmar
