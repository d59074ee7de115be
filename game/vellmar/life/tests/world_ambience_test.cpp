// Ambient sound: update pacing, levels per place, winter silence and night calls by the river.
#include "game/vellmar/life/world_ambience.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

// A land of grass with one water cell at (10, 20).
Land one_pond() {
  Land land;
  // Every cell is set, so the single water cell is the only thing that can give a river level.
  land.ground.fill(Land::GRASS);
  land.ground[static_cast<std::size_t>(Land::index({10, 20}))] = Land::WATER;
  return land;
}

TEST(RiverLevel, FullAtTheWaterFallingToNothingSixCellsOff) {
  const Land land = one_pond();
  struct Case {
    double dx, level, tolerance;
  };
  // The level is full up to half a cell and zero from six cells on. The values between fit a
  // smoothstep: at 2.0 cells the progress is 1.5 / 5.5 = 0.273, which leaves about 0.82.
  for (const Case c : {Case{0.0, 1.0, 0.0}, Case{0.5, 1.0, 0.0}, Case{2.0, 0.82, 0.01},
                       Case{3.0, 0.57, 0.01}, Case{6.0, 0.0, 0.0}, Case{9.0, 0.0, 0.0}}) {
    EXPECT_NEAR(WorldAmbience::river_level(land, {10.0 + c.dx, 20.0}), c.level, c.tolerance)
        << c.dx;
  }
  Land dry = land;
  dry.ground[static_cast<std::size_t>(Land::index({10, 20}))] = Land::DRY;  // a dry channel
  EXPECT_EQ(WorldAmbience::river_level(dry, {10.0, 20.0}), 0.0);
}

class AmbienceTest : public testing::StockTest {
 protected:
  AmbienceTest() {
    ambience.rng.seed(5);
    // Keeps the last level per bed and counts the calls, so a test can tell a bed set to 0 from a
    // bed that was not touched.
    ambience.bed = [this](std::string_view id, double level) {
      beds[std::string(id)] = level;
      ++bed_calls;
    };
    ambience.call = [this](std::string_view cue, SoundPoint) { calls.push_back(std::string(cue)); };
    // The scene points at the fixture's village, so later changes to its day, clock or land are
    // seen without setting the scene again.
    scene.sim = &village;
  }
  // A day of the season whose weather at 23:00 is below `rain` (or above it, when `wet`).
  void night_in(std::int64_t season, double rain, bool wet = false) {
    for (std::int64_t day = 1; day < 400; ++day) {
      village.day = day;
      village.clock = 23.0 / 24.0;
      if (Calendar::season(day) != season) continue;
      // Read after day and clock are set, since the strength is taken from the village. On success
      // the village is left standing at the night that was found.
      const double r = precipitation_strength(village);
      if (wet ? r >= rain : r < rain) return;
    }
    FAIL() << "no such night";
  }
  void by_the_pond(double dx) {
    village.land = one_pond();
    scene.place.kind = AmbiencePlace::VILLAGE;
    scene.place.anchor = SoundPoint{};
    // The point lies dx cells along x from the pond's water cell at (10, 20).
    scene.place.village_point = {10.0 + dx, 20.0};
  }
  WorldAmbience ambience;
  AmbienceScene scene;
  std::map<std::string, double> beds;
  int bed_calls = 0;
  std::vector<std::string> calls;
};

TEST_F(AmbienceTest, UpdatesComeEveryQuarterSecondOfFrameTime) {
  struct Case {
    double frame;
    int frames, updates;
  };
  // After an update the wait starts again at 0.25 s and the overshoot is not carried over. With
  // frames of 0.1 s updates fall on frames 1, 4 and 7, so nine frames give three.
  for (const Case c : {Case{0.1, 9, 3}, Case{0.3, 4, 4}, Case{0.05, 10, 2}}) {
    ambience.until_update = 0.0;
    bed_calls = 0;
    for (int f = 0; f < c.frames; ++f) ambience.tick(scene, c.frame);
    // One update sets each of the four beds once.
    EXPECT_EQ(bed_calls, 4 * c.updates) << c.frame;
  }
}

TEST_F(AmbienceTest, TheCoastalWatchWithoutATravellerHearsTheSea) {
  night_in(0, 0.0001);
  // Only the day of the search is kept; the clock moves to noon, which is why the rain is read
  // again below.
  village.clock = 0.5;
  scene.coastal_watch = true;
  scene.place.kind = AmbiencePlace::COASTAL_WATCH;
  // A call is due at once, so the empty list further down shows that this scene makes none, not
  // that the timer was still running.
  ambience.until_call = 0.0;
  std::array<double, 4> levels{};
  ambience.set_location(scene, levels);
  const double rain = precipitation_strength(village);
  EXPECT_DOUBLE_EQ(levels[2], 0.38);
  // The sea takes 0.48 of its own level from the first bed, and rain takes up to 0.6 of what is
  // left. On a dry day that is 1 - 0.48 * 0.38 = 0.8176.
  EXPECT_NEAR(levels[0], (1.0 - 0.48 * 0.38) * (1.0 - 0.6 * rain), 1e-12);
  EXPECT_NEAR(1.0 - 0.48 * 0.38, 0.82, 0.003);
  EXPECT_TRUE(calls.empty());
  scene.place.traveller_z = 9.0;
  ambience.set_location(scene, levels);
  EXPECT_DOUBLE_EQ(levels[2], 1.0);
  scene.place.traveller_z = -14.0;
  ambience.set_location(scene, levels);
  EXPECT_DOUBLE_EQ(levels[2], 0.0);
}

TEST_F(AmbienceTest, RiverBanksCallFrogsFartherOffCricketsAndWinterIsSilent) {
  struct Case {
    std::int64_t season;
    double dx;
    const char* call;
  };
  // By the table above the river level is 0.82 at 2 cells and 0.57 at 3, so the change from frog
  // to cricket lies between those two.
  for (const Case c :
       {Case{1, 0.0, "frog"}, Case{1, 2.0, "frog"}, Case{1, 3.0, "cricket"}, Case{3, 0.0, ""}}) {
    night_in(c.season, 0.25);
    by_the_pond(c.dx);
    calls.clear();
    ambience.until_call = 0.0;
    std::array<double, 4> levels{};
    ambience.set_location(scene, levels);
    // The timer is set anew even in winter, when no call is made. The wait varies, so only its
    // bounds are checked.
    EXPECT_GE(ambience.until_call, 7.5);
    EXPECT_LE(ambience.until_call, 15.0);
    if (*c.call) {
      ASSERT_EQ(calls.size(), 1u) << c.dx;
      EXPECT_EQ(calls[0], c.call) << c.dx;
    } else {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(levels[3], 0.0);
    }
  }
}

TEST_F(AmbienceTest, WinterSnowMakesNoRainSound) {
  night_in(3, 2.0);  // the first winter night, whatever falls
  // Nine cells off, the river level is 0, so the first bed stays at exactly 1.0 unless the snow
  // were counted as rain.
  by_the_pond(9.0);
  std::array<double, 4> levels{};
  ambience.set_location(scene, levels);
  EXPECT_EQ(levels[3], 0.0);
  EXPECT_DOUBLE_EQ(levels[0], 1.0);
}

TEST_F(AmbienceTest, TheCatalogueHoldsTheBedsAndACoveredSceneFadesThem) {
  by_the_pond(0.0);
  village.clock = 0.5;
  // A frame of 0.3 s is longer than the 0.25 s wait, so each tick in this test is due for an
  // update.
  ambience.tick(scene, 0.3);
  const double river = beds.at("amb_river");
  EXPECT_GT(river, 0.9);
  scene.catalog_open = true;
  bed_calls = 0;
  ambience.tick(scene, 0.3);
  // An open catalogue sends nothing at all, so the beds keep their last levels; the travel fan
  // below instead sends each bed a 0.
  EXPECT_EQ(bed_calls, 0);
  scene.catalog_open = false;
  scene.travel_fan_visible = true;
  ambience.tick(scene, 0.3);
  for (std::string_view id : WorldAmbience::BEDS) EXPECT_EQ(beds.at(std::string(id)), 0.0);
  scene.travel_fan_visible = false;
  scene.place = AmbiencePlace{};
  scene.place.kind = AmbiencePlace::TOWN;
  scene.place.anchor = SoundPoint{};
  scene.place.in_room = true;
  ambience.tick(scene, 0.3);
  for (std::string_view id : WorldAmbience::BEDS) EXPECT_EQ(beds.at(std::string(id)), 0.0);
}

}  // namespace
}  // namespace vellmar
