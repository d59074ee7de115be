// The beacon tower in a 3D world: its mesh, and the smoke column it lights when a raid is
// answered (hidden until then). The incense of the story scenes makes its own columns with
// `make_smoke`.
#pragma once

#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view {

class CoastalBeacon {
 public:
  // Builds the tower at its place under `parent`, with its smoke hidden.
  void enter(engine::World& world, ModelMaterials& materials, engine::NodeId parent = 0);
  // The same with a tower mesh and a smoke paint made elsewhere (a view whose programs are built
  // later hands its own paint of the "beacon_smoke" program).
  void enter(engine::World& world, std::shared_ptr<engine::Mesh> tower_mesh,
             std::shared_ptr<engine::Material> smoke, engine::NodeId parent = 0);
  // A smoke column under `parent`, standing 1.59 above its origin, drawn with `paint` (which
  // gets its values, and the smoke program from `materials` when given); returns its node.
  static engine::NodeId make_smoke(engine::World& world, ModelMaterials* materials,
                                   std::shared_ptr<engine::Material> paint,
                                   engine::NodeId parent);
  // Shows the smoke `t` seconds into its signal. Any number of calls, one a frame.
  void signal_at(double t);
  // Hides the smoke again (the beacon shot is over).
  void hide_smoke();

  engine::NodeId tower = 0;
  engine::NodeId smoke = 0;
  std::shared_ptr<engine::Material> smoke_paint;

 private:
  static void make_smoke_program(ModelMaterials& materials, engine::Material& paint);
  engine::World* world_ = nullptr;
};

}  // namespace vellmar::view
