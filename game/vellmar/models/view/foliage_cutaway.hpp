// The see-through foliage controller: wood batches are bound to it, and every frame the screen
// showing them tells it where the figures are so that trees in front of them turn see-through.
#pragma once

#include <vector>

#include "engine/render/world.hpp"

namespace vellmar::view {

class FoliageCutaway {
 public:
  // Puts an instanced wood batch under the controller.
  void bind(engine::NodeId batch);
  const std::vector<engine::NodeId>& batches() const { return batches_; }

 private:
  std::vector<engine::NodeId> batches_;
};

}  // namespace vellmar::view
