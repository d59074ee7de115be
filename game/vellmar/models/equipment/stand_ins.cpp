// Stand-ins for the models' neighbours that are still to be written.
#include "game/vellmar/models/equipment/stand_ins.hpp"

#include <map>
#include <tuple>

#include "game/vellmar/models/equipment/equip_mesh.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"

namespace vellmar {

// Stands in for the crowd kit's packaged "armor" and "bow" part meshes until the character content
// packs them: the procedural armour (modelled around the chest in the rest pose) and the bow with
// its grip at the left hand's rest position. Built once and shared.
std::shared_ptr<engine::Mesh> crowd_part_stand_in(std::string_view name, const GearFigure& figure) {
  if (name == "armor") {
    static const std::shared_ptr<engine::Mesh> armor = engine::Mesh::make(EquipMesh::build_armor());
    return armor;
  }
  if (name != "bow") return nullptr;
  const int left = figure.bone("LeftHand");
  const engine::Vec3 grip =
      left >= 0 ? engine::translation_of(figure.bone_rest(left)) : engine::Vec3{0.0f, 0.0f, 0.0f};
  static std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Mesh>> bows;
  auto& bow = bows[{grip.x, grip.y, grip.z}];
  if (!bow) bow = engine::Mesh::make(EquipMesh::build_bow(0, grip));
  return bow;
}

}  // namespace vellmar
