// The expedition's hurt vignette: the window's edges stained red after the hero is hurt, drawn
// by the shader "game/vellmar/ui/hurt_vignette" as strong as its intensity (0 draws nothing).
#pragma once

#include <string_view>

#include "engine/ui/control.hpp"

namespace vellmar {

class RangeHurtVignette final : public engine::ui::Control {
 public:
  static constexpr std::string_view SHADER = "game/vellmar/ui/hurt_vignette";
  // Where the shader cannot run: a thin red wash, as strong as the intensity allows.
  static constexpr engine::Color FALLBACK{0.46f, 0.05f, 0.04f, 0.28f};
  RangeHurtVignette();
  // The shader's "intensity", clamped to 0..1.
  void set_intensity(double value);
  double intensity() const { return intensity_; }

 protected:
  void _draw(engine::ui::Canvas& c) override;

 private:
  double intensity_ = 0.0;
};

}  // namespace vellmar
