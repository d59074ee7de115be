// The ink-wash mask's drawing: one shader rectangle over the whole control, plain paper where the
// shader cannot be read.
#include "game/vellmar/scene/title/ink_wash_mask.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"

namespace vellmar {

InkWashMask::InkWashMask() : Control("InkWashPaperMask") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

void InkWashMask::set_reveal(double value) {
  reveal = std::clamp(value, 0.0, 1.0);
}

void InkWashMask::_draw(engine::ui::Canvas& c) {
  const engine::ui::vec2 s = size();
  std::vector<engine::UiShaderParam> params(5);
  params[0].name = "preview_size";
  params[0].size = 2;
  params[0].v[0] = s.x;
  params[0].v[1] = s.y;
  params[1].name = "reveal";
  params[1].v[0] = float(reveal);
  params[2].name = "split_x";
  params[2].v[0] = float(split_x);
  params[3].name = "softness";
  params[3].v[0] = float(softness);
  params[4].name = "paper_color";
  params[4].size = 3;
  params[4].v[0] = paper_color.r;
  params[4].v[1] = paper_color.g;
  params[4].v[2] = paper_color.b;
  const engine::ui::vec2 o = c.origin();
  // Without the shader: paper over the menu's side while revealed, over everything before.
  engine::Color fallback = paper_color;
  const engine::ShaderId shader = engine::ui_shaders().get(SHADER);
  if (!shader) {
    const float edge = float(split_x + (1.0 - split_x) * (1.0 - reveal));
    c.rect({{0, 0}, {s.x * edge, s.y}}, paper_color);
    return;
  }
  c.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, std::move(params), fallback);
}

}  // namespace vellmar
