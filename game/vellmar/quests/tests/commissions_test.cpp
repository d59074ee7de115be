// Commissions: the stamps, the draw of a stamp's offers and what keeps it fixed, the crop check,
// accepting, delivering with every refusal, and expiry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using Ids = std::vector<std::string>;

struct Commissions : ::testing::Test {
  testing::VillageScope config;
  Village v{7};

  void bond(const char* npc, std::int64_t points = 0) {
    v.player["town_bonds"][npc] = {{"points", points}, {"gift_day", -1}};
  }
  void to_bag(const char* item, int amount) {
    ItemGridRecord& bag = v.player["bag"];
    ASSERT_TRUE(Grid::add_units(bag, item, Value::object(), amount, Grid::next_id(bag)));
  }
  void to_hotbar(const char* item, int amount) {
    ItemGridRecord& bar = v.player["hotbar"];
    ASSERT_TRUE(Grid::put_at(bar, item, Value::object(), amount, {0, 0}, Grid::next_id(bar)));
  }
  int in(const char* grid, const char* item) { return Grid::count(v.player[grid], item); }
  void defended() { v.player["economy"]["achieved"]["defense"] = 1; }
  int farm(const char* crop, double growth, bool regrowing = false, bool active = true) {
    const int site = 2 * Land::CELL_COUNT + int(v.houses.size()) + 40;
    v.add_house(site, "farm");
    BuildingRecord& f = *v.house(site);
    f["crop"] = crop;
    f["growth"] = growth;
    f["active"] = active;
    if (regrowing) f["regrowing"] = true;
    return site;
  }
};

TEST(CommissionStamps, StampsAndDueDays) {
  struct Row {
    std::int64_t day;
    const char* lane;
    std::int64_t stamp, due;
  };
  for (const Row& r : {Row{1, "daily", 1, 2}, Row{9, "daily", 9, 10}, Row{1, "weekly", 0, 7},
                       Row{7, "weekly", 0, 7}, Row{8, "weekly", 1, 14}, Row{30, "weekly", 4, 35}}) {
    EXPECT_EQ(Quests::period(r.day, r.lane), r.stamp) << r.day << r.lane;
    EXPECT_EQ(Quests::due_day(r.day, r.lane), r.due) << r.day << r.lane;
  }
}

TEST_F(Commissions, WeeklyLaneWaitsForDayThirtyOrTheFirstDefence) {
  bond("home05_0");
  bond("home03_0");
  v.day = 29;
  EXPECT_TRUE(Quests::offers(v, "weekly").empty());
  EXPECT_TRUE(Quests::offers(v, "monthly").empty());
  v.day = 30;
  const Ids two = Quests::offers(v, "weekly");
  EXPECT_EQ(two.size(), 2u);
  for (const std::string& id : two) EXPECT_FALSE(id.starts_with("relief_")) << id;

  // Before day 30 the first defence opens it, with one from the pool and a relief commission
  // chosen by the stamp.
  Village early{7};
  early.player["town_bonds"] = v.player["town_bonds"];
  early.day = 15;  // week 2
  early.player["economy"]["achieved"]["defense"] = 1;
  const Ids relief = Quests::offers(early, "weekly");
  ASSERT_EQ(relief.size(), 2u);
  EXPECT_FALSE(relief[0].starts_with("relief_"));
  EXPECT_EQ(relief[1], "relief_grain");  // stamp 2 mod two relief rows
}

TEST_F(Commissions, TheDrawIsFixedBySeedLaneAndStamp) {
  for (const char* npc : {"home05_0", "home03_0", "home09_0", "home08_0"}) bond(npc);
  v.day = 36;
  Village twin{7};
  twin.player["town_bonds"] = v.player["town_bonds"];
  twin.day = 36;
  const Ids drawn = Quests::offers(v, "weekly");
  // Pinned: the draw is part of every saved village's future, so a change of the hash, the
  // pool's order or the formula shows here, not only as two villages agreeing with each other.
  EXPECT_EQ(drawn, (Ids{"weekly_cloth", "weekly_charcoal"}));
  Village daily{7};  // a pool of four: timber, rock, fruit and hay
  daily.player["quests"]["claimed"]["ferry"] = 1;
  Quests::record(daily, "fresh_wood");
  for (const char* npc : {"home01_1", "home12_1"}) {
    daily.player["town_bonds"][npc] = {{"points", 0}, {"gift_day", -1}};
  }
  Ids days;
  for (daily.day = 9; daily.day <= 12; ++daily.day)
    days.push_back(Quests::offers(daily, "daily")[0]);
  EXPECT_EQ(days, (Ids{"timber", "timber", "timber", "daily_rock"}));
  EXPECT_EQ(Quests::offers(twin, "weekly"), drawn);
  // Saved with the stamp: a change within the stamp does not draw again, a loaded copy keeps it.
  v.player["town_bonds"].erase("home05_0");
  v.player["town_bonds"].erase("home03_0");
  EXPECT_EQ(Quests::offers(v, "weekly"), drawn);
  Village loaded{7};
  loaded.player = Value::parse(v.player.dump());
  loaded.day = 36;
  EXPECT_EQ(Quests::offers(loaded, "weekly"), drawn);
  EXPECT_EQ(engine::get_int(Quests::state(v)["offers"]["weekly"], "stamp"), 5);
}

TEST_F(Commissions, APoolOfOneGivesOneWeeklyOffer) {
  bond("home05_0");
  v.day = 30;
  EXPECT_EQ(Quests::offers(v, "weekly"), (Ids{"weekly_cloth"}));
}

// The rows with rules of their own are offered on some day once every condition holds, and on
// no day while any one of them is missing. The daily lane draws one of its pool, so each case
// walks enough stamps for the draw to reach the row.
TEST_F(Commissions, RowsWithRulesOfTheirOwnNeedEachOfTheirConditions) {
  using Setup = std::function<void(Village&)>;
  const Setup ferry = [](Village& x) { x.player["quests"]["claimed"]["ferry"] = 1; };
  const Setup fresh_wood = [](Village& x) { Quests::record(x, "fresh_wood"); };
  const Setup bait = [](Village& x) { Quests::state(x)["mail"]["bait"] = "鱼饵"; };
  const Setup sea = [](Village& x) { Quests::record(x, "sea"); };
  const Setup rod = [](Village& x) { x.player["received_rod"] = true; };
  const Setup bonded = [](Village& x) {
    x.player["town_bonds"]["home06_0"] = {{"points", 0}, {"gift_day", -1}};
  };
  struct Case {
    const char* id;
    const char* lane;
    std::int64_t first_day, last_day;
    std::vector<std::pair<const char*, Setup>> conditions;
  };
  // Perch, the sea catch, is in season in summer, autumn and winter (days 29 to 112 of a year).
  const std::vector<Case> cases = {
      {"timber", "daily", 2, 40, {{"ferry claimed", ferry}, {"wood gathered", fresh_wood}}},
      {"survey_catch", "weekly", 30, 112, {{"bait letter", bait}, {"sea fished", sea}}},
      {"daily_crucian", "daily", 2, 40, {{"rod received", rod}, {"bond", bonded}}},
  };
  const auto offered_on_some_day = [](const Case& c, std::optional<std::size_t> missing) {
    Village x{7};
    for (std::size_t i = 0; i < c.conditions.size(); ++i) {
      if (i != missing) c.conditions[i].second(x);
    }
    for (x.day = c.first_day; x.day <= c.last_day; ++x.day) {
      const Ids ids = Quests::offers(x, c.lane);
      if (std::find(ids.begin(), ids.end(), c.id) != ids.end()) return true;
    }
    return false;
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(offered_on_some_day(c, std::nullopt)) << c.id;
    for (std::size_t i = 0; i < c.conditions.size(); ++i) {
      EXPECT_FALSE(offered_on_some_day(c, i)) << c.id << " without " << c.conditions[i].first;
    }
  }
  // Out of its fish's season the sea catch is not offered, every condition met.
  Village spring{7};
  bait(spring);
  sea(spring);
  for (spring.day = 113; spring.day <= 140; ++spring.day) {
    EXPECT_TRUE(Quests::offers(spring, "weekly").empty()) << spring.day;
  }
}

// No carp commission ships, but the rod rule covers carp as it does crucian.
TEST(CommissionRules, ACarpRowWaitsForTheRodLikeCrucian) {
  testing::VillageScope config{testing::set_row("vl_tbcommission", "daily_carp",
                                                {{"lane", "daily"},
                                                 {"title", "鲤鱼一尾"},
                                                 {"recipient", "board"},
                                                 {"item", "carp"},
                                                 {"quantity", 1},
                                                 {"reward", 9},
                                                 {"fresh", true}})};
  for (const bool rod : {false, true}) {
    Village v{7};
    v.player["received_rod"] = rod;
    bool offered = false;
    for (v.day = 2; v.day <= 40; ++v.day) {
      const Ids ids = Quests::offers(v, "daily");
      offered |= std::find(ids.begin(), ids.end(), "daily_carp") != ids.end();
    }
    EXPECT_EQ(offered, rod);
  }
}

// Offers saved in a stamp are kept, but a sea catch whose fish went out of season is pruned on
// the next read; when nothing is left the stamp draws afresh.
TEST_F(Commissions, ASavedSeaCatchOutOfSeasonIsPruned) {
  bond("home05_0");
  v.day = 113;  // spring: perch is out of season; week 16
  Quests::state(v)["offers"]["weekly"] = {{"stamp", 16}, {"ids", {"survey_catch", "weekly_iron"}}};
  EXPECT_EQ(Quests::offers(v, "weekly"), (Ids{"weekly_iron"}));
  EXPECT_EQ(Quests::state(v)["offers"]["weekly"]["ids"], Value::array({"weekly_iron"}));

  Quests::state(v)["offers"]["weekly"] = {{"stamp", 16}, {"ids", {"survey_catch"}}};
  EXPECT_EQ(Quests::offers(v, "weekly"), (Ids{"weekly_cloth"}));  // drawn again: the bond's row
  EXPECT_EQ(Quests::state(v)["offers"]["weekly"]["ids"], Value::array({"weekly_cloth"}));

  Village lone{7};
  lone.day = 113;
  Quests::state(lone)["offers"]["weekly"] = {{"stamp", 16}, {"ids", {"survey_catch"}}};
  EXPECT_TRUE(Quests::offers(lone, "weekly").empty());
  EXPECT_FALSE(engine::has(Quests::state(lone)["offers"], "weekly"));
}

TEST_F(Commissions, CropAvailability) {
  // Radish: 5 days, 2 a harvest, autumn and winter. Day 57 is autumn's first day.
  struct Row {
    const char* name;
    std::int64_t day;
    double growth;
    bool regrowing, active;
    std::int64_t days_left;
    bool expected;
  };
  for (const Row& r : {
           Row{"ripens tomorrow", 57, 0.8, false, true, 1, true},
           Row{"ripens too late", 57, 0.0, false, true, 1, false},
           Row{"ripens within the week", 57, 0.0, false, true, 6, true},
           Row{"regrowing span of one day", 57, 0.5, true, true, 1, true},
           Row{"ripens out of season", 112, 0.8, false, true, 1, false},
           Row{"idle field", 57, 0.8, false, false, 1, false},
           Row{"a week's last day leaves 0 days", 63, 0.8, false, true, 0, false},
       }) {
    Village village{7};
    village.day = r.day;
    const int site = 2 * Land::CELL_COUNT + 40;
    village.add_house(site, "farm");
    BuildingRecord& f = *village.house(site);
    f["crop"] = "radish";
    f["growth"] = r.growth;
    f["active"] = r.active;
    if (r.regrowing) f["regrowing"] = true;
    EXPECT_EQ(Quests::crop_available(village, "radish", 2, r.days_left, false), r.expected)
        << r.name;
  }
  // Stock counts only when allowed (the daily lane).
  v.day = 57;
  to_bag("radish", 2);
  EXPECT_TRUE(Quests::crop_available(v, "radish", 2, 1, true));
  EXPECT_FALSE(Quests::crop_available(v, "radish", 2, 1, false));
}

TEST_F(Commissions, TakeDeliverAndEveryRefusal) {
  v.day = 5;
  EXPECT_EQ(Quests::offers(v, "daily"), (Ids{"daily_rock"}));
  EXPECT_FALSE(Quests::take(v, "daily", "timber"));
  EXPECT_FALSE(Quests::take(v, "weekly", "daily_rock"));
  EXPECT_FALSE(Quests::take(v, "nowhere", "daily_rock"));
  EXPECT_TRUE(Quests::active_commission(v, "daily").is_null());

  EXPECT_EQ(Quests::deliver(v, "daily", "board"), "这张单已结束。");
  // Rock gathered before acceptance does not count toward the fresh requirement.
  Quests::set_count(v, "fresh_rock", 5);
  ASSERT_TRUE(Quests::take(v, "daily", "daily_rock"));
  EXPECT_EQ(engine::get_int(Quests::active_commission(v, "daily"), "start"), 5);
  EXPECT_EQ(engine::get_int(Quests::active_commission(v, "daily"), "due"), 6);
  EXPECT_TRUE(Quests::offers(v, "daily").empty());
  Quests::state(v)["tracked"] = "daily";
  Quests::state(v)["tracked_manual"] = true;

  EXPECT_EQ(Quests::deliver(v, "daily", "home02_0"),
            "请交给" + Quests::recipient(*Quests::DAILY().find("daily_rock")) + "。");
  to_bag("rock", 5);
  to_hotbar("rock", 5);
  EXPECT_EQ(Quests::deliver(v, "daily", "board"), "亲手新取的数量还不足。");
  Quests::record(v, "fresh_rock", 8);
  ItemGridRecord& bar = v.player["hotbar"];
  bar = Grid::create(int(bar["w"]), int(bar["h"]));
  EXPECT_EQ(Quests::deliver(v, "daily", "board"), "请把足量货物带在行囊或快捷栏。");
  to_hotbar("rock", 5);
  const std::int64_t copper = v.copper;
  const std::int64_t revision = v.inventory_revision;
  const Quests::CommissionRow& row = *Quests::DAILY().find("daily_rock");
  EXPECT_EQ(Quests::deliver(v, "daily", "board"),
            "交清" + row.title + "，领到" + std::to_string(row.reward) + "文。");
  EXPECT_EQ(in("bag", "rock"), 0);  // the bag first
  EXPECT_EQ(in("hotbar", "rock"), 2);
  EXPECT_EQ(v.copper, copper + row.reward);
  EXPECT_GT(v.inventory_revision, revision);
  EXPECT_EQ(Quests::count(v, "daily"), 1);
  EXPECT_FALSE(engine::has(Quests::state(v), "tracked"));
  EXPECT_TRUE(engine::get_bool(Quests::state(v), "tracked_manual"));
  EXPECT_EQ(Quests::deliver(v, "daily", "board"), "这张单已结束。");
  EXPECT_TRUE(Quests::offers(v, "daily").empty());  // one per stamp
  v.day = 6;
  EXPECT_EQ(Quests::offers(v, "daily").size(), 1u);
}

TEST_F(Commissions, AResidentsBondRisesAndStaysCapped) {
  for (const std::int64_t start : {std::int64_t(10), TownSocial::MAX_POINTS()}) {
    Village village{7};
    village.day = 30;
    village.player["town_bonds"]["home05_0"] = {{"points", start}, {"gift_day", -1}};
    ASSERT_EQ(Quests::offers(village, "weekly"), (Ids{"weekly_cloth"}));
    ASSERT_TRUE(Quests::take(village, "weekly", "weekly_cloth"));
    ItemGridRecord& bag = village.player["bag"];
    ASSERT_TRUE(Grid::add_units(bag, "cloth", Value::object(), 4, Grid::next_id(bag)));
    EXPECT_EQ(Quests::deliver(village, "weekly", "board"),
              "请交给" + Quests::recipient(*Quests::WEEKLY().find("weekly_cloth")) + "。");
    EXPECT_EQ(Quests::deliver(village, "weekly", "home05_0").substr(0, 6), "交清");
    EXPECT_EQ(engine::get_int(village.player["town_bonds"]["home05_0"], "points"),
              std::min(start + ConfigDB::cfg().commission_bond, TownSocial::MAX_POINTS()));
    EXPECT_EQ(Quests::count(village, "help_home05_0"), 1);
    EXPECT_EQ(Quests::count(village, "weekly"), 1);
  }
}

TEST_F(Commissions, ExpiryEndsOverdueCommissionsOnly) {
  v.day = 5;
  ASSERT_TRUE(Quests::take(v, "daily", "daily_rock"));
  Quests::state(v)["tracked"] = "daily";
  v.day = 6;
  Quests::expire(v);
  EXPECT_FALSE(Quests::active_commission(v, "daily").is_null());  // still its due day
  v.day = 7;
  const std::size_t news = v.reports.size();
  Quests::expire(v);
  EXPECT_TRUE(Quests::active_commission(v, "daily").is_null());
  EXPECT_FALSE(engine::has(Quests::state(v), "tracked"));
  EXPECT_EQ(v.reports.size(), news + 1);
}

}  // namespace
}  // namespace vellmar
