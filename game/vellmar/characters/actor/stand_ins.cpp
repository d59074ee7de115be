// Stand-in for the guide's pose, still to be written: it keeps the ledger in the left hand and
// leaves the clip's pose as it is.
#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/pose_hooks.hpp"

namespace vellmar {

// Stands in for the guide's pose: the ledger rides in the left hand, the arms as the clip has them.
void GuidePose::process(engine::Pose& pose, float) {
  const int hand = pose.skeleton().find("LeftHand");
  if (hand < 0 || world_ == nullptr || !world_->alive(ledger_)) return;
  world_->set_transform(ledger_, engine::multiply(engine::to_matrix(pose.global(hand)),
                                                  engine::translation({0.0f, 0.06f, 0.03f})));
}

}  // namespace vellmar
