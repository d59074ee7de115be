// The freight dispatcher: claims and what they reserve, pruning, trip history and job order.
#include "game/vellmar/freight/freight_dispatch.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

Value job(int source, const char* item, int rank, double distance = 1.0, bool preferred = false) {
  return {{"source", source}, {"dest", 50},           {"item", item},          {"qty", 2},
          {"rank", rank},     {"distance", distance}, {"preferred", preferred}};
}

TEST(FreightOrder, RankThenItemAgeThenStreakThenWaitingThenPreferenceAndDistance) {
  FreightDispatch d;
  EXPECT_TRUE(d.earlier(job(1, "cloth", 0, 9.0), job(2, "cloth", 1, 1.0)));
  EXPECT_TRUE(d.earlier(job(2, "cloth", 1, 1.0), job(1, "cloth", 1, 3.0)));
  EXPECT_TRUE(d.earlier(job(1, "cloth", 1, 3.0, true), job(2, "cloth", 1, 1.0)));
  // One source: the item taken from it longer ago comes first.
  d.loaded(1, "cloth");
  EXPECT_TRUE(d.earlier(job(1, "brick", 1, 5.0), job(1, "cloth", 1, 1.0)));
  // After two trips in a row from source 1 any other source goes first.
  d.loaded(1, "brick");
  ASSERT_EQ(d.streak, 2);
  EXPECT_TRUE(d.earlier(job(2, "cloth", 2, 9.0), job(1, "cloth", 2, 1.0)));
  // A source left waiting four trips or more goes first, even when farther.
  FreightDispatch w;
  w.loaded(3, "wood");
  w.loaded(4, "wood");
  w.loaded(5, "wood");
  w.loaded(4, "wood");
  w.loaded(5, "wood");  // source 3 last served at trip 1, now trip 5
  EXPECT_TRUE(w.earlier(job(3, "wood", 1, 9.0), job(4, "wood", 1, 1.0)));
  EXPECT_FALSE(w.earlier(job(4, "wood", 1, 1.0), job(3, "wood", 1, 9.0)));
}

TEST(FreightOrder, StreaksAndTripsOfTheHistory) {
  FreightDispatch d;
  struct Step {
    int source;
    int streak;
  };
  for (const Step s : {Step{1, 1}, Step{1, 2}, Step{1, 2}, Step{2, 1}, Step{-1, 1}}) {
    d.loaded(s.source, "wood", 7);
    EXPECT_EQ(d.streak, s.streak) << s.source;
  }
  EXPECT_EQ(d.trips, 5);
  EXPECT_EQ(d.target_trip.at(7), 5);
}

class FreightDispatchTest : public testing::StockTest {
 protected:
  FreightDispatchTest() {
    village.add_house(at(3, 22), "freight");
    village.add_house(at(8, 22), "kiln");
    village.add_house(at(8, 26), "smith");
    village.people = Value::array();
    village.people.push_back(
        {{"id", 20}, {"contract", at(3, 22)}, {"status", "RESIDENT_FETCH_INPUT"}});
    village.people.push_back({{"id", 21}, {"contract", at(3, 22)}, {"status", "RESIDENT_PICKUP"}});
    village.clock = 0.5;
  }
  FreightDispatch& d = FreightDispatch::of(village);
};

TEST_F(FreightDispatchTest, ClaimsReserveUnitsPiecesAndPiles) {
  Value shelf = job(at(8, 22), "cloth", 1);
  shelf["piece"] = 4;
  d.reserve(village, village.people[0], shelf);
  Value pile = job(-1, "wood", 0);
  pile["pile"] = 9;
  pile["dest"] = at(8, 26);
  d.reserve(village, village.people[1], pile);
  EXPECT_EQ(d.claims.at(20)["post"], at(3, 22));
  EXPECT_EQ(d.claims.at(20)["day"], village.day);
  EXPECT_EQ(d.reserved(at(8, 22), "cloth", true), 2);
  EXPECT_EQ(d.reserved(at(8, 22), "cloth", false), 0);
  EXPECT_EQ(d.reserved(at(8, 26), "wood", false), 2);
  EXPECT_EQ(d.reserved_piece(at(8, 22), 4), 2);
  EXPECT_EQ(d.reserved_piece(at(8, 22), 5), 0);
  EXPECT_TRUE(d.pile_busy(9));
  EXPECT_TRUE(d.pile_busy(9, 20));
  EXPECT_FALSE(d.pile_busy(9, 21));  // its own claim
}

TEST_F(FreightDispatchTest, PruningDropsClaimsTheirDriversNoLongerWork) {
  struct Case {
    const char* what;
    std::function<void(Village&)> change;
    bool kept;
  };
  const std::vector<Case> cases{
      {"unchanged", [](Village&) {}, true},
      {"other status", [](Village& v) { v.people[0]["status"] = "RESIDENT_IDLE"; }, false},
      {"carries cargo", [](Village& v) { v.people[0]["cargo"] = "cloth"; }, false},
      {"left the post", [](Village& v) { v.people[0]["contract"] = -1; }, false},
      {"recovering", [](Village& v) { v.people[0]["recover_day"] = v.day + 1; }, false},
      {"post ruined", [](Village& v) { (*v.house(at(3, 22)))["ruined"] = true; }, false},
      {"another day", [](Village& v) { ++v.day; }, false},
      {"off shift", [](Village& v) { v.clock = 0.99; }, false},
  };
  const Value driver = village.people[0];
  const std::int64_t day = village.day;
  for (const Case& c : cases) {
    village.people[0] = driver;
    (*village.house(at(3, 22)))["ruined"] = false;
    village.day = day;
    village.clock = 0.5;
    d.reserve(village, village.people[0], job(at(8, 22), "cloth", 1));
    c.change(village);
    d.prune(village);
    EXPECT_EQ(d.claims.contains(20), c.kept) << c.what;
  }
}

TEST_F(FreightDispatchTest, DestinationsLeftWaitingOrOfThePreferredKindComeFirst) {
  const int kiln = at(8, 22), smith = at(8, 26);
  EXPECT_TRUE(d.target_before(village, smith, kiln, "smith"));
  EXPECT_FALSE(d.target_before(village, kiln, smith, ""));  // neither served: a tie
  d.loaded(1, "wood", kiln);
  EXPECT_TRUE(d.target_before(village, smith, kiln, ""));  // smith never supplied
  for (int i = 0; i < 4; ++i) d.loaded(1, "wood", smith);
  // The kiln waited four trips: before the preferred smith.
  EXPECT_TRUE(d.target_before(village, kiln, smith, "smith"));
  EXPECT_EQ(FreightDispatch::priority(*village.house(at(3, 22))), "");
  (*village.house(at(3, 22)))["supply_first"] = "weaver";
  EXPECT_EQ(FreightDispatch::priority(*village.house(at(3, 22))), "weaver");
  (*village.house(at(3, 22)))["supply_first"] = "manor";
  EXPECT_EQ(FreightDispatch::priority(*village.house(at(3, 22))), "");
}

}  // namespace
}  // namespace vellmar
