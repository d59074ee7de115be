// The player's portrait: the current look with the worn hat and body gear on a stage of its own,
// idling while shown, or one still per change.
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

namespace vellmar {

PlayerPortrait::PlayerPortrait() : PortraitPicture("PlayerPortrait") {}

PlayerPortrait::~PlayerPortrait() = default;

void PlayerPortrait::ask_still() {
  figure_->actor.animator()->player().seek(STILL_SECONDS);
  figure_->pose(0.0f);
  const engine::RenderTargetSettings s = target_settings();
  still_size_[0] = s.width;
  still_size_[1] = s.height;
  ask_render();
}

void PlayerPortrait::set_animated(bool animated) {
  animated_ = animated;
  picture_update = animated && figure_ ? Update::ALWAYS : Update::WHEN_ASKED;
  // A portrait that stops idling holds the still pose of a change.
  if (!animated && figure_) ask_still();
}

void PlayerPortrait::build_stage() {
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.ortho_height = CAMERA_SIZE;
  camera.target = {0.0f, AIM_HEIGHT, 0.0f};
  camera.position = camera.target + EYE_OFFSET;
  figure_ = std::make_unique<PortraitFigure>(stage);
  display_ = std::make_shared<DisplayPose>();
  figure_->actor.animator()->add_hook(display_);
  figure_->actor.play_motion("Idle", 0.0f);
  if (animated_) picture_update = Update::ALWAYS;
}

void PlayerPortrait::show_player(const engine::Value& data) {
  const engine::Value* stored = engine::find(data, "appearance");
  const AppearanceRecord look = Appearance::with_head(
      stored != nullptr && stored->is_object() ? *stored : engine::Value::object(),
      engine::get_text(data, "head"));
  const engine::Value body = engine::get_text(data, "body");
  if (!figure_) build_stage();
  if (shown_once_ && look == last_look_ && body == last_body_) return;
  figure_->actor.apply_appearance(look);
  display_->fit_appearance(figure_->actor.appearance);
  figure_->show_gear(body.get<std::string>(), "");
  last_look_ = look;
  last_body_ = body;
  shown_once_ = true;
  ++applied_;
  if (!animated_) ask_still();
}

void PlayerPortrait::_process(double dt) {
  // Hidden, the figure stands still; a still portrait does not run at all, but a new size of its
  // container draws the still again at that size.
  if (!figure_ || !is_visible_in_tree()) return;
  if (!animated_) {
    const engine::RenderTargetSettings s = target_settings();
    if (shown_once_ && (s.width != still_size_[0] || s.height != still_size_[1])) ask_still();
    return;
  }
  figure_->pose(static_cast<float>(dt));
  ++renders_;
}

engine::RenderTargetSettings PlayerPortrait::target_settings() const {
  const engine::ui::vec2 s = size();
  return portrait_target(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)),
                         true, platform);
}

}  // namespace vellmar
