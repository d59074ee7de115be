// The story stage's render view, its eyelids and the hero's gear bones.
#include "game/vellmar/story/stage/manor_stage_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"

namespace vellmar {

namespace ui = engine::ui;

// --- The render view ------------------------------------------------------------------------

StageView::StageView(ManorStage& stage, engine::World* shared)
    : Control("StageView"), stage_(stage) {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  add_to_group(game::WorldPicture::GROUP);
  if (shared) {
    // A shared world is only borrowed: own_ stays null, own_world() answers false, and destroying
    // the view leaves that world alone.
    world_ = shared;
  } else {
    own_ = std::make_unique<engine::World>();
    world_ = own_.get();
  }
  // The callback only stores the quality values. They take effect at the next render_picture,
  // which copies them into the target's settings.
  viewport_.setup([this](const game::ViewportQuality& q) {
    render_scale_ = float(q.render_scale);
    msaa_ = q.msaa_samples;
  });
}

StageView::~StageView() {
  // renderer_ is only a remembered address, so it is compared with the current picture renderer
  // before it is used. If that renderer has been replaced or is gone, the target is not touched.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

ui::vec2 StageView::picture_size() const {
  const ui::vec2 s = size();
  return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

void StageView::render_picture(engine::Renderer& renderer) {
  const ui::vec2 s = size();
  // A panel under 2 pixels either way renders nothing. An earlier target_ is kept, so _draw can go
  // on showing the last picture.
  if (s.x < 2.0f || s.y < 2.0f) return;
  renderer_ = &renderer;
  stage_.paints_.resolve(renderer);
  if (stage_.court_nodes_)
    for (const auto& [name, value] : stage_.court_nodes_->globals) renderer.set_global(name, value);
  // These globals are set after the court's, so a name found in both ends up with the story's
  // value. Both sets must be in place before render_world.
  if (stage_.story_nodes_)
    for (const auto& [name, value] : stage_.story_nodes_->globals) renderer.set_global(name, value);
  stage_.leaf_cutaway_.use_renderer(renderer);
  if (stage_.prologue.gate_cut) stage_.prologue.gate_cut->use_renderer(renderer);
  stage_._resolve_letter(renderer);
  engine::RenderTargetSettings settings;
  settings.width = int(std::round(s.x));
  settings.height = int(std::round(s.y));
  settings.transparent = false;
  settings.scale_3d = render_scale_;
  settings.msaa = msaa_;
  // The id returned here replaces the old one, so later code must read target_ again and not keep
  // a copy across frames.
  target_ = renderer.fit_render_target(target_, settings);
  renderer.render_world(*world_, stage_.lens, target_);
  // The counts are read straight after this view's own render_world, before another view's render
  // can replace them.
  draw_calls = renderer.world_stats().color.draw_calls;
  triangles = renderer.world_stats().color.triangles;
}

void StageView::_draw(ui::Canvas& c) {
  if (!target_ || !renderer_) return;
  const ui::TextureInfo picture = ui::render_target_picture(*renderer_, target_);
  const ui::Rect2 rect{{0.0f, 0.0f}, size()};
  // The material path writes to the draw list directly, so the canvas origin has to be added by
  // hand. The plain path hands the canvas a local rectangle.
  if (effect && effect->shader) {
    c.list().add_texture(rect.moved(c.origin()).to_rect(), picture.id, effect, picture.uv);
  } else {
    c.texture(rect, picture.id, picture.uv);
  }
}

// --- The eyelids --------------------------------------------------------------------------

EyelidVeil::EyelidVeil() : Control("Eyelids") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

void EyelidVeil::_draw(ui::Canvas& c) {
  const ui::vec2 s = size();
  // Clamping keeps a closure that overshoots 0 to 1 from giving an impossible alpha or lid
  // position.
  const float k = float(std::clamp(closure, 0.0, 1.0));
  const engine::ShaderId shader = engine::ui_shaders().get(ManorStage::EYELID_SHADER);
  if (!shader) {
    c.rect({{0, 0}, s}, engine::Color{0.02f, 0.015f, 0.015f, k});
    return;
  }
  std::vector<engine::UiShaderParam> params(2);
  params[0].name = "closure";
  params[0].v[0] = k;
  params[1].name = "preview_size";
  // Two components are used here, width and height. The closure above fills only the first.
  params[1].size = 2;
  params[1].v[0] = s.x;
  params[1].v[1] = s.y;
  const ui::vec2 o = c.origin();
  c.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, std::move(params),
                           engine::Color{0.02f, 0.015f, 0.015f, k});
}

}  // namespace vellmar
