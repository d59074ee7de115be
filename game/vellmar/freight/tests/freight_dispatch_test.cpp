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

// The job a driver takes: a later candidate replaces the best only when strictly earlier.
std::size_t first_of(const FreightDispatch& d, const std::vector<Value>& jobs) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < jobs.size(); ++i) {
    if (d.earlier(jobs[i], jobs[best])) best = i;
  }
  return best;
}

TEST(FreightOrder, TwoLoadsInARowHandTheNextLoadOfThatRankToAnotherSource) {
  FreightDispatch d;
  d.loaded(1, "cloth");
  d.loaded(1, "brick");
  for (int rank = 0; rank <= 3; ++rank) {
    // Farther and not preferred, the other source still goes first.
    EXPECT_TRUE(d.earlier(job(2, "wood", rank, 9.0), job(1, "cloth", rank, 1.0, true))) << rank;
    EXPECT_FALSE(d.earlier(job(1, "cloth", rank, 1.0, true), job(2, "wood", rank, 9.0))) << rank;
  }
  // The streak never beats a better rank.
  EXPECT_TRUE(d.earlier(job(1, "cloth", 0), job(2, "wood", 1)));
  // A third load from that source when no other source offers a job of its rank.
  EXPECT_EQ(first_of(d, {job(2, "wood", 2), job(1, "cloth", 1), job(3, "ore", 2)}), 1u);
  d.loaded(1, "cloth");
  EXPECT_EQ(d.streak, FreightDispatch::MAX_STREAK);
  d.loaded(2, "wood");
  EXPECT_EQ(d.streak, 1);
  EXPECT_EQ(d.previous, 2);
}

TEST(FreightOrder, ASourceLeftWaitingFourLoadsGoesAheadOfANearPreferredRecentOne) {
  struct Case {
    std::vector<int> loads;  // sources in load order
    bool waited_first;       // source 3's far, plain job before source 4's near, preferred one
  };
  for (const Case& c : {Case{{3, 4, 5, 4, 5}, true},  // source 3 last at trip 1 of 5
                        Case{{3, 4, 5, 4}, false},    // three loads back: not yet waiting
                        Case{{4, 5, 4, 5}, true}}) {  // never served, four loads so far
    FreightDispatch d;
    for (const int s : c.loads) d.loaded(s, "wood");
    ASSERT_LT(d.streak, FreightDispatch::MAX_STREAK);
    EXPECT_EQ(d.earlier(job(3, "wood", 1, 9.0), job(4, "wood", 1, 1.0, true)), c.waited_first)
        << c.loads.size();
    EXPECT_EQ(d.earlier(job(4, "wood", 1, 1.0, true), job(3, "wood", 1, 9.0)), !c.waited_first)
        << c.loads.size();
  }
}

TEST(FreightOrder, ThePriorityKindGoesAheadOfAnEqualJobButNeverOfABetterRank) {
  FreightDispatch d;
  d.loaded(1, "wood");
  d.loaded(2, "wood");
  // Equally ranked and equally waiting: the preferred one, though farther.
  EXPECT_TRUE(d.earlier(job(2, "cloth", 0, 6.0, true), job(1, "cloth", 0, 2.0)));
  EXPECT_FALSE(d.earlier(job(1, "cloth", 0, 2.0), job(2, "cloth", 0, 6.0, true)));
  // Not ahead of a lower rank.
  EXPECT_TRUE(d.earlier(job(1, "cloth", 0, 2.0), job(2, "cloth", 1, 1.0, true)));
  EXPECT_FALSE(d.earlier(job(2, "cloth", 1, 1.0, true), job(1, "cloth", 0, 2.0)));
  // Neither preferred: the nearer.
  EXPECT_TRUE(d.earlier(job(1, "cloth", 0, 2.0), job(2, "cloth", 0, 6.0)));
}

TEST(FreightOrder, OneSourceHandsOutTheItemLoadedLongerAgoThenOnlyAPreferredJobFirst) {
  FreightDispatch d;
  d.loaded(1, "cloth");
  d.loaded(2, "wood");
  struct Case {
    Value a, b;
    bool a_first, b_first;
  };
  const std::vector<Case> cases{
      // brick never loaded from source 1, cloth at trip 1: brick first, however preferred cloth is
      {job(1, "brick", 2, 5.0), job(1, "cloth", 2, 1.0, true), true, false},
      // both never loaded: only the preferred job goes ahead
      {job(1, "brick", 2, 5.0, true), job(1, "iron", 2, 1.0), true, false},
      // both plain: neither goes ahead, whatever the distance
      {job(1, "brick", 2, 5.0), job(1, "iron", 2, 1.0), false, false},
      {job(1, "brick", 2, 5.0, true), job(1, "iron", 2, 1.0, true), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.earlier(c.a, c.b), c.a_first) << c.a.dump() << " " << c.b.dump();
    EXPECT_EQ(d.earlier(c.b, c.a), c.b_first) << c.b.dump() << " " << c.a.dump();
  }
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
  EXPECT_EQ(d.supplied.at(7), 5);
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

TEST_F(FreightDispatchTest, OffShiftOnlyTheClaimsGoAndTripNumbersKeepRising) {
  const int kiln = at(8, 22), smith = at(8, 26);
  for (int shift = 1; shift <= 2; ++shift) {
    village.clock = 0.5;
    d.reserve(village, village.people[0], job(kiln, "cloth", 1));
    d.loaded(kiln, "cloth", smith);
    d.loaded(smith, "iron");
    d.prune(village);
    ASSERT_EQ(d.claims.size(), 1u) << shift;
    village.clock = 0.9;  // the shift is over
    d.prune(village);
    EXPECT_TRUE(d.claims.empty()) << shift;
    EXPECT_EQ(d.trips, 2 * shift);
    EXPECT_EQ(d.previous, smith);
    EXPECT_EQ(d.served.at(kiln), 2 * shift - 1);
    EXPECT_EQ(d.products.at(smith).at("iron"), 2 * shift);
    EXPECT_EQ(d.supplied.at(smith), 2 * shift - 1);
    ++village.day;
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
  // Three loads later the kiln has waited only three: the preferred smith again.
  for (int i = 0; i < 3; ++i) d.loaded(1, "wood", kiln);
  d.loaded(1, "wood", smith);
  EXPECT_TRUE(d.target_before(village, smith, kiln, "smith"));
  EXPECT_FALSE(d.target_before(village, kiln, smith, "smith"));
}

TEST_F(FreightDispatchTest, OnlyAFreightPostNamesAKindOfTheListFirst) {
  BuildingRecord& post = *village.house(at(3, 22));
  EXPECT_EQ(FreightDispatch::priority(post), "");
  for (const std::string_view kind : FreightDispatch::DESTINATIONS) {
    post["supply_first"] = kind;
    EXPECT_EQ(FreightDispatch::priority(post), kind);
  }
  for (const Value& odd : {Value("manor"), Value("kitchen"), Value(3), Value::array()}) {
    post["supply_first"] = odd;
    EXPECT_EQ(FreightDispatch::priority(post), "") << odd.dump();
  }
  BuildingRecord& kiln = *village.house(at(8, 22));
  kiln["supply_first"] = "smith";
  EXPECT_EQ(FreightDispatch::priority(kiln), "");
}

}  // namespace
}  // namespace vellmar
