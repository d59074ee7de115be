// The manor home: the walkable floor at its shrunk and grown edges, sliding along the bed, the
// marks' captions in each input mode and their interact command, the bed rest's timings and
// its cancel, the waking from open and from shut eyes with the dawn's crow, and the letter's
// pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/label.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"

namespace vellmar::testing {
namespace {

constexpr double K = ManorStage::ROOM_SCALE;

TEST(ManorHome, TheFloorShrinksAndTheFurnitureGrowsByTheWalkersBody) {
  const double c = ManorStage::CLEARANCE;
  EXPECT_NEAR(c, 0.105 * (1.0 / K - 1.0), 1e-12);
  const ManorStage::Area& f = ManorStage::WALKABLE;
  const ManorStage::Area& bed = ManorStage::BLOCKED[0];
  const double e = 0.002;
  const double mid_z = 0.3;  // clear of every piece along the floor's left and right edges
  struct Case {
    const char* name;
    double x, z;  // room units
    bool valid;
  };
  const Case cases[] = {
      {"the middle of the room", 0.2, 0.5, true},
      {"inside the shrunk left edge", f.x + c + e, mid_z, true},
      {"on the floor but within the body of the wall", f.x + c - e, mid_z, false},
      {"inside the shrunk right edge", f.x + f.w - c - e, mid_z, true},
      {"past the right edge", f.x + f.w - c + e, mid_z, false},
      {"inside the shrunk front edge", 0.2, f.z + f.d - c - e, true},
      {"past the front edge", 0.2, f.z + f.d - c + e, false},
      {"just clear of the bed's grown side", bed.x + bed.w + c + e, -0.5, true},
      {"within the bed's grown side", bed.x + bed.w + c - e, -0.5, false},
      {"just clear of the bed's grown foot", -1.45, bed.z + bed.d + c + e, true},
      {"within the bed's grown foot", -1.45, bed.z + bed.d + c - e, false},
      {"on the chest", 1.3, 0.1, false},
      {"outside the room", 3.0, 0.0, false},
  };
  for (const Case& t : cases)
    EXPECT_EQ(ManorStage::valid_home_point({float(t.x * K), float(t.z * K)}), t.valid) << t.name;
  // The marks the hero reaches stand on valid floor or within reach of it.
  EXPECT_TRUE(ManorStage::valid_home_point({ManorStage::BEDSIDE.x, ManorStage::BEDSIDE.z}));
  EXPECT_TRUE(ManorStage::valid_home_point({ManorStage::THRESHOLD.x, ManorStage::THRESHOLD.z}));
}

TEST_F(StageTest, WalkingDiagonallyIntoTheBedsCornerSlidesAlongItsEdge) {
  home();
  // Beside the bed's foot-side corner, pushing toward it along both room axes at once.
  const ManorStage::Area& bed = ManorStage::BLOCKED[0];
  const double c = ManorStage::CLEARANCE;
  const engine::Vec2 start{float((bed.x + bed.w + c + 0.05) * K),
                           float((bed.z + bed.d + c + 0.02) * K)};
  ASSERT_TRUE(ManorStage::valid_home_point(start));
  stand_at(start);
  // Screen input for the room direction (-1, 0, -1): left on the screen is -x +z, up is -x -z.
  stick = {0.0f, -1.0f};
  run(1.0);
  const engine::Vec2 end = stage->hero_point();
  EXPECT_TRUE(ManorStage::valid_home_point(end));
  const float moved = std::hypot(end.x - start.x, end.y - start.y);
  EXPECT_GT(moved, 0.3f) << "slid on instead of stopping at the corner";
  EXPECT_EQ(stage->motion, "Walk");
  stick = {0.0f, 0.0f};
  frame();
  EXPECT_EQ(stage->motion, "Idle");
}

TEST_F(StageTest, TheCaptionNamesThePlaceOrTheMarksActionInTheInputsWords) {
  home();
  stand_at({0.2f * float(K), 0.5f * float(K)});
  EXPECT_EQ(stage->active_mark, "");
  EXPECT_EQ(stage->caption->text(), engine::tr("LOCATION_MANOR"));
  const std::string bed = engine::tr("MANOR_ACTION_BED");
  struct Case {
    game::Controls::Mode mode;
    std::string hint;
  };
  for (const Case& c :
       {Case{game::Controls::KEYBOARD, engine::tr("INPUT_RIGHT")}, Case{game::Controls::PAD, "A"},
        Case{game::Controls::TOUCH, engine::tr("INPUT_INTERACT_BUTTON")}}) {
    switch_to(c.mode);
    stand_at(mark(2));
    EXPECT_EQ(stage->active_mark, "bed");
    EXPECT_EQ(stage->caption->text(), c.hint + "  " + bed);
  }
  switch_to(game::Controls::KEYBOARD);
  // The first mark in order wins where two reach.
  stand_at(mark(0));
  EXPECT_EQ(stage->active_mark, "workbench");
}

TEST_F(StageTest, InteractActsOnTheMarkAndTheBedWaitsForTheSleepRule) {
  home();
  int bench = 0, door = 0, chest = 0;
  stage->workbench_requested.connect([&] { ++bench; });
  stage->exit_requested.connect([&] { ++door; });
  stage->chest_requested.connect([&] { ++chest; });
  stand_at(mark(0));
  key(engine::KEY_X);
  stand_at(mark(3));
  key(engine::KEY_X);
  stand_at(mark(1));
  key(engine::KEY_X);
  EXPECT_EQ(bench, 1);
  EXPECT_EQ(chest, 1);
  EXPECT_EQ(door, 1);
  stand_at({0.2f * float(K), 0.5f * float(K)});
  key(engine::KEY_X);
  EXPECT_EQ(bench + chest + door, 3) << "nothing without a mark";
  // Sleep refused: the bed does nothing and keeps offering itself.
  bool allowed = false;
  stage->can_begin_bed_rest = [&] { return allowed; };
  stand_at(mark(2));
  key(engine::KEY_X);
  EXPECT_EQ(stage->mode, "home");
  EXPECT_EQ(stage->active_mark, "bed");
  allowed = true;
  key(engine::KEY_X);
  EXPECT_EQ(stage->mode, "bed_rest");
}

TEST_F(StageTest, BedRestClimbsInClosesTheEyesAndAsksForTheNightOnce) {
  home();
  int asked = 0;
  std::vector<bool> rests;
  stage->bed_requested.connect([&] { ++asked; });
  stage->rest_transition.connect([&](bool a) { rests.push_back(a); });
  stage->begin_bed_rest();
  EXPECT_EQ(rests, std::vector<bool>{true});
  const double dt = 0.01;
  run(1.0, dt);
  EXPECT_NEAR(stage->bed_progress, 1.0 / ManorStage::GET_IN_TIME, 0.02);
  EXPECT_EQ(stage->closure, 0.0);
  EXPECT_FALSE(stage->eyelids->visible());
  run(0.56, dt);  // 1.56 s: in bed, the eyes start closing
  EXPECT_EQ(stage->bed_progress, 1.0);
  EXPECT_GT(stage->closure, 0.0);
  EXPECT_LT(stage->closure, 0.05);
  run(0.86, dt);  // 2.42 s: shut
  EXPECT_EQ(stage->closure, 1.0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(stage->mode, "bed_rest");
  run(0.25, dt);  // 2.67 s
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(stage->mode, "waking");
  run(3.0, dt);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(stage->mode, "home");
  EXPECT_EQ(rests, (std::vector<bool>{true, false}));
  EXPECT_TRUE(stage->controls_enabled);
}

TEST_F(StageTest, TheHeldPieceIsPutAwayInBedAndBackInHandOnceUp) {
  home();
  stage->show_carried("watering_can");
  const std::string held = stage->hero->carried_key;
  ASSERT_FALSE(held.empty());
  // Lying down, asleep and waking: empty hands, even when the hotbar changes meanwhile.
  stage->begin_bed_rest();
  EXPECT_EQ(stage->hero->carried_key, "");
  run(ManorStage::CLOSE_TIME + 0.3, 0.01);
  ASSERT_EQ(stage->mode, "waking");
  EXPECT_EQ(stage->hero->carried_key, "");
  stage->show_carried("watering_can");
  EXPECT_EQ(stage->hero->carried_key, "");
  run(3.0, 0.01);
  ASSERT_EQ(stage->mode, "home");
  EXPECT_EQ(stage->hero->carried_key, held);
  EXPECT_EQ(stage->carried(), "watering_can");
  // Getting up before the eyes shut brings it back too.
  stage->begin_bed_rest();
  run(1.0, 0.01);
  key(engine::KEY_W);
  ASSERT_EQ(stage->mode, "bed_cancel");
  EXPECT_EQ(stage->hero->carried_key, "");
  run(1.5, 0.01);
  ASSERT_EQ(stage->mode, "home");
  EXPECT_EQ(stage->hero->carried_key, held);
}

TEST_F(StageTest, WGetsUpBeforeTheEyesAreShutAndNothingCancelsOnceTheyAre) {
  home();
  int asked = 0;
  stage->bed_requested.connect([&] { ++asked; });
  stage->begin_bed_rest();
  run(2.0, 0.01);
  const double progress = stage->bed_progress, closure = stage->closure;
  EXPECT_EQ(progress, 1.0);
  EXPECT_GT(closure, 0.3);
  key(engine::KEY_W);
  EXPECT_EQ(stage->mode, "bed_cancel");
  EXPECT_EQ(stage->cancel_from, progress);
  EXPECT_EQ(stage->wake_start, closure);
  run(0.38 + 0.01, 0.01);
  EXPECT_EQ(stage->closure, 0.0) << "the eyes reopen from where they were";
  run(0.88 * progress - 0.45, 0.01);
  EXPECT_EQ(stage->mode, "bed_cancel");
  run(0.1, 0.01);
  EXPECT_EQ(stage->mode, "home");
  EXPECT_EQ(asked, 0);
  // Shut eyes: no key gets the hero up.
  stage->begin_bed_rest();
  run(ManorStage::CLOSE_TIME + 0.02, 0.01);
  ASSERT_EQ(stage->closure, 1.0);
  for (int k : {engine::KEY_W, engine::KEY_A, engine::KEY_E, engine::KEY_ESCAPE}) key(k);
  EXPECT_EQ(stage->mode, "bed_rest");
  run(0.3, 0.01);
  EXPECT_EQ(asked, 1);
}

TEST_F(StageTest, WakingFromOpenEyesShowsNoLidsAndFromShutOnesOpensThemQuickly) {
  home();
  int crows = 0;
  stage->dawn_revealed.connect([&] { ++crows; });
  stage->wake_at_bed(0.0);
  for (int i = 0; i < 120; ++i) {
    frame(1.0 / 60);
    EXPECT_FALSE(stage->eyelids->visible());
  }
  EXPECT_EQ(crows, 0) << "no night was confirmed";
  EXPECT_EQ(stage->mode, "home");
  // A night's sleep confirmed: one crow on the first frame, the lids open within 0.38 s.
  stage->dawn_crow_pending = true;
  stage->wake_at_bed(1.0);
  EXPECT_EQ(stage->closure, 1.0);
  EXPECT_FALSE(stage->caption->visible());
  frame(0.01);
  EXPECT_EQ(crows, 1);
  EXPECT_FALSE(stage->dawn_crow_pending);
  run(0.36, 0.01);
  EXPECT_GT(stage->closure, 0.0);
  run(0.03, 0.01);
  EXPECT_EQ(stage->closure, 0.0);
  EXPECT_FALSE(stage->eyelids->visible());
  EXPECT_EQ(stage->mode, "waking") << "lying a while longer";
  run(ManorStage::OPEN_TIME, 0.01);
  EXPECT_EQ(stage->mode, "home");
  EXPECT_EQ(crows, 1);
  // The hero stands beside the bed facing the door again.
  EXPECT_NEAR(stage->hero->position.x, ManorStage::BEDSIDE.x, 1e-5);
  EXPECT_NEAR(stage->hero->position.z, ManorStage::BEDSIDE.z, 1e-5);
}

TEST_F(StageTest, TheHomeOpensAtTheBedOrTheDoorAndWalksToAClickedPoint) {
  home(false);
  EXPECT_NEAR(stage->hero->position.x, ManorStage::THRESHOLD.x, 1e-6);
  EXPECT_NEAR(stage->hero->yaw, 3.14159265, 1e-5) << "facing into the room";
  EXPECT_EQ(stage->lens.projection, engine::Camera::Projection::ORTHOGRAPHIC);
  EXPECT_NEAR(stage->lens.ortho_height, stage->home_camera_size(), 1e-5);
  // A wide window: 4 x 0.92; a tall one grows with its height.
  EXPECT_NEAR(stage->home_camera_size(), 4.0 * 0.92, 1e-5);
  stage->set_size({390.0f, 844.0f});
  EXPECT_NEAR(stage->home_camera_size(), 5.15 * 844.0 / 390.0 * 0.92, 1e-4);
  stage->set_size({1280.0f, 720.0f});
  // Walk to the bed's side by the lattice, around nothing, and stop there.
  ASSERT_TRUE(stage->walk_to({ManorStage::BEDSIDE.x, ManorStage::BEDSIDE.z}));
  EXPECT_FALSE(stage->walk_to({1.3f * float(K), 0.1f * float(K)})) << "onto the chest";
  ASSERT_TRUE(stage->walk_to({ManorStage::BEDSIDE.x, ManorStage::BEDSIDE.z}));
  run(4.0);
  const engine::Vec2 at = stage->hero_point();
  EXPECT_LT(std::hypot(at.x - ManorStage::BEDSIDE.x, at.y - ManorStage::BEDSIDE.z), 0.05f);
  EXPECT_EQ(stage->active_mark, "bed");
}

TEST(ManorHome, TheLetterShowsItsMapElseThePaperElseAPlainSheet) {
  struct Case {
    bool map, paper;
    ManorStage::LetterLook look;
  };
  for (const Case c : {Case{true, true, ManorStage::LetterLook::MAP},
                       Case{false, true, ManorStage::LetterLook::PAPER},
                       Case{false, false, ManorStage::LetterLook::PLAIN}}) {
    std::vector<std::string> asked;
    const auto look = ManorStage::letter_look([&](std::string_view path) {
      asked.emplace_back(path);
      return path == ManorStage::LETTER_PICTURE ? c.map : c.paper;
    });
    EXPECT_EQ(look, c.look);
    EXPECT_EQ(asked.front(), std::string(ManorStage::LETTER_PICTURE));
  }
}

}  // namespace
}  // namespace vellmar::testing
