// The labour feedback as the village view hands it the moments of work: an action at a site with
// the worker's ground point (none for a finished building: not finite).
#pragma once

#include <string>
#include <vector>

#include "engine/render/types.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

struct LaborBurst {
  std::string kind;  // "wood", "stone", "dust"
  engine::Vec3 from, along;
};

struct LaborContact {
  std::string action;
  int site = -1;
  MapPoint worker;
};

class LaborFeedback {
 public:
  static constexpr std::size_t KEPT = 16;
  // Plays the contact's feedback.
  void present(const LaborContact& contact);
  // A burst of debris from a point, thrown along a direction.
  void burst(const std::string& kind, engine::Vec3 from, engine::Vec3 along);
  // The latest contacts and bursts, oldest first, at most KEPT of each.
  const std::vector<LaborContact>& recent() const { return recent_; }
  const std::vector<LaborBurst>& bursts() const { return bursts_; }

 private:
  std::vector<LaborContact> recent_;
  std::vector<LaborBurst> bursts_;
};

}  // namespace vellmar
