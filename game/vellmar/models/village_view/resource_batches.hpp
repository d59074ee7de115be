// Natural props (trees, bamboo, weeds, bushes, rocks) drawn in instanced batches, one per 16 x 16
// cell patch and mesh: the props stay nodes of their own for visibility and transforms but are
// no longer drawn themselves. Within a batch the props are kept in squares of 8 cells, so a
// batch the view only crosses draws the props in view, still in one draw.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/world.hpp"

namespace vellmar {

class ResourceBatches {
 public:
  static constexpr int PATCH = 16;
  static constexpr float PART_CELLS = 8.0f;

  using Key = std::pair<std::array<int, 2>, const engine::Mesh*>;
  struct Group {
    engine::NodeId node = 0;
    std::shared_ptr<engine::MultiMesh> batch;
    std::vector<engine::NodeId> members;
    // Changed since it was last put in squares: drawn whole until `settle`.
    bool unsettled = false;
  };
  struct Slot {
    Key key;
    int index = 0;
    engine::Mat4 written;
  };

  // The world and the node the batch groups hang under.
  void attach(engine::World& world, engine::NodeId parent);
  // The prop is drawn by its batch from now on.
  void track(engine::NodeId prop);
  // After the prop's visibility, mesh or transform changed: it joins, moves within or leaves a
  // group.
  void update_prop(engine::NodeId prop);
  // The prop leaves its group (swap-remove: the group's last member takes its place).
  void remove_prop(engine::NodeId prop);
  // Frees and forgets every empty group.
  void prune();
  // Puts every changed group's props in order of their squares and parts the batch by them;
  // the view calls it once a frame, before the frame is drawn.
  void settle();

  // Whether a mesh's group casts shadows (all do when unset).
  std::function<bool(const std::shared_ptr<engine::Mesh>&)> casts_shadow = [](const auto&) {
    return true;
  };

  // Told of every group node made (the view makes tall foliage see-through there).
  std::function<void(engine::NodeId, const std::shared_ptr<engine::Mesh>&)> on_group;

  std::map<Key, Group> groups;
  std::map<engine::NodeId, Slot> slots;

 private:
  void _remove(engine::NodeId prop, const Slot& slot);
  // Marks the group changed and draws it whole until it settles.
  void _unsettle(Group& g);
  engine::World* world_ = nullptr;
  engine::NodeId parent_ = 0;
  bool unsettled_ = false;
};

}  // namespace vellmar
