// The figure's pose hooks after the clips: the head gaze, and the carry, dialogue and guide
// poses (those three hold still until their poses are written; see stand_ins.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/render/world.hpp"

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

// How the arms hold the carried item for the clip playing.
class CarryPose : public engine::PoseHook {
 public:
  CarryPose() { name = "CarryPose"; }
  void configure(std::string_view key, std::string_view clip);
  const std::string& key() const { return key_; }
  const std::string& clip() const { return clip_; }
  void process(engine::Pose& pose, float dt) override;

 private:
  std::string key_, clip_;
};

// Gestures while a line of dialogue is spoken; asks the face for mouth frames and blinks.
class DialoguePose : public engine::PoseHook {
 public:
  DialoguePose() { name = "DialoguePose"; }
  std::function<void(std::string_view mouth)> mouth_changed;
  std::function<void()> blink_requested;
  void start(std::string_view line, bool speaking, float seconds);
  void stop();
  bool running() const { return running_; }
  void process(engine::Pose& pose, float dt) override;

 private:
  bool running_ = false, speaking_ = false;
  float left_ = 0.0f;
};

// The guide's ledger in her hands.
class GuidePose : public engine::PoseHook {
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
