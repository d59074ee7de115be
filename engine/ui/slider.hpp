// A horizontal slider over a range of values, moved by dragging, clicking or the arrow keys.
#pragma once

#include "engine/ui/control.hpp"

namespace engine::ui {

class Slider : public Control {
 public:
  explicit Slider(std::string name = {});
  std::vector<std::string_view> theme_types() const override { return {"Slider"}; }

  double min_value() const { return min_; }
  double max_value() const { return max_; }
  double step() const { return step_; }
  double value() const { return value_; }
  void set_range(double min, double max, double step = 1.0);
  // Clamps and snaps to the step; emits value_changed when it changes unless `silent`.
  void set_value(double value, bool silent = false);
  // 0 at the minimum, 1 at the maximum.
  double ratio() const;

  Signal<double> value_changed;
  // The player let go after dragging.
  Signal<bool> drag_ended;

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;
  void _gui_input(InputEvent& event) override;

 private:
  void _set_from_x(float x);
  double min_ = 0.0, max_ = 100.0, step_ = 1.0, value_ = 0.0;
  bool dragging_ = false;
};

}  // namespace engine::ui
