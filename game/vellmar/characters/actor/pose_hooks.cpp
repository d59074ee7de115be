// The head gaze: a turn about the up axis shared between the neck and the head.
#include "game/vellmar/characters/actor/pose_hooks.hpp"

#include <cmath>

#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

HeadGaze::HeadGaze(const engine::Skeleton& skeleton)
    : neck_(skeleton.find(figure::NECK)), head_(skeleton.find(figure::HEAD)) {
  name = "HeadGaze";
}

void HeadGaze::process(engine::Pose& pose, float) {
  if (std::fabs(yaw) < 0.0005f) return;
  for (const auto& [bone, share] : {std::pair{neck_, NECK_SHARE}, std::pair{head_, HEAD_SHARE}}) {
    if (bone < 0) continue;
    const int parent = pose.skeleton().bone(bone).parent;
    const engine::Quat parent_rot = parent >= 0 ? pose.global(parent).rotation : engine::Quat{};
    // The up axis in the parent's frame, turned before the clip's own rotation of the bone.
    const engine::Vec3 up = engine::rotate(engine::conjugate(parent_rot), {0.0f, 1.0f, 0.0f});
    const engine::Quat turn = engine::quat_axis_angle(up, yaw * share);
    pose.set_local_rotation(bone, engine::normalize(turn * pose.local(bone).rotation));
  }
}

}  // namespace vellmar
