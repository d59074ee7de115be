// Portraits: the fixed light set of every portrait stage, the player's live figure and a
// resident's bust or full-length preview, each drawn from a small world of its own into a
// picture with a transparent background.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/panel.hpp"
#include "framework/settings/host_platform.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/display_pose.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"

namespace vellmar {

struct PortraitLighting {
  static constexpr std::uint32_t AMBIENT = 0xe8ebe5, KEY = 0xfffaf2, RIM = 0xc6ded9;
  static constexpr float AMBIENT_ENERGY = 0.38f, KEY_ENERGY = 0.35f, RIM_ENERGY = 0.18f;
  static constexpr float KEY_SHADOW_DISTANCE = 8.0f, KEY_BIAS = 0.075f, KEY_NORMAL_BIAS = 1.3f,
                         KEY_SHADOW_OPACITY = 0.52f;
  // The lights' turns in degrees (about x, then y), as a light node shining along its -z.
  static constexpr float KEY_TURN[2] = {-47.0f, -26.0f}, RIM_TURN[2] = {-30.0f, 148.0f};

  // The direction a light turned by (pitch, yaw) degrees shines in (toward the scene).
  static engine::Vec3 direction(float pitch_degrees, float yaw_degrees);
  // Replaces the stage's lights and environment with the portrait set: a transparent background,
  // the flat ambient, a shadowing key light from the front and an unshadowed rim from behind.
  static void install(engine::World& stage);
};

// The settings of a portrait's render target on a platform: no multisampling on Android, 2x
// elsewhere; `half_on_android` draws the 3D scene at half resolution there.
engine::RenderTargetSettings portrait_target(int width, int height, bool half_on_android,
                                             framework::HostPlatform platform);

// A figure on a portrait stage: the actor at model scale and the worn-gear display's view of its
// bones. Attachments follow their bones after each pose().
class PortraitFigure final : public GearFigure {
 public:
  explicit PortraitFigure(engine::World& stage);
  ~PortraitFigure() override;

  // Advances the figure's clips by dt, poses it, then moves the gear onto the bones.
  void pose(float dt);
  // Shows `body` and `hand` on the bones ("" removes a piece).
  void show_gear(std::string_view body, std::string_view hand);

  Actor actor;
  GearDisplay gear;

  engine::World& world() override { return *stage_; }
  int bone(std::string_view name) const override;
  engine::Mat4 bone_rest(int bone) const override;
  engine::NodeId attach(int bone) override;
  void detach(engine::NodeId attachment) override;
  std::string_view current_animation() const override;
  engine::Mat4 world_transform() const override;

 private:
  struct Attachment {
    engine::NodeId node;
    int bone;
  };
  engine::World* stage_;
  std::vector<Attachment> attachments_;
};

// A picture control drawing its own stage: keeps a render target of `renderer` and frees it with
// the control (while that renderer still draws pictures).
class PortraitPicture : public engine::ui::Control, public game::WorldPicture {
 public:
  explicit PortraitPicture(std::string name);
  ~PortraitPicture() override;
  // Renders asked for so far (a still per change, or a frame while animated).
  std::uint64_t renders() const { return renders_; }
  engine::World stage;
  engine::Camera camera;
  framework::HostPlatform platform = framework::host_platform();

  void render_picture(engine::Renderer& renderer) override;
  engine::RenderTargetId target() const { return target_; }
  // The target's settings now (0 width: nothing to draw).
  virtual engine::RenderTargetSettings target_settings() const = 0;

 protected:
  // Where the picture is drawn inside the control.
  virtual engine::ui::Rect2 picture_rect() const;
  void ask_render();
  void _draw(engine::ui::Canvas& canvas) override;
  std::uint64_t renders_ = 0;

 private:
  engine::Renderer* renderer_ = nullptr;
  engine::RenderTargetId target_ = 0;
};

// The player's live figure in the current look and worn body gear. While hidden nothing renders
// or runs; shown, it idles and renders every frame when `animated`, else one still per change.
class PlayerPortrait final : public PortraitPicture {
 public:
  static constexpr float CAMERA_SIZE = 2.55f * Stature::HEIGHT_RATIO;
  static constexpr float AIM_HEIGHT = 1.08f * Stature::HEIGHT_RATIO;
  static constexpr engine::Vec3 EYE_OFFSET{0.45f, 0.13f, 3.5f};
  static constexpr float STILL_SECONDS = 0.12f;

  PlayerPortrait();
  ~PlayerPortrait() override;

  // Shows the look of `data` ("appearance") with its worn "head" item as hat and its "body"
  // gear; no hand item. The same (look, body) pair again changes nothing.
  void show_player(const engine::Value& data);
  void set_animated(bool animated);
  bool animated() const { return animated_; }

  // Looks applied so far, and the figure (null before the first show_player).
  int applied() const { return applied_; }
  PortraitFigure* figure() { return figure_.get(); }

  void _process(double dt) override;
  engine::RenderTargetSettings target_settings() const override;

 private:
  void build_stage();
  // Puts the idle at its still moment and asks for one picture at the current size.
  void ask_still();
  std::unique_ptr<PortraitFigure> figure_;
  std::shared_ptr<DisplayPose> display_;
  int still_size_[2] = {0, 0};
  engine::Value last_look_, last_body_;
  bool shown_once_ = false, animated_ = true;
  int applied_ = 0;
};

// A resident's head-and-shoulders bust, or full-length figure, drawn again only when the
// resident's stamp changes (a full-length figure also as its clip plays).
class ResidentPreview final : public PortraitPicture {
 public:
  static constexpr int BUST_SIZE[2] = {144, 160};
  static constexpr int FULL_LENGTH_SIZE[2] = {360, 300};
  static constexpr float TURN = 0.08f;
  static constexpr float BUST_CAMERA_SIZE = 0.84f, EYE_DISTANCE = 3.6f;
  static constexpr float FULL_CAMERA_SIZE = Stature::HEIGHT * 1.35f;
  static constexpr float STILL_SECONDS = 0.12f, HIT_BLEND = 0.08f;
  // The clothing colours a resident may choose, by palette slot.
  static constexpr std::string_view CLOTHING_COLORS[4] = {"jade", "ochre", "plum", "blue"};

  ResidentPreview();
  ~ResidentPreview() override;

  // Shows the resident. A changed stamp dresses the figure again and renders; an unchanged bust
  // does nothing; a full-length figure plays its clips on by `delta` and renders.
  void sync(const ResidentRecord& resident, float delta, std::int64_t day = 0);
  // Turns the camera a quarter turn about the figure and renders.
  void turn_around();
  // Plays "Hit" (hit), else the held weapon's attack, on the full-length figure.
  void animate(bool hit);
  // Points an orthographic camera at a figure's bust from `angle` about the up axis.
  static void frame_bust(engine::Camera& camera, float angle = TURN);
  static void frame_full_length(engine::Camera& camera, float angle = TURN);
  // What decides a new picture: id, stored look, head, body, weapon, clothing colour, youth.
  static engine::Value stamp_of(const ResidentRecord& resident, std::int64_t day);
  // The palette slot of a clothing colour name (0 for any other name).
  static int palette_of(std::string_view clothing_color);
  // The look the preview shows for a resident: the stored one, or without one the look the crowd
  // draws for its id; the worn hat and the clothing colour on top.
  static AppearanceRecord look_of(const ResidentRecord& resident);

  bool full_length = false;
  float frame_row = 0.0f;  // the full-length figure's clip position, seconds
  float turn = TURN;
  PortraitFigure* figure() { return figure_.get(); }
  const std::string& hand_item() const { return hand_; }
  engine::RenderTargetSettings target_settings() const override;

 protected:
  engine::ui::Rect2 picture_rect() const override;

 private:
  void build_stage();
  void frame();
  std::unique_ptr<PortraitFigure> figure_;
  engine::Value stamp_;
  bool stamped_ = false;
  std::string hand_;
};

// A named speaker standing full length, for the dialogue box's standing portrait of that
// speaker's pages (the dock merchant "liu" in her own look). Drawn once, when first shown or asked.
class CastPortrait final : public PortraitPicture {
 public:
  static constexpr int SIZE[2] = {400, 600};
  static constexpr float CAMERA_SIZE = Stature::HEIGHT * 1.12f;
  static constexpr float TURN = 0.5f;

  // The speaker `who` in `look`; an empty look draws nothing.
  CastPortrait(std::string_view who, const AppearanceRecord& look);
  ~CastPortrait() override;
  const std::string& who() const { return who_; }
  PortraitFigure* figure() { return figure_.get(); }
  // The drawn picture as a texture of `renderer`; empty until drawn.
  engine::ui::TextureInfo picture(const engine::Renderer& renderer) const;
  engine::RenderTargetSettings target_settings() const override;

 private:
  std::string who_;
  std::unique_ptr<PortraitFigure> figure_;
};

}  // namespace vellmar
