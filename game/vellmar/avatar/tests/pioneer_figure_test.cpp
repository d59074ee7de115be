// The avatar's figure each frame: the gait at its cadence, the clip of the job worked at locked
// to its progress, and what the hand holds.
#include <gtest/gtest.h>

#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"

namespace vellmar {
namespace {

using testing::AvatarVillage;

TEST(PioneerFigure, GaitsPlayAtTheirCadenceScaledByThePaceReached) {
  AvatarVillage w;
  w.avatar.sync_figure(0.0);
  EXPECT_EQ(w.body.clip, "Idle");
  EXPECT_EQ(w.body.rate, 1.0);
  w.walk({0.5, 0.5}, 0.05);
  w.avatar.sync_figure(0.0);
  EXPECT_EQ(w.body.clip, "travel/Walk");
  EXPECT_NEAR(w.body.rate, 1.0 * w.avatar.step_fraction(), 1e-12);
  EXPECT_LT(w.avatar.step_fraction(), 1.0) << "still gathering pace";
  w.walk({0.5, 0.5}, 1.0, 1.0 / 60.0, true);
  w.avatar.sync_figure(0.1);
  EXPECT_EQ(w.body.clip, "travel/Run");
  EXPECT_NEAR(w.body.rate, 1.4, 1e-9);
  EXPECT_NEAR(w.body.x, w.at().x, 1e-12);
  EXPECT_NEAR(w.body.height, 0.006, 1e-12);
}

TEST(PioneerFigure, AJobAtASmithyHammersInStepWithItsProgressAndTheHandIsEmpty) {
  AvatarVillage w;
  w.hold("watering_can");
  w.avatar.sync_figure(0.0);
  EXPECT_EQ(w.body.carried, "watering_can") << "the hotbar piece in hand";
  const int site = Land::index({24, 33});
  w.v.add_house(site, "smith");
  const MapPoint at = Land::lot_point(Economy::station(w.v, site) % Land::CELL_COUNT);
  w.put(at);
  w.v.player["hand_batch"] = {{"site", site}, {"item", "hammer"}, {"time", 2.5}, {"duration", 5.0}};
  ASSERT_FALSE(w.avatar._active_work_job().empty());
  w.avatar.sync_figure(0.0);
  EXPECT_EQ(w.body.clip, "work/BuildHammer");
  EXPECT_EQ(w.body.tool, "hammer");
  EXPECT_EQ(w.body.carried, "");
  // Time left 2.5 s of a 1.1 s clip: the phase is -2.5 modulo 1.1.
  EXPECT_NEAR(w.body.position, 0.8, 1e-9);
  w.v.player["hand_batch"]["time"] = 2.2;
  w.avatar.sync_figure(0.0);
  EXPECT_NEAR(w.body.position, 0.0, 1e-9) << "a whole number of clips counts as the start";
  // Away from the station the job no longer shows.
  w.put({18.0, 22.0});
  EXPECT_TRUE(w.avatar._active_work_job().empty());
  w.avatar.sync_figure(0.0);
  EXPECT_EQ(w.body.clip, "Idle");
  EXPECT_EQ(w.body.tool, "");
}

}  // namespace
}  // namespace vellmar
