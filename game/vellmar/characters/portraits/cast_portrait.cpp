// The cast's own portraits for dialogue pages: the looks of the people who speak by their speaker
// id, each drawn standing at full length on a portrait stage, a little turned, in its idle pose.
#include <cmath>

#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

namespace vellmar {

namespace {

// The dock merchant "liu": a woman in her middle years who trades up and down the river, her
// hair in a plain round bun, a short padded jacket in river-mud ochre for work on the boards,
// skin browned by the sun on the water, narrow eyes and level brows.
engine::Value liu_look() {
  return {{"sex", "F"}, {"hair", "Hair_F01"}, {"outfit", "Outfit_F02"}, {"palette", 1},
          {"eyes", 1},  {"brows", 1},         {"skin_color", "e6bf9f"}, {"hair_color", "2e2420"}};
}

}  // namespace

const std::vector<std::string_view>& CastPortrait::CAST() {
  static const std::vector<std::string_view> cast = {"liu"};
  return cast;
}

AppearanceRecord CastPortrait::look(std::string_view who) {
  if (who == "liu") return Appearance::normalize(liu_look());
  return engine::Value::object();
}

CastPortrait::CastPortrait(std::string_view who) : PortraitPicture("CastPortrait"), who_(who) {
  const AppearanceRecord shown = look(who);
  if (shown.empty()) return;
  figure_ = std::make_unique<PortraitFigure>(stage);
  figure_->actor.apply_appearance(shown);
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
