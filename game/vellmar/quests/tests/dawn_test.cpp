// The quest book's dawn with the real simulation: sixty days slept through with scripted
// progress; each dawn's letters come in sequence order, the fair notices on their days, a
// deposit used by post on the fair day, the career letters of a skill that leaps two ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/practice.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using Ids = std::vector<std::string>;

class Dawns : public ::testing::Test {
 protected:
  Dawns() {
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
  }
  // Sleeps to the next dawn and answers the letters that came, in sequence order; the sequence
  // numbers carry on from the last letter before.
  Ids sleep() {
    const std::map<std::string, std::int64_t> before = letters();
    testing::run_until(v, testing::hour(21));
    EXPECT_TRUE(sleep_until_dawn(v)) << "day " << v.day;
    std::vector<std::pair<std::int64_t, std::string>> fresh;
    for (const auto& [key, seq] : letters()) {
      if (!before.contains(key)) fresh.emplace_back(seq, key);
    }
    std::sort(fresh.begin(), fresh.end());
    Ids out;
    std::int64_t last = 0;
    for (const auto& [key, seq] : before) last = std::max(last, seq);
    for (const auto& [seq, key] : fresh) {
      EXPECT_EQ(seq, ++last) << key << " on day " << v.day;
      out.push_back(key);
    }
    return out;
  }
  std::map<std::string, std::int64_t> letters() {
    std::map<std::string, std::int64_t> out;
    for (const auto& [key, meta] : Quests::state(v)["mail_meta"].items()) {
      out[key] = engine::get_int(meta, "seq");
    }
    return out;
  }
  bool news_today(const char* key) {
    for (const Value& line : v.reports) {
      if (engine::get_int(line, "day") == v.day && engine::get_text(line, "key") == key) return true;
    }
    return false;
  }
  void to_bag(const char* item, int amount) {
    ItemGridRecord& bag = v.player["bag"];
    ASSERT_TRUE(Grid::add_units(bag, item, Value::object(), amount, Grid::next_id(bag)));
  }
  void fishing_to(int level) {
    const std::vector<std::int64_t> steps = Skills::thresholds("fish");
    ASSERT_GE(steps.size(), std::size_t(level));
    Skills::gain(v, "fish", steps[std::size_t(level - 1)] - Skills::experience(v.player, "fish"));
    ASSERT_EQ(Skills::level(v.player, "fish"), level);
  }

  testing::VillageScope config;
  Village v{11};
};

TEST_F(Dawns, SixtyDaysOfLettersFairsAndOffers) {
  std::map<std::int64_t, Ids> came;
  std::int64_t hunt_at_initiation = -1;
  for (int day = 1; day < 60; ++day) {
    ASSERT_EQ(v.day, day);
    switch (day) {
      case 3: Quests::record(v, "fresh_wood", 5); break;
      case 4: Economy::remind_canteen(v); break;
      case 5: testing::add_resident(v, "阿禾"); break;
      case 8: v.player["harvested"] = 3; break;
      case 9: v.player["economy"]["recipes"].push_back("timber_wood"); break;
      case 13:
        to_bag("seed_wild", 1);
        EXPECT_EQ(Quests::deposit_fair(v, 0), "已寄存，集会当晨由告示亭代交。");
        break;
      case 16:
        Quests::record(v, "hunt", 4);
        v.player["range_survey"]["deepest"] = 5;
        break;
      case 18: Quests::record(v, "hunt", 2); break;
      case 20: fishing_to(6); break;
      case 22:
        v.player["town_bonds"]["home02_0"] = {{"points", 30}, {"gift_day", -1}};
        v.player["town_bonds"]["home06_0"] = {{"points", 30}, {"gift_day", -1}};
        Quests::record(v, "sea", 1);
        Quests::record(v, "help_home02_0", 1);
        break;
      default: break;
    }
    const std::int64_t copper = v.copper;
    const Ids fresh = sleep();
    came[v.day] = fresh;
    if (std::find(fresh.begin(), fresh.end(), "initiation") != fresh.end()) {
      hunt_at_initiation = Quests::count(v, "hunt_start");
    }
    if (v.day == 14) {
      EXPECT_EQ(Quests::count(v, "fair_0"), 1);
      EXPECT_TRUE(news_today("NEWS_FAIR_DELIVERY"));
      EXPECT_FALSE(news_today("NEWS_FAIR_NOTICE"));
      EXPECT_FALSE(engine::has(Quests::state(v)["counts"], "fair_deposit_0"));
      EXPECT_GE(v.copper, copper + 24 - 200);  // the day's own accounts also close at dawn
      // The fair's gift is booked under "other" in the new day's accounts, which open at dawn.
      EXPECT_EQ(engine::get_int(v.player["cash_today"], "other"), 24);
      EXPECT_EQ(engine::get_int(v.player["cash_yesterday"]["rows"], "other"), 0);
    }
    const bool notice_day = Calendar::season_day(v.day) == 1 || Calendar::season_day(v.day) == 11;
    EXPECT_EQ(news_today("NEWS_FAIR_NOTICE"), notice_day) << "day " << v.day;
  }
  auto on = [&](std::int64_t day) { return came[day]; };
  // No upkeep on day 1: the first spring's notice comes on day 11, summer's on day 29.
  EXPECT_NE(std::find(on(11).begin(), on(11).end(), "fair_notice_1_0"), on(11).end());
  EXPECT_EQ(engine::get_int(Quests::state(v)["mail_meta"]["fair_notice_1_0"], "expire_day"), 14);
  EXPECT_NE(std::find(on(29).begin(), on(29).end(), "fair_notice_1_1"), on(29).end());
  EXPECT_EQ(engine::get_int(Quests::state(v)["mail_meta"]["fair_notice_1_1"], "expire_day"), 42);

  // Progress letters in table order at their dawn.
  EXPECT_EQ(on(2), (Ids{"warehouse_plan", "rod"}));
  EXPECT_EQ(on(4), (Ids{"timber_trade"}));
  // The reminder sent "canteen_plan" on day 4; the upkeep never sends it again.
  EXPECT_EQ(std::count_if(came.begin(), came.end(),
                          [](const auto& d) {
                            return std::find(d.second.begin(), d.second.end(), "canteen_plan") !=
                                   d.second.end();
                          }),
            0);
  EXPECT_TRUE(Quests::has_mail(v, "canteen_plan"));
  EXPECT_EQ(on(6), (Ids{"pasture_pack_tip"}));
  EXPECT_EQ(on(9), (Ids{"hearth_invite", "waterworks_tip"}));
  EXPECT_EQ(on(10), (Ids{"first_craft"}));
  EXPECT_EQ(on(17), (Ids{"initiation"}));
  EXPECT_EQ(hunt_at_initiation, 4);  // fixed when the letter came; later kills count
  EXPECT_EQ(Quests::count(v, "hunt_start"), 4);
  EXPECT_EQ(on(21), (Ids{"mastery", "float_rod", "bait"}));
  EXPECT_EQ(on(23), (Ids{"gift_custom", "survey", "ferry"}));  // two bonds now
  EXPECT_EQ(on(30), (Ids{"weekly_board"}));
  EXPECT_EQ(Quests::count(v, "path_notice"), 21);

  // The day's offers are drawn at dawn; the weekly lane from day 30 on its week's first day.
  EXPECT_EQ(engine::get_int(Quests::state(v)["offers"]["daily"], "stamp"), v.day);
}

TEST_F(Dawns, ASkillThatLeapsTwoRanksGetsBothCareerLetters) {
  for (int day = 1; day < 3; ++day) sleep();
  fishing_to(4);
  sleep();
  fishing_to(10);
  const Ids fresh = sleep();
  ASSERT_GE(fresh.size(), 2u);
  EXPECT_EQ(fresh[0], "mastery");
  EXPECT_EQ(fresh[1], "fish10");
  EXPECT_TRUE(Quests::is_mail_actionable(v, "fish10"));
  EXPECT_EQ(Quests::mail_entry(v, "fish10").sender, Quests::mail_entry(v, "mastery").sender);
  EXPECT_NE(std::find(fresh.begin(), fresh.end(), "season_champions"), fresh.end());
}

TEST_F(Dawns, TheRankTenLetterComesWithTheRankFivePathChosen) {
  sleep();
  fishing_to(5);
  sleep();
  ASSERT_TRUE(Quests::has_mail(v, "mastery"));
  ASSERT_TRUE(Skills::choose(v, "fish", 5, 0));
  EXPECT_FALSE(Quests::is_mail_actionable(v, "mastery"));
  fishing_to(10);
  const Ids fresh = sleep();
  EXPECT_NE(std::find(fresh.begin(), fresh.end(), "fish10"), fresh.end());
}

}  // namespace
}  // namespace vellmar
