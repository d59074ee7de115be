// The right arm holding the carried item (rod, bow, long tool, bucket-like load or trailing
// sword) while the figure stands, walks or runs, bobbing with the gait and fading in and out.
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/characters/actor/display_pose.hpp"

namespace vellmar {

class CarryPose : public DisplayPose {
 public:
  static constexpr float RISE_RATE = 14.0f, FALL_RATE = 20.0f, SNAP = 0.002f;
  static constexpr float RUN_BOB_RATE = 9.5f, WALK_BOB_RATE = 6.2f, STAND_BOB_RATE = 2.1f;
  static constexpr float RUN_BOB = 0.045f, WALK_BOB = 0.025f, STAND_BOB = 0.01f;
  // How far each right-arm bone follows the carry shape at full weight.
  static constexpr float SHOULDER_SHARE = 0.78f, UPPER_ARM_SHARE = 0.94f, LOWER_ARM_SHARE = 0.96f,
                         HAND_SHARE = 0.96f;

  CarryPose() { name = "CarryPose"; }

  // "", "trail_sword", "rod", "bow", "long_tool" or "bucket".
  std::string style;
  float target_weight = 0.0f;
  float weight = 0.0f;
  float bob_phase = 0.0f;
  float locomotion = 0.0f;  // 1 running, 0.5 walking, 0 standing

  // The carried item's key and the clip now playing: a locomotion clip with an item raises the
  // arm into the item's style, anything else lets it fall back to the animation.
  void configure(std::string_view key, std::string_view clip);
  const std::string& key() const { return key_; }
  const std::string& clip() const { return clip_; }
  // The style an item key is held in.
  static std::string style_for(std::string_view key);
  // The bob's rate (rad/s) and height for a locomotion.
  static float bob_rate(float locomotion);
  static float bob_height(float locomotion);

  // Moves the weight and bob, then bends the arm.
  void advance(float dt);
  void process(engine::Pose& pose, float dt) override;

 private:
  void bend(engine::Pose& pose) const;
  std::string key_, clip_;
};

}  // namespace vellmar
