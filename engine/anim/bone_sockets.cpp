// Bone sockets: world nodes placed on a bone after each pose.
#include "engine/anim/bone_sockets.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"

namespace engine {

// Keeps a list of world nodes, each tied to a bone index and an offset, and rewrites their
// transforms from the pose whenever follow runs.
NodeId BoneSockets::add(int bone, std::string name, const Mat4& offset) {
  Node3D node;
  node.name = std::move(name);
  node.parent = figure_;
  const NodeId id = world_->add(std::move(node));
  // A zero id means no node was made, so no socket is recorded.
  if (id != 0) sockets_.push_back({id, bone, offset});
  return id;
}

bool BoneSockets::remove(NodeId socket) {
  const auto it = std::find_if(sockets_.begin(), sockets_.end(),
                               [&](const Socket& s) { return s.node == socket; });
  if (it == sockets_.end()) return false;
  world_->remove(socket);
  sockets_.erase(it);
  return true;
}

void BoneSockets::follow(const Pose& pose) {
  // Dead nodes are dropped first, so the loop below only sets transforms on living ones.
  std::erase_if(sockets_, [&](const Socket& s) { return !world_->alive(s.node); });
  for (const Socket& s : sockets_) {
    const BoneAttachment attachment{s.bone < static_cast<int>(pose.size()) ? s.bone : -1, s.offset};
    world_->set_transform(s.node, attachment.transform(pose));
  }
}

}  // namespace engine
