// Which model a held item shows (the carry keys and the two item lists they read), and the small
// toolkit the hand-held models are put together with.
#include "game/vellmar/models/equipment/hand_tools.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/goods.hpp"

namespace vellmar {

// Turns an item id into a model key and assembles models as plain values before they enter a
// world. carry_key picks the key, and the builders append parts to a ModelGroup through add_part,
// which block also goes through. ModelGroup::add_to then copies the finished group into a world,
// parent node first, so one model can be added several times while its copies share meshes and
// materials.
const std::array<std::string_view, 5> HandTools::WEAPONS = {"sword", "blade", "bronze_blade",
                                                            "steel_blade", "bow"};
const std::array<std::string_view, 9> HandTools::ORES_AND_INGOTS = {
    "stone", "brick", "iron_ore", "copper_ore", "tin_ore", "coal", "iron", "bronze", "steel"};

namespace {

bool listed(std::string_view item, const auto& list) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// The first matching rule wins and the pouch is the fallback, so a new kind of held item needs a
// rule above the last line. For example, "iron_axe" matches the "_axe" suffix and keeps its id,
// while an id that no rule knows becomes "pouch".
std::string HandTools::carry_key(std::string_view item) {
  if (item.empty()) return "";
  if (listed(item, WEAPONS) || item == "watering_can" || item == "fishing_rod" ||
      item == "hammer" || item == "armor")
    return std::string(item);
  if (item.ends_with("_axe") || item.ends_with("_pick") || item.ends_with("scythe") ||
      item.ends_with("hoe"))
    return std::string(item);
  if (!Appearance::head_model(item).empty()) return std::string(item);
  if (listed(item, ORES_AND_INGOTS)) return std::string(item);
  auto package = Goods::PACKAGE.find(item);
  if (package != Goods::PACKAGE.end() && (package->second == "timber" || package->second == "bale"))
    return std::string(item);
  return "pouch";
}

// Names may repeat within a group, as with the three "wrap" parts of an axe, and the pointer is
// invalidated when a part is added.
const ModelPart* ModelGroup::find(std::string_view part) const {
  for (const ModelPart& p : parts)
    if (p.node.name == part) return &p;
  return nullptr;
}

engine::NodeId ModelGroup::add_to(engine::World& world, engine::NodeId parent,
                                  const KitMaterialResolver& resolve) const {
  engine::Node3D group;
  group.name = name;
  group.parent = parent;
  group.transform = transform;
  const engine::NodeId id = world.add(std::move(group));
  // Without a group node there is no parent for the parts, so nothing more is added.
  if (id == 0) return 0;
  for (const ModelPart& p : parts) {
    engine::Node3D node = p.node;
    node.parent = id;
    if (p.kit_material && resolve) {
      // A resolver may return null; the part then keeps the material it was built with.
      if (auto m = resolve(*p.kit_material)) node.material_override = std::move(m);
    }
    world.add(std::move(node));
  }
  return id;
}

// Each call allocates a separate material, so a caller can adjust the result, as the ingots do
// with metallic, without tinting or polishing other parts.
std::shared_ptr<engine::Material> HandTools::material(engine::Color tint) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::STANDARD;
  m->albedo_source = engine::AlbedoSource::COLOR;
  m->albedo = tint;
  m->roughness = 0.86f;
  m->metallic = 0.0f;
  return m;
}

ModelPart& HandTools::add_part(ModelGroup& root, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<const engine::Material> material,
                               engine::Vec3 position) {
  ModelPart part;
  part.node.kind = engine::Node3D::Kind::MESH;
  part.node.mesh = std::move(mesh);
  part.node.material_override = std::move(material);
  const glm::mat4 t = glm::translate(glm::mat4(1.0f), {position.x, position.y, position.z});
  std::copy(glm::value_ptr(t), glm::value_ptr(t) + 16, part.node.transform.m);
  root.parts.push_back(std::move(part));
  return root.parts.back();
}

ModelPart& HandTools::block(ModelGroup& root, engine::Vec3 size, engine::Vec3 position,
                            std::shared_ptr<const engine::Material> material) {
  ModelPart& p =
      add_part(root, engine::Mesh::make(engine::box_mesh(size)), std::move(material), position);
  p.node.name = "block";
  return p;
}

}  // namespace vellmar
