// The route graph: lane counts, rooms and links of the day's floors, the forced-repeat
// avoidance, the path (arrival and choice), the map rows, older records and the check.
#include "game/vellmar/expedition/trail_graph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "game/vellmar/expedition/tests/expedition_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

// A record of the day with no trip yet.
Value day_of(std::int64_t seed, std::int64_t day, int version = TrailGraph::VERSION) {
  // Rows and links can be read without a trip, so departure and reached are left out. The version
  // selects how rows are built; the test of forced repeats asks for format 1.
  return {{"day", day},
          {"deepest", 120},
          {"floors", Value::object()},
          {"layout_seed", seed},
          {"routes", Value::object()},
          {"gates", Value::object()},
          {"trail_version", version}};
}

// One floor as "floor: room>links room>links ...".
std::string describe(const Value& data, int floor) {
  std::string out = std::to_string(floor) + ":";
  const std::vector<std::string> rooms = TrailGraph::_row(data, floor);
  for (int lane = 0; lane < int(rooms.size()); ++lane) {
    out += " " + rooms[std::size_t(lane)] + ">";
    const std::vector<int> links = TrailGraph::_links(data, floor, lane);
    // A link is the index of a lane on the next floor. "2: ore>0 hunt>1 forest>2,3" means that the
    // third lane of floor 2 forks into lanes 2 and 3 of floor 3.
    for (std::size_t i = 0; i < links.size(); ++i) out += (i ? "," : "") + std::to_string(links[i]);
  }
  return out;
}

TEST(TrailGraph, StationsAndLaneCountsByTheFloorsPlaceInItsChapter) {
  for (int f = 1; f <= 120; ++f) {
    EXPECT_EQ(TrailGraph::station(f), f == 1 || f % 5 == 0) << f;
  }
  // 0 and 125 are both multiples of five, so the range 1 to 120 has to be checked apart from the
  // remainder.
  EXPECT_FALSE(TrailGraph::station(0));
  EXPECT_FALSE(TrailGraph::station(125));
  for (std::int64_t seed = 0; seed < 40; ++seed) {
    const Value data = day_of(seed * 7919, 1 + seed % 5);
    for (int f = 1; f <= 120; ++f) {
      const std::size_t lanes = TrailGraph::_row(data, f).size();
      std::set<std::size_t> allowed;
      // The order of the branches matters. Floor 1 is a station, so floors 2 and 3 take the rules
      // of the first and second floor after one; floor 3 also has remainder 3 and would be allowed
      // two lanes if that branch came first. Floor 4 falls to the last branch like 9 or 14, the
      // floors right below a station.
      if (TrailGraph::station(f)) {
        allowed = {1};
      } else if (f == 2 || f % 5 == 1) {
        allowed = {3};
      } else if (f == 3 || f % 5 == 2) {
        allowed = {3, 4};
      } else if (f % 5 == 3) {
        allowed = {2, 3, 4};
      } else {
        allowed = {2, 3};
      }
      EXPECT_TRUE(allowed.contains(lanes)) << "floor " << f << " seed " << seed;
    }
  }
}

TEST(TrailGraph, RoomsOfAFloorDifferAndAfterAStationAreTheBasicThreeWithOneSwap) {
  std::set<std::string> seen_second;
  for (std::int64_t seed = 0; seed < 200; ++seed) {
    const Value data = day_of(seed, 5);
    EXPECT_EQ(TrailGraph::_row(data, 1), std::vector<std::string>{"start"});
    EXPECT_EQ(TrailGraph::_row(data, 45), std::vector<std::string>{"lift"});
    for (const int f : {2, 6, 51}) {
      std::vector<std::string> rooms = TrailGraph::_row(data, f);
      ASSERT_EQ(rooms.size(), 3u);
      const int basics = int(std::count_if(rooms.begin(), rooms.end(), [](const std::string& r) {
        return r == "ore" || r == "forest" || r == "supply";
      }));
      EXPECT_GE(basics, 2) << f;
      for (const std::string& r : rooms) {
        if (r != "ore" && r != "forest" && r != "supply") EXPECT_TRUE(r == "coins" || r == "hunt");
        if (f == 2) seen_second.insert(r);
      }
    }
    for (int f = 2; f < 120; ++f) {
      std::vector<std::string> rooms = TrailGraph::_row(data, f);
      std::sort(rooms.begin(), rooms.end());
      EXPECT_EQ(std::adjacent_find(rooms.begin(), rooms.end()), rooms.end()) << f;
    }
  }
  // Seeing all five kinds on floor 2 proves that the swap happens at all and can bring either
  // extra room; the count of basics alone would also pass if nothing were ever swapped.
  EXPECT_EQ(seen_second, (std::set<std::string>{"ore", "forest", "supply", "coins", "hunt"}));
}

TEST(TrailGraph, EveryLaneAboveIsLinkedAndANarrowingFloorForksExactlyOnce) {
  int narrowing = 0;
  for (std::int64_t seed = 0; seed < 60; ++seed) {
    const Value data = day_of(seed * 104729, 2);
    EXPECT_TRUE(TrailGraph::_links(data, 120, 0).empty());
    for (int f = 1; f < 120; ++f) {
      const int w = int(TrailGraph::_row(data, f).size());
      const int n = int(TrailGraph::_row(data, f + 1).size());
      std::set<int> reached;
      int forks = 0;
      for (int lane = 0; lane < w; ++lane) {
        const std::vector<int> links = TrailGraph::_links(data, f, lane);
        ASSERT_FALSE(links.empty());
        for (const int l : links) {
          EXPECT_TRUE(l >= 0 && l < n);
          reached.insert(l);
        }
        // Counts lanes with more than one way up, not the links themselves: a station with three
        // links is one fork.
        forks += links.size() > 1;
      }
      // Two lanes sharing a target count once in the set, so its size equals n only when no lane
      // above is left out.
      EXPECT_EQ(int(reached.size()), n) << "floor " << f;
      if (w == 1) EXPECT_EQ(forks, n > 1 ? 1 : 0) << "a station links to every lane above";
      if (n == 1) EXPECT_EQ(forks, 0) << "every lane below a station leads into it";
      // With as many or fewer lanes above, one lane forks and the others have a single link. Floor
      // 3 of seed 4242, pinned below, has four lanes under two: "supply>0,1 ore>1 hunt>1
      // forest>1".
      if (w > 1 && n > 1 && n <= w) EXPECT_EQ(forks, 1) << "floor " << f;
      narrowing += w == 3 && n == 2;
    }
  }
  EXPECT_GT(narrowing, 20) << "the case of three lanes below two came up";
}

// Whether a lane with a single way up leads into the same kind of room anywhere that day.
int forced_repeats(const Value& data) {
  int repeats = 0;
  for (int f = 2; f < 120; ++f) {
    if (TrailGraph::station(f)) continue;
    const std::vector<std::string> below = TrailGraph::_row(data, f);
    const std::vector<std::string> above = TrailGraph::_row(data, f + 1);
    for (int lane = 0; lane < int(below.size()); ++lane) {
      const std::vector<int> links = TrailGraph::_links(data, f, lane);
      // Only a lane without a choice counts. On day 3 of seed 4242 the ore lane of floor 6 links
      // to lanes 1 and 2 of floor 7, ore and forest, so the repeat can be avoided and is not a
      // forced one.
      if (links.size() == 1 && above[std::size_t(links[0])] == below[std::size_t(lane)]) {
        ++repeats;
      }
    }
  }
  return repeats;
}

TEST(TrailGraph, NoSingleWayUpLeadsIntoTheSameRoomOnTheCurrentFormat) {
  int older = 0;
  for (std::int64_t seed = 0; seed < 200; ++seed) {
    EXPECT_EQ(forced_repeats(day_of(seed * 2654435761LL % 2147483647, 1 + seed)), 0) << seed;
    // The same days in format 1 show that forced_repeats does find repeats; a count stuck at zero
    // would otherwise pass the check above.
    older += forced_repeats(day_of(seed * 2654435761LL % 2147483647, 1 + seed, 1));
  }
  EXPECT_GT(older, 0) << "records of the first format build their rows without the avoidance";
}

// Two days' graphs of floors 1 to 30; saved records replay them, so they must never change.
TEST(TrailGraph, TheGraphsOfTwoDaysStayAsTheyWere) {
  const struct {
    std::int64_t seed, day;
    const char* rows;
  } days[] = {
      {4242, 3, R"(1: start>0,1,2
2: ore>0 hunt>1 forest>2,3
3: supply>0,1 ore>1 hunt>1 forest>1
4: hunt>0 coins>0
5: lift>0,1,2
6: coins>0 ore>1,2 supply>2
7: hunt>0 ore>1,2 forest>2
8: forest>0,1 hunt>1 coins>2
9: coins>0 ore>0 supply>0
10: lift>0,1,2
11: ore>0 supply>1,2 hunt>3
12: forest>0,1 ore>1 hunt>1 coins>1
13: hunt>0,1 forest>1
14: forest>0 coins>0
15: lift>0,1,2
16: ore>0 supply>1,2 hunt>3
17: forest>0 coins>0 ore>1,2 supply>2
18: supply>0 forest>0,1 hunt>1
19: ore>0 supply>0
20: lift>0,1,2
21: forest>0 supply>1,2 hunt>2
22: coins>0 supply>1,2 forest>3
23: ore>0 coins>1,2 forest>2 hunt>2
24: hunt>0 forest>0 ore>0
25: lift>0,1,2
26: forest>0,1 coins>2 ore>3
27: coins>0 hunt>1 ore>2,3 supply>3
28: supply>0 forest>1 coins>1,2 hunt>2
29: hunt>0 coins>0 forest>0
30: lift>0,1,2
)"},
      {987654321, 58, R"(1: start>0,1,2
2: ore>0 supply>1,2 coins>3
3: coins>0 supply>0,1 ore>1 hunt>1
4: forest>0 coins>0
5: lift>0,1,2
6: forest>0,1 ore>1 hunt>2
7: hunt>0 forest>1,2 ore>3
8: ore>0,1 hunt>1 forest>2 supply>2
9: hunt>0 forest>0 ore>0
10: lift>0,1,2
11: forest>0 coins>1 ore>2,3
12: ore>0,1 supply>1 coins>2 forest>2
13: forest>0,1 coins>1 hunt>2
14: hunt>0 supply>0 coins>0
15: lift>0,1,2
16: supply>0,1 ore>2 forest>3
17: supply>0 forest>0,1 coins>1 hunt>1
18: coins>0,1 ore>1
19: forest>0 supply>0
20: lift>0,1,2
21: coins>0,1 forest>2 ore>3
22: hunt>0 ore>1,2 coins>2 supply>2
23: supply>0 coins>0,1 forest>1
24: ore>0 coins>0
25: lift>0,1,2
26: hunt>0,1 ore>1 supply>2
27: ore>0 hunt>1,2 coins>3
28: forest>0 ore>0,1 hunt>1 supply>1
29: coins>0 ore>0
30: lift>0,1,2
)"},
  };
  for (const auto& d : days) {
    const Value data = day_of(d.seed, d.day);
    std::string rows;
    // Each floor ends in a line break, the last one included, as in the raw strings. The whole
    // text is compared at once, so a changed room, link or lane order shows up.
    for (int f = 1; f <= 30; ++f) rows += describe(data, f) + "\n";
    EXPECT_EQ(rows, d.rows) << d.seed;
  }
}

using TrailPath = testing::ExpeditionTest;

TEST_F(TrailPath, ArrivalAndChoiceFollowTheGatesAndTheLinks) {
  ASSERT_TRUE(Mining::begin_day_trip(village, 1));
  Value& data = record();
  const std::vector<std::string> first = TrailGraph::options(data, 1);
  EXPECT_EQ(first, TrailGraph::_row(data, 2)) << "the foot links to every lane of floor 2";
  const std::function<void(Value&)> as_is = [](Value&) {};
  const std::function<void(Value&)> gate_open = [](Value& d) { d["gates"]["1"] = true; };
  const struct {
    const char* name;
    std::function<void(Value&)> before;
    std::function<bool(Value&)> act;
  } refusals[] = {
      {"choose before the gate opens", as_is,
       [&](Value& d) { return TrailGraph::choose(d, 1, first[0]); }},
      {"arrive without a route", gate_open, [](Value& d) { return TrailGraph::arrive(d, 2); }},
      {"arrive two floors up", as_is, [](Value& d) { return TrailGraph::arrive(d, 3); }},
      {"choose a room not linked", gate_open,
       [](Value& d) { return TrailGraph::choose(d, 1, "lift"); }},
      {"arrive above the summit", as_is, [](Value& d) { return TrailGraph::arrive(d, 121); }},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    // Each case works on its own copy, so a gate opened for one is not open in the next and data
    // stays as the trip began.
    Value tried = data;
    r.before(tried);
    // Taken after the setup, so the opened gate is not mistaken for something the refused call
    // wrote.
    const std::string before = engine::canonical(tried);
    EXPECT_FALSE(r.act(tried));
    EXPECT_EQ(engine::canonical(tried), before) << "a refusal writes nothing";
  }
  ASSERT_TRUE(Mining::unlock_gate(village, 1));
  ASSERT_TRUE(TrailGraph::choose(data, 1, first[1]));
  const std::string chosen = engine::canonical(data);
  EXPECT_TRUE(TrailGraph::choose(data, 1, first[1])) << "the same route again";
  // This room was a valid option a moment ago; after the choice only first[1] stays on offer for
  // floor 1.
  EXPECT_FALSE(TrailGraph::choose(data, 1, first[0])) << "the route is locked";
  EXPECT_EQ(engine::canonical(data), chosen);
  EXPECT_EQ(TrailGraph::options(data, 1), std::vector<std::string>{first[1]});
  ASSERT_TRUE(TrailGraph::arrive(data, 2));
  EXPECT_EQ(TrailGraph::room(data, 2), first[1]);
  EXPECT_EQ(data["reached"], 2);
  EXPECT_EQ(data["deepest"], 2);
  const std::string arrived = engine::canonical(data);
  EXPECT_TRUE(TrailGraph::arrive(data, 1)) << "a floor visited today";
  EXPECT_TRUE(TrailGraph::arrive(data, 2));
  EXPECT_EQ(engine::canonical(data), arrived);
  climb(6);
  // Floor 5 is the one station passed by climbing; the departure floor 1 gets no entry.
  EXPECT_EQ(record()["stops"], Value::parse(R"({"5": true})"));
  EXPECT_EQ(TrailGraph::options(record(), 4), std::vector<std::string>{"lift"});
  EXPECT_TRUE(Mining::valid_survey(record()));
}

TEST_F(TrailPath, TheMapHidesWhatIsNotReachableAndOffersTheLinkedRooms) {
  for (const Value& row : Mining::map_rows(village, 0, 1, 12)) {
    for (const Value& node : row["nodes"]) {
      EXPECT_EQ(node["key"], "");
      EXPECT_FALSE(node["selectable"].get<bool>());
    }
  }
  record()["deepest"] = 20;
  ASSERT_TRUE(Mining::begin_day_trip(village, 5));
  climb(7);
  const std::vector<Value> rows = Mining::map_rows(village, 7, 1, 200);
  // The request runs from 1 to 200 but is cut to 5 through 120, hence 120 - 5 + 1 = 116 rows, and
  // the row of floor 7 is rows[2].
  ASSERT_EQ(rows.size(), 116u) << "from the departure to the summit";
  EXPECT_EQ(rows[0]["depth"], 5);
  EXPECT_EQ(rows[0]["nodes"][0]["key"], "lift");
  const auto shown = [&](int floor) { return rows[std::size_t(floor - 5)]["nodes"]; };
  const std::vector<std::string> seventh = TrailGraph::_row(record(), 7);
  // Looking the lane up by room name works because no two rooms of a floor share a name.
  const int lane = int(std::find(seventh.begin(), seventh.end(), TrailGraph::room(record(), 7)) -
                       seventh.begin());
  for (const Value& node : shown(7)) {
    const bool taken = node["lane"] == lane;
    EXPECT_EQ(node["visited"].get<bool>(), taken);
    EXPECT_EQ(node["current"].get<bool>(), taken);
    EXPECT_EQ(node["key"] != "", taken);
  }
  // Floor 8: the linked rooms are shown, selectable only once the gate is open.
  const std::vector<std::string> choices = TrailGraph::options(record(), 7);
  std::vector<std::string> keys;
  for (const Value& node : shown(8)) {
    if (node["key"] != "") keys.push_back(node["key"]);
    EXPECT_FALSE(node["selectable"].get<bool>());
  }
  std::vector<std::string> sorted_choices = choices;
  std::sort(keys.begin(), keys.end());
  std::sort(sorted_choices.begin(), sorted_choices.end());
  EXPECT_EQ(keys, sorted_choices);
  ASSERT_TRUE(Mining::unlock_gate(village, 7));
  int selectable = 0;
  // The earlier rows are a snapshot from before the gate opened, so floor 8 has to be asked for
  // again to see its rooms selectable.
  const std::vector<Value> open = Mining::map_rows(village, 7, 8, 8);
  ASSERT_EQ(open.size(), 1u);
  for (const Value& node : open[0]["nodes"]) {
    selectable += node["selectable"].get<bool>();
  }
  EXPECT_EQ(selectable, int(choices.size()));
  for (const Value& node : shown(9)) EXPECT_EQ(node["key"], "") << "two floors up stays hidden";
}

TEST_F(TrailPath, AnOlderRecordsChaptersBecomeItsPathAndItsNextFloorKeepsTheirRoom) {
  // This record has no trail_version, gates or reached floor, and a route names the room of a
  // whole chapter: "5" for the floors above station 5, "10" for those above station 10. It must
  // pass the check in this form, before record() converts it.
  village.player["range_survey"] = {{"day", 3},
                                    {"deepest", 12},
                                    {"floors", {{"11", 1}}},
                                    {"departure", 5},
                                    {"stops", Value::object()},
                                    {"routes",
                                     {{"5", {{"route", "forest"}, {"event", false}}},
                                      {"10", {{"route", "supply"}, {"event", true}}}}}};
  ASSERT_TRUE(Mining::valid_survey(village.player["range_survey"]));
  const Value& data = record();
  EXPECT_EQ(data["legacy_first"], 5);
  // The path ends at floor 11, the highest floor with marks in "floors"; deepest, at 12, does not
  // lengthen it.
  EXPECT_EQ(data["legacy_last"], 11);
  EXPECT_EQ(data["reached"], 11);
  // After the conversion a route is stored under the floor it leaves and names the room of the
  // next one. The forest of chapter 5 thus covers floors 6 to 9, "9" leads to the lift at station
  // 10, and "10" leads to supply on floor 11. Floor 11 has no entry, since nothing beyond it is
  // chosen yet.
  EXPECT_EQ(data["routes"]["5"]["route"], "forest");
  EXPECT_EQ(data["routes"]["9"]["route"], "lift");
  EXPECT_EQ(data["routes"]["10"]["route"], "supply");
  EXPECT_FALSE(data["routes"].contains("11"));
  EXPECT_EQ(TrailGraph::room(data, 8), "forest");
  EXPECT_EQ(TrailGraph::room(data, 11), "supply");
  EXPECT_TRUE(Mining::valid_survey(data)) << engine::canonical(data);
  // A chapter whose last floor is its station leads into a floor that holds its room.
  village.player["range_survey"] = {{"day", 3},
                                    {"deepest", 20},
                                    {"floors", Value::object()},
                                    {"departure", 5},
                                    {"stops", Value::object()},
                                    {"routes", {{"15", {{"route", "ore"}, {"event", false}}}}}};
  const Value& tied = record();
  // No floor has marks here, so the end comes from the highest route, at 15, and again not from
  // deepest.
  EXPECT_EQ(tied["legacy_last"], 15);
  EXPECT_EQ(tied["routes"]["15"]["route"], "ore");
  // The row after a station may have one basic room swapped out, ore included. Here the route of
  // floor 15 already promises ore, so row 16 must hold it or the path would lead into a room that
  // does not exist.
  const std::vector<std::string> next = TrailGraph::_row(tied, 16);
  EXPECT_NE(std::find(next.begin(), next.end(), "ore"), next.end());
  EXPECT_TRUE(Mining::valid_survey(tied)) << engine::canonical(tied);
}

}  // namespace
}  // namespace vellmar
