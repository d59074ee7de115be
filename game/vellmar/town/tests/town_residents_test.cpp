// The town residents' timetables: who goes where when, and where each one is at a minute.
#include "game/vellmar/town/town_residents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

constexpr double PI = std::numbers::pi;

// Returns the first match, so of two stops with the same activity the later one isn't found, and
// null if there is none. The pointer goes into the record's own list and holds only while that
// list is unchanged.
const TownStopRecord* stop_doing(const TownResidentRecord& r, std::string_view activity) {
  for (const TownStopRecord& s : r.stops)
    if (s.activity == activity) return &s;
  return nullptr;
}

// Each stop left at its requested minute, or on arriving at the previous stop when that is later,
// and reached after its walk.
void expect_timed(const TownResidentRecord& r, const std::vector<double>& requested) {
  // The stop at home has no requested minute, hence one stop more than requests, and requested[i -
  // 1] belongs to stops[i]. A failure here ends only this helper, not the test that called it.
  ASSERT_EQ(r.stops.size(), requested.size() + 1) << r.id;
  for (std::size_t i = 1; i < r.stops.size(); ++i) {
    SCOPED_TRACE(r.id + " stop " + std::to_string(i));
    const TownStopRecord& s = r.stops[i];
    EXPECT_DOUBLE_EQ(s.depart, std::max(r.stops[i - 1].arrive, requested[i - 1]));
    // A path includes its starting cell, so seven points are six steps, about 9.7 minutes. A path
    // of one point takes no time.
    EXPECT_DOUBLE_EQ(s.arrive,
                     s.depart + double(s.path.size() - 1) * TownResidents::MINUTES_PER_CELL());
  }
}

// The scope is declared ahead of the layout and so exists before it. Each test then makes its own
// TownResidents, which reads the tables that the scope has loaded.
class TownResidentsTest : public ::testing::Test {
 protected:
  testing::VillageScope config;
  TownLayout layout;
};

TEST_F(TownResidentsTest, SharedValuesComeFromTheTables) {
  // A day has 1440 town minutes and lasts Calendar::DAY seconds, and residents walk 0.88 cells a
  // second. Walking times thus follow the length of the day.
  EXPECT_DOUBLE_EQ(TownResidents::MINUTES_PER_CELL(), 1440.0 / Calendar::DAY / 0.88);
  EXPECT_NEAR(TownResidents::MINUTES_PER_CELL(), 1.62, 0.01);
  EXPECT_EQ(TownResidents::MARKET_START(), 360);
  EXPECT_EQ(TownResidents::MARKET_END(), 540);
  ASSERT_EQ(TownResidents::FAMILIES().size(), 12u);
  // Families are numbered from 0, so index 11 is the twelfth household and [2] its third member.
  EXPECT_EQ(TownResidents::FAMILIES()[11][2].id, "home12_2");
  // The order matters as much as the members, because a browser's position decides both place and
  // hours.
  EXPECT_EQ(TownResidents::BROWSERS(),
            (std::vector<std::string>{"home07_1", "home10_1", "home11_1", "home02_1", "home03_1",
                                      "home12_1"}))
      << "those without a job first";
  EXPECT_EQ(TownResidents::PUPILS(),
            (std::vector<std::string>{"home01_2", "home05_2", "home06_2", "home08_2", "home10_2"}));
}

// These shared values must follow each newly loaded configuration. Values kept from the first use
// would still show the old tables in the second block and after it.
TEST(TownResidentsShared, FollowTheConfigurationThatIsLoaded) {
  {
    // The grain stall's row gives the market hours; families come in the order of their group.
    testing::VillageScope config(
        testing::all_of({testing::set_row("vl_tbtownshop", "morning_grain",
                                          {{"open_minute", 400}, {"close_minute", 500}}),
                         testing::set_row("vl_tbtownresident", "home01_0", {{"family_group", 40}}),
                         testing::set_global("hour_seconds", 21)}));
    EXPECT_EQ(TownResidents::MARKET_START(), 400);
    EXPECT_EQ(TownResidents::MARKET_END(), 500);
    // Only one member of home01 moves to group 40. The other two stay in group 1, so there are
    // thirteen groups and the new one sorts last.
    EXPECT_EQ(TownResidents::FAMILIES().size(), 13u);
    EXPECT_EQ(TownResidents::FAMILIES().back()[0].id, "home01_0");
    EXPECT_EQ(TownResidents::FAMILIES()[0][0].id, "home01_1");
    // 21 seconds an hour make a day of 24 * 21 = 504 seconds.
    EXPECT_DOUBLE_EQ(TownResidents::MINUTES_PER_CELL(), 1440.0 / 504.0 / 0.88);
    // Thirteen groups for twelve homes: the last group has no home and is left out.
    const TownLayout layout;
    const TownResidents town(layout);
    // Homes go to groups by their place in the order, not by their number. The thirteenth finds
    // none left, and its one member is missing from the thirty.
    EXPECT_EQ(town.people.size(), 29u);
    EXPECT_EQ(town.find("home01_0"), nullptr);
  }
  {
    testing::VillageScope config([](std::string_view base, nlohmann::json& rows) {
      if (base != "vl_tbtownshop") return;
      // No increment in the loop head: erase already returns the following row, and stepping again
      // would skip it.
      for (auto it = rows.begin(); it != rows.end();)
        it = (*it)["id"] == "morning_grain" ? rows.erase(it) : it + 1;
    });
    // Without the stall's row the market hours fall back to 360 and 540.
    EXPECT_EQ(TownResidents::MARKET_START(), 360);
    EXPECT_EQ(TownResidents::MARKET_END(), 540);
  }
  // Both scopes are closed by now, so the households have to be back to twelve.
  EXPECT_EQ(TownResidents::FAMILIES().size(), 12u);
}

TEST_F(TownResidentsTest, RecordsFollowTheHouseholds) {
  const TownResidents town(layout);
  ASSERT_EQ(town.people.size(), 30u);
  for (std::size_t i = 0; i < town.people.size(); ++i) {
    const TownResidentRecord& r = town.people[i];
    // A resident's index is the position in the list of people.
    EXPECT_EQ(r.index, int(i));
    EXPECT_EQ(r.home, r.id.substr(0, 6));
    EXPECT_EQ(r.slot, r.id[7] - '0');
    ASSERT_FALSE(r.stops.empty());
    EXPECT_EQ(r.stops.front().tile, layout.plots.find(r.home)->door);
    EXPECT_EQ(r.stops.front().room, r.home);
    // Minus infinity makes the first stop one that has begun at any minute, so a position can be
    // found from the day's start on. Nobody walked there, hence the empty path.
    EXPECT_TRUE(std::isinf(r.stops.front().depart) && r.stops.front().depart < 0);
    EXPECT_TRUE(r.stops.front().path.empty());
    EXPECT_EQ(r.stops.back().activity, "home");
  }
  EXPECT_EQ(town.find("home03_1")->name, "邵祐") << "stored, not translated";
  EXPECT_EQ(town.find("home03_1")->sex, "M");
  EXPECT_EQ(town.find("home03_1")->job, "smith");
  EXPECT_EQ(town.find("nobody"), nullptr);
}

TEST_F(TownResidentsTest, AtMidnightEveryoneIsHome) {
  const TownResidents town(layout);
  for (const TownResidentRecord& r : town.people) {
    // Both ends of the day are tested: at 1440 the last walk home has to be over, so that the next
    // day can begin at home without a jump.
    for (const double minute : {0.0, 1440.0}) {
      const std::optional<TownPoseRecord> pose = TownResidents::position(r, minute);
      ASSERT_TRUE(pose) << r.id;
      EXPECT_FALSE(pose->moving) << r.id << " " << minute;
      EXPECT_EQ(pose->activity, "home") << r.id << " " << minute;
      EXPECT_EQ(pose->room, r.home) << r.id;
    }
  }
}

TEST_F(TownResidentsTest, TheGrainSellerIsAtTheStallAsItOpens) {
  const TownResidents town(layout);
  const TownResidentRecord& seller = *town.find(std::string(TownResidents::MARKET_SELLER));
  const TownStopRecord& stall = *stop_doing(seller, TownResidents::MARKET_DUTY);
  EXPECT_EQ(stall.tile, (Cell{62, 28}));
  // An empty room means outdoors. The tile is the lane cell beside the north stall row, because
  // the row itself can't be reached.
  EXPECT_EQ(stall.room, "");
  const std::optional<TownPoseRecord> open = TownResidents::position(seller, 360.0);
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->moving);
  EXPECT_EQ(open->activity, "grain_stall");
  EXPECT_EQ(open->point, (MapPoint{62, 28}));
  // One minute before opening the seller is still walking: departure is set back by the length of
  // the walk so that arrival falls on 360.
  EXPECT_TRUE(TownResidents::position(seller, 359.0)->moving);
  EXPECT_EQ(TownResidents::position(seller, 359.0)->next_activity, "grain_stall");
  // Home again from the stall's closing.
  EXPECT_DOUBLE_EQ(seller.stops.back().depart, 540.0);
  // Home, stall and home again; nothing else is in the seller's day.
  EXPECT_EQ(seller.stops.size(), 3u);
}

TEST_F(TownResidentsTest, AResidentOfNoKindStaysHome) {
  const TownResidents town(layout);
  const TownResidentRecord& weaver = *town.find("home05_1");
  // The single stop is the one at home, with no departure after it, so the same pose holds all day
  // at the house's door.
  EXPECT_EQ(weaver.stops.size(), 1u);
  for (int minute = 0; minute <= 1440; minute += 60) {
    const TownPoseRecord pose = *TownResidents::position(weaver, minute);
    EXPECT_EQ(pose.activity, "home");
    EXPECT_EQ(pose.point, (MapPoint{26, 37}));
  }
}

TEST_F(TownResidentsTest, PosesAtArrivalAndOnTheWay) {
  const TownResidents town(layout);
  for (const TownResidentRecord& r : town.people) {
    for (std::size_t i = 1; i < r.stops.size(); ++i) {
      const TownStopRecord& s = r.stops[i];
      // A walk that begins on arriving here is under way from that minute.
      if (i + 1 < r.stops.size() && r.stops[i + 1].depart <= s.arrive) continue;
      // The minute of arrival already belongs to the stop, not to the walk.
      const TownPoseRecord at = *TownResidents::position(r, s.arrive);
      EXPECT_FALSE(at.moving) << r.id << " " << i;
      EXPECT_EQ(at.activity, s.activity);
      EXPECT_EQ(at.room, s.room);
      EXPECT_DOUBLE_EQ(at.yaw, s.yaw);
      // A walk of no length has no middle to test.
      if (s.arrive <= s.depart) continue;
      // Halfway, the pose tells nothing of the goal in its own activity and room: the room is
      // empty and the goal stands in next_activity and next_room.
      const TownPoseRecord on = *TownResidents::position(r, (s.depart + s.arrive) / 2.0);
      EXPECT_TRUE(on.moving);
      EXPECT_EQ(on.activity, "walking");
      EXPECT_EQ(on.room, "");
      EXPECT_EQ(on.next_activity, s.activity);
      EXPECT_EQ(on.next_room, s.room);
    }
  }
}

TEST_F(TownResidentsTest, ALateArrivalPushesTheNextDepartureBack) {
  TownResidents town(layout);
  // Built by hand and not one of the town's people; the town serves only to find the routes.
  TownResidentRecord r;
  r.stops.push_back(TownResidents::stop({80, 44}, "", "home"));
  town.add_stop(r, TownResidents::stop({86, 44}, "", "on_duty"), 100.0);
  // Six steps at about 1.62 minutes take the resident to 109.7. The way back is asked for at 101,
  // has to wait until 109.7 and ends at about 119.5.
  const double arrival = 100.0 + 6.0 * TownResidents::MINUTES_PER_CELL();
  EXPECT_DOUBLE_EQ(r.stops[1].arrive, arrival);
  town.add_stop(r, TownResidents::stop({80, 44}, "", "home"), 101.0);
  EXPECT_DOUBLE_EQ(r.stops[2].depart, arrival) << "never leaves before arriving";
  EXPECT_DOUBLE_EQ(r.stops[2].arrive, arrival + 6.0 * TownResidents::MINUTES_PER_CELL());
  // Walking east faces east; walking west, west; north, north.
  const TownPoseRecord east = *TownResidents::position(r, 102.5);
  EXPECT_TRUE(east.moving);
  EXPECT_DOUBLE_EQ(east.yaw, PI / 2.0);
  EXPECT_NEAR(east.point.x, 80.0 + 2.5 / TownResidents::MINUTES_PER_CELL(), 1e-9);
  EXPECT_DOUBLE_EQ(east.point.y, 44.0);
  // One minute after the first arrival the walk back has begun, as it started on arriving.
  EXPECT_DOUBLE_EQ(TownResidents::position(r, arrival + 1.0)->yaw, -PI / 2.0);
  TownResidentRecord mine;
  mine.stops.push_back(TownResidents::stop({55, 12}, "", "home"));
  town.add_stop(mine, TownResidents::stop({55, 2}, "", "on_duty"), 0.0);
  // y falls from 12 to 2, which is northwards.
  EXPECT_DOUBLE_EQ(TownResidents::position(mine, 3.0)->yaw, PI);
  // A stop routed over the same ends shares one search.
  EXPECT_EQ(&town.route({80, 44}, {86, 44}), &town.route({80, 44}, {86, 44}));
  EXPECT_FALSE(TownResidents::position(TownResidentRecord{}, 0.0)) << "no stop has begun";
}

TEST_F(TownResidentsTest, BrowsersWorkersAndPupils) {
  const TownResidents town(layout);
  const double mpc = TownResidents::MINUTES_PER_CELL();
  const auto& browsers = TownResidents::BROWSERS();
  for (std::size_t v = 0; v < browsers.size(); ++v) {
    SCOPED_TRACE(browsers[v]);
    const TownResidentRecord& r = *town.find(browsers[v]);
    // The position v decides everything. For v = 4 the round is late and c is 1: browsing at {63,
    // 30}, prices asked from 832 at {65, 32} and from 863 at {66, 32}, a meal from 918 and the way
    // home from 1002. The two minutes per position keep browsers from setting out together.
    const bool early = v < 3;
    const int c = int(v % 3);
    const TownStopRecord& browse = *stop_doing(r, "browse");
    EXPECT_EQ(browse.tile, (Cell{60 + 3 * c, 30}));
    EXPECT_DOUBLE_EQ(browse.yaw, PI);
    const double twice = 2.0 * double(v);
    std::vector<double> requested;
    const VlTownResident& row = *ConfigDB::tables().tbTownResident.get_item(r.id);
    // Work is reached at start_minute, so the departure is that minute less the walk: ten steps
    // mean leaving about 16 minutes earlier.
    if (!r.job.empty())
      requested.push_back(double(row.start_minute) -
                          double(town.layout.route(r.stops[0].tile, r.stops[1].tile).size() - 1) *
                              mpc);
    // Workers browse once their hours end. The others start by their slot, so that slot 1 leaves
    // at 495 + 12 = 507.
    requested.push_back(r.job.empty() ? 495.0 + 12.0 * r.slot : double(row.end_minute));
    requested.push_back((early ? 613 : 824) + twice);
    requested.push_back((early ? 665 : 855) + twice);
    requested.push_back((early ? 728 : 910) + twice);
    requested.push_back((early ? 834 : 994) + twice);
    expect_timed(r, requested);
    // A job puts one more stop ahead of browsing, which moves every later index up by one.
    const std::size_t first_ask = r.job.empty() ? 2 : 3;
    EXPECT_EQ(r.stops[first_ask].tile, (Cell{68 - 3 * c, 32}));
    EXPECT_EQ(r.stops[first_ask + 1].tile, (Cell{60 + 3 * int((v + 1) % 3), 32}));
    EXPECT_EQ(r.stops[first_ask + 2].tile, layout.plots.find("food")->door);
    EXPECT_EQ(r.stops[first_ask + 2].room, "food");
  }
  // Pupils study at the hall, then chat by the well yard from the end of lessons plus 2k.
  const auto& pupils = TownResidents::PUPILS();
  // For k = 3 the pupil leaves the hall at 726 for {18, 32}, then goes home at 845, or on arrival
  // at the well if that is later. Each has a cell of their own there.
  for (std::size_t k = 0; k < pupils.size(); ++k) {
    SCOPED_TRACE(pupils[k]);
    const TownResidentRecord& r = *town.find(pupils[k]);
    ASSERT_EQ(r.stops.size(), 4u);
    EXPECT_EQ(r.stops[1].room, "hall");
    EXPECT_EQ(r.stops[1].activity, "on_duty");
    const TownStopRecord& chat = r.stops[2];
    EXPECT_EQ(chat.activity, "well_chat");
    EXPECT_EQ(chat.tile, (Cell{15 + int(k), 32}));
    EXPECT_DOUBLE_EQ(chat.depart, 720.0 + 2.0 * double(k));
    EXPECT_DOUBLE_EQ(r.stops[3].depart, std::max(chat.arrive, 833.0 + 4.0 * double(k)));
  }
  // The landing's workers by their slot, and the bridge warden at the bridge's foot.
  EXPECT_EQ(town.find("home06_0")->stops[1].tile, (Cell{33, 20}));
  EXPECT_EQ(town.find("home06_1")->stops[1].tile, (Cell{34, 20}));
  EXPECT_EQ(town.find("home01_1")->stops[1].tile, (Cell{32, 20}));
  EXPECT_EQ(town.find("home08_0")->stops[1].tile, (Cell{66, 31})) << "the square";
  EXPECT_EQ(town.find("home12_1")->stops[1].tile, (Cell{33, 49})) << "the garden";
  // A keeper works inside the shop, arriving as the working hours begin.
  const TownResidentRecord& smith = *town.find("home03_0");
  EXPECT_EQ(smith.stops[1].room, "smith");
  // Arrival, not departure, is on the hour here; the departure at 1050 is the end of work.
  EXPECT_DOUBLE_EQ(smith.stops[1].arrive, 480.0);
  EXPECT_DOUBLE_EQ(smith.stops[2].depart, 1050.0);
  // The potter's sister works the kiln, sells at the stall mid-morning and fires again after.
  const TownResidentRecord& glazer = *town.find("home09_1");
  // Home, kiln, stall, kiln and home: the stall interrupts the working day from 616, and work goes
  // on from 818 until 1020.
  ASSERT_EQ(glazer.stops.size(), 5u);
  EXPECT_EQ(glazer.stops[2].activity, "pottery_stall");
  EXPECT_EQ(glazer.stops[2].tile, (Cell{68, 30}));
  EXPECT_DOUBLE_EQ(glazer.stops[2].depart, 616.0);
  EXPECT_EQ(glazer.stops[3].activity, "pottery_kiln");
  EXPECT_EQ(glazer.stops[3].room, "pottery");
  EXPECT_DOUBLE_EQ(glazer.stops[3].depart, 818.0);
  EXPECT_DOUBLE_EQ(glazer.stops[4].depart, 1020.0);
}

// An early browser at the first place, with no job and the first slot of its home.
TEST(TownResidentsExample, AnEarlyBrowserOfTheFirstPlace) {
  // home07_0 loses the job and becomes a browser. home07_1 stops being one, which keeps the number
  // at six and leaves home07_0 first in order.
  testing::VillageScope config(testing::all_of(
      {testing::set_row("vl_tbtownresident", "home07_0", {{"job", ""}, {"is_browser", true}}),
       testing::set_row("vl_tbtownresident", "home07_1", {{"is_browser", false}})}));
  ASSERT_EQ(TownResidents::BROWSERS().front(), "home07_0");
  const TownLayout layout;
  const TownResidents town(layout);
  const TownResidentRecord& r = *town.find("home07_0");
  ASSERT_EQ(r.stops.size(), 6u);
  // Position 0 adds nothing to the early round's times, and slot 0 nothing to 495, so these are
  // the plain base values.
  expect_timed(r, {495, 613, 665, 728, 834});
  EXPECT_DOUBLE_EQ(r.stops[1].depart, 495.0) << "8:15";
  EXPECT_EQ(r.stops[1].tile, (Cell{60, 30}));
  EXPECT_EQ(r.stops[2].tile, (Cell{68, 32}));
  EXPECT_EQ(r.stops[3].tile, (Cell{63, 32}));
  EXPECT_DOUBLE_EQ(r.stops[2].depart, 613.0);
  EXPECT_DOUBLE_EQ(r.stops[3].depart, 665.0);
  EXPECT_DOUBLE_EQ(r.stops[4].depart, 728.0);
  EXPECT_DOUBLE_EQ(r.stops[5].depart, 834.0);
  // The teacher's father no longer browses, and stays home.
  EXPECT_EQ(town.find("home07_1")->stops.size(), 1u);
}

// A whole day minute by minute, with the real layout and table.
TEST_F(TownResidentsTest, ADayMinuteByMinuteKeepsToTheLanes) {
  const TownResidents town(layout);
  std::set<std::string> seen;
  for (const TownResidentRecord& r : town.people) {
    for (int minute = 0; minute <= 1440; ++minute) {
      const std::optional<TownPoseRecord> pose = TownResidents::position(r, minute);
      ASSERT_TRUE(pose) << r.id << " " << minute;
      seen.insert(pose->activity);
      // Indoors only the room's id is checked, because the lane rule is for those outside.
      if (!pose->room.empty()) {
        EXPECT_NE(layout.plots.find(pose->room), nullptr) << pose->room;
        continue;
      }
      // A walker's point lies between two cells. Rounding picks the nearer one, and both have to
      // be lanes.
      const Cell c{int(std::lround(pose->point.x)), int(std::lround(pose->point.y))};
      EXPECT_TRUE(layout.lanes.contains(c))
          << r.id << " at minute " << minute << ": " << c.x << ", " << c.y;
    }
  }
  // Guards against an empty success: a timetable that kept everyone at home would pass the lane
  // check above.
  for (const char* activity : {"home", "grain_stall", "on_duty", "browse", "ask_price", "meal",
                               "well_chat", "pottery_stall", "pottery_kiln", "walking"})
    EXPECT_TRUE(seen.contains(activity)) << activity;
  // Every stop can be reached from every door of the town, and no walk jumps.
  std::set<Cell> tiles;
  for (const TownResidentRecord& r : town.people) {
    // Starts at 1, since the first stop has no path. Each path has to begin at the previous stop's
    // tile, or the walker would jump on setting out.
    for (std::size_t i = 1; i < r.stops.size(); ++i) {
      tiles.insert(r.stops[i].tile);
      EXPECT_FALSE(r.stops[i].path.empty()) << r.id << " " << i;
      EXPECT_EQ(r.stops[i].path.front(),
                (MapPoint{double(r.stops[i - 1].tile.x), double(r.stops[i - 1].tile.y)}));
    }
  }
  // Wider than today's timetable needs: with every door joined to every tile in use, a resident
  // can be given another home without losing a route.
  for (const PlotRecord& p : layout.plots)
    for (const Cell t : tiles)
      EXPECT_FALSE(layout.route(p.door, t).empty()) << p.id << " to " << t.x << ", " << t.y;
}

}  // namespace
}  // namespace vellmar
