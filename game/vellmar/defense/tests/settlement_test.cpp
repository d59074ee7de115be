// The end of a raid: defenders' wounds, a held gate's reward, a breach's losses, the raid
// counted and the next alarm set, the outcome kept and told, and the check of a saved outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/defense/tests/board_fixture.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using nlohmann::json;
using testing::at;

// These tests settle raids from a hand-made end of a fight instead of a played one. A test
// prepares the village, lets end_fight write foes, phase and result onto the board, calls
// Defense::settle, and then reads the village and the stored outcome. It all happens in one
// village, so values to compare with have to be copied before settling. The derived fixtures patch
// the configuration or add buildings to be hit. The last two tests need no fight and hand reports
// straight to Defense::summary and Defense::valid_report.
class Settlement : public testing::BoardTest {
 protected:
  explicit Settlement(testing::Patch patch = {}) : BoardTest(std::move(patch)) {}

  // Ends the fight as it stands: `standing` raiders on their feet, the gate held or not.
  void end_fight(bool held, int standing = 0) {
    // A fight already on the board is kept, so defenders placed by an earlier start and the wounds
    // written on them survive.
    if (board().empty()) start();
    json foes = json::array();
    // One raider is written even when none stands, so the foe list is not empty. With standing 3
    // the raiders are 0 to 2 on cells 64 to 66 with 9 hp each; with standing 0 a single raider
    // lies on cell 64 with 0 hp.
    for (int i = 0; i < std::max(standing, 1); ++i) {
      foes.push_back({{"id", i}, {"cell", 64 + i}, {"role", 0}, {"hp", i < standing ? 9 : 0}});
    }
    board()["foes"] = foes;
    board()["phase"] = "report";
    board()["result"] = held ? "held" : "breached";
  }
  // Returns the ally by reference, so writing its hp changes the fight about to be settled. The
  // fight has to be started with that resident first, or the throw ends the test.
  json& piece(std::int64_t id) {
    for (json& p : board()["allies"]) {
      if (p["id"] == id) return p;
    }
    throw std::out_of_range("no piece");
  }
  // This is the live report, not a copy: after another settling it shows the newer one.
  const json& outcome() { return defense()["pending_report"]; }
  // The goods lying bound for the manor at its work station, by item.
  std::map<std::string, std::int64_t> manor_drops() {
    std::map<std::string, std::int64_t> out;
    const int cell = Economy::station(village, village.manor_site);
    for (const json& pile : village.ground_piles) {
      // Goods that lie on the station cell but are bound for another site stay out. A pile without
      // an amount counts as one.
      if (pile["cell"] == cell && pile["destination"] == village.manor_site) {
        out[pile["item"]] += pile.value("amount", 1);
      }
    }
    return out;
  }
  // Copper is compared as a difference, so the starting money does not matter. The item has to be
  // in the report and also lie on the ground as exactly one piece, with nothing else beside it.
  void expect_reward(std::int64_t copper, const std::string& item) {
    end_fight(true);
    const std::int64_t before = village.copper;
    Defense::settle(village);
    EXPECT_EQ(village.copper - before, copper);
    EXPECT_EQ(outcome()["coins"], copper);
    EXPECT_EQ(outcome()["rewards"], json({{item, 1}}));
    EXPECT_EQ(manor_drops(), (std::map<std::string, std::int64_t>{{item, 1}}));
    EXPECT_TRUE(Economy::achieved(village, "defense"));
  }
};

// With the raid table emptied no wave can find a row, which leaves settling with its fallback
// reward.
class NoRaidRows : public Settlement {
 protected:
  NoRaidRows()
      : Settlement([](std::string_view file, json& rows) {
          if (file == "vl_tbraid") rows = json::array();
        }) {}
};

// Cutting the table to three rows gives it a known end, whatever its shipped length. The erase
// needs at least three rows to start from.
class ThreeRaidRows : public Settlement {
 protected:
  ThreeRaidRows()
      : Settlement([](std::string_view file, json& rows) {
          if (file == "vl_tbraid") rows.erase(rows.begin() + 3, rows.end());
        }) {}
};

TEST_F(NoRaidRows, AHeldGatePaysThirtyCopperAndAHelm) { expect_reward(30, "helm"); }

TEST_F(Settlement, TheFirstShippedRaidPaysSixtyAndAHelmForItsEmptyItem) {
  expect_reward(60, "helm");
}

TEST_F(ThreeRaidRows, RaidsBeyondTheTablePayItsLastRow) {
  // Wave 4 lies past all three rows, so the third row's 100 copper and iron are paid, not the 30
  // copper and helm of an empty table.
  village.wave = 4;
  expect_reward(100, "iron");
}

// One defender for each fate: no hp left on the board is serious, half of the maximum is light,
// untouched is safe.
TEST_F(Settlement, DefendersComeHomeWoundedHurtOrSafe) {
  const std::int64_t fallen = recruit(), hurt = recruit("", "armor"), whole = recruit();
  person(whole)["hp"] = 80.0;
  // A serious wound takes 12 mood. Starting from 5 would give -7, so the 0 expected below shows
  // that mood stops at zero.
  person(fallen)["mood"] = 5.0;
  start({{fallen, 0}, {hurt, 1}, {whole, 2}});
  piece(fallen)["hp"] = 0;
  piece(hurt)["hp"] = engine::get_int(piece(hurt), "max_hp") / 2;
  end_fight(true);
  Defense::settle(village);

  EXPECT_EQ(outcome()["people"], json({{std::to_string(fallen), "serious"},
                                       {std::to_string(hurt), "light"},
                                       {std::to_string(whole), "safe"}}));
  // A light wound carries over to the resident's own hp, but stays above the 1 hp that a serious
  // wound leaves.
  EXPECT_LE(engine::get_real(person(hurt), "hp"), 65.0);
  EXPECT_GT(engine::get_real(person(hurt), "hp"), 1.0);
  EXPECT_EQ(engine::get_real(person(whole), "hp"), 80.0);
  EXPECT_FALSE(person(whole).contains("recover_day"));
  const ResidentRecord& down = person(fallen);
  EXPECT_EQ(engine::get_real(down, "hp"), 1.0);
  EXPECT_EQ(down["recover_day"], village.day + 2);
  EXPECT_EQ(engine::get_real(down, "mood"), 0.0);
  EXPECT_EQ(down["status"], "RESIDENT_RECOVERING");
  EXPECT_EQ(defense()["last_report"]["injured"],
            json({Militia::label(village, person(fallen)), Militia::label(village, person(hurt))}));
}

// The pass without a clinic has to come first, since the clinic stays once built. Each pass wounds
// a new resident, whose mood goes from 60 to 48.
TEST_F(Settlement, AWoundSettlesTheShiftAndHealsADayEarlierWithAClinic) {
  for (const bool clinic : {false, true}) {
    if (clinic) build(12, 30, "clinic");
    ResidentRecord& p = resident("Patient");
    p["job"] = 3;
    Defense::wound(village, p);
    EXPECT_EQ(p["recover_day"], village.day + (clinic ? 1 : 2)) << clinic;
    EXPECT_EQ(engine::get_real(p, "mood"), 48.0) << clinic;
    EXPECT_EQ(p["job"], -1) << clinic;
    EXPECT_FALSE(Defense::eligible(village, p)) << clinic;
  }
}

// A tenth of 95 is 9.5, which is cut to 9, so 86 copper stay. The report carries the loss as a
// negative number.
TEST_F(Settlement, ABreachCostsATenthOfTheCopper) {
  village.copper = 95;
  end_fight(false, 1);
  Defense::settle(village);
  EXPECT_EQ(village.copper, 86);
  EXPECT_EQ(outcome()["coins"], -9);
  EXPECT_EQ(outcome()["rewards"], json::object());
}

// Homes, a warehouse and a kiln to be hit besides the armory; the manor, a market, a farm and a
// ruin that never are.
class Breach : public Settlement {
 protected:
  Breach() {
    for (const auto& [x, kind] : std::vector<std::pair<int, const char*>>{
             {14, "home"}, {18, "home"}, {22, "warehouse"}, {26, "kiln"}}) {
      build(x, 24, kind);
    }
    build(14, 18, "market");
    build(20, 18, "farm");
    build(26, 18, "home")["ruined"] = true;
    // The expected targets are read from the finished village, so the armory from the base fixture
    // is among them. The keys of the houses are their site numbers as text.
    for (const auto& [key, house] : village.houses.items()) {
      const std::string kind = house["kind"];
      if (kind != "manor" && kind != "market" && kind != "farm" && !house.value("ruined", false)) {
        targets.push_back(std::stoi(key));
      }
    }
    for (int i = 0; i < 5; ++i) resident("Villager" + std::to_string(i));
    // Homes are handed out last, when both the buildings and the residents exist; the displacement
    // test depends on residents having a home to lose.
    Work::homes(village);
  }
  // Keeps the order of the report, which the pinned draws are compared in.
  std::vector<int> hit() {
    std::vector<int> sites;
    for (const json& s : outcome()["sites"]) sites.push_back(s["site"]);
    return sites;
  }
  // No test of this fixture names defenders, so whoever is in the report was drawn by the breach
  // and has to be serious.
  std::vector<std::int64_t> wounded() {
    std::vector<std::int64_t> ids;
    for (const auto& [id, fate] : outcome()["people"].items()) {
      EXPECT_EQ(fate, "serious");
      ids.push_back(std::stoll(id));
    }
    return ids;
  }
  // Checks the number of losses, that each ruined site is a permitted target, and that the wounded
  // in the report are recovering in the village too.
  void expect_losses(int standing, std::size_t sites, std::size_t people) {
    end_fight(false, standing);
    Defense::settle(village);
    EXPECT_EQ(hit().size(), sites);
    EXPECT_EQ(wounded().size(), people);
    for (const int site : hit()) {
      EXPECT_NE(std::find(targets.begin(), targets.end(), site), targets.end()) << site;
      EXPECT_TRUE(engine::get_bool(*village.house(site), "ruined"));
      // The default of true makes a missing flag fail: a ruined building has to be switched off
      // explicitly.
      EXPECT_FALSE(engine::get_bool(*village.house(site), "active", true));
    }
    for (const std::int64_t id : wounded()) {
      EXPECT_EQ(person(id)["status"], "RESIDENT_RECOVERING");
    }
    EXPECT_EQ(defense()["last_report"]["injured"].size(), people);
  }
  std::vector<int> targets;
};

TEST_F(Breach, SevenStandingCostThreeBuildingsAndThreeResidents) { expect_losses(7, 3, 3); }
TEST_F(Breach, TwoStandingCostOneBuildingAndOneResident) { expect_losses(2, 1, 1); }
// Only the armory is left standing among the targets. Nine raiders still wound three residents but
// ruin one building; the shortfall is not made up with the market, the farm or the manor.
TEST_F(Breach, FewerBuildingsLeftToHitMeanFewerLost) {
  for (const int site : targets) {
    if (site != armory) (*village.house(site))["ruined"] = true;
  }
  expect_losses(9, 1, 3);
  EXPECT_EQ(hit(), std::vector<int>{armory});
}

TEST_F(Breach, HomesLostDisplaceTheirResidentsWhoAreHousedAgain) {
  end_fight(false, 9);
  std::map<std::int64_t, std::int64_t> homes;
  // The homes are noted before settling, because settling moves residents. A resident without one
  // gets -1, which matches no lost site.
  for (const json& p : village.people) homes[p["id"]] = engine::get_int(p, "home_site", -1);
  Defense::settle(village);
  const std::vector<int> lost = hit();
  std::size_t housed = 0;
  for (const json& p : village.people) {
    const std::int64_t before = homes[p["id"]];
    const bool lost_home = std::find(lost.begin(), lost.end(), before) != lost.end();
    // The displaced mark follows the loss itself, so it stays on residents who have already found
    // another bed.
    EXPECT_EQ(engine::get_bool(p, "displaced"), lost_home) << p["id"];
    const bool hurt = outcome()["people"].contains(std::to_string(engine::get_int(p, "id")));
    // Both penalties add up: a resident who lost the home and was wounded ends at 60 - 15 - 12 =
    // 33.
    EXPECT_EQ(engine::get_real(p, "mood"), 60.0 - (lost_home ? 15.0 : 0.0) - (hurt ? 12.0 : 0.0))
        << p["id"];
    if (p.contains("home_site")) {
      ++housed;
      EXPECT_FALSE(engine::get_bool(*village.house(p["home_site"]), "ruined")) << p["id"];
    }
  }
  // Beds are left for as many as the standing homes hold.
  std::size_t beds = 0;
  for (const int site : village.sites("home")) {
    beds += 4 * static_cast<std::size_t>(engine::get_int(*village.house(site), "level", 1));
  }
  // If both homes fall and no other stands, there are 0 beds and nobody may be housed; with one
  // level 1 home left, at most 4 residents are.
  EXPECT_EQ(housed, std::min(beds, village.people.size()));
}

TEST_F(Breach, TheSameRaidOnTheSameDayHitsTheSameSitesAndPeople) {
  village.day = 23;
  village.wave = 2;
  end_fight(false, 7);
  // The copies are taken after the fight is ended but before it is settled, so putting them back
  // gives the second settling the same start.
  const json houses = village.houses, people = village.people, player = village.player;
  const std::int64_t copper = village.copper;
  Defense::settle(village);
  const std::vector<int> sites = hit();
  const std::vector<std::int64_t> ids = wounded();
  const json after_houses = village.houses, after_people = village.people;

  village.houses = houses;
  village.people = people;
  village.player = player;
  village.copper = copper;
  // Settling raised the wave, and the wave takes part in the draws, so it has to be 2 again. The
  // day did not move.
  village.wave = 2;
  Defense::settle(village);
  EXPECT_EQ(hit(), sites);
  EXPECT_EQ(wounded(), ids);
  EXPECT_EQ(village.houses, after_houses);
  EXPECT_EQ(village.people, after_people);
  // Pinned: the draws of the stable hash of [23, 2].
  EXPECT_EQ(sites, (std::vector<int>{1154, 1162, 1158}));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{11, 12, 13}));
}

// Makes the cloth pack giftable, so that whether it is taken depends on what its pocket holds.
class Loot : public Settlement {
 protected:
  Loot() : Settlement(testing::set_row("vl_tbitem", "pack_cloth", {{"can_gift", true}})) {}
};

// Ruining the armory first leaves the warehouse as the one building a single raider can cost, so
// its loot can be checked exactly.
TEST_F(Loot, GiftableStockLeavesWithItsPocketsCountedTheRestStays) {
  (*village.house(armory))["ruined"] = true;
  const int site = at(22, 24);
  build(22, 24, "warehouse");
  json& grid = inventory_grid(*village.house(site));
  stack(grid, "wood", 5);
  stack(grid, "hoe", 1);
  // Both pockets belong to giftable packs. The first holds giftable goods only, the second a hoe,
  // which is not giftable and keeps its whole pack in the warehouse.
  json full = Grid::pocket("pack_cloth"), barred = Grid::pocket("pack_cloth");
  stack(full, "wood", 3);
  stack(full, "rock", 2);
  stack(barred, "hoe", 1);
  stack(grid, "pack_cloth", 1);
  // The pocket is set right after stacking, while back() is still the pack just added.
  grid["pieces"].back()["pocket"] = full;
  stack(grid, "pack_cloth", 1);
  grid["pieces"].back()["pocket"] = barred;

  end_fight(false, 1);
  Defense::settle(village);
  ASSERT_EQ(outcome()["sites"].size(), 1u);
  // The wood is 5 loose plus 3 from the pocket, 8 in all. The emptied pack is listed as well, but
  // neither hoe is.
  EXPECT_EQ(outcome()["sites"][0], json({{"kind", "warehouse"},
                                         {"site", site},
                                         {"loot", {{"wood", 8}, {"rock", 2}, {"pack_cloth", 1}}}}));
  const json& left = inventory_grid(*village.house(site));
  // One loose hoe is counted; the other lies in the pocket of the pack that stayed.
  EXPECT_EQ(Grid::count(left, "hoe"), 1);
  EXPECT_EQ(Grid::count(left, "pack_cloth"), 1);
  EXPECT_EQ(Grid::count(left, "wood"), 0);
}

// The defender is the only resident, so the breach has to draw the same person the fight already
// hurt. The worse fate replaces the lighter one, and the name is not added a second time.
TEST_F(Settlement, ALightlyHurtDefenderDrawnInTheBreachEndsSeriousAndNamedOnce) {
  const std::int64_t id = recruit();
  start({{id, 3}});
  piece(id)["hp"] = 10;
  end_fight(false, 3);
  Defense::settle(village);
  EXPECT_EQ(outcome()["people"], json({{std::to_string(id), "serious"}}));
  EXPECT_EQ(defense()["last_report"]["injured"], json({Militia::label(village, person(id))}));
  EXPECT_EQ(person(id)["hp"], 1);
}

// Fixes the interval at 7 days, so the due days below do not depend on the shipped setting.
class Schedule : public Settlement {
 protected:
  Schedule() : Settlement(testing::set_global("next_alarm_interval_days", 7)) {}
};

TEST_F(Schedule, SettlingCountsTheRaidSetsTheNextAlarmAndKeepsTheReport) {
  // Day 30 lies well past the due day 12. The expected 19 is 12 + 7, which shows that the next
  // alarm is counted from the old due day and not from today.
  village.day = 30;
  defense()["due"] = 12;
  defense()["due_clock"] = 0.5;
  end_fight(true);
  const std::string text = Defense::settle(village);
  EXPECT_EQ(village.wave, 1);
  EXPECT_EQ(defense()["due"], 19);
  EXPECT_FALSE(defense().contains("due_clock"));
  EXPECT_EQ(defense()["match"], json::object());
  EXPECT_TRUE(Defense::valid_report(outcome(), Defense::gate_capacity(1)));
  const json& entry = defense()["last_report"];
  EXPECT_EQ(entry["day"], 30);
  EXPECT_EQ(entry["battle"], outcome());
  EXPECT_TRUE(News::valid(entry));
  EXPECT_EQ(village.reports.back(), entry);
  EXPECT_EQ(text, Defense::summary(outcome(), entry["injured"]));
  EXPECT_EQ(Quests::count(village, "first_battle_won"), 1);

  // Nothing is left to settle.
  const json player = village.player, reports = village.reports;
  // The match was emptied above, so a second call answers with an empty text and must not pay,
  // count or report again.
  EXPECT_EQ(Defense::settle(village), "");
  EXPECT_EQ(village.player, player);
  EXPECT_EQ(village.reports, reports);
  EXPECT_EQ(village.wave, 1);

  // Later raids count toward neither first battle.
  start();
  end_fight(false, 1);
  Defense::settle(village);
  // The schedule moves on from 19 to 26 after a breach as well.
  EXPECT_EQ(defense()["due"], 26);
  EXPECT_EQ(Quests::count(village, "first_battle_won"), 1);
  EXPECT_EQ(Quests::count(village, "first_battle_lost"), 0);
}

TEST_F(Settlement, SummariesReadInBothLanguages) {
  const json held = {{"won", true},
                     {"wave", 1},
                     {"gate", 80},
                     {"gate_max", 100},
                     {"coins", 60},
                     {"people", json::object()},
                     {"sites", json::array()},
                     {"rewards", {{"helm", 1}}}};
  json breached = held;
  // The update replaces whole top-level values; gate_max and people stay as in the held report.
  breached.update({{"won", false},
                   {"wave", 2},
                   {"gate", 0},
                   {"coins", -9},
                   {"rewards", json::object()},
                   {"sites",
                    {{{"site", 5}, {"kind", "warehouse"}, {"loot", json::object()}},
                     {{"site", 9}, {"kind", "home"}, {"loot", json::object()}}}}});
  // The names come in separately, as the report knows people only by id; here its people are even
  // empty.
  const json injured = {"Lin Qiao", "Zhou Dan"};
  struct Case {
    const char* locale;
    std::string held, breached;
  };
  for (const Case& c :
       {Case{"en", "Raid 1: the fort held (gate 80/100). Reward: 60 copper and Iron Helm.",
             "Raid 2: the fort was breached (gate 0/100). The raiders took 9 copper. "
             "Storehouse was looted and ruined. Cottage was looted and ruined. "
             "Wounded: Lin Qiao, Zhou Dan."},
        Case{"zh_CN", "第1次海寇来袭，堡垒守住了（寨门80/100）。赏铜钱 60 文，另得铁盔。",
             "第2次海寇来袭，堡垒失守（寨门0/100）。海寇抢走铜钱 9 文。"
             "仓房遭劫被毁。民居遭劫被毁。受伤：Lin Qiao、Zhou Dan。"}}) {
    engine::set_locale(c.locale);
    // The text is built in the locale set just before. The -9 coins read as 9 copper taken, and
    // item and building keys appear under their translated names.
    EXPECT_EQ(Defense::summary(held, json::array()), c.held);
    EXPECT_EQ(Defense::summary(breached, injured), c.breached);
  }
}

TEST_F(Settlement, ASavedOutcomeIsCheckedInFull) {
  const json sound = {{"won", false},
                      {"wave", 2},
                      {"gate", 0},
                      {"gate_max", 100},
                      {"coins", -9},
                      {"people", {{"11", "light"}}},
                      {"sites", {{{"site", 5}, {"kind", "warehouse"}, {"loot", {{"wood", 3}}}}}},
                      {"rewards", json::object()}};
  ASSERT_TRUE(Defense::valid_report(sound, 100));
  // The report is sound for a gate of 100 only: its gate_max has to equal the capacity passed in.
  EXPECT_FALSE(Defense::valid_report(sound, 140));
  struct Case {
    const char* what;
    json::json_pointer at;
    json value;
  };
  // Each case spoils one value of the sound report, so a rejection can be put down to that value
  // alone.
  for (const Case& c : std::vector<Case>{
           {"a key not a number", json::json_pointer("/people/x1"), "safe"},
           {"an unknown fate", json::json_pointer("/people/11"), "dead"},
           {"a reward of none", json::json_pointer("/rewards/helm"), 0},
           {"an unknown reward", json::json_pointer("/rewards/moonstone"), 1},
           {"an unknown kind", json::json_pointer("/sites/0/kind"), "castle"},
           {"an unknown loot item", json::json_pointer("/sites/0/loot/moonstone"), 2},
           {"a loot of none", json::json_pointer("/sites/0/loot/wood"), 0},
           {"coins with a fraction", json::json_pointer("/coins"), -9.5},
           {"a gate over its capacity", json::json_pointer("/gate"), 120},
           {"a gate below nothing", json::json_pointer("/gate"), -1},
           {"a raid before the first", json::json_pointer("/wave"), -1},
           {"a negative site", json::json_pointer("/sites/0/site"), -1},
           {"a wave with a fraction", json::json_pointer("/wave"), 2.5},
       }) {
    json bad = sound;
    // A pointer to an existing key replaces its value, while one to a missing key, such as the
    // moonstone reward, adds it.
    bad[c.at] = c.value;
    EXPECT_FALSE(Defense::valid_report(bad, 100)) << c.what;
  }
}

}  // namespace
}  // namespace vellmar
