// Stand-ins for the carry, dialogue and guide poses, still to be written: each keeps its state
// so owners can drive it, and leaves the clip's pose as it is.
#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/pose_hooks.hpp"

namespace vellmar {

// Stands in for the carry pose: remembers the key and clip, bends no arm.
void CarryPose::configure(std::string_view key, std::string_view clip) {
  key_ = std::string(key);
  clip_ = std::string(clip);
}
void CarryPose::process(engine::Pose&, float) {}

// Stands in for the dialogue pose: runs for the line's seconds with the speaking mouth, then rests.
void DialoguePose::start(std::string_view, bool speaking, float seconds) {
  running_ = true;
  speaking_ = speaking;
  left_ = seconds;
  if (mouth_changed) mouth_changed(speaking ? "speak" : "rest");
}
void DialoguePose::stop() {
  if (running_ && mouth_changed) mouth_changed("rest");
  running_ = false;
}
void DialoguePose::process(engine::Pose&, float dt) {
  if (!running_) return;
  left_ -= dt;
  if (left_ <= 0.0f) stop();
}

// Stands in for the guide's pose: the ledger rides in the left hand, the arms as the clip has them.
void GuidePose::process(engine::Pose& pose, float) {
  const int hand = pose.skeleton().find("LeftHand");
  if (hand < 0 || world_ == nullptr || !world_->alive(ledger_)) return;
  world_->set_transform(ledger_, engine::multiply(engine::to_matrix(pose.global(hand)),
                                                  engine::translation({0.0f, 0.06f, 0.03f})));
}

}  // namespace vellmar
