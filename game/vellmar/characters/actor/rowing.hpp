// A figure working a pair of oars: the trunk swings with the stroke, both feet stay planted on
// the deck and both hands follow the oar grips (or the stroke's path, or rest before the body).
// The base of the poses that bend limbs with the two-bone solver.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/display_pose.hpp"

namespace vellmar {

class Actor;

class Rowing : public DisplayPose {
 public:
  static constexpr float SPINE_SHARE = 0.45f, CHEST_SHARE = 0.55f, HEAD_SHARE = -0.68f;
  static constexpr float PELVIS_REACH = 0.052f;

  Rowing() { name = "Rowing"; }

  float stroke = 0.0f;  // radians; one stroke per 2π, set by the owner every frame
  // The oar grips, nodes of `world`; 0 when the oar has none. Their positions are carried into
  // the skeleton's space through `skeleton_node` (the actor's skeleton node).
  engine::NodeId left_grip = 0, right_grip = 0;
  engine::World* world = nullptr;
  engine::NodeId skeleton_node = 0;
  engine::Vec3 seated_foot_offset{};  // added to both planted feet
  bool holding_oars = true;           // false: the hands rest in front of the body
  // Whether the figure trims skin hidden under its clothes while this pose bends it.
  bool trims_covered_skin = true;

  // Bends upper → lower → tip so the tip reaches `goal`, the middle joint toward `pole`.
  static void solve(engine::Pose& pose, std::string_view upper, std::string_view lower,
                    std::string_view tip, engine::Vec3 goal, engine::Vec3 pole);

  // Puts the pose on the actor's skeleton: the grips are read in its space, and skin under its
  // clothes is trimmed so deep bends cannot show it through.
  static void install(Actor& actor, const std::shared_ptr<Rowing>& pose);
  virtual void entered(Actor& actor);

  // The trunk's stroke values: the reach forward f, the drive's load, and the torso's pitch.
  static float reach(float stroke);
  static float load(float stroke);
  static float pitch(float stroke);
  // Where a hand grips (skeleton space) at this stroke, before the palm offset.
  engine::Vec3 grip_point(float side_sign) const;

  void process(engine::Pose& pose, float dt) override;

 protected:
  void row(engine::Pose& pose) const;
};

}  // namespace vellmar
