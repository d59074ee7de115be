// The labour feedback as the village view hands it the moments of work: an action at a site with
// the worker's ground point (none for a finished building: not finite).
#pragma once

#include <string>
#include <vector>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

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
  // The latest contacts, oldest first, at most KEPT.
  const std::vector<LaborContact>& recent() const { return recent_; }

 private:
  std::vector<LaborContact> recent_;
};

}  // namespace vellmar
