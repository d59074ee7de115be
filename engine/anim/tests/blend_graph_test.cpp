// The animation graph: a two-input blend and a time scale, the one-shot's fades, its single play
// and restart, its bone filter, the builder's refusals, and the animator posing from a graph.
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/blend_graph.hpp"

namespace engine {
namespace {

// A root with an upper body bone and a leg, both turning about +z in the clips below.
std::shared_ptr<Skeleton> body() {
  auto s = std::make_shared<Skeleton>();
  s->add("Hips", -1, {});
  s->add("UpperChest", 0, {{0, 1, 0}, {}, {1, 1, 1}});
  s->add("LeftLeg", 0, {{0, -1, 0}, {}, {1, 1, 1}});
  return s;
}
constexpr int CHEST = 1, LEG = 2;

// Turns both bones from `from` to `to` radians over `length` seconds.
std::shared_ptr<Clip> sweep(const std::string& name, float length, float from, float to) {
  auto c = std::make_shared<Clip>();
  c->name = name;
  c->length = length;
  for (const char* bone : {"UpperChest", "LeftLeg"}) {
    Track t;
    t.bone = bone;
    t.times = {0.0f, length};
    t.rotations = {quat_axis_angle({0, 0, 1}, from), quat_axis_angle({0, 0, 1}, to)};
    c->tracks.push_back(t);
  }
  return c;
}

// A signed turn about +z (the clips turn only about it).
float turn_of(const Animator& a, int bone) {
  const Quat q = a.pose().local(bone).rotation;
  return (q.z < 0.0f ? -1.0f : 1.0f) * angle_of(q);
}

struct Rig {
  Animator animator{body()};
  std::shared_ptr<BlendGraph> graph;
  Rig() {
    auto lib = std::make_shared<ClipLibrary>();
    (*lib)["Idle"] = sweep("Idle", 1.0f, 0.2f, 0.2f);
    (*lib)["Walk"] = sweep("Walk", 1.0f, 0.0f, 1.0f);
    (*lib)["Cut"] = sweep("Cut", 1.0f, 0.0f, -1.0f);
    animator.player().add_library("combat", lib);
    graph = std::make_shared<BlendGraph>(animator.skeleton(), animator.player());
  }
  // idle/walk under "gait", the cut at double speed under "tempo", layered by "strike".
  void build_layers(float fade_in, float fade_out) {
    ASSERT_TRUE(graph->add_clip("idle", "combat/Idle"));
    ASSERT_TRUE(graph->add_clip("walk", "combat/Walk"));
    ASSERT_TRUE(graph->add_blend2("gait", "idle", "walk"));
    ASSERT_TRUE(graph->add_clip("cut", "combat/Cut"));
    ASSERT_TRUE(graph->add_time_scale("tempo", "cut", 2.0f));
    ASSERT_TRUE(graph->add_one_shot("strike", "gait", "tempo", fade_in, fade_out));
    ASSERT_TRUE(graph->set_output("strike"));
    animator.set_graph(graph);
  }
};

TEST(BlendGraph, BlendMixesItsInputsAndTheTimeScaleSpeedsItsOwn) {
  Rig r;
  r.build_layers(0.0f, 0.0f);
  r.animator.update(0.25f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.2f, 1e-4f);  // amount 0: the idle
  r.graph->set_blend("gait", 1.0f);
  r.animator.update(0.25f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.5f, 1e-4f);  // the walk kept running underneath
  r.graph->set_blend("gait", 0.5f);
  r.animator.update(0.0f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.35f, 1e-4f);
  r.graph->set_blend("gait", 3.0f);
  EXPECT_FLOAT_EQ(r.graph->blend_amount("gait"), 1.0f);
  // The walk loops: 0.5 + 0.75 wraps to 0.25.
  r.animator.update(0.75f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.25f, 1e-4f);
  // The doubled cut reaches -0.5 in a quarter second.
  r.graph->set_blend("gait", 0.0f);
  r.graph->fire("strike");
  r.animator.update(0.25f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), -0.5f, 1e-4f);
}

TEST(BlendGraph, OneShotFadesInPlaysOnceAndFadesOut) {
  Rig r;
  r.build_layers(0.1f, 0.2f);  // the doubled one-second cut lasts 0.5 s
  EXPECT_FALSE(r.graph->firing("strike"));
  EXPECT_FLOAT_EQ(r.graph->shot_weight("strike"), 0.0f);
  r.graph->fire("strike");
  ASSERT_TRUE(r.graph->firing("strike"));
  r.animator.update(0.05f);  // half faded in: the cut at 0.1 s is -0.1, the idle 0.2
  EXPECT_NEAR(r.graph->shot_weight("strike"), 0.5f, 1e-4f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.05f, 2e-3f);
  r.animator.update(0.15f);  // 0.2 s in: full weight, the cut at -0.4
  EXPECT_NEAR(turn_of(r.animator, CHEST), -0.4f, 2e-3f);
  r.animator.update(0.2f);  // 0.1 s left of 0.2 s of fade out
  EXPECT_NEAR(r.graph->shot_weight("strike"), 0.5f, 1e-3f);
  r.animator.update(0.1f);
  EXPECT_FALSE(r.graph->firing("strike"));
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.2f, 1e-4f);
  // It does not come back round on its own, and firing again starts the cut over.
  r.animator.update(0.6f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.2f, 1e-4f);
  r.graph->fire("strike");
  r.animator.update(0.3f);
  r.graph->fire("strike");
  r.animator.update(0.15f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), -0.3f, 2e-3f);
  r.graph->abort("strike");
  r.animator.update(0.0f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.2f, 1e-4f);
}

TEST(BlendGraph, FilterLimitsTheShotToTheNamedBones) {
  Rig r;
  r.build_layers(0.0f, 0.0f);
  r.graph->set_blend("gait", 1.0f);
  ASSERT_TRUE(r.graph->set_filter("strike", {"UpperChest", "NoSuchBone"}));
  r.graph->fire("strike");
  r.animator.update(0.25f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), -0.5f, 1e-4f);  // the cut
  EXPECT_NEAR(turn_of(r.animator, LEG), 0.25f, 1e-4f);    // the legs keep walking
  ASSERT_TRUE(r.graph->set_filter("strike", {}));
  r.animator.update(0.05f);
  EXPECT_NEAR(turn_of(r.animator, LEG), -0.6f, 1e-4f);
  EXPECT_FALSE(r.graph->set_filter("gait", {"LeftLeg"}));
}

TEST(BlendGraph, BuilderRefusesWhatWouldTangleTheGraph) {
  Rig r;
  BlendGraph& g = *r.graph;
  ASSERT_TRUE(g.add_clip("idle", "combat/Idle"));
  ASSERT_TRUE(g.add_clip("walk", "combat/Walk"));
  EXPECT_FALSE(g.add_clip("idle", "combat/Walk"));      // name taken
  EXPECT_FALSE(g.add_clip("run", "combat/Run"));        // no such clip
  EXPECT_FALSE(g.add_clip("run", "Walk"));              // not in the default library
  EXPECT_FALSE(g.add_blend2("same", "idle", "idle"));   // one input twice
  EXPECT_FALSE(g.add_blend2("gait", "idle", "nowhere"));
  ASSERT_TRUE(g.add_blend2("gait", "idle", "walk"));
  EXPECT_FALSE(g.add_time_scale("tempo", "walk"));      // the walk already feeds the gait
  EXPECT_FALSE(g.set_output("nowhere"));
  EXPECT_FALSE(g.has("run"));
  g.set_scale("gait", 4.0f);  // not a time scale: nothing changes
  g.fire("gait");
  EXPECT_FALSE(g.firing("gait"));
  EXPECT_FLOAT_EQ(g.blend_amount("gait"), 0.0f);
}

TEST(BlendGraph, AnimatorPosesFromTheGraphThenRunsItsHooksAndCanGiveItBack) {
  Rig r;
  r.build_layers(0.0f, 0.0f);
  struct Lift : PoseHook {
    void process(Pose& pose, float) override { pose.tilt(LEG, {0, 0, 1}, 0.1f); }
  };
  r.animator.add_hook(std::make_shared<Lift>());
  r.animator.player().play("combat/Walk");
  r.animator.update(0.5f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.2f, 1e-4f);  // the graph's idle, not the walk
  EXPECT_NEAR(turn_of(r.animator, LEG), 0.3f, 1e-4f);    // with the hook after it
  EXPECT_NEAR(r.animator.player().position(), 0.0f, 1e-6f);
  r.animator.set_graph(nullptr);
  r.animator.update(0.5f);
  EXPECT_NEAR(turn_of(r.animator, CHEST), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
