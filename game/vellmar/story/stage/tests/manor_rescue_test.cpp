// The rescue: the collapse where the hero stands (the home, the village, the mountain woods) under
// its own camera, the litter carried by the guide and a villager gripping its rails, the woods lit
// by the hour, and the waking in bed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/pose_hooks.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"

namespace vellmar::testing {
namespace {

using Projection = engine::Camera::Projection;

engine::Vec3 world_point(engine::World& w, engine::NodeId n) {
  return engine::translation_of(w.global_transform(n));
}

// The tolerance holds for each axis by itself, not for the distance between the points, and a
// failure on one axis still reports the others.
void expect_near(engine::Vec3 a, engine::Vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The tests share a village view to play in and a list that gathers the name passed with each
// finished signal. The list is not cleared between scenes played in one test.
struct RescueTest : StageTest {
  WorldOnlyView view;
  std::vector<std::string> done;
  RescueTest() {
    stage->finished.connect([this](std::string s) { done.push_back(s); });
  }
  // Frames until the litter shot has opened behind the fan.
  void run_to_litter() {
    // The extra 0.02 s carries the clock just past the end of the collapse. Both loops stop after
    // 600 frames, ten seconds, so a stage that never moves on gives a failed check and not a hang.
    // The second wait matters because the stage's time stands still while the fan is visible.
    run(ManorStage::RESCUE_LENGTHS[0] + 0.02);
    for (int i = 0; i < 600 && stage->shot != 1; ++i) frame(1.0 / 60);
    ASSERT_EQ(stage->shot, 1);
    ASSERT_TRUE(stage->fan);
    for (int i = 0; i < 600 && stage->fan->visible(); ++i) frame(1.0 / 60);
  }
};

TEST_F(RescueTest, TheCollapsePlaysWhereTheHeroStandsUnderItsOwnCamera) {
  struct Case {
    const char* where;
    Projection projection;
    // Zero for the perspective case, which has no such size to check.
    float settled_size;  // the orthographic size the camera closes to
  };
  for (const Case c : {Case{"home", Projection::ORTHOGRAPHIC, 1.7f},
                       Case{"village", Projection::ORTHOGRAPHIC, 1.43f},
                       Case{"mountain", Projection::PERSPECTIVE, 0.0f}}) {
    SCOPED_TRACE(c.where);
    const std::string where = c.where;
    engine::Vec3 room_point, lamp;
    // The hero's place and the lamp's are read before the scene starts, because play_rescue shifts
    // the room and its lighting.
    if (where == "home") {
      home(false);
      stand_at({0.4f, 0.3f});
      stage->hero->yaw = 0.9f;
      room_point = stage->hero->position;
      ASSERT_TRUE(stage->room_lighting);
      lamp = stage->room_lighting->lamp_position;
      stage->play_rescue(engine::Value::object(), nullptr, false);
    } else if (where == "village") {
      // The turn is applied before the translation, so the figure turns on its own spot and stays
      // at 12, 20.
      view.world.set_transform(view.figure, engine::multiply(engine::translation({12.0f, 0.1f, 20.0f}),
                                                             engine::rotation(0.6f, {0, 1, 0})));
      stage->play_rescue(engine::Value::object(), &view, false);
    } else {
      stage->play_rescue(engine::Value::object(), nullptr, true);  // as the scene calls it
    }
    // A frame of no length brings the scene up with its clock at zero, so the lens can still be
    // compared with the village camera it starts from.
    frame(0.0);
    ASSERT_EQ(stage->mode, "rescue");
    ASSERT_EQ(stage->shot, 0);
    EXPECT_EQ(stage->indoor_rescue, where == "home");
    EXPECT_EQ(stage->outdoor != nullptr, where == "village") << "only the village plays on its world";
    EXPECT_EQ(stage->story_ground != nullptr, where == "mountain") << "the woods far away";
    // Taken anew for each case: in the village this is the view's world, otherwise one the stage
    // owns.
    engine::World& w = *stage->world();
    ASSERT_TRUE(stage->pose);
    EXPECT_EQ(stage->pose->gesture, "collapse");
    if (where == "home") {
      // The room moves so that the hero, at the stage's origin, stands where he stood.
      expect_near(world_point(w, stage->decor), -room_point, 1e-5f, "room shifted");
      ASSERT_TRUE(stage->room_lighting);
      expect_near(stage->room_lighting->lamp_position, lamp - room_point, 1e-4f, "its lamp with it");
      EXPECT_NEAR(stage->hero->yaw, 0.9f, 1e-6f) << "he falls the way he faced";
    }
    if (where == "village") {
      EXPECT_NEAR(stage->hero->yaw, 0.6f, 1e-4f) << "the figure's yaw";
      EXPECT_NEAR(stage->lens.position.x, view.camera.position.x, 1e-3f) << "leaves the village camera";
      EXPECT_NEAR(stage->lens.position.y, view.camera.position.y, 1e-3f);
    }
    // 0.7 s and then 0.2 s put the two checks at 0.7 and 0.9 s, on either side of the moment the
    // eyes close.
    run(0.7);
    EXPECT_EQ(stage->hero->eye_pose, "open");
    run(0.2);
    EXPECT_EQ(stage->hero->eye_pose, "closed") << "the eyes close after 0.78 s";
    // The pose runs on the stage's own clock, so the fall and the camera cannot drift apart.
    EXPECT_NEAR(stage->pose->time, float(stage->seconds), 1e-5f);
    run(2.0);
    EXPECT_EQ(stage->lens.projection, c.projection);
    if (c.settled_size > 0.0f) EXPECT_NEAR(stage->lens.ortho_height, c.settled_size, 1e-3f);
    // Measured from the stage's node and not from a fixed point, so one check serves both the
    // scenes at the origin and the one at the village figure.
    const engine::Vec3 aim = world_point(w, stage->stage) + engine::Vec3{0.0f, 0.17f, 0.0f};
    expect_near(stage->lens.target, aim, 2e-3f, "the aim sinks with the hero");
    // The three cases share one stage, so each must be closed before the next begins.
    stage->close_stage();
    frame(0.0);
  }
}

TEST_F(RescueTest, TheVillageFallCameraStandsBehindTheHeroOrHighWhereNoBodyFits) {
  view.world.set_transform(view.figure, engine::multiply(engine::translation({12.0f, 0.1f, 20.0f}),
                                                         engine::rotation(1.0f, {0, 1, 0})));
  std::vector<MapPoint> asked;
  for (const bool room : {true, false}) {
    SCOPED_TRACE(room ? "room behind" : "no room behind");
    // Stands in for the village's test of free ground and records every point asked about. A map
    // point's y is the world's z.
    stage->fits = [&, room](MapPoint p) {
      asked.push_back(p);
      return room;
    };
    stage->play_rescue(engine::Value::object(), &view, false);
    // The offset {1.25, 0.89, 0.7} turned about y by the figure's yaw of 1. With c = 0.540 and s =
    // 0.841 it becomes about {1.264, 0.89, -0.674}, so the point asked about is near 13.264,
    // 19.326.
    const double c = std::cos(1.0), s = std::sin(1.0);
    const engine::Vec3 behind{float(1.25 * c + 0.7 * s), 0.89f, float(-1.25 * s + 0.7 * c)};
    ASSERT_FALSE(asked.empty());
    EXPECT_NEAR(asked.back().x, 12.0 + behind.x, 1e-4);
    EXPECT_NEAR(asked.back().y, 20.0 + behind.z, 1e-4);
    // The high offset used when nothing fits is fixed and does not turn with the hero.
    expect_near(stage->rescue.fall_camera_offset, room ? behind : engine::Vec3{1.2f, 1.6f, 1.2f},
                1e-5f, "fall offset");
    stage->close_stage();
  }
}

TEST_F(RescueTest, TheLitterIsCarriedAcrossTheRoomIntoTheSameBed) {
  home(false);
  stand_at({0.4f, 0.3f});
  stage->play_rescue(engine::Value::object(), nullptr, false);
  run_to_litter();
  ManorStage::Rescue& r = stage->rescue;
  EXPECT_TRUE(stage->indoor_rescue);
  EXPECT_DOUBLE_EQ(r.speed, ManorStage::CARRY_INDOORS);
  ASSERT_TRUE(r.guide && r.villager && r.litter);
  engine::World& w = *stage->world();
  // She carries without her ledger and its pose; both hold the rails at their ends.
  EXPECT_FALSE(w.node(r.guide->ledger())->visible);
  EXPECT_FALSE(r.guide->guide_pose()->active);
  // Each hand is brought into the litter's own frame, so the check holds wherever the litter has
  // been carried. Both bearers face the same way, so their left hands share the +x rail and only
  // the end, the sign of z, differs.
  for (auto [grip, front] : {std::pair{r.guide_grip.get(), 1.0f}, std::pair{r.villager_grip.get(), -1.0f}}) {
    ASSERT_TRUE(grip);
    EXPECT_EQ(grip->gesture, "litter_grip");
    const engine::Mat4 litter = w.global_transform(r.litter);
    const engine::Mat4 local_left = engine::multiply(engine::inverse(litter), w.global_transform(grip->left_grip));
    const engine::Mat4 local_right = engine::multiply(engine::inverse(litter), w.global_transform(grip->right_grip));
    expect_near(engine::translation_of(local_left), {ManorSets::RAIL_X, 0.0f, front * ManorSets::HANDLE_Z}, 1e-5f, "left hand");
    expect_near(engine::translation_of(local_right), {-ManorSets::RAIL_X, 0.0f, front * ManorSets::HANDLE_Z}, 1e-5f, "right hand");
  }
  EXPECT_EQ(r.guide->motion, "Walk");
  EXPECT_EQ(r.villager->motion, "Walk");
  EXPECT_EQ(stage->hero->eye_pose, "closed");
  // The distance is checked against the time the stage counted, not the second asked for.
  const float start_x = r.guide->position.x;
  const double t0 = stage->seconds;
  run(1.0);
  // Toward -x at 0.32 a second, the guide in front.
  EXPECT_NEAR(start_x - r.guide->position.x, 0.32 * (stage->seconds - t0), 1e-3);
  EXPECT_NEAR(r.guide->position.z, 0.42f, 1e-5f);
  EXPECT_NEAR(r.guide->position.x - r.villager->position.x, -2.0f * ManorSets::HANDLE_Z, 1e-4f);
  // A yaw of 0 faces +z, so a quarter turn the negative way faces -x.
  EXPECT_NEAR(r.guide->yaw, float(-std::numbers::pi / 2.0), 1e-6f) << "facing the way they go";
  // The hero lies on his back along the litter: his up runs backward, against the carrying way.
  const engine::Mat4 lying = w.global_transform(stage->hero_pivot);
  // Subtracting the transformed origin cancels the pivot's position and leaves only its up
  // direction.
  const engine::Vec3 up = engine::transform_point(lying, {0, 1, 0}) - engine::transform_point(lying, {});
  expect_near(up, {1.0f, 0.0f, 0.0f}, 1e-4f, "head toward +x");
  EXPECT_NEAR(stage->lens.ortho_height, 1.43f, 1e-5f);
  // Stops on the very frame that signals the end, while the hero is still waking and not yet up.
  for (int i = 0; i < 900 && done.empty(); ++i) frame(1.0 / 60);
  EXPECT_EQ(stage->fan->destination, "room");
  EXPECT_EQ(done, std::vector<std::string>{"rescue"});
  EXPECT_EQ(stage->mode, "waking");
  EXPECT_EQ(stage->closure, 0.0) << "wakes with the eyes open";
  EXPECT_FALSE(stage->rescue.guide) << "the bearers leave with their shot";
}

TEST_F(RescueTest, OutdoorsTheLitterCrossesTheWoodsLitByTheHour) {
  struct Case {
    double clock;
    double daylight;
  };
  for (const Case c : {Case{0.5, 1.0}, Case{0.0, 0.0}, Case{0.25, 0.5}, Case{0.9, 0.0}}) {
    SCOPED_TRACE(c.clock);
    stage->set_village_clock(c.clock);
    // The view is passed in, yet only the collapse plays in its world; by the litter shot the
    // stage has let go of it.
    stage->play_rescue(engine::Value::object(), &view, false);
    run_to_litter();
    EXPECT_FALSE(stage->indoor_rescue);
    EXPECT_NE(stage->story_ground, nullptr) << "the woods";
    EXPECT_EQ(stage->outdoor, nullptr) << "a world of its own";
    EXPECT_NEAR(stage->rescue.daylight, c.daylight, 1e-9);
    engine::World& w = *stage->world();
    const float d = float(c.daylight);
    // Light is mixed in a straight line between night and day. At clock 0.25 daylight is 0.5, so
    // the energy is 0.445 and the ambient red is (156 + 36) / 255, about 0.753.
    EXPECT_NEAR(w.environment.ambient_energy, 0.32f + 0.25f * d, 1e-5f);
    EXPECT_NEAR(w.environment.ambient.r, (0x9C + (0xE4 - 0x9C) * d) / 255.0f, 1e-4f);
    ASSERT_NE(stage->stage_sun(), nullptr);
    EXPECT_NEAR(stage->stage_sun()->energy, 0.23f + 0.41f * d, 1e-5f);
    EXPECT_NEAR(stage->stage_sun()->color.b, (0xEF + (0xCC - 0xEF) * d) / 255.0f, 1e-4f);
    ManorStage::Rescue& r = stage->rescue;
    EXPECT_DOUBLE_EQ(r.speed, ManorStage::CARRY_OUTDOORS);
    const double t0 = stage->seconds;
    const float z0 = r.guide->position.z;
    run(1.0);
    EXPECT_NEAR(r.guide->position.z - z0, 0.66 * (stage->seconds - t0), 1e-3) << "toward +z";
    EXPECT_NEAR(r.guide->position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.guide->yaw, 0.0f, 1e-6f);
    // Waits on the mode and not on the finished list, which from the second case on already holds
    // an entry and would end the loop at once.
    for (int i = 0; i < 900 && stage->mode == "rescue"; ++i) frame(1.0 / 60);
    EXPECT_EQ(stage->mode, "waking") << "in bed at home";
    EXPECT_EQ(stage->closure, 0.0);
    stage->close_stage();
    frame(0.0);
  }
}

}  // namespace
}  // namespace vellmar::testing
