// The village scene's answers to the tilling hand guide: its view's camera, the avatar and click
// walk, the book and tools, and the heads-up widgets the hand must not hide under.
#pragma once

#include "game/vellmar/ui/hud/till_hand_guide.hpp"

namespace vellmar {

class VillageScene;

class SceneTillGuideHost final : public TillGuideHost {
 public:
  explicit SceneTillGuideHost(VillageScene& scene) : scene_(scene) {}

  Village* sim() const override;
  World* world() const override;
  bool has_view() const override;
  bool hotbar_tutorial_active() const override;
  std::string tool() const override;
  std::string tab() const override;
  bool visiting_town() const override;
  bool has_world_modal() const override;
  bool outdoor_blocked() const override;
  bool atlas_overlay() const override;
  bool camera_ready() const override;
  double actor_height(MapPoint p) const override;
  std::optional<engine::ui::vec2> project(double x, double height, double y) const override;
  engine::ui::vec2 viewport_size() const override;
  engine::ui::vec2 map_frame_size() const override;
  engine::ui::vec2 map_frame_origin() const override;
  int field_target() const override;
  int pending_field() const override;
  int click_tip_lot() const override;
  std::vector<engine::ui::Rect2> widget_rects() const override;

 private:
  VillageScene& scene_;
};

}  // namespace vellmar
