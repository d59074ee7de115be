// A figure in motion: motions and gaits, footsteps, the gait's stride at cadence, expressions
// and blinks, turns and glances, the carried item and the dialogue pose.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "game/vellmar/characters/actor/combat_motions.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::ActorTest;

// Drives figures by hand: a test sets a motion, expression or target, calls `process` with a
// chosen time step, then reads the clip player, lids, mouth or bone positions. A step of zero
// refreshes the pose without moving time on, which makes it possible to seek to a point in a clip
// and look at it. Footsteps come from `sync_footfalls`, called after `process` so that it sees the
// new pose, and are collected as the level and pitch handed to the callback.
struct Step {
  double db, pitch;
};

TEST_F(ActorTest, TheCombatClipsJoinAFigureOnceAndPoseIt) {
  Actor& a = make();
  engine::ClipPlayer& player = a.animator()->player();
  ASSERT_TRUE(CombatMotions::install(player));
  // Kept to compare by identity: the second install must leave this very library in place and
  // still report success.
  const auto library = player.library(CombatMotions::LIBRARY);
  ASSERT_TRUE(CombatMotions::install(player));
  EXPECT_EQ(player.library(CombatMotions::LIBRARY), library) << "a library already there is kept";
  // The cut moves the sword arm away from where the guard holds it.
  ASSERT_TRUE(player.play("combat/SwordIdle"));
  // Zero time poses the guard's first frame without moving the clip on.
  a.animator()->update(0.0f);
  const int hand = a.animator()->skeleton().find("RightHand");
  const engine::Vec3 guard = a.animator()->pose().origin(hand);
  ASSERT_TRUE(player.play("combat/Slash1"));
  a.animator()->update(0.2f);
  EXPECT_GT(engine::length(a.animator()->pose().origin(hand) - guard), 0.1f);
}

TEST_F(ActorTest, OnlyTheThreeLoopingMotionsPlay) {
  Actor& a = make();
  EXPECT_EQ(a.animator()->player().current(), "Idle");
  // A name outside the looping set is ignored altogether, leaving the motion and the running clip
  // as they were.
  a.play_motion("Run");
  EXPECT_EQ(a.motion, "Idle");
  EXPECT_EQ(a.animator()->player().current(), "Idle");
  // Moved off 1 first, so the check below proves that starting a motion resets the speed.
  a.animator()->player().set_speed_scale(2.0f);
  a.play_motion("ProjectWalk");
  EXPECT_EQ(a.animator()->player().current(), "ProjectWalk");
  EXPECT_EQ(a.animator()->player().speed_scale(), 1.0f);
  EXPECT_TRUE(a.animator()->player().loop());
  // ProjectWalk is the gait library's run.
  const auto run = FigureLibrary::shared().gaits->at("Run");
  EXPECT_EQ(a.animator()->player().find("ProjectWalk"), run);
  EXPECT_DOUBLE_EQ(Actor::combat_rate("Hit"), 1.5);
  EXPECT_DOUBLE_EQ(Actor::combat_rate("SwordSlash"), 1.62);
}

TEST_F(ActorTest, FootstepsFollowTheSupportingFootAndNotARestartedGaitsFirstFrame) {
  Actor& a = make();
  std::vector<Step> steps;
  a.footsteps = [&](engine::Vec3, double db, double pitch) { steps.push_back({db, pitch}); };
  a.scale = Stature::WORLD_SCALE;
  a.play_travel(false);
  EXPECT_EQ(a.animator()->player().current(), "travel/Walk");
  const float length = a.animator()->player().length();
  const float speed = a.animator()->player().speed_scale();
  ASSERT_GT(length, 0.0f);
  // Two cycles of the clip: four foot changes after the first frame.
  const float frame = 1.0f / 60.0f;
  // Playback speed shortens the cycle: with a clip of 1 second at speed 2, two cycles take 1
  // second, about 60 frames.
  const int frames = static_cast<int>(std::ceil(2.0f * length / speed / frame));
  for (int i = 0; i < frames; ++i) {
    a.process(frame);
    a.sync_footfalls();
  }
  // Three is enough, as one of the four changes may fall outside the counted frames.
  ASSERT_GE(steps.size(), 3u);
  ASSERT_LE(steps.size(), 4u);
  for (const Step& s : steps) EXPECT_EQ(s.db, -18.0);
  // Pitch tells the feet apart, so two steps in a row must differ.
  EXPECT_NE(steps[0].pitch, steps[1].pitch);
  // Either foot may land first. Exact comparison works because the pitch is handed on as a fixed
  // value, not computed.
  EXPECT_TRUE(steps[0].pitch == 0.94 || steps[0].pitch == 1.03);

  // Idle in between forgets the gait; its restart plays no step on its first frame even though
  // it starts on the other foot.
  steps.clear();
  a.play_motion("Idle", 0.0f);
  a.process(frame);
  a.sync_footfalls();
  a.play_travel(true);
  // Three quarters through the run the other foot carries the weight, which would sound a step if
  // the earlier walk were still remembered.
  a.animator()->player().seek(0.75f * a.animator()->player().length());
  a.process(0.0f);
  a.sync_footfalls();
  EXPECT_TRUE(steps.empty());
  // Moving back to a fifth of the clip changes the supporting foot, now with a frame of the same
  // gait to compare against, so one step sounds.
  a.animator()->player().seek(0.2f * a.animator()->player().length());
  a.process(0.0f);
  a.sync_footfalls();
  ASSERT_EQ(steps.size(), 1u);
  // A running step is louder than a walking one: -13 against -18.
  EXPECT_EQ(steps[0].db, -13.0);
  EXPECT_EQ(steps[0].pitch, 0.94);
}

// At cadence the feet keep pace with the ground: a planted foot barely slides.
TEST_F(ActorTest, AtCadenceThePlantedFootHoldsItsGround) {
  for (bool running : {false, true}) {
    Actor& a = make();
    a.scale = Stature::WORLD_SCALE;
    a.play_travel(running);
    // The clip's own ground speed times its playback rate gives the speed at which the body has to
    // move.
    const float pace =
        (running ? Gait::RUN_PLAYBACK * Gait::RUN : Gait::WALK_PLAYBACK * Gait::WALK);
    const int foot = FigureLibrary::shared().skeleton->find("LeftFoot");
    const float frame = 1.0f / 120.0f;
    // Thirty frames of 1/120 make a quarter of a second.
    for (int i = 0; i < 30; ++i) a.process(frame);  // past the blend
    float lowest = 1e9f;
    std::vector<std::pair<float, float>> track;  // foot height, world z
    for (int i = 0; i < 240; ++i) {
      // The body is moved by the test, as the gait itself plays on the spot.
      a.position.z += pace * frame;
      a.process(frame);
      const engine::Vec3 p = a.animator()->pose().origin(foot);
      // The foot is measured in skeleton units, so it is scaled before being added to the body's
      // place in the world.
      track.push_back({p.y, a.position.z + p.z * a.scale});
      lowest = std::min(lowest, p.y);
    }
    // Over the frames the foot is down, its ground point moves little against the distance walked.
    float slip = 0.0f, walked = 0.0f;
    for (std::size_t i = 1; i < track.size(); ++i) {
      // Both ends of the interval must lie within 0.002 of the lowest height, which leaves out
      // lift-off and landing. The lowest point is known after the whole track is recorded, hence
      // the second pass.
      if (track[i].first > lowest + 0.002f || track[i - 1].first > lowest + 0.002f) continue;
      // Absolute values keep a slide forward and a slide back from cancelling out.
      slip += std::fabs(track[i].second - track[i - 1].second);
      walked += pace * frame;
    }
    // With no grounded frames the ratio below would divide by zero.
    ASSERT_GT(walked, 0.0f) << running;
    // For 1 unit walked with the foot down, less than 0.05 of slide is allowed.
    EXPECT_LT(slip / walked, 0.05f) << (running ? "run" : "walk");
  }
}

TEST_F(ActorTest, ExpressionsAndBlinks) {
  Actor& a = make();
  // One unknown name rejects the whole call, so the valid mouth beside it is dropped as well.
  a.set_expression("squint", "smile");
  EXPECT_EQ(a.eye_pose, "open");
  EXPECT_EQ(a.mouth, "rest");  // not even the mouth changes
  a.set_expression("open", "grin");
  EXPECT_EQ(a.mouth, "rest");
  // The frame shown on the face is the mouth's index in MOUTHS, so reordering that table changes
  // the pictures.
  for (int i = 0; i < 4; ++i) {
    a.set_mouth(MOUTHS[static_cast<std::size_t>(i)]);
    EXPECT_EQ(param(a.material_of(a.surface(figure::FACE)->node), "mouth_frame"),
              static_cast<float>(i));
  }
  a.set_mouth("shout");
  // The unknown mouth leaves the last one from the loop in place.
  EXPECT_EQ(a.mouth, "surprise");

  a.set_expression("closed", "rest", 0.2f);
  EXPECT_EQ(a.lids, (std::pair{0.0f, 0.0f}));
  a.process(0.1f);
  // Half of the 0.2 seconds gives lids half shut.
  EXPECT_NEAR(a.lids.first, 0.5f, 1e-4);
  a.process(0.11f);
  // 0.21 seconds have passed by now, and the lids stop at exactly 1 instead of overshooting.
  EXPECT_EQ(a.lids, (std::pair{1.0f, 1.0f}));
  a.set_expression("right", "rest");
  // The pair is left then right, and without a duration the change is immediate.
  EXPECT_EQ(a.lids, (std::pair{0.0f, 1.0f}));

  a.set_expression("open", "rest");
  a.play_blink();
  a.process(0.09f);
  // A blink over time: shut at 0.09 seconds, still shut at 0.135, half open at 0.2 and open again
  // by 0.27.
  EXPECT_EQ(a.lids, (std::pair{1.0f, 1.0f}));
  EXPECT_EQ(a.surface(figure::LIDS)->mesh.weight("BlinkLeft"), 1.0f);
  a.process(0.045f);
  EXPECT_EQ(a.lids, (std::pair{1.0f, 1.0f}));
  a.process(0.065f);
  EXPECT_NEAR(a.lids.first, 0.5f, 1e-4);
  a.process(0.07f);
  EXPECT_EQ(a.lids, (std::pair{0.0f, 0.0f}));
}

TEST_F(ActorTest, TheCarriedItemIsOnePropPerKeyInTheRightHand) {
  Actor& a = make();
  int made = 0;
  // The original maker is copied before being replaced, so the wrapper can count calls and still
  // build the real prop.
  auto base = a.make_prop;
  a.make_prop = [&](engine::World& w, engine::NodeId parent, std::string_view key) {
    ++made;
    return base(w, parent, key);
  };
  a.show_carried("wood_hoe");
  // Showing the same key again must reuse the prop, so the count stays at 1.
  a.show_carried("wood_hoe");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a.carried_key, "wood_hoe");
  ASSERT_NE(a.carried_node(), 0u);
  EXPECT_EQ(world.node(a.carried_node())->name, "CarriedItem");
  const engine::NodeId hoe = a.prop("wood_hoe");
  EXPECT_TRUE(shown(hoe));
  ASSERT_NE(a.carry_pose(), nullptr);
  EXPECT_EQ(a.carry_pose()->key(), "wood_hoe");
  a.show_carried("rice");  // anything without a model of its own is a pouch
  EXPECT_EQ(a.carried_key, "pouch");
  EXPECT_FALSE(shown(hoe));
  a.show_carried("");
  EXPECT_FALSE(shown(a.prop("pouch")));
  EXPECT_EQ(a.carry_pose()->key(), "");
  a.show_carried("wood_hoe");
  // One hoe and one pouch: hiding the hoe kept it, and showing it again builds nothing new.
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(shown(hoe));
  // An item given before the figure enters shows once it has.
  Actor& late = make(Value::object(), false);
  late.show_carried("bronze_blade");
  EXPECT_EQ(late.carried_key, "bronze_blade");
  // The key was recorded before there was a world to build in, so the prop has to appear on
  // entering.
  late.enter(world);
  EXPECT_TRUE(shown(late.prop("bronze_blade")));
  // The hand follows the bone: the attachment sits at the right wrist, not at the feet.
  a.process(0.0f);
  const engine::Vec3 at = engine::translation_of(world.global_transform(a.carried_node()));
  EXPECT_GT(at.y, 0.4f);
  // The figure's right side is at negative x.
  EXPECT_LT(at.x, -0.2f);
}

TEST_F(ActorTest, ACarriedHatIsTheFiguresOwnHatPart) {
  Actor& a = make();
  a.show_carried("straw");
  EXPECT_EQ(a.carried_key, "straw");
  const ModelGroup hat = HandTools::make("straw");
  const ModelPart* part = hat.find("hat");
  ASSERT_NE(part, nullptr);
  // Equal triangle counts stand in for comparing the meshes point by point.
  EXPECT_EQ(part->node.mesh->triangles(),
            triangle_count(*FigureLibrary::shared().part("Headwear_S01")->mesh));
}

TEST_F(ActorTest, InstallingTheGaitsKeepsOtherClips) {
  // A player of its own, with no actor around it, so the clips in it are the ones the test puts
  // there.
  engine::ClipPlayer player(*FigureLibrary::shared().skeleton);
  auto own = std::make_shared<engine::ClipLibrary>();
  auto hoe = std::make_shared<engine::Clip>();
  auto idle = std::make_shared<engine::Clip>();
  (*own)["Hoe"] = hoe;
  (*own)["Idle"] = idle;
  player.add_library("", own);
  const engine::ClipLibrary& gaits = *FigureLibrary::shared().gaits;
  Actor::install_gaits(player, gaits);
  EXPECT_EQ(player.find("Hoe"), hoe);
  // A clip that shares a gait's name is replaced, while Hoe above, which no gait uses, survives.
  EXPECT_EQ(player.find("Idle"), gaits.at("Idle"));
  EXPECT_EQ(player.find("Walk"), gaits.at("Walk"));
  EXPECT_EQ(player.find("ProjectWalk"), gaits.at("Run"));
  // A copy, so erasing the run leaves the shared gaits whole for other tests.
  engine::ClipLibrary no_run = gaits;
  no_run.erase("Run");
  engine::ClipPlayer other(*FigureLibrary::shared().skeleton);
  Actor::install_gaits(other, no_run);
  // Without a run there is nothing to alias, and the remaining gaits must still be installed.
  EXPECT_FALSE(other.has("ProjectWalk"));
  EXPECT_TRUE(other.has("Walk"));
}

TEST_F(ActorTest, TurnsAndGlances) {
  Actor& a = make();
  // A target straight above has no direction on the ground, so no turn starts.
  a.turn_to({0.0f, 5.0f, 0.0f});  // straight above
  EXPECT_FALSE(a.turning());
  a.turn_to({1.0f, 0.0f, 0.0f});  // a quarter turn: pi/2 / 5.5 s, within 0.15 .. 0.58
  EXPECT_TRUE(a.turning());
  // The turn lasts about 0.29 seconds, so 0.1 lands partway through and the further second is well
  // past its end.
  a.process(0.1f);
  EXPECT_GT(a.yaw, 0.0f);
  EXPECT_LT(a.yaw, std::numbers::pi_v<float> / 2);
  a.process(1.0f);
  EXPECT_NEAR(a.yaw, std::numbers::pi_v<float> / 2, 1e-5);

  struct Case {
    engine::Vec2 target;
    float want;
  };
  const float pi = std::numbers::pi_v<float>;
  // A glance covers 0.72 of the angle to the target: 45 degrees gives about 32. At (-1, 0.6) the
  // angle is 59 degrees, and 0.72 of that exceeds the limit of 0.2 pi, or 36, so it is held there.
  // At (1, 0.2) the target is 79 degrees aside, too far to glance at, so the head stays forward. A
  // target on the spot or not a number also gives 0.
  for (const Case& c : std::vector<Case>{{{0.0f, 0.0f}, 0.0f},
                                         {{0.0f, 3.0f}, 0.0f},
                                         {{1.0f, 1.0f}, 0.72f * pi / 4},
                                         {{1.0f, 0.2f}, 0.0f},
                                         {{-1.0f, 0.6f}, -0.2f * pi},
                                         {{NAN, 1.0f}, 0.0f}}) {
    EXPECT_NEAR(Gaze::glance_angle({0, 0}, 0.0f, c.target), c.want, 1e-5)
        << c.target.x << "," << c.target.y;
  }
  Actor& b = make();
  b.glance_at({1.0f, 1.0f}, 1.0f / 60);
  ASSERT_NE(b.gaze(), nullptr);
  // The head eases toward its goal: one frame of 1/60 covers 1 - exp(-0.1), about 9.5 percent, so
  // the yaw is near 0.054 of the final 0.565.
  EXPECT_NEAR(b.gaze()->yaw, 0.72f * pi / 4 * (1 - std::exp(-0.1f)), 1e-5);
  const int head = FigureLibrary::shared().skeleton->find("Head");
  const engine::Vec3 before = engine::rotate(b.animator()->pose().global(head).rotation, {0, 0, 1});
  // Two seconds of easing bring the yaw close to its goal; `process` then writes it into the pose.
  for (int i = 0; i < 120; ++i) b.glance_at({1.0f, 1.0f}, 1.0f / 60);
  b.process(0.0f);
  const engine::Vec3 after = engine::rotate(b.animator()->pose().global(head).rotation, {0, 0, 1});
  EXPECT_GT(after.x - before.x, 0.3f);  // the face turned toward +x
}

TEST_F(ActorTest, DialogueLinesRunThroughTheDialoguePose) {
  Actor& a = make();
  // Ending before any line has been spoken must do nothing.
  a.end_dialogue_performance();  // nothing to stop yet
  a.perform_dialogue_line("你好", true, 0.5f);
  ASSERT_NE(a.dialogue_pose(), nullptr);
  EXPECT_NE(a.animator()->hook("DialoguePose"), nullptr);
  EXPECT_TRUE(a.dialogue_pose()->running());
  EXPECT_EQ(a.mouth, "rest");  // the lips part a moment into the first letter
  a.process(0.1f);
  EXPECT_EQ(a.mouth, "speak");
  // The line was given 0.5 seconds and 0.1 have passed, so it is this call that stops it and not
  // the timer.
  a.end_dialogue_performance();
  EXPECT_FALSE(a.dialogue_pose()->running());
  EXPECT_EQ(a.mouth, "rest");
}

TEST_F(ActorTest, ASwaddledFigureShowsOnlyItsFaceAndStopsMoving) {
  Actor& a = make({{"headwear", "Headwear_S01"}});
  a.pose_in_swaddle();
  EXPECT_FALSE(slot_shown(a, "outfit"));
  EXPECT_FALSE(slot_shown(a, "hair"));
  EXPECT_FALSE(slot_shown(a, "headwear"));
  EXPECT_FALSE(surface_shown(a, figure::BODY));
  EXPECT_EQ(a.eye_pose, "closed");
  // The clip position is compared across half a second of `process` to show that the animation is
  // frozen, not merely hidden.
  const float t = a.animator()->player().position();
  a.process(0.5f);
  EXPECT_EQ(a.animator()->player().position(), t);
}

}  // namespace
}  // namespace vellmar
