// Nodes of a world that follow one bone each of a posed skeleton: a figure's carried and worn
// models hang under them. Call follow after the frame's pose is final (clips and hooks done), so
// the models see this frame's bones.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/skeleton.hpp"
#include "engine/render/world.hpp"

namespace engine {

class BoneSockets {
 public:
  // `figure` is the figure's node in `world`; socket nodes go under it (skeleton space).
  BoneSockets(World& world, NodeId figure) : world_(&world), figure_(figure) {}

  // A new empty node that follows `bone` (with `offset` after the bone); 0 when the figure's
  // node is gone.
  NodeId add(int bone, std::string name, const Mat4& offset = {});
  // Removes the socket node and everything under it; false for a node that is not a socket.
  bool remove(NodeId socket);
  // Sets every socket node's transform to the bone's skeleton-space transform in `pose` times its
  // offset. Sockets whose node was removed from the world are forgotten.
  void follow(const Pose& pose);
  std::size_t size() const { return sockets_.size(); }
  World& world() const { return *world_; }
  NodeId figure() const { return figure_; }

 private:
  struct Socket {
    NodeId node = 0;
    int bone = -1;
    Mat4 offset;
  };
  World* world_;
  NodeId figure_;
  std::vector<Socket> sockets_;
};

}  // namespace engine
