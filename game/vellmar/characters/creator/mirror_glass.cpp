// Drawing the looking glass through its program.
#include "game/vellmar/characters/creator/mirror_glass.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/creator/look_stage.hpp"

namespace vellmar {

// Draws a framed mirror as a single textured box, with a shader that combines the frame, a
// background picture and the stage's live portrait. The shader is made on the first draw that has
// a renderer, and later draws put the current placement values on a copy of its material. Until
// both the shader and the stage's target exist, the plain frame is drawn instead. The stage is
// held by a bare pointer, so it must outlive this control or be null.
MirrorGlass::MirrorGlass(LookStage* stage, engine::ui::TextureInfo frame,
                         engine::ui::TextureInfo village, engine::ui::vec2 opening_center,
                         engine::ui::vec2 opening_radius)
    : Control("FirstPersonMirror"),
      stage_(stage),
      frame_(frame),
      village_(village),
      center_(opening_center),
      radius_(opening_radius) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
}

void MirrorGlass::_draw(engine::ui::Canvas& canvas) {
  engine::Renderer* renderer = game::picture_renderer();
  if (!tried_ && renderer) {
    // Set before the attempt and only once a renderer exists: a missing renderer is tried again on
    // the next draw, while a failed read or compile is logged once and not repeated each frame.
    tried_ = true;
    std::string source, error;
    if (engine::read_resource(std::string(SHADER), source) == engine::Error::OK) {
      material_ = std::make_shared<engine::Material>();
      material_->shader = renderer->create_post_shader(source, &error);
      if (!material_->shader) engine::log_error("mirror glass: " + error);
    } else {
      engine::log_error("mirror glass: cannot read " + std::string(SHADER));
    }
  }
  const engine::ui::Rect2 box{{0, 0}, size()};
  if (!has_program() || !renderer || !stage_ || !stage_->target()) {
    canvas.texture(box, frame_.id);
    return;
  }
  const engine::ui::TextureInfo portrait =
      engine::ui::render_target_picture(*renderer, stage_->target());
  // The parameters go on a copy made for this draw, so material_ stays a template holding just the
  // shader.
  auto m = std::make_shared<engine::Material>(*material_);
  // A frame picture without a width counts as 1 by 1, which avoids dividing by zero below.
  const engine::ui::vec2 size = frame_.size.x > 0 ? frame_.size : engine::ui::vec2(1.0f);
  // The opening is given in frame pixels and passed on as fractions: a centre at x = 256 in a
  // frame 512 wide becomes 0.5.
  m->set("opening_center", engine::ShaderParam::vec2({center_.x / size.x, center_.y / size.y}));
  m->set("opening_radius", engine::ShaderParam::vec2({radius_.x / size.x, radius_.y / size.y}));
  m->set("portrait_aspect", engine::ShaderParam::real(portrait_aspect));
  m->set("tilt", engine::ShaderParam::real(tilt));
  m->set("rotation", engine::ShaderParam::real(rotation));
  m->set("squash", engine::ShaderParam::vec2({squash.x, squash.y}));
  // The colour is just a carrier for four numbers: the portrait's left, top, width and height
  // within its texture.
  m->set("portrait_uv", engine::ShaderParam::vec4(engine::Color{portrait.uv.x, portrait.uv.y,
                                                                portrait.uv.w, portrait.uv.h}));
  m->textures["village"] = village_.id;
  m->textures["portrait"] = portrait.id;
  canvas.texture(box, frame_.id, m);
}

}  // namespace vellmar
