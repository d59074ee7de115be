// The town's visit over a real village and the real town ground: a second start rebuilds
// nothing and begins at the gate or the mine mouth, a still frame moves nothing, the arrival
// story west of the gate, the way home taken at the frame's end, a talk that holds the town still
// while the camera frames the pair, a spread arrival and closing in the middle of it, and the
// showcase's day over a world without street navigation.
#include "game/vellmar/town/stage/town_stage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/pose_hooks.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stream.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

struct TownVisit : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  engine::ThreadPool pool{0};  // the browser build has no threads: the ground comes in slices
#else
  engine::ThreadPool pool{1};
#endif
  TownVisit() { village.player["training"] = "guided"; }
  // Frames of a sixtieth until the ground around the player is in. Each frame first lets the
  // one worker finish the chunk it holds (a job queued behind it ends after it), so the frames
  // are those of any machine, however busy.
  void settle(TownStage& town) {
    for (int i = 0; i < 20000 && (town.streaming->task_running() ||
                                 !town.streaming->chunk_queue().empty());
         ++i) {
      pool.submit([] {}).wait();
      town.tick(1.0 / 60.0);
    }
  }
};

TEST_F(TownVisit, ASecondStartRebuildsNothingAndBeginsAtTheGateOrTheMineMouth) {
  // The arrival story (due west of the gate, the mine mouth too) would frame its cast instead.
  Quests::mark_story_seen(village, "S02");
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_TRUE(town.initialized);
  EXPECT_TRUE(town.visible);
  EXPECT_EQ(town.position_2d, TownStage::ARRIVAL);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // In slices, the ring's first chunk may also be finished and installed within the same call.
  EXPECT_GE(town.terrain->banks.size(), 9u) << "the visible chunks at once";
  EXPECT_LE(town.terrain->banks.size(), 10u);
#else
  EXPECT_EQ(town.terrain->banks.size(), 9u) << "the visible chunks at once";
#endif
  EXPECT_NEAR(town.camera.focus.x, 86.0, 1e-9);
  EXPECT_NEAR(town.camera.focus.z, 44.0, 1e-9);
  EXPECT_DOUBLE_EQ(town.camera.span, 10.4);
  const TownLayout* layout = town.layout.get();
  const Terrain* terrain = town.terrain.get();
  settle(town);
  const std::size_t built = town.terrain->banks.size();
  struct Case {
    bool at_mine_mouth;
    MapPoint at;
  };
  for (const Case c : {Case{true, TownStage::MINE_MOUTH}, Case{false, TownStage::ARRIVAL}}) {
    town.position_2d = {30, 30};
    town.click_walk.points = {{31, 30}, {32, 30}};
    town.close();
    EXPECT_FALSE(town.visible);
    town.start(village, false, c.at_mine_mouth);
    EXPECT_EQ(town.layout.get(), layout);
    EXPECT_EQ(town.terrain.get(), terrain);
    EXPECT_EQ(town.position_2d, c.at);
    EXPECT_FALSE(town.click_walk.active());
    EXPECT_NEAR(town.camera.focus.x, c.at.x, 1e-9) << "the camera snaps";
  }
  EXPECT_GT(town.terrain->banks.size(), built) << "the mine mouth streams its own chunks";
  const std::size_t after = town.terrain->banks.size();
  town.close();
  town.start(village, false, false);
  EXPECT_EQ(town.terrain->banks.size(), after) << "back at the gate: nothing is built again";
  EXPECT_EQ(town.starts, 4);
}

TEST_F(TownVisit, AStillFrameMovesNothingAndTheArrivalStoryWaitsForX815) {
  TownStage town(pool);
  village.clock = 0.5;
  town.start(village, false, false);
  const glm::dvec3 focus = town.camera.focus;
  const double seconds = town.seconds;
  town.tick(0.0);
  EXPECT_EQ(town.position_2d, TownStage::ARRIVAL);
  EXPECT_EQ(town.camera.focus, focus);
  EXPECT_EQ(town.seconds, seconds);
  EXPECT_DOUBLE_EQ(town.seconds, TownStage::START_SECONDS);
  EXPECT_EQ(town.light.night, 0.0) << "light is set for the first picture";
  // Walking west: the story waits until x 81.5.
  for (double x : {85.0, 83.0, 81.6}) {
    town.position_2d = {x, 44};
    town.tick(0.016);
    EXPECT_FALSE(Quests::story_seen(village, "S02")) << x;
  }
  town.position_2d = {81.5, 44};
  town.tick(0.016);
  EXPECT_TRUE(Quests::story_seen(village, "S02"));
}

TEST_F(TownVisit, TheWayHomeIsTakenLastAfterTheFramesCameraStreamAndWheel) {
  Quests::mark_story_seen(village, "S02");
  TownStage town(pool);
  town.start(village, false, false);
  settle(town);
  // Screen right and down is the town's east: from the gate onto the trail's last column.
  town.movement = [] { return engine::ui::vec2{0.70710678f, 0.70710678f}; };
  struct Seen {
    glm::dvec3 focus;
    bool streamed;
    double wheel, seconds;
  };
  std::optional<Seen> at_exit;
  engine::Tracker links;
  town.home_requested.connect(links, [&] {
    at_exit = Seen{town.camera.focus, !town.streaming->streamed_bounds().empty(),
                   town.wheel_angle, town.seconds};
  });
  glm::dvec3 focus_before;
  std::size_t prompts = 0;
  for (int i = 0; i < 600 && !at_exit; ++i) {
    focus_before = town.camera.focus;
    // An empty streamed view is filled again only by this frame's stream.
    town.streaming->reset_bounds();
    town.tick(1.0 / 60.0);
    if (!at_exit) ++prompts;
  }
  ASSERT_TRUE(at_exit) << "the hero reached the trail's end";
  EXPECT_EQ(TownLayout::cell_from(town.position_2d.x, town.position_2d.y).x, TownWalk::HOME_COLUMN);
  EXPECT_NE(at_exit->focus, focus_before) << "the camera followed the step before the exit";
  EXPECT_TRUE(at_exit->streamed) << "the ground was streamed for this frame's view";
  const double turned = std::fmod(at_exit->seconds * TownStage::WHEEL_TURN, 2.0 * std::numbers::pi);
  EXPECT_NEAR(at_exit->wheel, turned, 1e-9) << "the wheel turned this frame";
  EXPECT_GT(prompts, 0u);
  // The frame ended there: one way home asked, and no more on the frames after.
  int asked = 0;
  town.home_requested.connect(links, [&] { ++asked; });
  town.tick(1.0 / 60.0);
  EXPECT_EQ(asked, 0);
}

TEST_F(TownVisit, ATalkHoldsTheTownStillAndTheCameraFramesThePair) {
  TownStage town(pool);
  town.start(village, false, false);
  town.speaker_id = 4;
  const glm::dvec3 hero{86, town.height_at(TownStage::ARRIVAL), 44};
  town.partner_point = hero + TownCamera::right() * 10.0;  // far aside
  town.say("早，吃了吗？");
  ASSERT_TRUE(town.controls_blocked());
  const double clock = village.clock, seconds = town.seconds;
  // The village scene runs only the conversation view while the controls are held.
  for (int i = 0; i < 30; ++i) town.update_conversation_view(1.0 / 60.0);
  ASSERT_TRUE(town.talk_frame);
  EXPECT_TRUE(town.talk_frame->talking) << "half a second in: the fourth character";
  for (int i = 0; i < 210; ++i) town.update_conversation_view(1.0 / 60.0);
  EXPECT_EQ(village.clock, clock);
  EXPECT_EQ(town.seconds, seconds);
  EXPECT_EQ(town.camera.framing, TownCamera::Framing::TALK);
  EXPECT_GT(town.camera.span, 5.3) << "wide enough for a partner far aside";
  const double across = std::abs(glm::dot(*town.partner_point - town.camera.focus,
                                          TownCamera::right()));
  EXPECT_LE(across, town.camera.span * town.aspect() / 2.0);
  EXPECT_NEAR(town.talk.speech_seconds, 6 * 0.145 + 0.35, 1e-12);
  EXPECT_EQ(town.talk.speech_elapsed, town.talk.speech_seconds) << "capped at the line's end";
  EXPECT_FALSE(town.talk_frame) << "the speech is over: nothing moves";
  // Closing ends the talk; the next visit frames the player again.
  town.close();
  EXPECT_EQ(town.speaker_id, -1);
  EXPECT_FALSE(town.controls_blocked());
  town.start(village, false, false);
  EXPECT_EQ(town.camera.framing, TownCamera::Framing::OUTDOORS);
}

TEST_F(TownVisit, ACloseUpMovesItsCutAwaysWhileTheCameraMovesAndNotAtRest) {
  TownStage town(pool);
  town.start(village, false, false);
  const glm::dvec3 hero{86, town.height_at(TownStage::ARRIVAL), 44};
  const int sends = town.foliage_cutaway.sends();
  town.speaker_id = 4;
  town.partner_point = hero + TownCamera::right() * 2.0;
  town.say("早。");
  town.update_conversation_view(1.0 / 60.0);
  EXPECT_GT(town.foliage_cutaway.sends(), sends) << "the talk's circles follow the easing camera";
  // The hero, the partner and the drawn residents in the picture: one circle each.
  EXPECT_GE(town.foliage_cutaway.circles().size(), 2u) << "at least the hero and the partner";
  for (int i = 0; i < 2000 && town.camera_pose(false, 1.0 / 60.0); ++i) {
  }
  const int rested = town.foliage_cutaway.sends();
  EXPECT_FALSE(town.camera_pose(false, 1.0 / 60.0));
  EXPECT_EQ(town.foliage_cutaway.sends(), rested) << "a pose at rest updates nothing";
  // A story's close-up opens wider circles than a talk's around the same people (on screen the
  // radius also scales with the camera's span).
  const float talk_radius = town.foliage_cutaway.circles().front().radius;
  const double talk_span = town.camera.span;
  town.end_conversation();
  town.playing_story = true;
  town.story_points = {hero + TownCamera::right() * 2.0};
  town.camera_pose(true);
  ASSERT_EQ(town.camera.framing, TownCamera::Framing::STORY);
  EXPECT_GE(town.foliage_cutaway.circles().size(), 1u) << "at least the hero";
  EXPECT_NEAR(town.foliage_cutaway.circles().front().radius / talk_radius,
              (TownStage::STORY_CUTAWAY / town.camera.span) / (TownStage::TALK_CUTAWAY / talk_span),
              0.02);
}

TEST_F(TownVisit, TheGateHunterWatchesThePlayerAndStoryWalkersLeaveAlongTheirPath) {
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_NE(town.gate_hunter, nullptr);
  // The player a step and a half ahead of him, a little to one side.
  const Actor& hunter = *town.gate_hunter;
  const float bearing = hunter.yaw + 0.4f;
  town.position_2d = {hunter.position.x + 1.5 * std::sin(bearing),
                      hunter.position.z + 1.5 * std::cos(bearing)};
  const float goal = Gaze::glance_angle({hunter.position.x, hunter.position.z}, hunter.yaw,
                                        {float(town.position_2d.x), float(town.position_2d.y)});
  ASSERT_NE(goal, 0.0f);
  for (int i = 0; i < 60; ++i) town.tick(1.0 / 60.0);
  ASSERT_NE(town.gate_hunter->gaze(), nullptr) << "the hunter glances each frame";
  EXPECT_NEAR(town.gate_hunter->gaze()->yaw, goal, 0.01f) << "his eyes follow the player";
  ASSERT_TRUE(town.enter_room("home05"));
  for (int i = 0; i < 240; ++i) town.tick(1.0 / 60.0);
  EXPECT_NEAR(town.gate_hunter->gaze()->yaw, 0.0f, 0.01f) << "inside, he looks at nothing";
  town.leave_room(false);

  // A figure walks off at the walking pace along its path and goes at the end of it.
  town.position_2d = TownStage::ARRIVAL;
  town.camera_pose(true);
  auto walker = std::make_unique<Actor>();
  walker->position = {86.0f, 0.0f, 44.0f};
  town.walk_off(std::move(walker), {{86.0, 45.0}, {85.0, 45.0}});
  ASSERT_EQ(town.departing_actors.size(), 1u);
  const engine::NodeId root = town.departing_actors[0].figure->root();
  EXPECT_TRUE(town.world.alive(root)) << "the figure is in the streets";
  for (int i = 0; i < 60; ++i) town.tick(1.0 / 60.0);
  ASSERT_EQ(town.departing_actors.size(), 1u);
  const engine::Vec3 at = town.departing_actors[0].figure->position;
  EXPECT_NEAR(at.z, 44.0 + TownStage::WALK_OFF_SPEED, 1e-3) << "a second at the walking pace";
  EXPECT_NEAR(at.x, 86.0, 1e-3);
  // The tall foliage turns see-through around it as around the hero, at its centre.
  const auto clears = [&](engine::Vec3 c) {
    const std::vector<engine::Vec3> centres = cutaway_centers(town);
    return std::any_of(centres.begin(), centres.end(), [&](const engine::Vec3& p) {
      const engine::Vec3 d = p - c;
      return d.x * d.x + d.y * d.y + d.z * d.z < 1e-8f;
    });
  };
  EXPECT_TRUE(clears(town.departing_actors[0].figure->position +
                     engine::Vec3{0.0f, float(0.6 * ResidentsView::FIGURE_HEIGHT), 0.0f}));
  // So does a story's cast member, at its marker, while the marker shows.
  engine::Node3D mark;
  mark.transform = engine::compose({40.0f, 0.3f, 30.0f}, engine::Mat4{}, {1.0f, 1.0f, 1.0f});
  town.story_actors["cast"].marker = town.world.add(std::move(mark));
  EXPECT_TRUE(clears({40.0f, 0.3f, 30.0f}));
  town.world.node(town.story_actors["cast"].marker)->visible = false;
  EXPECT_FALSE(clears({40.0f, 0.3f, 30.0f}));
  town.world.node(town.story_actors["cast"].marker)->visible = true;
  for (int i = 0; i < 240 && !town.departing_actors.empty(); ++i) town.tick(1.0 / 60.0);
  EXPECT_TRUE(town.departing_actors.empty()) << "gone at the path's end";
  EXPECT_FALSE(town.world.alive(root));
  // One heading far off goes once out of view, long before its path ends; closing the town takes
  // the rest.
  auto far_walker = std::make_unique<Actor>();
  far_walker->position = {86.0f, 0.0f, 44.0f};
  town.walk_off(std::move(far_walker), {{86.0, 400.0}});
  int frames = 0;
  while (!town.departing_actors.empty() && frames < 60 * 120) {
    town.tick(1.0 / 60.0);
    ++frames;
  }
  EXPECT_TRUE(town.departing_actors.empty());
  EXPECT_LT(frames, 60 * 60) << "out of view within a minute";
  town.walk_off(std::make_unique<Actor>(), {{86.0, 45.0}});
  town.close();
  EXPECT_TRUE(town.departing_actors.empty());
  EXPECT_TRUE(town.story_actors.empty());
}

TEST_F(TownVisit, StreetPetsShowOnlyNearThePictureAndACloseUpAtRestLeavesThem) {
  Quests::mark_story_seen(village, "S02");
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_EQ(town.pets.size(), 6u);
  // The pets rest where they stand, so that only the camera moves.
  for (StreetPet* pet : town.pets) pet->rest = 1e9;
  const auto shown = [&town](const StreetPet* pet) {
    const engine::Node3D* root = town.world.node(pet->root());
    return root != nullptr && root->visible;
  };
  const StreetPet* cat = town.pets[0];
  ASSERT_NE(town.world.node(cat->root()), nullptr);
  const MapPoint at = cat->point();
  const glm::dvec3 right = TownCamera::right();
  const double edge = town.zoom / 2.0 * town.aspect();  // the picture's half width
  struct Case {
    const char* where;
    double beyond;  // how far the cat lies past the right edge of the picture
    bool shown;
  };
  for (const Case& c : {Case{"1.1 past the edge", 1.1, false}, Case{"0.9 past the edge", 0.9, true},
                        Case{"in the middle", -edge, true}, Case{"1.1 past it again", 1.1, false}}) {
    SCOPED_TRACE(c.where);
    // The camera follows the player over the town's own frames until it rests on him.
    town.position_2d = {at.x - right.x * (edge + c.beyond), at.y - right.z * (edge + c.beyond)};
    for (int i = 0; i < 600; ++i) town.tick(1.0 / 60.0);
    ASSERT_FALSE(town.playing_story);
    ASSERT_NEAR(town.camera.focus.x, town.position_2d.x, 1e-9);
    EXPECT_EQ(shown(cat), c.shown);
  }
  // A talk's close-up at rest moves nothing, the pets' visibility included.
  town.position_2d = at;
  for (int i = 0; i < 600; ++i) town.tick(1.0 / 60.0);
  ASSERT_TRUE(shown(cat));
  town.speaker_id = 4;
  town.partner_point = glm::dvec3{at.x, town.height_at(at), at.y} + right;
  town.say("早。");
  glm::dvec3 before{-1.0};
  for (int i = 0; i < 2000 && town.camera.focus != before; ++i) {
    before = town.camera.focus;
    town.update_conversation_view(1.0 / 60.0);
  }
  ASSERT_EQ(town.camera.framing, TownCamera::Framing::TALK);
  town.world.node(cat->root())->visible = false;
  for (int i = 0; i < 30; ++i) town.update_conversation_view(1.0 / 60.0);
  EXPECT_FALSE(shown(cat)) << "the close-up rests: nothing runs";
}

TEST_F(TownVisit, ASpreadArrivalWaitsForTheVisibleGroundAndMayBeClosedMidway) {
  {
    TownStage town(pool);
    town.start(village, true, false);
    EXPECT_TRUE(town.arriving());
    EXPECT_LT(town.terrain->banks.size(), 9u);
    for (int i = 0; i < 20000 && town.arriving(); ++i) {
      pool.submit([] {}).wait();
      town.tick(1.0 / 60.0);
    }
    EXPECT_FALSE(town.arriving());
    const ChunkBounds seen = town.streaming->streamed_bounds();
    for (int y = seen.first.y; y <= seen.last.y; ++y)
      for (int x = seen.first.x; x <= seen.last.x; ++x)
        EXPECT_TRUE(town.terrain->banks.contains({x, y})) << x << ", " << y;
  }
  // Closed, then destroyed, with a chunk on the worker: neither waits nor breaks.
  auto town = std::make_unique<TownStage>(pool);
  town->start(village, true, true);
  town->close();
  EXPECT_FALSE(town->arriving());
  town->tick(1.0 / 60.0);
  EXPECT_FALSE(town->visible);
  town.reset();
}

TEST_F(TownVisit, TheShowcaseDayIsAnEighteenthAndWritesOnlyItsOwnVillage) {
  Village title{1};
  title.clock = 0.42;
  title.day = 3;
  const double clock = village.clock;
  TownStage showcase(pool);
  showcase.start_showcase(title);
  EXPECT_TRUE(showcase.showcase_mode);
  EXPECT_DOUBLE_EQ(showcase.zoom, 13.0);
  EXPECT_FALSE(showcase.exploration_hud);
  // Three hours on: 3 / 24 of DAY / 18 seconds.
  const double three_hours = Calendar::DAY / 18.0 / 8.0;
  for (int i = 0; i < 60; ++i) showcase.tick_showcase(three_hours / 60.0);
  EXPECT_NEAR(title.clock, 0.42 + 0.125, 1e-9);
  EXPECT_EQ(village.clock, clock);
  EXPECT_EQ(showcase.light.night, 0.0) << "early afternoon";
  const MapPoint drift = showcase_drift(showcase.seconds);
  EXPECT_EQ(showcase.position_2d, drift);
  // Its world and ground cover, but no street navigation and no pets: nobody walks there.
  EXPECT_TRUE(showcase.ground_cover_installed);
  EXPECT_FALSE(showcase.terrain->grass_exclusions().empty());
  EXPECT_EQ(showcase.streets.bakes, 0);
  EXPECT_TRUE(showcase.pets.empty());
  TownStage played(pool);
  played.start(village, false, false);
  EXPECT_EQ(played.streets.bakes, 1) << "a visit bakes the streets once";
  // No ring is sampled ahead around the square.
  for (const Cell c : showcase.streaming->chunk_queue())
    EXPECT_TRUE(showcase.streaming->streamed_bounds().contains(c));
}

}  // namespace
}  // namespace vellmar
