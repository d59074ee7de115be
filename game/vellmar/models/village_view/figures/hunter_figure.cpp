// The hunter's character: the figure dressed in his look, stretched to his build, the straw hat
// widened and flattened about its brim.
#include "game/vellmar/models/village_view/figures/hunter_figure.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"

namespace vellmar::Hunter {
namespace {

// Scales the hat about the middle of its brim, so it stays seated on the head.
void shape_hat(Actor& actor) {
  engine::World* world = actor.world();
  const Actor::Slot& hat = actor.slot("headwear");
  engine::Node3D* node = world != nullptr ? world->node(hat.node) : nullptr;
  if (node == nullptr || hat.mesh.empty() || hat.mesh.rest() == nullptr) return;
  const engine::Aabb box = engine::mesh_bounds(*hat.mesh.rest());
  if (box.empty()) return;
  const engine::Vec3 brim{(box.min.x + box.max.x) * 0.5f, box.min.y,
                          (box.min.z + box.max.z) * 0.5f};
  node->transform =
      engine::multiply(engine::multiply(engine::translation(brim), engine::scaling(HAT)),
                       engine::multiply(engine::translation(-brim), node->transform));
}

}  // namespace

std::unique_ptr<Actor> figure(engine::World& world, engine::NodeId parent, engine::Vec3 position) {
  auto actor = std::make_unique<Actor>();
  actor->village_lighting = true;
  actor->trim_covered_skin = true;
  actor->scale = Stature::WORLD_SCALE;
  actor->stretch = BUILD;
  actor->position = position;
  actor->apply_appearance(look());
  actor->enter(world, parent);
  shape_hat(*actor);
  actor->play_motion("Idle", 0.0f);
  return actor;
}

}  // namespace vellmar::Hunter
