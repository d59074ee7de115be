// Drawing the hurt vignette: one shader rectangle over the window, nothing at no intensity.
#include "game/vellmar/ui/range_expedition/range_hurt_vignette.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"

namespace vellmar {

RangeHurtVignette::RangeHurtVignette() : Control("HurtVignette") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void RangeHurtVignette::set_intensity(double value) {
  const double clamped = std::clamp(value, 0.0, 1.0);
  if (clamped == intensity_) return;
  intensity_ = clamped;
}

void RangeHurtVignette::_draw(engine::ui::Canvas& c) {
  if (intensity_ <= 0.0) return;
  const engine::ui::vec2 s = size(), o = c.origin();
  // A renderer that cannot run the shader fills the window with this faint wash instead.
  engine::Color wash = FALLBACK;
  wash.a *= float(intensity_);
  const engine::ShaderId shader = engine::ui_shaders().get(SHADER);
  if (!shader) {
    c.rect({{0, 0}, s}, wash);
    return;
  }
  std::vector<engine::UiShaderParam> params(1);
  params[0].name = "intensity";
  params[0].v[0] = float(intensity_);
  c.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, std::move(params), wash);
}

}  // namespace vellmar
