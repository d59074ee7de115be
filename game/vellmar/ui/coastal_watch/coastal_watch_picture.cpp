// Drawing the watch's two pictures: the board's view (or the village's while the beacon is lit)
// and the inspector's portrait.
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/models/village_view/view_sound_scene.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"

namespace vellmar {

namespace ui = engine::ui;

// Draws in two stages: render_picture renders a 3D world into a target, and _draw lays that target
// on the canvas, so there is nothing to show before the first render. WatchPicture renders the
// watch's world and passes the sun shafts' values to the material that _draw uses, or shows the
// village's live texture instead. WatchPortrait has its own world and camera and renders as its
// update mode tells it.
WatchPicture::WatchPicture(CoastalWatch& watch)
    : Control("CoastWindow"), watch_(watch), paints_(std::make_unique<WorldPaints>()) {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  add_to_group(game::WorldPicture::GROUP);
  shaft_paint_ = paints_->post("sun_shafts");
  // A clear late morning over the coast.
  shafts_on = shafts.update_light(0.385, 0.0);
  viewport_.setup([this](const game::ViewportQuality& q) {
    if (watch_.field) watch_.field->render_scale = float(q.render_scale);
  });
}

WatchPicture::~WatchPicture() {
  // The target belongs to the renderer that made it. The stored pointer is used only if it is
  // still the current renderer, since an old one may be gone.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

void WatchPicture::hear_in(ViewSoundScene& scene) {
  scene.add_world(*this, watch_.world3d, watch_.camera, life());
  // The lambda holds the scene and this picture by reference, so both must exist whenever the
  // anchor is called.
  sound_anchor = [&scene, this](engine::NodeId node) { return scene.node_object(*this, node); };
}

void WatchPicture::align_shafts() {
  const ui::vec2 s = size();
  // A height below 1 counts as 1, which avoids dividing by zero before the layout; 1600 by 900
  // gives about 1.78.
  if (shafts_on) shafts.align_camera(watch_.camera, s.x / std::max(1.0f, s.y), watch_.focus);
}

void WatchPicture::render_picture(engine::Renderer& renderer) {
  const ui::vec2 s = size();
  // Before the layout gives the control a real size, no target is made.
  if (s.x < 2.0f || s.y < 2.0f) return;
  renderer_ = &renderer;
  paints_->resolve(renderer);
  if (watch_.materials.pending()) watch_.materials.resolve(renderer);
  Slash::resolve(renderer);
  engine::RenderTargetSettings settings;
  settings.width = int(std::round(s.x));
  settings.height = int(std::round(s.y));
  settings.transparent = false;
  settings = game::with_quality(settings, viewport_.quality());
  // The result replaces the stored handle, so the target follows changes of size and quality.
  target_ = renderer.fit_render_target(target_, settings);
  if (watch_.field) {
    Crowd::resolve(renderer);  // the board's pieces are drawn by the crowd's program
    watch_.field->land.cutaway.use_renderer(renderer);
    watch_.field->occlusion->use_renderer(renderer);
  }
  if (watch_.sky_shown && !sky_tried_) {
    // Once: without the painted sky the landing keeps the plain background.
    sky_tried_ = true;
    sky_ = renderer.load_texture(CoastalWatch::SKY);
  }
  // Set for each render, so switching sky_shown off clears the sky in the next picture.
  watch_.world3d.environment.sky = watch_.sky_shown ? sky_ : 0;
  renderer.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
  // These values take effect later, when _draw lays the finished picture down with this material.
  if (shaft_paint_) {
    shaft_paint_->set("shaft_strength", engine::ShaderParam::real(shafts.strength));
    shaft_paint_->set("shaft_direction", engine::ShaderParam::vec2(shafts.direction));
    shaft_paint_->set("view_center", engine::ShaderParam::vec2(shafts.view_center));
    shaft_paint_->set("view_span", engine::ShaderParam::vec2(shafts.view_span));
  }
  renderer.render_world(watch_.world3d, watch_.camera, target_);
}

void WatchPicture::_draw(ui::Canvas& c) {
  const ui::Rect2 rect{{0.0f, 0.0f}, size()};
  // If the village has no live texture, the board's picture is drawn instead.
  if (village_ && watch_.game && watch_.game->view3d) {
    // The village's own live picture while its beacon is lit.
    if (const ui::TextureInfo live = watch_.game->view3d->texture()) {
      c.texture(rect, live.id, live.uv);
      return;
    }
  }
  if (!target_ || !renderer_) return;
  const ui::TextureInfo picture = ui::render_target_picture(*renderer_, target_);
  // Until the shader is there, the picture is drawn plain. The draw list needs the rectangle moved
  // by the canvas origin, while c.texture takes it in local coordinates.
  if (shafts_on && shaft_paint_ && shaft_paint_->shader) {
    c.list().add_texture(rect.moved(c.origin()).to_rect(), picture.id, shaft_paint_, picture.uv);
  } else {
    c.texture(rect, picture.id, picture.uv);
  }
}

WatchPortrait::WatchPortrait() : Control("Portrait") {
  set_custom_minimum_size({96.0f, 118.0f});
  set_mouse_filter(ui::MouseFilter::IGNORE);
  add_to_group(game::WorldPicture::GROUP);
  // Nothing is rendered until render_every_frame or render_once asks for it.
  picture_update = Update::DISABLED;
  PortraitLighting::install(world);
  camera.position = {0.52f, 0.88f, 2.18f};
  camera.target = {0.0f, 0.49f, 0.0f};
  camera.fov_y_degrees = 32.0f;
  camera.far_plane = 40.0f;
}

WatchPortrait::~WatchPortrait() {
  // As with the board's picture, a target from a renderer that is no longer current is left alone.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

void WatchPortrait::render_every_frame() { picture_update = Update::ALWAYS; }

void WatchPortrait::render_once() {
  // Switches the mode first, which also ends rendering every frame, and then asks for a single
  // picture.
  picture_update = Update::WHEN_ASKED;
  request_picture();
}

void WatchPortrait::stop_rendering() { picture_update = Update::DISABLED; }

void WatchPortrait::render_picture(engine::Renderer& renderer) {
  renderer_ = &renderer;
  engine::RenderTargetSettings settings;
  settings.width = WIDTH;
  settings.height = HEIGHT;
  settings.transparent = true;
  // The size is fixed, so the target is made once and used for all later renders.
  if (!target_) target_ = renderer.create_render_target(settings);
  renderer.render_world(world, camera, target_);
}

void WatchPortrait::_draw(ui::Canvas& c) {
  if (!target_ || !renderer_) return;
  const ui::TextureInfo picture = ui::render_target_picture(*renderer_, target_);
  // The picture is scaled to the control's size, whatever the layout makes of it.
  c.texture({{0.0f, 0.0f}, size()}, picture.id, picture.uv);
}

}  // namespace vellmar
