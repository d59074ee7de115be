// The coastal fort in a 3D world: the gate complex of a level (each level's mesh built once a run
// and shared by the battle board and the regional map), its name plaques in the brush face and
// the two hidden door leaves hinged at the doorway's outer edges.
#pragma once

#include <memory>
#include <string>

#include "engine/render/world.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view {

class Fort {
 public:
  static constexpr const char* BODY_NAME = "DizuvezidFort";
  static constexpr const char* TOWER_PLAQUE = "WatchtowerPlaque";
  static constexpr const char* GATE_WORDS = "望潮堡";
  static constexpr const char* TOWER_WORDS = "望潮樓";

  // The gate complex of a level (clamped to 1..3) in the kit's architecture paint.
  static std::shared_ptr<engine::Mesh> gate_mesh(ModelMaterials& materials, int level);
  // The gate complex under `parent` with its plaques (the watchtower's shown only at level 3).
  // With `gate_doors`, a hidden node of the two door leaves is added beside it at the doorway and
  // its id written there. Answers the complex's node.
  static engine::NodeId populate_fort(engine::World& world, ModelMaterials& materials,
                                      engine::NodeId parent, engine::NodeId* gate_doors,
                                      int level = 1);
  // A calligraphic plaque at the gate plus `at`, facing the sea.
  static engine::NodeId plaque(engine::World& world, engine::NodeId parent,
                               const std::string& words, engine::Vec3 at);
  // A kit mesh as a node under `parent` (the board's own paint when it was made with it).
  static engine::NodeId finish(engine::World& world, ModelMaterials& materials, const Mesh& mesh,
                               engine::NodeId parent = 0, const char* name = "");
  // Shows level's complex on a node `populate_fort` made: the mesh replaced, the watchtower
  // plaque shown exactly at level 3.
  static void show_level(engine::World& world, ModelMaterials& materials, engine::NodeId body,
                         int level);
};

}  // namespace vellmar::view
