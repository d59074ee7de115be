// The floors' kinds and who lives on them: camps, shores, stations, infested floors, rosters,
// health and bosses, and the checks on the configuration that sizes the rosters.
#include "game/vellmar/expedition/encounters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

using namespace Encounters;

std::set<int> floors_where(bool (*test)(int)) {
  std::set<int> out;
  for (int d = 1; d <= 120; ++d)
    if (test(d)) out.insert(d);
  return out;
}

TEST(Encounters, ClassifiesEveryFloor) {
  EXPECT_EQ(floors_where(coast), (std::set<int>{51, 56, 59, 61, 66, 69, 81, 86, 89, 91, 96, 99,
                                                111, 116, 119}));
  EXPECT_EQ(floors_where(is_infested), (std::set<int>{7, 14, 21, 28, 35, 42, 49, 56, 63, 77, 84,
                                                      91, 98, 105, 112, 119}));
  std::set<int> camps;
  for (int d = 1; d <= 120; ++d) {
    if (camp(d) > 0) camps.insert(d);
    const int want = d < 41 ? 0 : d <= 50 ? 1 : d <= 70 ? 2 : d <= 90 ? 3 : 4;
    if (camp(d) > 0) EXPECT_EQ(camp(d), want) << d;
    EXPECT_EQ(is_elevator(d), d % 5 == 0) << d;
  }
  std::set<int> want = {41, 43, 46, 49, 51, 53, 56, 59};
  for (int d = 61; d <= 120; ++d) {
    if (std::set<int>{1, 2, 3, 5, 6, 7, 9}.contains(d % 10)) want.insert(d);
  }
  EXPECT_EQ(camps, want);
  EXPECT_FALSE(is_elevator(1));
  EXPECT_EQ(CAMPS()[0], "");
  EXPECT_EQ(CAMPS()[4], "RANGE_UI_CAMPS_COMMAND");
  EXPECT_EQ(NAMES()[6], "RANGE_UI_NAMES_BOW");
}

TEST(Encounters, EdgeFloors) {
  EXPECT_EQ(camp(40), 0);
  EXPECT_TRUE(roster(40).empty());
  EXPECT_EQ(camp(41), 1);
  EXPECT_FALSE(coast(41));
  EXPECT_EQ(tier_for(41), 1);
  EXPECT_EQ(tier_for(40), 0);
  EXPECT_EQ(tier_for(81), 2);
  EXPECT_EQ(camp(51), 2);
  EXPECT_TRUE(coast(51));
  EXPECT_FALSE(is_infested(70));  // a camp floor
  EXPECT_TRUE(is_infested(35));
  EXPECT_TRUE(is_elevator(35));
  // Charging stags: slot 0 only, floors ending in 4 or 8 from the first charging floor on.
  const int first = int(ConfigDB::cfg().range_charge_floor);
  for (int d = 1; d <= 120; ++d) {
    const bool ends = d % 10 == 4 || d % 10 == 8;
    EXPECT_EQ(charge_elite(d, 0), ends && d >= first) << d;
    EXPECT_FALSE(charge_elite(d, 1)) << d;
  }
}

TEST(Encounters, RostersFillTheirSlotsInOrder) {
  const auto& cfg = ConfigDB::cfg();
  struct Case {
    int depth, cells;
    std::vector<int> kinds;
  };
  // Floor 49 (infested, a tier-1 raider camp ending in 9): 101 cells at 40.5 cells an enemy,
  // times 1.6, is 4 enemies; the last two are raiders, both scouts.
  // Floor 107: four raiders whose first and last would be archers; the first becomes a scout.
  // Floor 89: a chief takes the last slot. Floor 34: a charging stag leads.
  // Floor 2: one animal kind; the count clamped to the fewest.
  for (const Case& c : {
           Case{49, 101, {0, 1, 4, 4}},
           Case{107, 400, {2, 3, 0, 1, 2, 3, 0, 1, 2, 4, 5, 4, 6}},
           Case{89, 150, {0, 6, 5, 4, 7}},
           Case{34, 200, {3, 2, 3, 0}},
           Case{2, 1, {0, 0}},
       }) {
    SCOPED_TRACE(c.depth);
    EXPECT_EQ(roster(c.depth, c.cells), c.kinds);
  }
  // The count is clamped to the most.
  EXPECT_EQ(int(roster(33, 100000).size()), int(cfg.range_enemy_max));
  // Without a count the floor's own map is counted.
  EXPECT_FALSE(roster(33).empty());
}

TEST(Encounters, HealthAndBosses) {
  const auto& cfg = ConfigDB::cfg();
  EXPECT_EQ(health(1, 0), int(cfg.range_base_health + cfg.range_health_by_kind[0]));
  EXPECT_EQ(health(95, 7), int(cfg.range_base_health + 9 * cfg.range_health_per_decade +
                               cfg.range_health_by_tier[2] + cfg.range_health_by_kind[7]));
  // Floor 21 looks at floor 19 (stags there), not at the camp floor 20 (no one: the wolf).
  EXPECT_EQ(boss_kind(21), 3);
  // Floor 91 looks past camp floor 90 at 89, whose last slot is a chief.
  EXPECT_EQ(boss_kind(91), 7);
  // Floor 7 looks at floor 6: wolves and foxes.
  EXPECT_EQ(boss_kind(7), 1);
  const std::vector<int> below = roster(6);
  EXPECT_EQ(*std::max_element(below.begin(), below.end()), 1);
}

TEST(Encounters, RefusesAPopulationItCannotPlace) {
  EXPECT_EQ(config_problem(ConfigDB::cfg()), "");  // the shipped configuration
  VlGlobalConfig cfg = ConfigDB::cfg();
  cfg.range_density_span = 0.0;
  EXPECT_NE(config_problem(cfg), "");
  cfg = ConfigDB::cfg();
  cfg.range_enemy_max = 23;  // a 23rd slot's bit would be past the floor's enemy bits
  EXPECT_NE(config_problem(cfg), "");
  cfg = ConfigDB::cfg();
  cfg.range_enemy_min = cfg.range_enemy_max + 1;
  EXPECT_NE(config_problem(cfg), "");
  // A span of 0 and too many enemies still give a safe roster.
  testing::ConfigScope scope([](std::string_view base, nlohmann::json& rows) {
    testing::set_global("range_density_span", 0.0)(base, rows);
    testing::set_global("range_enemy_max", 40)(base, rows);
  });
  const std::vector<int> kinds = roster(55, 100000);
  EXPECT_EQ(int(kinds.size()), MOST_ENEMIES);
}

}  // namespace
}  // namespace vellmar
