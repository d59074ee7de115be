// An actor's skeleton as the worn-gear display sees it: the bones of the figure library's
// skeleton, sockets that follow them after each pose, and the actor's placement.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"

namespace vellmar {

class Actor;

// An actor's skeleton for the worn-gear display: attachments follow their bones after each pose.
class ActorGear final : public GearFigure {
 public:
  explicit ActorGear(Actor& actor) : actor_(actor) {}
  ~ActorGear() override;
  // After the actor's frame: the gear follows the bones.
  void follow();
  GearDisplay gear;

  engine::World& world() override;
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
  Actor& actor_;
  std::vector<Attachment> attachments_;
};

}  // namespace vellmar
