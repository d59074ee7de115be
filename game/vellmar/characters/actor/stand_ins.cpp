// Stand-ins for the carry and dialogue poses, still to be written: each keeps its state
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

}  // namespace vellmar
