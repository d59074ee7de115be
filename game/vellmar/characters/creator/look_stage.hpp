// The look screens' 3D stage: the figure on its three-disc turntable under the portrait lights,
// drawn into a picture of its own with a transparent background, and the saved-look preview a
// preset card shows.
#pragma once

#include <memory>

#include "engine/core/value.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/characters/actor/display_pose.hpp"
#include "game/vellmar/characters/creator/look_orbit.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

namespace vellmar {

class LookStage : public PortraitPicture {
 public:
  struct Disc {
    float radius, height, centre, roughness;
    std::uint32_t color;
  };
  static constexpr Disc DISCS[3] = {{0.84f, 0.045f, -0.084f, 0.87f, 0x4f4941},
                                    {0.82f, 0.013f, -0.056f, 0.87f, 0xa89164},
                                    {0.815f, 0.05f, -0.025f, 0.87f, 0x777468}};
  static constexpr int DISC_SEGMENTS = 88;

  LookStage();
  ~LookStage() override;

  PortraitFigure& figure() { return *figure_; }
  Actor& actor() { return figure_->actor; }
  DisplayPose& display_pose() { return *display_; }
  // Puts the camera where the orbit rule says for this yaw and distance, plus a sideways and an
  // upward shift in world units (the creator frames the figure right of its panel).
  void place_camera(float yaw, float distance, float shift_x = 0.0f, float shift_y = 0.0f);
  void show_discs(bool shown);
  bool discs_shown() const;

  engine::RenderTargetSettings target_settings() const override;
  void _process(double dt) override;
  void _enter_tree() override;

 private:
  std::unique_ptr<PortraitFigure> figure_;
  std::shared_ptr<DisplayPose> display_;
  engine::NodeId discs_[3] = {0, 0, 0};
  game::WorldViewport quality_;
  game::ViewportQuality level_;
};

// The saved-look picture of a preset card: one frame of the look at a still moment of its idle.
class PresetPreview : public PortraitPicture {
 public:
  static constexpr int WIDTH = 144, HEIGHT = 180;
  static constexpr float STILL_SECONDS = 0.12f;
  PresetPreview();
  ~PresetPreview() override;
  // Dresses the figure in the look and draws exactly one picture of it.
  void render_look(const engine::Value& look);
  engine::RenderTargetSettings target_settings() const override;

 protected:
  engine::ui::Rect2 picture_rect() const override;

 private:
  std::unique_ptr<PortraitFigure> figure_;
};

}  // namespace vellmar
