// Stand-ins for the models' neighbours that are still to be written.
#include <map>
#include <tuple>

#include "game/vellmar/models/equip_mesh.hpp"
#include "game/vellmar/models/fauna_paint.hpp"
#include "game/vellmar/models/gear_display.hpp"

namespace vellmar {

// Stands in for the animal shader's paint of the characters and crowds: the renderer's standard
// lit material in the tint, with the vertex colours when asked, both faces drawn.
std::shared_ptr<engine::Material> fauna_paint::make(engine::Color tint, bool vertex_colors) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::STANDARD;
  m->albedo_source =
      vertex_colors ? engine::AlbedoSource::VERTEX_COLOR : engine::AlbedoSource::COLOR;
  m->albedo = tint;
  m->roughness = 0.7f;
  m->cull = engine::CullMode::NONE;
  return m;
}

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
