// The gestures the story scenes hold a figure in: reading a letter, a salute, waving, riding as a
// boat passenger, gripping litter poles, collapsing to the knees and sitting up on a bed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/vellmar/characters/actor/rowing.hpp"

namespace vellmar {

class Actor;

// A rowing-family pose: on an actor it reads the grip markers in the actor's world and trims the
// skin the clothes cover; on a bare skeleton it only poses.
class StoryPose : public Rowing {
 public:
  static constexpr std::string_view NAME = "StoryPose";
  explicit StoryPose(std::string_view gesture = "wave");
  // Puts a pose for `gesture` on the actor's skeleton and returns it.
  static std::shared_ptr<StoryPose> add_to(Actor& actor, std::string_view gesture);

  // "passenger", "salute", "wave", "letter", "litter_grip", "collapse" or "bed"; anything else
  // leaves the animation as it is.
  std::string gesture;
  // Seconds since the gesture began ("collapse", "wave"), the lie-down's progress 0..1 ("bed").
  float time = 0.0f;
  void process(engine::Pose& pose, float dt) override;

 private:
  void collapse(engine::Pose& pose) const;
  void bed(engine::Pose& pose) const;
  bool marker_point(engine::NodeId marker, engine::Vec3& out) const;
};

}  // namespace vellmar
