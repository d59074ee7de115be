// The arms of an angler: both hands on the rod through the cast and the fight, the left hand
// reaching for the landed fish, both hands showing it and the fish put away at the hip.
#pragma once

#include "game/vellmar/characters/actor/rowing.hpp"

namespace vellmar {

class CastPose : public Rowing {
 public:
  // Blend weights, 0 to 1 (pull up to 1.18 in the reveal).
  float swing = 0.0f, pull = 0.0f, receive = 0.0f, display = 0.0f, tuck = 0.0f;

  CastPose() {
    name = "CastPose";
    holding_oars = false;
  }

  // Where a hand grips in skeleton space (x to the figure's left, y up, z forward); side +1 is
  // the left hand, -1 the right.
  engine::Vec3 grip(float side) const;
  // Bends both arms so the hands reach their grips, the elbows out and down.
  void process(engine::Pose& pose, float dt) override;
};

}  // namespace vellmar
