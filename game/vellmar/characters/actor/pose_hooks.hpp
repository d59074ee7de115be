// The figure's pose hooks after the clips: the head gaze, the carry and dialogue poses, and the
// guide pose (its ledger in her right hand, written in small_poses.cpp).
#pragma once

#include "engine/anim/animator.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/carry_pose.hpp"
#include "game/vellmar/characters/actor/dialogue_pose.hpp"
#include "game/vellmar/characters/actor/display_pose.hpp"

namespace vellmar {

// Turns the neck by 0.35 and the head by 0.65 of `yaw` about the up axis.
class HeadGaze : public engine::PoseHook {
 public:
  static constexpr float NECK_SHARE = 0.35f, HEAD_SHARE = 0.65f;
  explicit HeadGaze(const engine::Skeleton& skeleton);
  float yaw = 0.0f;
  void process(engine::Pose& pose, float dt) override;

 private:
  int neck_ = -1, head_ = -1;
};

// The guide's ledger in her hands.
class GuidePose : public DisplayPose {
 public:
  GuidePose(engine::World& world, engine::NodeId ledger) : world_(&world), ledger_(ledger) {
    name = "GuidePose";
  }
  engine::NodeId ledger() const { return ledger_; }
  void process(engine::Pose& pose, float dt) override;

 private:
  engine::World* world_;
  engine::NodeId ledger_;
};

}  // namespace vellmar
