// The widgets of the town's sheets that the stage hands out: the thin progress bar of quotas,
// bonds and gifts.
#pragma once

#include "engine/ui/control.hpp"

namespace vellmar {

// A thin full-width bar of a value out of a maximum (at least 1; the value clamped to 0 and the
// maximum), without text: sand under a green fill when done, amber otherwise.
class StyledProgress : public engine::ui::Control {
 public:
  static constexpr float HEIGHT = 8.0f;
  StyledProgress(double value, double maximum, bool done);
  double value() const { return value_; }
  double maximum() const { return maximum_; }
  bool done() const { return done_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  double maximum_, value_;
  bool done_;
};

}  // namespace vellmar
