// The worn-gear display: which bone each item hangs on, the model under it, and the bow grip.
#include "game/vellmar/models/equipment/gear_display.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <numbers>
#include <tuple>

#include "game/vellmar/models/equipment/equip_mesh.hpp"
#include "game/vellmar/models/equipment/hand_tools_parts.hpp"

namespace vellmar {

using engine::NodeId;
using engine::Vec3;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

KitMaterialResolver& kit_materials() {
  static KitMaterialResolver resolve;
  return resolve;
}

// The one material every crowd-kit model other than the bow shares.
const std::shared_ptr<engine::Material>& paint() {
  static const std::shared_ptr<engine::Material> shared = EquipMesh::weapon_material(0.06f, 0.66f);
  return shared;
}

// Every figure's blades and bows share their paints too, so a band of raiders with one weapon
// draws it in one call.
const std::shared_ptr<engine::Material>& blade_paint() {
  static const std::shared_ptr<engine::Material> shared = EquipMesh::weapon_material(0.12f, 0.44f);
  return shared;
}
const std::shared_ptr<engine::Material>& bow_paint() {
  static const std::shared_ptr<engine::Material> shared = EquipMesh::weapon_material(0.04f, 0.74f);
  return shared;
}

// A blade is modelled in the hand, the same for every figure: each kind built once.
std::shared_ptr<engine::Mesh> blade_mesh(std::string_view item) {
  static std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> blades;
  auto it = blades.find(item);
  if (it == blades.end())
    it = blades
             .emplace(std::string(item),
                      engine::Mesh::make(item == "sword" ? EquipMesh::build_sword()
                                                         : EquipMesh::build_blade(0, item)))
             .first;
  return it->second;
}

// Held tools and blades lie turned a little less than a quarter about the vertical.
glm::mat4 held_turn() { return glm::rotate(glm::mat4(1.0f), -0.44f * PI, glm::vec3(0, 1, 0)); }

bool shooting(std::string_view clip) {
  return clip == "work/BowShoot" || clip == "combat/BowDraw" || clip == "combat/BowHold";
}

NodeId add_mesh(engine::World& world, NodeId parent, std::string_view name,
                std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<const engine::Material> m,
                const glm::mat4& transform) {
  engine::Node3D node;
  node.kind = engine::Node3D::Kind::MESH;
  node.name = std::string(name);
  node.parent = parent;
  node.mesh = std::move(mesh);
  node.material_override = std::move(m);
  node.transform = hand_parts::to_mat4(transform);
  return world.add(std::move(node));
}

}  // namespace

// The armour is modelled around the chest in the rest pose, the same for every figure: built once.
std::shared_ptr<engine::Mesh> GearDisplay::armor_mesh() {
  static const std::shared_ptr<engine::Mesh> armor = engine::Mesh::make(EquipMesh::build_armor());
  return armor;
}

// The bow has its grip at the left hand's rest position, so figures of one build share one mesh.
std::shared_ptr<engine::Mesh> GearDisplay::bow_mesh(const GearFigure& figure) {
  const int left = figure.bone("LeftHand");
  const Vec3 grip =
      left >= 0 ? engine::translation_of(figure.bone_rest(left)) : Vec3{0.0f, 0.0f, 0.0f};
  static std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Mesh>> bows;
  auto& bow = bows[{grip.x, grip.y, grip.z}];
  if (!bow) bow = engine::Mesh::make(EquipMesh::build_bow(0, grip));
  return bow;
}

void GearDisplay::use_kit_materials(KitMaterialResolver resolve) {
  kit_materials() = std::move(resolve);
}

void GearDisplay::display(GearFigure& figure, std::string_view body, std::string_view hand) {
  show(figure, "body", body);
  show(figure, "hand", hand);
}

void GearDisplay::show(GearFigure& figure, const char* socket, std::string_view item) {
  auto it = sockets_.find(std::string_view(socket));
  if (it != sockets_.end()) {
    if (it->second.item == item) return;
    figure.detach(it->second.attachment);
    if (grip_.bow != 0 && !figure.world().alive(grip_.bow)) grip_ = BowGrip{};  // it went too
    sockets_.erase(it);
  }
  if (item.empty()) return;
  const char* bone_name = item == "armor" ? "Chest" : item == "bow" ? "LeftHand" : "RightHand";
  const int bone = figure.bone(bone_name);
  const NodeId attachment = figure.attach(bone);
  sockets_[socket] = {std::string(item), attachment};
  if (attachment != 0) build(figure, attachment, bone, item);
}

void GearDisplay::build(GearFigure& figure, NodeId attachment, int bone, std::string_view item) {
  engine::World& world = figure.world();
  if (item.ends_with("_axe") || item.ends_with("_pick") || item.ends_with("_hoe")) {
    ModelGroup tool = HandTools::make(item);
    tool.transform = hand_parts::to_mat4(held_turn());
    tool.add_to(world, attachment, kit_materials());
    return;
  }
  if (item == "sword" || item == "blade" || item.ends_with("_blade")) {
    add_mesh(world, attachment, item, blade_mesh(item), blade_paint(), held_turn());
    return;
  }
  const bool bow = item == "bow";
  if (!bow && item != "armor") return;  // nothing to show: the attachment stays empty
  std::shared_ptr<engine::Mesh> mesh = bow ? bow_mesh(figure) : armor_mesh();
  glm::mat4 own(1.0f);
  // Modelled in the rest pose: undo the bone's rest transform to put the mesh back in place.
  if (bone >= 0)
    own = glm::inverse(hand_parts::to_glm(figure.bone_rest(bone)));
  std::shared_ptr<const engine::Material> m =
      bow ? bow_paint() : paint();
  const NodeId node = add_mesh(world, attachment, item, mesh, m, own);
  if (bow) {
    const int left = figure.bone("LeftHand");
    const Vec3 grip =
        left >= 0 ? engine::translation_of(figure.bone_rest(left)) : Vec3{0.0f, 0.0f, 0.0f};
    grip_.bind(&figure, node, grip);
  }
}

void GearDisplay::late_update() { grip_.update(); }

NodeId GearDisplay::attachment(std::string_view socket) const {
  const auto it = sockets_.find(socket);
  return it == sockets_.end() ? 0 : it->second.attachment;
}

std::string GearDisplay::item(std::string_view socket) const {
  const auto it = sockets_.find(socket);
  return it == sockets_.end() ? std::string() : it->second.item;
}

void BowGrip::bind(GearFigure* figure, NodeId bow_node, Vec3 grip) {
  wielder = figure;
  handle = grip;
  bow = bow_node;
  processing = figure != nullptr;
  if (!figure) return;
  engine::MeshData d = EquipMesh::_start_surface();
  const engine::Color shaft = engine::Color::rgb8(0x976e46), head = engine::Color::rgb8(0x90948c);
  // The shaft's underside at the grip height, along the bow's z from -0.12 to 0.36.
  EquipMesh::_emit_box(d, {0.012f, 0.012f, 0.48f}, {0.0f, 0.006f, 0.12f}, {}, shaft, 0);
  EquipMesh::_emit_tri(d, {-0.022f, 0.008f, 0.33f}, {0.0f, 0.008f, 0.4f}, {0.022f, 0.008f, 0.33f},
                       head, 0);
  auto m = std::make_shared<engine::Material>();
  m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  m->cull = engine::CullMode::NONE;
  arrow = add_mesh(figure->world(), bow, "arrow", engine::Mesh::make(std::move(d)), m,
                   glm::translate(glm::mat4(1.0f), glm::vec3(grip.x, grip.y, grip.z)));
  if (engine::Node3D* n = figure->world().node(arrow)) n->visible = false;
}

void BowGrip::update() {
  if (!processing || !wielder) return;
  engine::World& world = wielder->world();
  engine::Node3D* node = world.node(bow);
  if (!node) return;
  if (engine::Node3D* a = world.node(arrow)) a->visible = shooting(wielder->current_animation());
  // The body's upright basis, leaned 0.21 rad about the figure's own -z.
  glm::mat4 basis = hand_parts::to_glm(wielder->world_transform());
  basis[3] = glm::vec4(0, 0, 0, 1);
  basis = basis * glm::rotate(glm::mat4(1.0f), 0.21f, glm::vec3(0, 0, -1));
  const glm::mat4 hand = hand_parts::to_glm(world.global_transform(node->parent));
  const glm::vec3 grip = glm::vec3(basis * glm::vec4(handle.x, handle.y, handle.z, 0.0f));
  glm::mat4 wanted = basis;
  wanted[3] = glm::vec4(glm::vec3(hand[3]) - grip, 1.0f);
  world.set_transform(bow, hand_parts::to_mat4(glm::inverse(hand) * wanted));
}

}  // namespace vellmar
