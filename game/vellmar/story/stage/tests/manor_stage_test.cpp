// The story stage: opening a scene on a world of its own or the village's, closing it mid-scene,
// the village clock and the birth's midnight, the press-release click, the pauses under the fan
// and the dawn save, the shots' curtain and ends, and the plants' instanced batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"

namespace vellmar::testing {
namespace {

TEST_F(StageTest, OpeningAModeGivesItsWorldLightsLensAndHero) {
  struct Case {
    const char* mode;
    bool shadows;
    engine::Color background;
  };
  // Each mode begins without closing the one before, so begin has to replace an open scene by
  // itself.
  for (const Case c : {Case{"home", false, {0, 0, 0, 1}}, Case{"birth", true, {0, 0, 0, 1}},
                       Case{"intro", true, engine::Color::rgb8(0xBFD0CB)}}) {
    SCOPED_TRACE(c.mode);
    stage->begin(c.mode, engine::Value::object());
    ASSERT_NE(stage->scene, nullptr);
    EXPECT_TRUE(stage->scene->own_world());
    EXPECT_TRUE(stage->visible());
    engine::World& w = *stage->world();
    // These are the full daylight values: the rescue's woods reach the same 0.57 ambient and 0.64
    // sun when their daylight is 1.
    EXPECT_EQ(w.environment.background, c.background);
    EXPECT_EQ(w.environment.ambient, engine::Color::rgb8(0xE4E7E9));
    EXPECT_FLOAT_EQ(w.environment.ambient_energy, 0.57f);
    ASSERT_NE(stage->stage_sun(), nullptr);
    EXPECT_EQ(stage->stage_sun()->color, engine::Color::rgb8(0xFFEFCC));
    EXPECT_FLOAT_EQ(stage->stage_sun()->energy, 0.64f);
    EXPECT_EQ(stage->stage_sun()->shadows, c.shadows);
    EXPECT_FLOAT_EQ(stage->stage_sun()->max_distance, 38.0f);
    // Only the journey is outdoors and goes without the indoor environment.
    EXPECT_EQ(stage->indoor_environment != nullptr, std::string(c.mode) != "intro");
    EXPECT_FLOAT_EQ(stage->lens.near_plane, 0.024f);
    EXPECT_FLOAT_EQ(stage->lens.fov_y_degrees, 40.0f);
    ASSERT_TRUE(stage->hero && stage->hero->entered());
    EXPECT_TRUE(stage->hero->village_lighting);
    EXPECT_EQ(stage->hint->visible(), std::string(c.mode) == "home");
    EXPECT_EQ(stage->caption->visible(), std::string(c.mode) == "home");
    // The text is set in every mode, even where the hint stays hidden.
    EXPECT_EQ(stage->hint->text(), engine::tr("WORLD_APPROACH"));
  }
}

TEST_F(StageTest, TheVillageClockWrapsIsStoredOnceAndTheBirthIsLitAsMidnight) {
  village.clock = 0.5;
  stage->set_village_clock(0.5);
  home();
  ASSERT_NE(stage->room_lighting, nullptr);
  EXPECT_NEAR(stage->room_lighting->daylight, 1.0, 1e-9) << "noon";
  // Counts how often the lighting has been worked out, which shows whether a call did any work.
  const int applied = stage->room_lighting->applied;
  // Whole days are dropped: 1.25 becomes 0.25, a new value, so the light is applied once more.
  stage->set_village_clock(1.25);
  EXPECT_NEAR(stage->village_clock, 0.25, 1e-12);
  EXPECT_EQ(stage->room_lighting->applied, applied + 1);
  stage->set_village_clock(0.25);
  EXPECT_EQ(stage->room_lighting->applied, applied + 1) << "the same clock changes nothing";
  // A negative clock wraps upward, -0.25 to 0.75, and does not stay below zero.
  stage->set_village_clock(-0.25);
  EXPECT_NEAR(stage->village_clock, 0.75, 1e-12);
  // The birth happens at midnight whatever the clock.
  stage->set_village_clock(0.5);
  stage->play_birth(nullptr);
  // The pointer is checked and read again, since the birth is a new scene with its own lighting to
  // look at.
  ASSERT_NE(stage->room_lighting, nullptr);
  EXPECT_EQ(stage->room_lighting->lamplight, 1.0);
  EXPECT_TRUE(stage->room_lighting->lit);
  // The new clock is stored for later scenes but leaves the birth's lamplight alone.
  stage->set_village_clock(0.6);
  EXPECT_EQ(stage->room_lighting->lamplight, 1.0);
  EXPECT_NEAR(stage->village_clock, 0.6, 1e-12);
}

TEST_F(StageTest, ClosingMidSceneSilencesOpensTheLidsAndGivesTheFigureBack) {
  home();
  // Neither playing the rescue nor closing it may change this count, as the end of each pass
  // checks.
  const std::size_t cached = stage->mesh_cache.size();
  EXPECT_GE(cached, 3u) << "the room, the chest, the lamp and its flames";
  for (const bool shown_before : {true, false}) {
    SCOPED_TRACE(shown_before ? "shown before" : "hidden before");
    // The view lives for one pass only, so the stage must have let go of its world before the pass
    // ends.
    WorldOnlyView view;
    view.world.node(view.figure)->visible = shown_before;
    stage->play_rescue(engine::Value::object(), &view, false);
    ASSERT_EQ(stage->outdoor, &view);
    EXPECT_FALSE(view.world.node(view.figure)->visible) << "hidden for the scene";
    EXPECT_EQ(stage->world(), &view.world);
    ASSERT_NE(stage->story_audio, nullptr);
    // Held weakly, so that the test does not itself keep the emitter alive.
    const std::weak_ptr<void> emitter = stage->story_audio->tracker().token();
    // Half-closed lids, a caption and a black cover are put up by hand so that closing has
    // something to undo.
    stage->set_closure(0.6);
    stage->caption->show();
    stage->shot_black->show();
    run(0.5);
    stage->close_stage();
    frame(0.0);
    EXPECT_TRUE(emitter.expired()) << "the emitter goes, and its sounds with it";
    EXPECT_EQ(stage->story_audio, nullptr);
    EXPECT_FALSE(stage->caption->visible());
    EXPECT_FALSE(stage->shot_black->visible());
    EXPECT_EQ(stage->closure, 0.0);
    EXPECT_FALSE(stage->eyelids->visible());
    EXPECT_EQ(view.world.node(view.figure)->visible, shown_before);
    EXPECT_EQ(stage->live_figure, 0u);
    // An empty mode and a shot of -1 mean that no scene is open.
    EXPECT_EQ(stage->mode, "");
    EXPECT_EQ(stage->shot, -1);
    EXPECT_FALSE(stage->visible());
    EXPECT_EQ(stage->scene, nullptr);
    EXPECT_EQ(stage->hero, nullptr);
    // The one node is the player's figure, which the view added itself.
    EXPECT_EQ(view.world.node_count(), 1u) << "nothing of the stage is left in the village";
    EXPECT_EQ(stage->mesh_cache.size(), cached);
  }
  // The cache serves the next home without building again.
  const int built = stage->meshes_built;
  // Shows that the counter moves at all; otherwise the equality after the next home would prove
  // nothing.
  EXPECT_GT(built, 0);
  home();
  EXPECT_EQ(stage->meshes_built, built);
  // A scene by the shore closed mid-shot leaves its sea silent, as the birth's close does its
  // rain: the last level each ambience was asked for is 0.
  std::map<std::string, double> level;
  stage->prologue.ambience = [&](std::string_view id, double amount) {
    level[std::string(id)] = amount;
  };
  stage->start_south();
  run(0.5);
  // The level must be heard above 0 first, because looking up an absent name in the map also gives
  // 0.
  ASSERT_GT(level["amb_sea"], 0.0) << "the woods by the sea";
  stage->close_stage();
  // Read with no frame in between, so close_stage itself must do the silencing.
  EXPECT_EQ(level["amb_sea"], 0.0);
  stage->play_birth(nullptr);
  run(0.5);
  ASSERT_GT(level["amb_rain"], 0.0) << "the rain at the window";
  stage->close_stage();
  EXPECT_EQ(level["amb_rain"], 0.0);
  EXPECT_EQ(level["amb_sea"], 0.0);
}

TEST_F(StageTest, AClickIsAReleaseWithinNinePixelsOfItsPressThatWasNotCancelled) {
  home();
  // A free spot of the floor, in the middle of the room.
  const engine::ui::vec2 at = on_screen({0.25f, 0.45f});
  struct Case {
    const char* name;
    engine::ui::vec2 release;
    bool cancelled;
    bool clicks;
  };
  // The limit is a straight distance and includes nine itself. The drag moves 7 across and 6 down,
  // each under nine, but the square root of 85 is about 9.22, so it is no click.
  for (const Case c : {Case{"still", at, false, true},
                       Case{"nine pixels", at + engine::ui::vec2{9.0f, 0.0f}, false, true},
                       Case{"a drag", at + engine::ui::vec2{7.0f, 6.0f}, false, false},
                       Case{"cancelled", at, true, false}}) {
    SCOPED_TRACE(c.name);
    stage->click_walk.clear();
    const int before = stage->clicks;
    stage->press_at(at);
    stage->release_at(c.release, c.cancelled);
    EXPECT_EQ(stage->clicks, before + (c.clicks ? 1 : 0));
    EXPECT_EQ(stage->click_walk.active(), c.clicks);
    // The press is forgotten after every release, whether or not it counted, so it cannot pair
    // with a later one.
    EXPECT_FALSE(stage->walk_press.has_value());
  }
  // A real press and release over the stage walk there; with the controls off they do nothing.
  stage->click_walk.clear();
  press_at(at);
  EXPECT_TRUE(stage->click_walk.active());
  stage->click_walk.clear();
  stage->set_controls_enabled(false);
  press_at(at);
  EXPECT_FALSE(stage->click_walk.active());
  stage->set_controls_enabled(true);
  // A click on the desk is out of reach: the hero stays.
  press_at(on_screen({-0.1f, -0.75f}));
  EXPECT_FALSE(stage->click_walk.active());
}

TEST_F(StageTest, NothingAdvancesUnderTheFanOrWhileTheDawnSaveIsAwaited) {
  home();
  stage->begin_bed_rest();
  ASSERT_EQ(stage->mode, "bed_rest");
  run(0.5);
  const double at = stage->seconds;
  // The tolerance allows for about one frame of 1/60 s.
  EXPECT_NEAR(at, 0.5, 0.02);
  stage->waiting_for_checkpoint = true;
  run(1.0);
  // Compared exactly, because the clock must not be touched at all while the save is awaited.
  EXPECT_EQ(stage->seconds, at);
  stage->waiting_for_checkpoint = false;
  stage->fan->travel("home", [] {});
  run(0.3);
  EXPECT_EQ(stage->seconds, at) << "the fan covers the stage";
  // Long enough for the fan to fold away and leave some time for the rest to go on.
  run(3.0);
  EXPECT_FALSE(stage->fan->visible());
  EXPECT_GT(stage->seconds, at + 0.1) << "and the rest went on once it folded away";
}

TEST_F(StageTest, TheJourneysShotsFadeThroughBlackAndEndAtTheCoast) {
  int coast = 0;
  // The hook closes the stage itself, which is why the mode is empty at the end.
  stage->approach_coast = [&] {
    ++coast;
    stage->close_stage();
  };
  stage->start_south();
  ASSERT_EQ(stage->mode, "intro");
  EXPECT_EQ(stage->shot, 1);
  EXPECT_DOUBLE_EQ(stage->shot_length(), ManorStage::WOODS_SHOT);
  // A frame of no length shows the first instant, before the fade has begun to lift.
  frame(0.0);
  EXPECT_TRUE(stage->shot_black->visible());
  EXPECT_FLOAT_EQ(stage->shot_black->color().a, 1.0f) << "the woods open from black";
  run(1.0);
  EXPECT_FALSE(stage->shot_black->visible());
  run(1.5);
  EXPECT_TRUE(stage->shot_black->visible()) << "fading out before the river";
  EXPECT_GT(stage->shot_black->color().a, 0.0f);
  // The waits add up to 2.85 s, by which time the second shot has started.
  run(0.35);
  EXPECT_EQ(stage->shot, 2);
  EXPECT_DOUBLE_EQ(stage->shot_length(), ManorStage::RIVER_SHOT);
  // Runs past the river's end, so the count of 1 also shows that later frames do not call the hook
  // again.
  run(ManorStage::RIVER_SHOT + 0.1);
  EXPECT_EQ(coast, 1);
  EXPECT_EQ(stage->mode, "");
}

TEST_F(StageTest, TheRescueCoversTwiceWithTheFanAndWakesTheHeroInBed) {
  home(false);
  std::vector<bool> rests;
  std::vector<std::string> done;
  stage->rest_transition.connect([&](bool a) { rests.push_back(a); });
  stage->finished.connect([&](std::string s) { done.push_back(s); });
  stage->play_rescue(engine::Value::object(), nullptr, false);
  EXPECT_EQ(stage->mode, "rescue");
  EXPECT_TRUE(stage->indoor_rescue) << "begun in the home";
  EXPECT_EQ(rests, std::vector<bool>{true});
  run(ManorStage::RESCUE_LENGTHS[0] + 0.05);
  EXPECT_TRUE(stage->fan->visible());
  EXPECT_EQ(stage->fan->destination, "home");
  run(1.0);
  EXPECT_EQ(stage->shot, 1) << "the litter";
  EXPECT_TRUE(stage->indoor_rescue);
  // Ends when the rescue reports itself finished, which comes before the waking is over; the
  // second loop waits for the home.
  for (int i = 0; i < 600 && done.empty(); ++i) frame(1.0 / 60);
  EXPECT_EQ(stage->fan->destination, "room");
  EXPECT_EQ(done, std::vector<std::string>{"rescue"});
  EXPECT_EQ(stage->mode, "waking");
  EXPECT_EQ(stage->closure, 0.0);
  EXPECT_FALSE(stage->eyelids->visible());
  for (int i = 0; i < 600 && stage->mode != "home"; ++i) frame(1.0 / 60);
  EXPECT_EQ(stage->mode, "home");
  // Two fans and a waking pass between them, yet rest is signalled just once on and once off. The
  // outer parentheses keep the macro from splitting its arguments at the list's comma.
  EXPECT_EQ(rests, (std::vector<bool>{true, false}));
}

TEST_F(StageTest, PlantsAreOneInstancedDrawPerMeshAndDepthBandAndMeshesAreBuiltOnce) {
  stage->begin("intro", engine::Value::object());
  stage->set_decor("woods");
  ManorStage::PlantGroups groups;
  // Bands of five units along z: 0.5 and 4.9 share band 0, 5.1 is band 1, -0.1 band -1; a
  // second variant is a mesh of its own.
  for (const float z : {0.5f, 4.9f, 5.1f, -0.1f})
    stage->group_plant(groups, "bush", {1.0f, 0.0f, z}, 0, 1.2f);
  stage->group_plant(groups, "bush", {2.0f, 0.0f, 0.5f}, 1);
  // Three bands of the first variant and one of the second. The band is rounded down, so -0.1 / 5
  // gives -1; cutting toward zero would put that plant in band 0 with its neighbours.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ((groups[{"kit/bush/0", 0}].transforms.size()), 2u);
  EXPECT_EQ((groups[{"kit/bush/0", 1}].transforms.size()), 1u);
  EXPECT_EQ((groups[{"kit/bush/0", -1}].transforms.size()), 1u);
  // Read once grouping is done, so the last check covers both the making of the batches and the
  // whole second scene.
  const int built = stage->meshes_built;
  stage->add_plant_batches(groups);
  // Emptied by the call, so the same groups can be filled again below without bringing back the
  // first set's plants.
  EXPECT_TRUE(groups.empty());
  engine::World& w = *stage->world();
  std::vector<int> counts;
  w.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.kind == engine::Node3D::Kind::MULTIMESH && n.parent == stage->decor && n.multimesh)
      counts.push_back(n.multimesh->drawn_count());
    (void)id;
  });
  // Sorted because the order in which the world visits its nodes is not what is being tested. Five
  // plants give four draws.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 2}));
  // A new scene and a new set reuse every mesh already made.
  stage->close_stage();
  stage->begin("intro", engine::Value::object());
  stage->set_decor("woods");
  stage->group_plant(groups, "bush", {1.0f, 0.0f, 0.5f}, 0);
  stage->add_plant_batches(groups);
  EXPECT_EQ(stage->meshes_built, built);
}

}  // namespace
}  // namespace vellmar::testing
