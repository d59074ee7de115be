// Landscape props: the dispatch from a prop kind to its builder, and the stone well that every
// kind without a model of its own gets.
#include "game/vellmar/models/building_models.hpp"
#include "game/vellmar/models/foliage_mesh.hpp"
#include "game/vellmar/models/rock_models.hpp"
#include "game/vellmar/models/ruin_models.hpp"
#include "game/vellmar/models/scenery_models.hpp"

namespace vellmar {

void landscape(VillageMesh& kit, std::string_view kind, int variant) {
  if (kind == "cargo_boat") return cargo_boat(kit);
  if (kind == "weed") return foliage_mesh::tall_grass(kit);
  if (kind == "bush") return foliage_mesh::bush(kit, variant);
  if (kind == "tree") return foliage_mesh::tree(kit, variant);
  if (kind == "giant_tree") return foliage_mesh::giant_tree(kit, variant);
  if (kind == "giant_stump") return foliage_mesh::giant_stump(kit, variant);
  if (kind == "bamboo") return foliage_mesh::bamboo(kit, variant);
  if (kind == "bamboo_stump") return foliage_mesh::bamboo_stump(kit, variant);
  if (kind == "mine_boulder" || kind == "outcrop" || kind == "rubble") {
    return rock_prop(kit, kind, variant);
  }
  if (kind == "trail_s" || kind == "trail_H")
    return ruined_shelter(kit, variant, kind == "trail_H");
  // The stone well: a stone drum holding a disc of dark water.
  kit.round_form({0, 0, 0}, 0.16f, 0.21f, 0.23f, VillageMesh::STONE, 10);
  kit.round_form({0, 0.16f, 0}, 0.005f, 0.16f, 0.16f, color_hex("586c68"), 10);
}

}  // namespace vellmar
