// The gestures the story scenes hold a figure in: reading a letter, a salute, waving, riding as a
// boat passenger, gripping litter poles, collapsing to the knees and sitting up on a bed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/render/world.hpp"

namespace vellmar {

class Actor;

class StoryPose : public engine::PoseHook {
 public:
  static constexpr std::string_view NAME = "StoryPose";
  // With an actor the pose reads grip markers in its world and, as every pose that bends the
  // limbs deeply, trims the skin the clothes cover. Without one (a bare skeleton) it only poses.
  explicit StoryPose(Actor* actor = nullptr, std::string_view gesture = "wave");
  // Adds a pose for `gesture` to the actor's skeleton and returns it.
  static std::shared_ptr<StoryPose> add_to(Actor& actor, std::string_view gesture);

  // "passenger", "salute", "wave", "letter", "litter_grip", "collapse" or "bed"; anything else
  // leaves the animation as it is.
  std::string gesture;
  // Seconds since the gesture began ("collapse", "wave"), the lie-down's progress 0..1 ("bed").
  float time = 0.0f;
  // The litter poles' grip markers (nodes of the actor's world), 0 when absent.
  engine::NodeId left_grip = 0, right_grip = 0;

  void process(engine::Pose& pose, float dt) override;

 private:
  void collapse(engine::Pose& pose) const;
  void bed(engine::Pose& pose) const;
  bool grip_point(engine::NodeId marker, engine::Vec3& out) const;
  Actor* actor_;
};

}  // namespace vellmar
