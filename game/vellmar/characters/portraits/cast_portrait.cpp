// A named speaker's standing portrait for dialogue pages: the figure in its look at full length
// on a portrait stage of its own, a little turned, still in its idle pose, drawn once.
#include <cmath>

#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

namespace vellmar {

CastPortrait::CastPortrait(std::string_view who, const AppearanceRecord& look)
    : PortraitPicture("CastPortrait"), who_(who) {
  if (!look.is_object() || look.empty()) return;
  figure_ = std::make_unique<PortraitFigure>(stage);
  figure_->actor.apply_appearance(look);
  figure_->actor.play_motion("Idle", 0.0f);
  figure_->actor.animator()->player().seek(0.4f);
  figure_->pose(0.0f);
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.target = {0.0f, Stature::HEIGHT * 0.5f, 0.0f};
  camera.ortho_height = CAMERA_SIZE;
  camera.position = camera.target + engine::Vec3{std::sin(TURN), 0.08f, std::cos(TURN)} * 3.6f;
  ask_render();
}

CastPortrait::~CastPortrait() = default;

engine::ui::TextureInfo CastPortrait::picture(const engine::Renderer& renderer) const {
  if (!figure_ || !target()) return {};
  return engine::ui::render_target_picture(renderer, target());
}

engine::RenderTargetSettings CastPortrait::target_settings() const {
  if (!figure_) return portrait_target(0, 0, false, platform);
  return portrait_target(SIZE[0], SIZE[1], false, platform);
}

}  // namespace vellmar
