// An actor's skeleton for the worn-gear display.
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"

#include "engine/anim/animator.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"

namespace vellmar {

// Lets worn gear ride on an actor's skeleton. attach() adds a socket under the skeleton node and
// records its bone, and follow() copies each recorded bone's current pose to its socket before the
// gear's own late update. Bone indices and rest poses come from the shared figure library, while
// the moving pose comes from the actor's animator.
ActorGear::~ActorGear() {
  if (!actor_.entered()) return;
  for (const Attachment& a : attachments_)
    if (actor_.world()->alive(a.node)) actor_.world()->remove(a.node);
}

void ActorGear::follow() {
  if (!actor_.entered() || !actor_.animator()) return;
  const engine::Pose& pose = actor_.animator()->pose();
  for (const Attachment& a : attachments_)
    actor_.world()->set_transform(a.node, engine::to_matrix(pose.global(a.bone)));
  gear.late_update();
}

engine::World& ActorGear::world() { return *actor_.world(); }

int ActorGear::bone(std::string_view name) const {
  return FigureLibrary::shared().skeleton->find(name);
}

engine::Mat4 ActorGear::bone_rest(int bone) const {
  return engine::to_matrix(FigureLibrary::shared().skeleton->rest_global(bone));
}

engine::NodeId ActorGear::attach(int bone) {
  engine::Node3D n;
  n.name = "GearSocket";
  n.parent = actor_.skeleton_node();
  const engine::NodeId id = actor_.world()->add(std::move(n));
  // A socket asked for with a negative bone is still returned, but it is not recorded, so follow()
  // leaves its transform alone.
  if (id != 0 && bone >= 0) attachments_.push_back({id, bone});
  return id;
}

// The record goes first, even for an actor outside a world, so follow() cannot write to a removed
// node.
void ActorGear::detach(engine::NodeId attachment) {
  std::erase_if(attachments_, [&](const Attachment& a) { return a.node == attachment; });
  if (actor_.entered() && actor_.world()->alive(attachment)) actor_.world()->remove(attachment);
}

std::string_view ActorGear::current_animation() const {
  Actor& a = actor_;
  return a.animator() ? a.animator()->player().current() : std::string_view();
}

engine::Mat4 ActorGear::world_transform() const {
  return actor_.world()->global_transform(actor_.skeleton_node());
}

}  // namespace vellmar
