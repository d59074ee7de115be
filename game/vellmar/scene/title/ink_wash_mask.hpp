// The title's ink-wash mask: full-screen paper over the backdrop and under the menu, drawn by the
// shader "game/vellmar/ui/ink_wash_mask" with its reveal, resting edge and softness.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/control.hpp"

namespace vellmar {

class InkWashMask : public engine::ui::Control {
 public:
  static constexpr std::string_view SHADER = "game/vellmar/ui/ink_wash_mask";
  InkWashMask();
  // The paper's grain texture, the paper's colour, and the reveal from 0 to 1.
  std::string paper_grain;
  engine::Color paper_color = engine::Color::rgb8(0xF1EBD8);
  double reveal = 0.0;
  double split_x = 0.36;
  double softness = 0.22;
  void set_reveal(double value);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

}  // namespace vellmar
