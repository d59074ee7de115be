// The pose pipeline: clips or the graph, then hooks blended by influence.
#include "engine/anim/animator.hpp"

#include <algorithm>

namespace engine {

Animator::Animator(std::shared_ptr<const Skeleton> skeleton)
    : skeleton_(std::move(skeleton)), player_(*skeleton_), pose_(*skeleton_) {}

void Animator::add_hook(std::shared_ptr<PoseHook> hook) {
  if (hook) hooks_.push_back(std::move(hook));
}

void Animator::remove_hook(const PoseHook* hook) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(),
                              [&](const auto& h) { return h.get() == hook; }),
               hooks_.end());
}

PoseHook* Animator::hook(std::string_view name) const {
  for (const auto& h : hooks_)
    if (h->name == name) return h.get();
  return nullptr;
}

void Animator::update(float dt) {
  // Starting from rest keeps the last frame's hook edits from carrying over into this one.
  pose_.reset_to_rest();
  // While a graph is set, the player is not advanced, so its clips resume where they stopped.
  if (graph_) {
    graph_->advance(dt);
    graph_->evaluate(pose_.locals());
  } else {
    player_.advance(dt);
    player_.evaluate(pose_.locals());
  }
  for (const auto& h : hooks_) {
    if (!h->active || h->influence <= 0.0f) continue;
    const float w = std::min(1.0f, h->influence);
    if (w >= 1.0f) {
      h->process(pose_, dt);
      continue;
    }
    // Hooks edit the pose in place, so a partial one needs a copy to blend from: influence 0.25
    // moves each bone a quarter of the way.
    const std::vector<Xform> before = pose_.locals();
    h->process(pose_, dt);
    auto& after = pose_.locals();
    for (std::size_t i = 0; i < after.size(); ++i) after[i] = blend(before[i], after[i], w);
  }
}

Skin rebind(const Skin& skin, const Skeleton& from, const Skeleton& to) {
  Skin out = skin;
  // Joints already at -1 stay there; the others must be valid bone indices in `from`.
  for (int& j : out.joints) j = j >= 0 ? to.find(from.bone(j).name) : -1;
  return out;
}

Mat4 BoneAttachment::transform(const Pose& pose) const {
  // With no bone, the offset alone places the attachment.
  if (bone < 0) return offset;
  return multiply(to_matrix(pose.global(bone)), offset);
}

}  // namespace engine
