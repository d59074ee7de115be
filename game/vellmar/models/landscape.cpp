// Landscape props: the cargo boat and, for every kind without a model of its own, the well.
#include "game/vellmar/models/building_models.hpp"
#include "game/vellmar/models/scenery_models.hpp"

namespace vellmar {

void landscape(VillageMesh& kit, std::string_view kind, int) {
  if (kind == "cargo_boat") {
    cargo_boat(kit);
    return;
  }
  // The stone well: a stone drum holding a disc of dark water.
  kit.round_form({0, 0, 0}, 0.16f, 0.21f, 0.23f, VillageMesh::STONE, 10);
  kit.round_form({0, 0.16f, 0}, 0.005f, 0.16f, 0.16f, color_hex("586c68"), 10);
}

}  // namespace vellmar
