// The opening journey on the story stage: the best free walk round the avatar, the woods walk
// with its travellers, and the river shot's skiff and four camera set-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"

namespace vellmar::testing {
namespace {

TEST(StageWalk, TheBestFreeWalkLeansTowardThePreferenceAndKeepsTheEarlierOnATie) {
  const MapPoint from{10.0, 10.0};
  struct Case {
    const char* name;
    std::function<bool(MapPoint)> fits;
    engine::Vec3 preferred;
    engine::Vec3 expected;
  };
  const float reach = float(ManorStage::WALK_STRIDE * ManorStage::WALK_STEPS);
  const Case cases[] = {
      // Open ground and no preference: every direction ties, the first (+x) at full reach wins.
      {"open ground", [](MapPoint) { return true; }, {}, {reach, 0.0f, 0.0f}},
      // A preference for +y (map y is the 3D z): the quarter turn direction wins.
      {"a preference", [](MapPoint) { return true; }, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, reach}},
      // A wall 0.5 east cuts every eastward walk short: the first direction that reaches full
      // length runs along the wall (+y), though the westward ones reach as far.
      {"a wall to the east", [](MapPoint p) { return p.x < 10.5; }, {}, {0.0f, 0.0f, reach}},
      // A corridor running west with its end 0.5 east: the short walk east toward the
      // preference beats the long one west away from it.
      {"a preference against the long way",
       [](MapPoint p) { return p.x < 10.5 && std::abs(p.y - 10.0) < 0.05; }, {1.0f, 0.0f, 0.0f},
       {0.48f, 0.0f, 0.0f}},
      // Nothing fits: no walk at all.
      {"nothing free", [](MapPoint) { return false; }, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const engine::Vec3 got = ManorStage::best_walk(from, c.preferred, c.fits);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5) << c.name;
    EXPECT_NEAR(got.y, 0.0f, 1e-9) << c.name;
    EXPECT_NEAR(got.z, c.expected.z, 1e-5) << c.name;
  }
  // A tie within 0.0001 keeps the shorter step: only the first step fits anywhere.
  const engine::Vec3 one = ManorStage::best_walk(
      from, {}, [&](MapPoint p) { return std::hypot(p.x - from.x, p.y - from.y) < 0.2; });
  EXPECT_NEAR(one.x, ManorStage::WALK_STRIDE, 1e-6);
  EXPECT_NEAR(one.z, 0.0, 1e-6);
}

TEST_F(StageTest, TheWoodsWalkThenTheSkiffRowsDownTheBendUnderFourSetUps) {
  stage->approach_coast = [&] { stage->close_stage(); };
  stage->start_south();
  ASSERT_EQ(stage->shot, 1);
  EXPECT_EQ(stage->travel_party.size(), 3u);
  ASSERT_NE(stage->story_ground, nullptr) << "the woods stand on their ground";
  run(1.0);
  ASSERT_NE(stage->hero, nullptr);
  EXPECT_NEAR(stage->hero->position.z, -1.9 + Gait::WALK * stage->seconds, 1e-4);
  EXPECT_NEAR(stage->travel_party[2]->position.z, -2.05 + 1.04 + Gait::WALK * stage->seconds, 1e-4);
  EXPECT_EQ(stage->lens.projection, engine::Camera::Projection::ORTHOGRAPHIC);
  EXPECT_FLOAT_EQ(stage->lens.ortho_height, 4.6f);
  run(ManorStage::WOODS_SHOT - 1.0 + 0.05);
  ASSERT_EQ(stage->shot, 2);
  EXPECT_TRUE(stage->travel_party.empty());
  ASSERT_NE(stage->boat, nullptr);
  struct Moment {
    double t;
    int setup;
    float fov;
  };
  const Moment moments[] = {{0.5, 0, 38.0f}, {2.95, 0, 38.0f}, {3.05, 1, 34.0f}, {5.75, 1, 34.0f},
                            {5.85, 2, 38.0f}, {8.75, 2, 38.0f}, {8.85, 3, 38.0f}, {11.5, 3, 38.0f}};
  for (const Moment& m : moments) {
    run(m.t - stage->seconds);
    EXPECT_EQ(stage->river_setup, m.setup) << m.t;
    EXPECT_FLOAT_EQ(stage->lens.fov_y_degrees, m.fov) << m.t;
    EXPECT_EQ(stage->lens.projection, engine::Camera::Projection::PERSPECTIVE);
    // The skiff follows the river's bend, turned along it.
    const double x = stage->skiff_point.x;
    EXPECT_NEAR(stage->skiff_point.z, 0.42 * StoryTerrain::bend(x), 1e-5) << m.t;
    EXPECT_NEAR(stage->skiff_yaw, -std::atan(0.42 * ManorStage::bend_slope(x)), 1e-6);
  }
  EXPECT_NEAR(stage->skiff_point.x, -5.6 + 11.0 * stage->seconds / ManorStage::VOYAGE_DURATION,
              0.03);
  // The bank camera stands still at its spot above the ground.
  EXPECT_EQ(ManorStage::river_setup_at(3.0), 1);
  EXPECT_EQ(ManorStage::river_setup_at(5.8), 2);
  EXPECT_EQ(ManorStage::river_setup_at(8.8), 3);
}

// The woods' trees and bamboo stand between the camera and the path: they turn see-through round
// the hero and each of his fellow travellers, wherever the walk has taken them.
TEST_F(StageTest, TheWoodsOpenRoundTheHeroAndEveryTraveller) {
  stage->approach_coast = [&] { stage->close_stage(); };
  stage->start_south();
  ASSERT_EQ(stage->travel_party.size(), 3u);
  EXPECT_FALSE(stage->leaf_cutaway().bound().empty()) << "the woods' plants can open";
  for (const double t : {0.3, 1.4, 2.5}) {
    run(t - stage->seconds);
    ASSERT_EQ(stage->shot, 1);
    EXPECT_EQ(stage->leaf_cutaway().circles().size(), 4u) << t;
    EXPECT_TRUE(leaves_open_round(opening_of(*stage->hero))) << t;
    for (std::size_t i = 0; i < stage->travel_party.size(); ++i)
      EXPECT_TRUE(leaves_open_round(opening_of(*stage->travel_party[i]))) << "traveller " << i
                                                                           << " at " << t;
  }
}

}  // namespace
}  // namespace vellmar::testing

namespace vellmar::testing {
namespace {

TEST_F(StageTest, TheArrivalHandsTheWavingGuideToTheVillageWorldWhereSheStands) {
  for (const bool claimed : {true, false}) {
    SCOPED_TRACE(claimed ? "the village keeps her" : "nobody takes her");
    WorldOnlyView view;
    stage->fits = [](MapPoint) { return true; };
    stage->arrival_view = &view;
    stage->begin("intro", engine::Value::object(), &view);
    stage->start_village_arrival();
    ASSERT_EQ(stage->shot, 3);
    GuideActor* guide = stage->arrival.guide.get();
    ASSERT_TRUE(guide && guide->entered());
    EXPECT_EQ(guide->world(), &view.world);
    EXPECT_EQ(view.world.node(guide->root())->parent, view.scene_root())
        << "she stands in the village's root, not the stage's";
    run(ManorStage::ARRIVAL_SHOT - 0.1);
    ASSERT_EQ(stage->mode, "intro");
    const engine::Mat4 before = view.world.global_transform(guide->root());
    std::vector<GuideHandover> handed;
    std::unique_ptr<GuideActor> kept;
    auto c = stage->village_reached.connect([&](GuideHandover h) {
      handed.push_back(h);
      if (claimed) kept = stage->take_handed_guide();
    });
    run(0.2);
    c.disconnect();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(stage->mode, "") << "the stage closed";
    EXPECT_EQ(handed[0].guide, guide);
    EXPECT_DOUBLE_EQ(handed[0].size, ManorStage::ARRIVAL_SIZE);
    EXPECT_EQ(handed[0].lens.projection, engine::Camera::Projection::ORTHOGRAPHIC);
    const engine::Vec3 at = engine::translation_of(handed[0].transform);
    EXPECT_NEAR(engine::length(at - engine::translation_of(before)), 0.0f, 1e-4f)
        << "her global place kept";
    EXPECT_NEAR(ManorStage::yaw_of(handed[0].transform), ManorStage::yaw_of(before), 1e-4);
    if (claimed) {
      ASSERT_EQ(kept.get(), guide);
      EXPECT_TRUE(kept->entered()) << "still standing in the village world";
      EXPECT_NEAR(engine::length(engine::translation_of(view.world.global_transform(kept->root())) - at),
                  0.0f, 1e-4f);
      kept->leave();
    }
    EXPECT_EQ(view.world.node_count(), 1u) << "nothing else of the stage is left in the village";
  }
}

}  // namespace
}  // namespace vellmar::testing
