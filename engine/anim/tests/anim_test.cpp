// The clip player (libraries, blend, loop, speed, pause, seek, markers), pose hooks with
// influence and active, skeleton-space edits of a pose, bone sockets, and CPU skinning with blend
// shapes.
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/bone_sockets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/skinning.hpp"

namespace engine {
namespace {

constexpr float PI = 3.14159265f;

std::shared_ptr<Skeleton> arm() {
  auto s = std::make_shared<Skeleton>();
  s->add("Root", -1, {});
  s->add("Upper", 0, {{0, 1, 0}, {}, {1, 1, 1}});
  s->add("Lower", 1, {{0, 1, 0}, {}, {1, 1, 1}});
  return s;
}

// A clip turning "Upper" about +z from 0 to `end` radians over `length` seconds.
std::shared_ptr<Clip> turn(const std::string& name, float length, float end) {
  auto c = std::make_shared<Clip>();
  c->name = name;
  c->length = length;
  Track t;
  t.bone = "Upper";
  t.times = {0.0f, length};
  t.rotations = {{}, quat_axis_angle({0, 0, 1}, end)};
  c->tracks.push_back(t);
  c->markers = {{"Strike", 0.25f * length}};
  c->metadata["stride_model_units"] = 0.5;
  return c;
}

float upper_angle(const Animator& a) { return angle_of(a.pose().local(1).rotation); }

TEST(ClipPlayer, LibrariesNameClipsAndUnknownNamesChangeNothing) {
  Animator a(arm());
  auto lib = std::make_shared<ClipLibrary>();
  (*lib)["Wave"] = turn("Wave", 1.0f, 1.0f);
  a.player().add_library("", lib);
  a.player().add_library("work", lib);
  EXPECT_TRUE(a.player().has("Wave"));
  EXPECT_TRUE(a.player().has("work/Wave"));
  EXPECT_FALSE(a.player().has("travel/Wave"));
  ASSERT_TRUE(a.player().play("work/Wave"));
  EXPECT_FALSE(a.player().play("Run"));
  EXPECT_EQ(a.player().current(), "work/Wave");
  EXPECT_FLOAT_EQ(a.player().find("Wave")->meta("stride_model_units"), 0.5);
  a.player().remove_library("work");
  EXPECT_FALSE(a.player().has("work/Wave"));
}

TEST(ClipPlayer, LoopSpeedPauseSeekAndMarkers) {
  Animator a(arm());
  auto lib = std::make_shared<ClipLibrary>();
  (*lib)["Wave"] = turn("Wave", 1.0f, 1.0f);
  a.player().add_library("", lib);
  a.player().play("Wave");
  a.update(0.5f);
  EXPECT_NEAR(a.player().position(), 0.5f, 1e-6f);
  EXPECT_NEAR(upper_angle(a), 0.5f, 1e-4f);
  a.player().set_speed_scale(2.0f);
  a.update(0.5f);  // 1.5 s: wrapped to 0.5, passing the marker at 0.25 of the next cycle
  EXPECT_NEAR(a.player().position(), 0.5f, 1e-5f);
  ASSERT_EQ(a.player().passed_markers().size(), 1u);
  EXPECT_EQ(a.player().passed_markers()[0], "Strike");
  a.player().set_paused(true);
  a.update(0.3f);
  EXPECT_NEAR(a.player().position(), 0.5f, 1e-5f);
  a.player().set_paused(false);
  a.player().seek(0.9f);
  EXPECT_NEAR(a.player().position(), 0.9f, 1e-6f);
  a.player().set_speed_scale(1.0f);
  a.player().set_loop(false);
  a.update(0.5f);
  EXPECT_NEAR(a.player().position(), 1.0f, 1e-6f);
  EXPECT_FALSE(a.player().playing());
}

TEST(ClipPlayer, BlendFadesFromThePreviousClip) {
  Animator a(arm());
  auto lib = std::make_shared<ClipLibrary>();
  (*lib)["Flat"] = turn("Flat", 1.0f, 0.0f);
  (*lib)["Bend"] = turn("Bend", 1.0f, 1.2f);
  a.player().add_library("", lib);
  a.player().play("Flat");
  a.update(0.5f);
  a.player().play("Bend", 0.2f);
  a.update(0.1f);  // half through the fade: Bend at 0.1 s is 0.12 rad, Flat is 0
  EXPECT_NEAR(upper_angle(a), 0.06f, 2e-3f);
  a.update(0.2f);
  EXPECT_NEAR(upper_angle(a), 0.36f, 2e-3f);
}

// Turns "Lower" by a fixed angle in skeleton space.
struct Bend : PoseHook {
  float angle = 0.0f;
  void process(Pose& pose, float) override { pose.tilt(2, {1, 0, 0}, angle); }
};

TEST(PoseHooks, RunAfterClipsInOrderWeightedByInfluence) {
  Animator a(arm());
  auto first = std::make_shared<Bend>(), second = std::make_shared<Bend>();
  first->angle = 0.4f;
  second->angle = 0.4f;
  second->influence = 0.5f;
  a.add_hook(first);
  a.add_hook(second);
  a.update(0.0f);
  EXPECT_NEAR(angle_of(a.pose().local(2).rotation), 0.6f, 1e-4f);
  first->active = false;
  a.update(0.0f);
  EXPECT_NEAR(angle_of(a.pose().local(2).rotation), 0.2f, 1e-4f);
  a.remove_hook(second.get());
  a.update(0.0f);
  EXPECT_NEAR(angle_of(a.pose().local(2).rotation), 0.0f, 1e-4f);
}

TEST(Pose, SkeletonSpaceRotationsAndOrigins) {
  auto s = arm();
  Pose p(*s);
  p.set_local_rotation(1, quat_axis_angle({0, 0, 1}, PI / 2));  // upper arm points to -x
  const Vec3 tip = p.origin(2);
  EXPECT_NEAR(tip.x, -1.0f, 1e-5f);
  EXPECT_NEAR(tip.y, 1.0f, 1e-5f);
  p.set_global_rotation(2, Quat{});  // the child's world rotation is undone in its local one
  EXPECT_NEAR(angle_of(p.global(2).rotation), 0.0f, 1e-5f);
  EXPECT_NEAR(angle_of(p.local(2).rotation), PI / 2, 1e-5f);
  p.reset_rotation(2);
  EXPECT_NEAR(angle_of(p.global(2).rotation), PI / 2, 1e-5f);
}

TEST(BoneSockets, FollowTheBoneAfterThePose) {
  auto s = arm();
  Pose p(*s);
  World world;
  Node3D figure;
  figure.transform = translation({5, 0, 0});
  const NodeId root = world.add(figure);
  BoneSockets sockets(world, root);
  const NodeId hand = sockets.add(2, "hand", translation({0, 0.5f, 0}));
  Node3D held;
  held.parent = hand;
  const NodeId model = world.add(held);
  p.set_local_rotation(1, quat_axis_angle({0, 0, 1}, PI / 2));
  sockets.follow(p);
  // The lower bone sits at (-1, 1) once the upper one has turned; the offset turns with it.
  const Vec3 at = translation_of(world.global_transform(model));
  EXPECT_NEAR(at.x, 5.0f - 1.5f, 1e-5f);
  EXPECT_NEAR(at.y, 1.0f, 1e-5f);
  EXPECT_TRUE(sockets.remove(hand));
  EXPECT_FALSE(world.alive(model)) << "the socket takes its models with it";
  EXPECT_FALSE(sockets.remove(hand));
  const NodeId gone = sockets.add(1, "gone");
  world.remove(gone);
  sockets.follow(p);
  EXPECT_EQ(sockets.size(), 0u);
}

TEST(Skinning, BlendShapesThenWeightedJoints) {
  MeshData d;
  d.positions = {{0, 2, 0}, {1, 0, 0}, {0, 0, 1}};
  d.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  d.joints = {{{1, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
  d.weights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}};
  d.blend_shapes.push_back({"Lift", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
  auto s = arm();
  Pose p(*s);
  p.set_local_rotation(1, quat_axis_angle({0, 0, 1}, PI / 2));
  std::vector<Mat4> binds(s->size()), joints;
  for (std::size_t i = 0; i < s->size(); ++i)
    binds[i] = inverse(to_matrix(s->rest_global(static_cast<int>(i))));
  p.skin_matrices({0, 1, 2}, binds, joints);
  std::vector<Vec3> pos, nrm;
  const float w[] = {1.0f};
  skin_vertices(d, joints, w, pos, nrm);
  // (0, 3, 0) is 2 above the upper arm's root at (0, 1, 0): turned to the -x side.
  EXPECT_NEAR(pos[0].x, -2.0f, 1e-5f);
  EXPECT_NEAR(pos[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(nrm[0].x, -1.0f, 1e-5f);
  EXPECT_NEAR(pos[1].x, 1.0f, 1e-6f);  // root joint: unmoved
  // Half-way between (0, 0, 1) and its turn about the upper arm's root, (1, 1, 1).
  EXPECT_NEAR(pos[2].x, 0.5f, 1e-5f);
  EXPECT_NEAR(pos[2].y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
