// A thin bar of a part done (growth, work, progress): pale paper with a jade fill from the left.
#pragma once

#include <string>

#include "engine/ui/control.hpp"

namespace vellmar {

class PartBar : public engine::ui::Control {
 public:
  // `part` is clamped to 0..1; the bar fills the row's width at `height` with `radius` corners.
  PartBar(std::string name, double part, float height, float radius);
  double part() const { return part_; }

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  double part_;
  float radius_;
};

}  // namespace vellmar
