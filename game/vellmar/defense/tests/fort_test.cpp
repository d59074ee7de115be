// The fort's upgrades, the device platforms and their devices: quotes, refusals that change
// nothing, payment, building a platform by hand to the end and fitting devices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/tests/defense_fixture.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using testing::at;

// Drives Defense through its own calls and compares the returned Result, the copper, the stores
// and the defence record with exact values. An upgrade is paid for and takes effect in one call,
// while a platform is paid for first and then worked on through Economy::update_hand until the
// expansion key is gone. Several refusal checks dump the stores to text beforehand, so that a call
// that failed halfway and left a piece moved would show. BareUnitTable runs the same fixture on a
// cut-down unit table to reach the fallback values.
class FortTest : public testing::DefenseTest {};

// Compared as whole JSON objects, so a quote with an extra, missing or renamed cost fails as
// surely as one with a wrong amount.
nlohmann::json quote(std::int64_t copper, std::int64_t wood, std::int64_t rock) {
  return {{"copper", copper}, {"wood", wood}, {"rock", rock}};
}

TEST_F(FortTest, TheUnitTableGivesDevicesByTierAndRolesInTheirOrder) {
  EXPECT_EQ(Defense::DEVICES(), (std::vector<std::string>{"bow_rack", "crossbow", "cannon"}));
  // Devices are carried and stored as ordinary pieces, so an id in the unit table needs an item
  // row of the same name.
  for (const std::string& device : Defense::DEVICES()) {
    EXPECT_NE(ConfigDB::tables().tbItem.get_item(device), nullptr) << device;
  }
  // Fatal on a mismatch, because the lines below index up to 2.
  ASSERT_EQ(Defense::ROLES().size(), 3u);
  EXPECT_EQ(Defense::ROLES()[0].id, "role_blade");
  EXPECT_EQ(Defense::ROLES()[1].id, "role_banner");
  EXPECT_EQ(Defense::ROLES()[2].id, "role_archer");
  // ROLE_REACH runs parallel to ROLES: index 2 is the archer and index 0 the blade, so reordering
  // one list without the other breaks this.
  EXPECT_GT(Defense::ROLE_REACH()[2], Defense::ROLE_REACH()[0]) << "archers shoot from afar";
  EXPECT_EQ(Defense::GATE_HP(), ConfigDB::cfg().gate_max_hp);
  EXPECT_EQ(Defense::gate_capacity(2), 360);
  for (std::int64_t interval : Defense::DEVICE_INTERVAL()) EXPECT_GE(interval, 1);
}

// Rewrites the unit table before the village is set up: rows of kind device stay, with their
// interval set to 0, and the other kinds are dropped. The role list is then empty, and both the
// hit point fallback and the lower bound on the interval come into play.
class BareUnitTable : public testing::DefenseTest {
 protected:
  BareUnitTable()
      : DefenseTest([](std::string_view file, nlohmann::json& rows) {
          // The patch is called with a file name, so it has to leave other tables alone.
          if (file != "vl_tbdefenseunit") return;
          nlohmann::json kept = nlohmann::json::array();
          for (nlohmann::json& row : rows) {
            if (row["kind"] == "device") {
              row["fire_interval"] = 0;
              kept.push_back(row);
            }
          }
          rows = kept;
        }) {}
};

TEST_F(BareUnitTable, WithoutRoleRowsDefendersHaveTheFallbackHitPoints) {
  EXPECT_TRUE(Defense::ROLES().empty());
  EXPECT_EQ(Defense::ALLY_BASE_HP(), 45);
  // The armour's share is therefore 57 - 45 = 12 hit points, on top of the base and also without
  // role rows.
  EXPECT_EQ(Defense::ALLY_BASE_HP() + Defense::ALLY_ARMOR_HP(), 57);
  // The patched interval of 0 is raised to 1, so a device never has an interval of zero.
  for (std::int64_t interval : Defense::DEVICE_INTERVAL()) EXPECT_EQ(interval, 1);
}

TEST_F(FortTest, FortQuotesByLevel) {
  // A quote is for leaving the given level: level 1 costs 300 copper and level 2 twice as much of
  // each material. Level 3 is the top and has no quote, and neither have the levels outside 1 to
  // 3; the empty object stands for "nothing to buy".
  EXPECT_TRUE(Defense::fort_upgrade_quote(0).empty());
  EXPECT_EQ(Defense::fort_upgrade_quote(1), quote(300, 40, 60));
  EXPECT_EQ(Defense::fort_upgrade_quote(2), quote(600, 80, 120));
  EXPECT_TRUE(Defense::fort_upgrade_quote(3).empty());
  EXPECT_TRUE(Defense::fort_upgrade_quote(4).empty());
  EXPECT_EQ(Land::cell(Defense::fort_origin(village)), (Cell{4, 47}));
}

TEST_F(FortTest, RefusedUpgradesChangeNothing) {
  village.copper = 5000;
  // The second argument must equal the fort's current level. The village is still at level 1, so a
  // request made for level 2 is out of date and is refused before any payment.
  EXPECT_EQ(Defense::upgrade_fort(village, 2).key, "FORT_UPGRADE_STALE") << "money enough";
  defense()["fort_level"] = 3;
  EXPECT_EQ(Defense::upgrade_fort(village, 3).key, "FORT_UPGRADE_MAX");
  defense()["fort_level"] = 1;
  // Each entry puts a village into one state that blocks the upgrade; the text names the cause if
  // the check fails.
  const std::vector<std::pair<const char*, std::function<void(Village&)>>> busy = {
      {"a raid timer", [](Village& v) { v.battle = 5.0; }},
      {"an answerable alarm", [](Village& v) { Defense::state(v)["due"] = v.day; }},
      {"a raid board",
       [](Village& v) {
         Defense::state(v)["match"] = {{"phase", "deployment"}};
       }},
      {"an open report",
       [](Village& v) {
         Defense::state(v)["pending_report"] = {{"won", true}};
       }},
  };
  for (const auto& [cause, make] : busy) {
    testing::VillageScope scope;
    // A new village for each cause keeps one blocking state from hiding that another is not
    // noticed.
    Village v{1};
    v.copper = 5000;
    make(v);
    EXPECT_EQ(Defense::upgrade_fort(v, 1).key, "FORT_UPGRADE_BUSY") << cause;
    EXPECT_EQ(engine::get_int(Defense::state(v), "fort_level"), 1) << cause;
  }
  // Short of rock: cash, pack and stores stay as they were.
  village.copper = 1000;
  carry("wood", 40);
  // Level 1 needs 300 copper, 40 wood and 60 rock. Copper and wood suffice here and rock is 50
  // short, so a payment that took the materials one after another would show up as missing wood.
  carry("rock", 10);
  const std::string before = village.player.dump() + village.houses.dump();
  const Result short_of = Defense::upgrade_fort(village, 1);
  EXPECT_FALSE(short_of.ok);
  EXPECT_EQ(short_of.key, "BUDGET_SHORT");
  EXPECT_EQ(village.copper, 1000);
  EXPECT_EQ(village.player.dump() + village.houses.dump(), before);
}

TEST_F(FortTest, AnUpgradeIsPaidLoggedAndRaisesTheGate) {
  village.copper = 1000;
  // Exactly the quoted wood and rock, so the pack must end up with none of either; of the 1000
  // copper, 1000 - 300 = 700 stay.
  carry("wood", 40);
  carry("rock", 60);
  const Result done = Defense::upgrade_fort(village, 1);
  ASSERT_TRUE(done.ok) << done.key;
  EXPECT_EQ(done.key, "FORT_UPGRADE_DONE");
  ASSERT_EQ(done.arguments.size(), 2u);
  EXPECT_EQ(done.message(), "The fort reached level 2; the gate now holds 360.");
  EXPECT_EQ(engine::get_int(defense(), "fort_level"), 2);
  EXPECT_EQ(village.copper, 700);
  EXPECT_EQ(count(bag(), "wood") + count(bag(), "rock"), 0);
  EXPECT_EQ(engine::get_text(village.report_line, "key"), "FORT_UPGRADE_DONE");
  // The log line keeps the key and the arguments, here the new level and the gate's capacity, and
  // not the finished sentence.
  EXPECT_EQ(village.report_line["args"], nlohmann::json::array({2, 360}));
}

TEST_F(FortTest, PlatformQuotesAndTheirRefusals) {
  EXPECT_TRUE(Defense::platform_quote(1).empty());
  EXPECT_TRUE(Defense::platform_quote(4).empty());
  EXPECT_EQ(Defense::platform_quote(2), quote(160, 24, 20));
  village.copper = 1000;
  carry("wood", 60);
  carry("rock", 60);
  // Platforms are built in order: number 3 is refused while number 2 is not there yet.
  EXPECT_EQ(Defense::start_platform(village, armory, 3).key, "REGISTER_PLATFORM_UNAVAILABLE");
  EXPECT_EQ(Defense::start_platform(village, village.manor_site, 2).key,
            "REGISTER_PLATFORM_UNAVAILABLE");
  (*village.house(armory))["ruined"] = true;
  EXPECT_EQ(Defense::start_platform(village, armory, 2).key, "REGISTER_PLATFORM_UNAVAILABLE");
  (*village.house(armory))["ruined"] = false;
  EXPECT_EQ(village.copper, 1000);
  const Result started = Defense::start_platform(village, armory, 2);
  ASSERT_TRUE(started.ok) << started.key;
  EXPECT_EQ(started.key, "BUILD_EXPANSION_STARTED");
  EXPECT_EQ(village.copper, 840);
  // The price is taken at the start, 1000 - 160 = 840, and the expansion key holds what is left of
  // the work. While that key exists a second start is refused.
  EXPECT_EQ(defense()["expansion"], (nlohmann::json{{"site", armory}, {"remaining", 80.0}}));
  EXPECT_EQ(Defense::start_platform(village, armory, 2).key, "REGISTER_PLATFORM_UNAVAILABLE");
}

TEST_F(FortTest, PlatformProgressShowsOnlyWhileThePlayerCanWorkOnIt) {
  // The player already stands at the work tile, so the empty result below comes from the missing
  // expansion and not from the distance.
  stand_at_station(armory);
  EXPECT_TRUE(Defense::platform_progress(village).empty()) << "nothing under construction";
  defense()["expansion"] = {{"site", armory}, {"remaining", 20.0}};
  const nlohmann::json bar = Defense::platform_progress(village);
  EXPECT_EQ(bar["cell"], Economy::station(village, armory));
  // Of the 80 a platform starts with, 20 remain: (80 - 20) / 80 = 0.75.
  EXPECT_DOUBLE_EQ(bar["ratio"].get<double>(), 0.75);
  EXPECT_EQ(bar["kind"], "Device platform 2");
  const std::vector<std::pair<const char*, std::function<void()>>> hidden = {
      {"inside the manor", [&] { village.player["inside_manor"] = true; }},
      {"passed out", [&] { village.player["passed_out"] = true; }},
      {"a ruined armory", [&] { (*village.house(armory))["ruined"] = true; }},
      {"far away", [&] { stand_at(at(2, 14)); }},
  };
  for (const auto& [why, make] : hidden) {
    // Undo what the previous case did, so that exactly one condition hides the bar in each round.
    village.player["inside_manor"] = false;
    village.player["passed_out"] = false;
    (*village.house(armory))["ruined"] = false;
    stand_at_station(armory);
    make();
    EXPECT_TRUE(Defense::platform_progress(village).empty()) << why;
  }
}

TEST_F(FortTest, APlatformBuiltByHandIsReadyAndTheVillageSavesAndLoadsEqual) {
  village.copper = 1000;
  carry("wood", 30);
  carry("rock", 30);
  ASSERT_TRUE(Defense::start_platform(village, armory, 2).ok);
  stand_at_station(armory);
  // At most 4000 steps of 0.05, or 200 seconds. The bound ends the loop if the work stalls, and
  // the assertion after it then reports the unfinished platform.
  for (int step = 0; step < 4000 && defense().contains("expansion"); ++step) {
    // Refilled before each step, so that tiredness cannot interrupt the work.
    village.player["stamina"] = 100.0;
    Economy::update_hand(village, 0.05);
  }
  ASSERT_FALSE(defense().contains("expansion"));
  // Finishing the platform adds an empty slot beside the first one.
  EXPECT_EQ(defense()["slots"], nlohmann::json::array({"", ""}));
  EXPECT_EQ(engine::get_text(village.report_line, "key"), "NEWS_WALL_READY");
  EXPECT_EQ(village.report_line["args"], nlohmann::json::array({2}));
  const nlohmann::json section = testing::through_text(testing::section_of(village));
  // Starts as a different village, so what matches afterwards was brought in by install.
  Village loaded{0};
  ASSERT_EQ(testing::install(loaded, section), engine::Error::OK);
  EXPECT_EQ(Defense::state(loaded), defense());
  EXPECT_EQ(testing::section_of(loaded)["data"], testing::section_of(village)["data"]);
}

TEST_F(FortTest, FittingADeviceMovesItBetweenThePlatformTheArmoryAndThePack) {
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 0, "crossbow")) << "none held";
  carry("crossbow", 1);
  EXPECT_TRUE(Defense::fit_armory_device(village, armory, 0, "crossbow")) << "from the pack only";
  EXPECT_EQ(count(bag(), "crossbow"), 0);
  EXPECT_EQ(defense()["slots"][0], "crossbow");
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 0, "crossbow")) << "already fitted";
  stack(stock(armory), "cannon", 1);
  const std::int64_t revision = village.inventory_revision;
  // A marker entry: if it is gone after the fitting, the cache was cleared.
  village.fit_cache["probe"] = true;
  EXPECT_TRUE(Defense::fit_armory_device(village, armory, 0, "cannon"));
  EXPECT_EQ(count(stock(armory), "crossbow"), 1) << "the old device goes to the armory";
  // One swap moves two pieces but raises the revision once.
  EXPECT_EQ(village.inventory_revision, revision + 1);
  EXPECT_TRUE(village.fit_cache.empty());
  EXPECT_TRUE(Defense::fit_armory_device(village, armory, 0, ""));
  EXPECT_EQ(defense()["slots"][0], "");
  // The cannon that had left the armory for the platform is back, neither lost nor doubled.
  EXPECT_EQ(count(stock(armory), "cannon"), 1);
  // Refusals leave the stores and the platform as they are.
  carry("rock", 1);
  // A cannon lies in the armory at this point, so the refusals of a cannon below are not for want
  // of one.
  const std::string before = stock(armory).dump() + bag().dump() + defense().dump();
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 0, "rock")) << "no device";
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 1, "cannon")) << "no such platform";
  defense()["due"] = village.day;
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 0, "cannon")) << "an alarm";
  // Back to no alarm, so that the next refusal is due to the match alone.
  defense()["due"] = 0;
  defense()["match"] = {{"phase", "deployment"}};
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 0, "cannon")) << "a match";
  defense()["match"] = nlohmann::json::object();
  // The due day and the match were put back by hand to what the earlier text holds; any difference
  // left would come from a refused call.
  EXPECT_EQ(stock(armory).dump() + bag().dump() + defense().dump(), before);
}

TEST_F(FortTest, AFittedDeviceWithNowhereToGoStaysFitted) {
  defense()["slots"][0] = "crossbow";
  // Store bows until one no longer fits. With the pack filled the same way, the crossbow has no
  // place to go.
  while (Grid::store_piece(stock(armory), "bow", engine::Value::object(), 1)) {
  }
  while (Grid::store_piece(bag(), "bow", engine::Value::object(), 1)) {
  }
  const std::string before = stock(armory).dump() + bag().dump();
  EXPECT_FALSE(Defense::fit_armory_device(village, armory, 0, ""));
  EXPECT_EQ(defense()["slots"][0], "crossbow");
  EXPECT_EQ(stock(armory).dump() + bag().dump(), before);
  // With room in the pack only, the old device goes there.
  ASSERT_EQ(Grid::take_units(bag(), piece_of(bag(), "bow"), 1), 1);
  // Taking one bow out made enough room for the crossbow. The armory is still full, so the pack
  // serves as the second choice.
  EXPECT_TRUE(Defense::fit_armory_device(village, armory, 0, ""));
  EXPECT_EQ(count(bag(), "crossbow"), 1);
  EXPECT_EQ(count(stock(armory), "crossbow"), 0);
}

}  // namespace
}  // namespace vellmar
