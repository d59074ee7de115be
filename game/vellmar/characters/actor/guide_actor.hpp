// The guide: an actor with her own fixed look, a hair tie on her head and the village ledger she
// carries, held by her own pose.
#pragma once

#include "game/vellmar/characters/actor/actor.hpp"

namespace vellmar {

class GuideActor : public Actor {
 public:
  GuideActor() { scale = Stature::WORLD_SCALE; }
  bool outdoor = true;
  // Her look: sex, hair, outfit, palette, eyes, brows and three colours fixed, the rest default.
  static AppearanceRecord look();
  void enter(engine::World& world, engine::NodeId parent = 0) override;
  engine::NodeId hair_tie() const { return hair_tie_; }
  engine::NodeId ledger() const { return ledger_; }
  GuidePose* guide_pose() { return pose_.get(); }

 private:
  engine::NodeId hair_tie_ = 0, ledger_ = 0;
  std::shared_ptr<GuidePose> pose_;
};

}  // namespace vellmar
