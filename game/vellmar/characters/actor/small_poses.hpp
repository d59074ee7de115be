// Small poses that each serve one moment: crouching to stroke a street pet, the seated meal's
// looped eating and a bystander's clapping or waving. (The guide's ledger pose is GuidePose, in
// pose_hooks.hpp, written in small_poses.cpp.)
#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "game/vellmar/characters/actor/display_pose.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"

namespace vellmar {

class Actor;

// Crouches with the feet planted and strokes the pet's head with the right hand. The inherited
// `stroke` is the signed stroking offset (-1..1). Unlike the other deep poses it keeps the
// actor's skin as it is.
class PetPose : public Rowing {
 public:
  static constexpr std::string_view NAME = "PetPose";
  PetPose() {
    name = std::string(NAME);
    trims_covered_skin = false;
  }
  static std::shared_ptr<PetPose> add_to(Actor& actor);

  engine::NodeId head = 0;  // the pet's head, a node of the actor's world
  float weight = 0.0f;      // 0..1
  void process(engine::Pose& pose, float dt) override;
};

// Sitting at a table: the bowl in the left hand, food brought to the mouth with the right.
class SitEatPose : public DisplayPose {
 public:
  static constexpr std::string_view NAME = "SitEatPose";
  SitEatPose() { name = std::string(NAME); }
  // Stores t modulo 1, always in [0, 1).
  void set_phase(float t);
  float phase() const { return phase_; }
  // The curves of the cycle at phase p: into the bowl, to the mouth, and the chewing nod.
  static float dip(float p);
  static float bite(float p);
  static float chew(float p);
  void process(engine::Pose& pose, float dt) override;

 private:
  float phase_ = 0.0f;
};

// A bystander's victory gesture: clapping before the chest, or both arms raised and waving.
class Gesture : public engine::PoseHook {
 public:
  static constexpr std::string_view NAME = "Gesture";
  Gesture() { name = std::string(NAME); }
  bool clap = false;
  float beat = 0.0f;  // seconds, set each frame by the owner
  // Each palm's distance from the centre line: 0.025 closed, 0.165 open.
  static float clap_gap(float beat);
  void process(engine::Pose& pose, float dt) override;
};

}  // namespace vellmar
