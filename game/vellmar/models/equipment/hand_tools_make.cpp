// Building a hand-held model by key: pouch, weapons, bow, folded armour, hats, ores and ingots,
// parcels, the watering can, the fishing rod and, for everything else, a hafted tool.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>

#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/models/equipment/equip_mesh.hpp"
#include "game/vellmar/models/equipment/hand_tools_parts.hpp"

namespace vellmar {

using engine::Color;
using engine::Vec3;

namespace {

// Builds a model by testing its key against one kind after another, returning at the first match
// and leaving the rest to the hafted tools. The shared helpers wrap engine primitives and kit
// meshes as named parts, then place them by replacing the part's whole transform. Hats depend on a
// library that has to be registered through use_part_library before make is called; without it a
// hat key falls through to the later rules. The resulting groups are values and touch no world.
constexpr float PI = std::numbers::pi_v<float>;

// The library lives in a function-local static, created on first use, so registration does not
// depend on the order in which static objects are initialised.
HandTools::PartLibrary& part_library() {
  static HandTools::PartLibrary library;
  return library;
}

bool is_one_of(std::string_view item, const auto& list) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

ModelPart& mesh_part(ModelGroup& root, std::string_view name, engine::MeshData data,
                     std::shared_ptr<const engine::Material> m) {
  ModelPart& p = HandTools::add_part(root, engine::Mesh::make(std::move(data)), std::move(m), {});
  p.node.name = std::string(name);
  return p;
}

// Scales about the mesh's own origin and then moves, so `position` is in unscaled group units.
glm::mat4 at_scaled(glm::vec3 position, float scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

}  // namespace

// --- Shared helpers ---------------------------------------------------------------------------

engine::Mat4 hand_parts::to_mat4(const glm::mat4& m) {
  engine::Mat4 out;
  // Copies the sixteen floats in glm's column order, the same order to_glm reads, so a transform
  // survives the round trip; translation sits in elements 12 to 14.
  std::copy(glm::value_ptr(m), glm::value_ptr(m) + 16, out.m);
  return out;
}

glm::mat4 hand_parts::to_glm(const engine::Mat4& m) { return glm::make_mat4(m.m); }

void hand_parts::place(ModelPart& part, const glm::mat4& m) { part.node.transform = to_mat4(m); }

Color hand_parts::hex(std::string_view digits, Color fallback) {
  const glm::vec4 c = color_hex(digits, {fallback.r, fallback.g, fallback.b, fallback.a});
  return {c.r, c.g, c.b, c.a};
}

std::shared_ptr<engine::Mesh> hand_parts::kit_mesh(const Mesh& mesh) {
  engine::MeshData d;
  d.winding = engine::Winding::CLOCKWISE;
  // Only the first surface is copied, as a plain vertex list without indices. A mesh with no
  // surfaces gives an empty engine mesh rather than a failure.
  if (!mesh.surfaces.empty()) {
    for (const MeshVertex& v : mesh.surfaces.front().vertices) {
      d.positions.push_back({v.position.x, v.position.y, v.position.z});
      d.normals.push_back({v.normal.x, v.normal.y, v.normal.z});
      d.colors.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
    }
  }
  return engine::Mesh::make(std::move(d));
}

std::shared_ptr<const engine::Material> hand_parts::kit_fallback_material() {
  auto m = std::make_shared<engine::Material>();
  m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  m->roughness = 0.86f;
  return m;
}

ModelPart& hand_parts::cylinder(ModelGroup& root, std::string_view name, float bottom, float top,
                                float height, Vec3 at, std::shared_ptr<const engine::Material> m,
                                int sides) {
  ModelPart& p = HandTools::add_part(
      root, engine::Mesh::make(engine::cylinder_mesh(bottom, top, height, sides, true)),
      std::move(m), at);
  p.node.name = std::string(name);
  return p;
}

ModelPart& hand_parts::sphere(ModelGroup& root, std::string_view name, float radius, float height,
                              Vec3 at, std::shared_ptr<const engine::Material> m, int segments,
                              int rings) {
  ModelPart& p = HandTools::add_part(
      root, engine::Mesh::make(engine::ellipsoid_mesh(radius, height, segments, rings)),
      std::move(m), at);
  p.node.name = std::string(name);
  return p;
}

void HandTools::use_part_library(PartLibrary library) { part_library() = std::move(library); }

// --- Models -----------------------------------------------------------------------------------

ModelGroup HandTools::make(std::string_view key, bool stowed) {
  using namespace hand_parts;
  ModelGroup root;
  root.name = std::string(key);
  if (key == "pouch") {
    mesh_part(root, "pouch", EquipMesh::build_pouch(), EquipMesh::weapon_material(0.02f, 0.85f));
    return root;
  }
  if (key == "sword") {
    mesh_part(root, "sword", EquipMesh::build_sword(), EquipMesh::weapon_material(0.12f, 0.44f));
    return root;
  }
  if (key == "blade" || key == "bronze_blade" || key == "steel_blade") {
    mesh_part(root, "blade", EquipMesh::build_blade(0, key),
              EquipMesh::weapon_material(0.12f, 0.44f));
    return root;
  }
  if (key == "bow") {
    mesh_part(root, "bow", EquipMesh::build_bow(), EquipMesh::weapon_material(0.08f, 0.72f));
    return root;
  }
  if (key == "armor") {
    // Folded small around the hand: the shrunken armour is about 0.19 high.
    ModelPart& p =
        mesh_part(root, "armor", EquipMesh::build_armor(), EquipMesh::weapon_material(0.2f, 0.58f));
    // Replaces the identity placement from mesh_part; the drop of 0.34 is applied after shrinking
    // and so is not scaled.
    place(p, at_scaled({0.0f, -0.34f, -0.04f}, 0.44f));
    return root;
  }
  const std::string_view head_part = Appearance::head_model(key);
  if (!head_part.empty() && part_library()) {
    // A null mesh is not an error: control continues with the remaining rules and can end at the
    // hafted tools.
    if (std::shared_ptr<engine::Mesh> hat = part_library()(head_part)) {
      // The null material leaves the part without an override.
      ModelPart& p = add_part(root, hat, nullptr, {});
      p.node.name = "hat";
      const engine::Aabb b = hat->bounds();
      const glm::vec3 centre((b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f,
                             (b.min.z + b.max.z) * 0.5f);
      // Subtracting the scaled centre brings the hat to the hand wherever it was modelled. With a
      // centre at height 1.5, the offset is -0.08 - 0.93 = -1.01, and the scaled centre at 0.93
      // lands at -0.08.
      place(p, at_scaled(glm::vec3(0.0f, -0.08f, 0.03f) - centre * 0.62f, 0.62f));
      return root;
    }
  }
  if (is_one_of(key, ORES_AND_INGOTS)) {
    auto tint_row = Goods::TINT.find(key);
    // The grey serves both when the item has no tint row and as the fallback handed to the hex
    // parser.
    const Color tint =
        hex(tint_row == Goods::TINT.end() ? "8f9599" : tint_row->second, Color::rgb8(0x8f9599));
    if (key == "brick") {
      block(root, {0.11f, 0.065f, 0.22f}, {0.0f, -0.05f, 0.03f}, material(tint)).node.name =
          "brick";
    } else if (key == "iron" || key == "bronze" || key == "steel") {
      auto m = material(tint);
      // The polish is set on this ingot's own material, before the part takes it as const.
      m->metallic = 0.38f;
      m->roughness = 0.42f;
      block(root, {0.095f, 0.055f, 0.19f}, {0.0f, -0.05f, 0.03f}, m).node.name = "ingot";
    } else {
      ModelPart& lump =
          sphere(root, "lump", 0.095f, 0.15f, {0.0f, -0.06f, 0.03f}, material(tint), 7, 3);
      // The low segment and ring counts leave the lump faceted. Scaling after the translation
      // squashes it in place: its height goes from 0.15 to 0.123 while its centre stays at -0.06.
      place(lump, glm::scale(to_glm(lump.node.transform), glm::vec3(1.12f, 0.82f, 0.95f)));
    }
    return root;
  }
  auto package = Goods::PACKAGE.find(key);
  if (package != Goods::PACKAGE.end() &&
      (package->second == "timber" || package->second == "bale")) {
    const Mesh& goods = Goods::mesh(key);
    ModelPart& p = add_part(root, kit_mesh(goods), kit_fallback_material(), {});
    p.node.name = "parcel";
    // Taken from the same first surface that kit_mesh copies, so geometry and material belong
    // together.
    if (!goods.surfaces.empty()) p.kit_material = goods.surfaces.front().material;
    place(p, at_scaled({0.0f, -0.07f, 0.02f}, 1.12f));
    return root;
  }
  if (key == "watering_can") {
    const Color clay = Color::rgb8(0x729b92), brass = Color::rgb8(0xc9ad72);
    cylinder(root, "pot", 0.125f, 0.098f, 0.23f, {0, -0.17f, 0}, material(clay));
    cylinder(root, "rim", 0.102f, 0.106f, 0.022f, {0, -0.055f, 0}, material(brass));
    // The ring is derived from an inner radius of 0.078 and an outer one of 0.093, giving a mean
    // radius of 0.0855 and a tube radius of 0.0075.
    ModelPart& handle = add_part(root,
                                 engine::Mesh::make(engine::torus_mesh(
                                     (0.078f + 0.093f) * 0.5f, (0.093f - 0.078f) * 0.5f, 24, 8)),
                                 material(brass), {0, -0.045f, 0});
    handle.node.name = "handle";
    place(handle, glm::rotate(to_glm(handle.node.transform), PI * 0.5f, glm::vec3(0, 0, 1)));
    ModelPart& spout =
        cylinder(root, "spout", 0.046f, 0.028f, 0.24f, {0, -0.14f, 0.15f}, material(clay));
    // Tilts the spout forwards by 1.1 radians about its centre. Its upper end then lies 0.12 along
    // the tilted axis, near y -0.086 and z 0.257.
    place(spout, glm::rotate(to_glm(spout.node.transform), 1.1f, glm::vec3(1, 0, 0)));
    // Sits on the spout's mouth and shares its tilt, widening outwards; changing the spout's
    // length, position or angle means moving the rose as well.
    ModelPart& rose =
        cylinder(root, "rose", 0.026f, 0.048f, 0.032f, {0, -0.085f, 0.255f}, material(brass));
    place(rose, glm::rotate(to_glm(rose.node.transform), 1.1f, glm::vec3(1, 0, 0)));
    return root;
  }
  if (key == "fishing_rod") {
    cylinder(root, "pole", 0.028f, 0.011f, 1.24f, {0, 0.54f, 0}, material(Color::rgb8(0xa8834d)));
    cylinder(root, "grip", 0.034f, 0.033f, 0.24f, {0, 0.02f, 0}, material(Color::rgb8(0x5b3b28)));
    for (float h : {0.35f, 0.68f, 0.98f}) {
      // Follows the taper of the pole with a small margin. At height 0.35 the ring's radius is
      // about 0.023 against the pole's 0.022, so the rings stay visible along the whole pole.
      const float r = 0.027f + (0.014f - 0.027f) * h / 1.15f;
      cylinder(root, "node_ring", r, r, 0.016f, {0, h, 0}, material(Color::rgb8(0x6b4c2d)));
    }
    if (stowed) {
      // The line spans 0.64 to 1.16, from the pole's tip down into the float, whose top is at
      // about 0.66; these heights have to change together.
      cylinder(root, "line", 0.004f, 0.004f, 0.52f, {0, 0.9f, 0.06f},
               material(Color::rgb8(0xf2efe6)), 6);
      sphere(root, "float", 0.036f, 0.082f, {0, 0.62f, 0.06f}, material(Color::rgb8(0xd34c3a)));
    }
    return root;
  }
  // No key is refused: one that no rule recognises still gets a haft with the plain triangular
  // blade. The pouch appears only when asked for by name, which is why item ids go through
  // carry_key first.
  hafted(root, key);
  return root;
}

}  // namespace vellmar
