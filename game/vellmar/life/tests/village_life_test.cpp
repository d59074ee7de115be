// Village life: stroll stops and pauses, chats of neighbours, the news timer and bubble texts.
#include "game/vellmar/life/village_life.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;
using testing::at;

class LifeTest : public testing::StockTest {
 protected:
  LifeTest() {
    village.people = Value::array();
    set_now(400.0);
  }
  // The injected clock: calendar second `seconds` of the first day.
  void set_now(double seconds) { village.clock = seconds / Calendar::DAY; }
  void advance(double seconds) { village.clock += seconds / Calendar::DAY; }
  double now() const { return calendar_seconds(village); }
  Value& add(std::int64_t id, double x, double y) {
    village.people.push_back({{"id", id}, {"x", x}, {"y", y}, {"hp", 100}, {"name", "x"}});
    return village.people.back();
  }
  Value& person(std::int64_t id) {
    for (Value& p : village.people) {
      if (get_int(p, "id") == id) return p;
    }
    throw std::runtime_error("no resident");
  }
  VillageLife& life = VillageLife::of(village);
};

TEST_F(LifeTest, StrollCyclesThroughStopsOffsetByIdWithPausesOfThreeToSevenSeconds) {
  Value& walker = add(7, 6.0, 20.0);
  const std::vector<int> list = VillageLife::stops(village, walker);
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list.front(), village.manor_site);

  life.stroll(village, walker, 0.05);
  EXPECT_EQ(get_text(walker, "status"), "RESIDENT_STROLLING");
  EXPECT_EQ(get_int(life.strolls[7], "stop"), list[7 % list.size()]);
  EXPECT_EQ(get_int(life.strolls[7], "visit"), 1);
  // Walk until the stop is reached (or found unreachable): then a pause of 3 + (7 + 1) % 5.
  for (int i = 0; i < 4000 && get_int(life.strolls[7], "stop") >= 0; ++i) {
    advance(0.05);
    life.stroll(village, person(7), 0.05);
  }
  ASSERT_EQ(get_int(life.strolls[7], "stop"), -1);
  const double wait = get_real(life.strolls[7], "wait");
  EXPECT_NEAR(wait - now(), 6.0, 1e-6);
  EXPECT_FALSE(engine::get_bool(person(7), "moving", true));
  // Still pausing just before the end; then the next stop of the list.
  advance(5.9);
  life.stroll(village, person(7), 0.05);
  EXPECT_EQ(get_int(life.strolls[7], "stop"), -1);
  advance(0.2);
  life.stroll(village, person(7), 0.05);
  EXPECT_EQ(get_int(life.strolls[7], "stop"), list[8 % list.size()]);
}

TEST_F(LifeTest, NeighboursWhoMeetChatWithLinesFromTheClockAndRestBeforeTheNext) {
  add(4, 6.0, 20.0);
  add(5, 6.6, 20.2);
  life.off_duty = {4, 5};
  const double t = now();
  life.update(village);
  ASSERT_EQ(life.pairs.size(), 1u);
  const ChatPair& pair = life.pairs.front();
  EXPECT_EQ(get_int(pair.a, "id"), 4);  // earlier in resident order opens
  EXPECT_EQ(pair.lines,
            VillageLife::LINES[static_cast<std::size_t>((9 + static_cast<int>(t / 17)) % 4)]);
  EXPECT_NEAR(pair.until, t + 6.0, 1e-9);
  EXPECT_NEAR(get_real(life.strolls[4], "greet"), t + 39.0, 1e-9);
  EXPECT_NEAR(get_real(life.strolls[5], "greet"), t + 40.0, 1e-9);
  EXPECT_EQ(get_text(person(4), "status"), "RESIDENT_CHATTING");
  EXPECT_EQ(get_int(life.talking.at(4), "id"), 5);
  // b lies east (screen right and down): a faces right, b left; b shows its back? d.y > 0.
  EXPECT_EQ(get_int(person(4), "face"), -1);
  EXPECT_EQ(get_int(person(5), "face"), 1);
  EXPECT_TRUE(engine::get_bool(person(5), "rear"));
  EXPECT_FALSE(engine::get_bool(person(4), "rear"));

  // The opener speaks for the first three seconds, then the partner replies.
  struct Case {
    double at;
    std::int64_t speaker;
  };
  for (const Case c : {Case{1.0, 4}, Case{3.5, 5}}) {
    set_now(t + c.at);
    const auto bubbles = life.bubbles(village);
    ASSERT_EQ(bubbles.size(), 1u) << c.at;
    EXPECT_EQ(bubbles[0].speaker, c.speaker) << c.at;
  }
  // At the end time the chat is over; both strolled, so both stroll on.
  set_now(t + 6.0);
  life.off_duty = {4, 5};
  life.update(village);
  EXPECT_TRUE(life.pairs.empty());
  EXPECT_TRUE(life.talking.empty());
  EXPECT_EQ(get_text(person(5), "status"), "RESIDENT_STROLLING");
  EXPECT_TRUE(life.pairs.empty());  // nobody may open again before the greet times
}

TEST_F(LifeTest, AChatEndsWhenOnePartnerGoesBackToWorkOrARaidBegins) {
  for (bool raid : {false, true}) {
    life = VillageLife{};
    village.people = Value::array();
    village.battle = 0.0;
    add(4, 6.0, 20.0);
    add(5, 6.6, 20.2);
    life.off_duty = {4, 5};
    life.update(village);
    ASSERT_EQ(life.pairs.size(), 1u);
    person(5)["status"] = "RESIDENT_WORKING";
    advance(0.05);
    if (raid) village.battle = 1.0;
    life.off_duty = raid ? IdSet{4, 5} : IdSet{4};
    life.update(village);
    EXPECT_TRUE(life.pairs.empty()) << raid;
    EXPECT_TRUE(life.talking.empty()) << raid;
    EXPECT_EQ(get_text(person(4), "status"), "RESIDENT_STROLLING") << raid;
    EXPECT_EQ(get_text(person(5), "status"), raid ? "RESIDENT_STROLLING" : "RESIDENT_WORKING");
    EXPECT_TRUE(life.off_duty.empty());
  }
}

TEST_F(LifeTest, StrollersTooFarApartDoNotChat) {
  add(4, 6.0, 20.0);
  add(5, 7.1, 20.0);
  life.off_duty = {4, 5};
  life.update(village);
  EXPECT_TRUE(life.pairs.empty());
}

// Where the eastern river steps two cells west between rows 32 and 33, the dry cells (20, 32) and
// (21, 33) touch at a corner with water on both other sides: strollers there can stand well
// within a cell of each other on opposite banks, and the way round on foot is long.
TEST_F(LifeTest, StrollersAcrossTheRiverDoNotChatHoweverClose) {
  const Land& land = village.land;
  ASSERT_NE(land.ground[at(20, 32)], Land::WATER);
  ASSERT_NE(land.ground[at(21, 33)], Land::WATER);
  ASSERT_EQ(land.ground[at(21, 32)], Land::WATER);
  ASSERT_EQ(land.ground[at(20, 33)], Land::WATER);
  struct Case {
    const char* where;
    MapPoint a, b;
    bool chat;
  };
  const Case cases[] = {
      {"across the river", {20.4, 32.4}, {20.6, 32.6}, false},
      {"on the same bank", {20.4, 32.4}, {19.6, 32.4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    life = VillageLife{};
    village.people = Value::array();
    add(4, c.a.x, c.a.y);
    add(5, c.b.x, c.b.y);
    ASSERT_LT(std::hypot(c.a.x - c.b.x, c.a.y - c.b.y), 1.0);
    const std::vector<Cell> way = village.land.route(current(village, person(4)),
                                                     current(village, person(5)), true);
    ASSERT_FALSE(way.empty()) << "both banks are reachable on foot";
    EXPECT_EQ(way.size() <= 2, c.chat) << way.size() << " cells on foot";
    life.off_duty = {4, 5};
    life.update(village);
    EXPECT_EQ(life.pairs.size(), c.chat ? 1u : 0u);
    EXPECT_EQ(life.talking.contains(4), c.chat);
  }
}

TEST_F(LifeTest, NewsWaitsForSomeoneNearThePlayerAndNeverRepeats) {
  village.player["x"] = 6.0;
  village.player["y"] = 20.0;
  village.report_line = "第1日\u3000河边的桥修好了";
  add(4, 20.0, 40.0);  // far from the player
  const double t = now();
  life.update_news(village, t);
  EXPECT_NEAR(life.next_news_at, t + 55.0, 1e-9);
  life.update_news(village, t + 55.0);
  EXPECT_NEAR(life.next_news_at, t + 61.0, 1e-9);  // nobody near: retry in 6 s
  person(4)["x"] = 8.0;
  person(4)["y"] = 22.0;  // squared distance 8
  life.update_news(village, t + 61.0);
  EXPECT_EQ(get_int(life.news_speaker, "id"), 4);
  EXPECT_NEAR(life.news_until, t + 65.5, 1e-9);
  EXPECT_NEAR(life.next_news_at, t + 116.0, 1e-9);
  set_now(t + 62.0);
  const auto bubbles = life.bubbles(village);
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(bubbles[0].text, "第1日\u3000河边的桥修好了");
  // The same entry is not shown again.
  life.update_news(village, t + 116.0);
  EXPECT_NEAR(life.next_news_at, t + 116.0, 1e-9);
}

TEST_F(LifeTest, TheSpeakerIsDrawnFromTheInjectedGenerator) {
  village.report_line = "news";
  village.player["x"] = 6.0;
  village.player["y"] = 20.0;
  for (int id = 1; id <= 6; ++id) add(id, 6.0 + 0.1 * id, 20.0);
  std::vector<std::int64_t> first;
  for (int round = 0; round < 2; ++round) {
    VillageLife fresh;
    fresh.news_rng.seed(1234);
    std::vector<std::int64_t> picks;
    for (int k = 0; k < 5; ++k) {
      village.report_line = "news " + std::to_string(k);
      fresh.next_news_at = 0.0;
      fresh.update_news(village, 1000.0 + k);
      picks.push_back(get_int(fresh.news_speaker, "id"));
    }
    if (round == 0)
      first = picks;
    else
      EXPECT_EQ(picks, first);
  }
}

TEST(LifeBubbleText, ThirtyCharactersShowWholeLongerOnesAreCut) {
  const std::string thirty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
  struct Case {
    std::string text, shown;
  };
  for (const Case& c : {Case{thirty, thirty}, Case{thirty + "多", thirty.substr(0, 29 * 3) + "…"},
                        Case{"short", "short"}}) {
    EXPECT_EQ(VillageLife::bubble_text(c.text), c.shown);
  }
}

TEST_F(LifeTest, GuestsGreetWhileWalkingOrFiveSecondsOfEighteen) {
  village.town_guests[-8000] = {
      {"id", -8000},         {"x", 3},          {"y", 4},        {"name", "王婶"},
      {"greeting", "GREET"}, {"town_id", "t1"}, {"moving", true}};
  auto shown = life.bubbles(village);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "王婶 · GREET");
  village.town_guests[-8000]["moving"] = false;
  int greeting = 0;
  for (int s = 0; s < 18; ++s) {
    set_now(360.0 + s + 0.5);
    greeting += static_cast<int>(life.bubbles(village).size());
  }
  EXPECT_EQ(greeting, 5);
}

}  // namespace
}  // namespace vellmar
