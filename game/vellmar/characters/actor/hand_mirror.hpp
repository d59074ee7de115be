// The round bronze hand mirror of the creator's opening: its model in the left hand, a small live
// reflection seen in its glass, the hand closing about the handle, the gaze into it and the
// right hand's greeting.
#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"

namespace vellmar {

class Actor;

// How the mirror sits in the gripping hand, in the figure's skeleton space at rest.
struct MirrorGrip {
  static constexpr engine::Vec3 WRIST{0.39f, 0.669f, 0.023f};
  static constexpr engine::Vec3 LONG{0.948f, -0.317f, -0.021f};  // the hand's length axis
  static constexpr engine::Vec3 ACROSS{-0.104f, -0.371f, 0.923f};
  static constexpr engine::Vec3 PALM{-0.3f, -0.873f, -0.385f};
  static constexpr engine::Vec3 HANDLE{0.072f, 0.012f, 0.04f};  // from the wrist, in the axes
  // Maps the gripping hand's modelling space onto the figure's skeleton space.
  static engine::Mat4 hand_fit();
  // Where the handle sits at rest: the axes LONG, ACROSS, PALM made orthonormal, at the handle.
  static engine::Mat4 bind_frame();
};

class MirrorPose : public engine::PoseHook {
 public:
  static constexpr std::string_view NAME = "MirrorPose";
  static constexpr int REFLECTION_SIZE = 192;
  static constexpr float SQUEEZE_SECONDS = 0.18f;
  // The head's horizontal size in the figure's proportions (its horizontal scale).
  static constexpr float HEAD_XZ = 0.577f;
  MirrorPose() { name = std::string(NAME); }
  ~MirrorPose() override;

  // Set by the owner each frame, all 0..1.
  float hold = 1.0f, gaze = 1.0f, greeting = 0.0f;

  // Builds the mirror under the actor and, when a renderer is given, its reflection (a picture
  // of the actor's world seen from the glass). Call once, after the pose is on the skeleton.
  engine::NodeId create_mirror(Actor& actor, engine::Renderer* renderer);
  // Stops the reflection's rendering, opens the hand at once and gives back the own body.
  void stop_reflection();
  // Draws the reflection when it is rendering (call before the frame that shows the mirror).
  void draw_reflection();
  // Rendering only while the mirror shows (the owner's choice).
  void set_reflection_update(engine::TargetUpdate update);

  engine::NodeId mirror() const { return mirror_; }
  engine::NodeId glass() const { return glass_; }
  engine::RenderTargetId reflection() const { return reflection_; }
  engine::TargetUpdate reflection_update() const { return update_; }
  const engine::Camera& eye() const { return eye_; }
  float squeeze() const { return squeeze_; }
  bool gripping() const { return gripping_; }

  void process(engine::Pose& pose, float dt) override;

 private:
  void show_grip(float q);
  Actor* actor_ = nullptr;
  engine::World* world_ = nullptr;
  engine::Renderer* renderer_ = nullptr;
  engine::NodeId mirror_ = 0, glass_ = 0;
  engine::RenderTargetId reflection_ = 0;
  engine::TargetUpdate update_ = engine::TargetUpdate::ALWAYS;
  engine::Camera eye_;
  engine::Xform grip_in_hand_;
  engine::Vec3 eyes_in_head_;
  float squeeze_ = 0.0f;
  bool gripping_ = false;
};

}  // namespace vellmar
