// The crowd's gear pieces: the hand tools, weapons and armour of the figure's own models, and the
// village figures' pieces (the smith's forge hammer, the official's scroll, the wharf merchant's
// ledger case, a diner's bowl and a seated person's stool), each merged into one rigid mesh in the
// figure's rest pose for the character content to bake.
#include "game/vellmar/models/crowd/crowd_gear.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/equipment/equip_mesh.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"
#include "game/vellmar/models/equipment/hand_tools_parts.hpp"

namespace vellmar {
namespace {

constexpr int HIPS = 0, CHEST = 2, LEFT_HAND = 8, RIGHT_HAND = 12;  // figure::BONES
constexpr float PROP = figure::surface_code::PROP;

float to_srgb(float c) { return std::pow(std::max(c, 0.0f), 1.0f / 2.2f); }

// Appends the triangles of `in` (counter-clockwise from outside once `winding` is undone) moved
// by `m`, coloured by their vertex colour times `tint`, bound wholly to `bone`.
void append(engine::MeshData& out, const engine::MeshData& in, const engine::Mat4& m,
            engine::Color tint, bool linear_colours, int bone, std::uint32_t first,
            std::uint32_t count) {
  const bool indexed = !in.indices.empty();
  const bool flip = in.winding == engine::Winding::CLOCKWISE;
  for (std::uint32_t t = 0; t + 2 < count; t += 3) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t corner = first + t + std::uint32_t(flip ? 2 - k : k);
      const std::uint32_t i = indexed ? in.indices[corner] : corner;
      if (i >= in.positions.size()) return;
      out.positions.push_back(engine::transform_point(m, in.positions[i]));
      const engine::Vec3 n = i < in.normals.size() ? in.normals[i] : engine::Vec3{0, 1, 0};
      out.normals.push_back(engine::normalize(engine::transform_vector(m, n)));
      engine::Color c = i < in.colors.size() ? in.colors[i] : engine::WHITE;
      if (linear_colours) c = {to_srgb(c.r), to_srgb(c.g), to_srgb(c.b), c.a};
      out.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f});
      out.uvs.push_back({0.0f, 0.0f});
      out.custom.push_back({float(bone), float(bone), 1.0f, PROP});
    }
  }
}

void append_all(engine::MeshData& out, const engine::MeshData& in, const engine::Mat4& m,
                engine::Color tint, bool linear_colours, int bone) {
  const std::uint32_t total =
      std::uint32_t(in.indices.empty() ? in.positions.size() : in.indices.size());
  append(out, in, m, tint, linear_colours, bone, 0, total);
}

engine::Color tint_of(const engine::Material* m) {
  if (m == nullptr || m->mode == engine::ShadingMode::SHADER) return engine::WHITE;
  return m->albedo;
}

// A model group of the hand tools, every part merged under `base`.
void append_group(engine::MeshData& out, const ModelGroup& group, const engine::Mat4& base,
                  int bone) {
  const engine::Mat4 g = engine::multiply(base, group.transform);
  for (const ModelPart& p : group.parts) {
    if (!p.node.mesh) continue;
    const engine::MeshData& d = p.node.mesh->data();
    const engine::Mat4 m = engine::multiply(g, p.node.transform);
    if (d.surfaces.empty()) {
      append_all(out, d, m, tint_of(p.node.material_override.get()), false, bone);
      continue;
    }
    for (const engine::MeshSurface& s : d.surfaces) {
      const engine::Material* paint =
          p.node.material_override ? p.node.material_override.get() : s.material.get();
      append(out, d, m, tint_of(paint), false, bone, s.first, s.count);
    }
  }
}

// A box of half sizes `h` at `c` (hand-local), in an sRGB colour.
void box(engine::MeshData& out, const engine::Mat4& m, engine::Vec3 c, engine::Vec3 h,
         std::uint32_t rgb, int bone) {
  engine::MeshData b;
  const engine::Color colour = engine::Color::rgb8(rgb);
  const engine::Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float side : {-1.0f, 1.0f}) {
      const engine::Vec3 n = axes[a] * side, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      const float hn = a == 0 ? h.x : a == 1 ? h.y : h.z;
      const float hu = a == 0 ? h.y : a == 1 ? h.z : h.x;
      const float hv = a == 0 ? h.z : a == 1 ? h.x : h.y;
      const engine::Vec3 o = c + n * hn;
      const engine::Vec3 q[4] = {o - u * hu - v * hv * side, o + u * hu - v * hv * side,
                                 o + u * hu + v * hv * side, o - u * hu + v * hv * side};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        b.positions.push_back(q[k]);
        b.normals.push_back(n);
        b.colors.push_back(colour);
      }
    }
  append_all(out, b, m, engine::WHITE, false, bone);
}

}  // namespace

std::map<std::string, engine::MeshData> crowd_gear(const std::vector<engine::Mat4>& rest) {
  std::map<std::string, engine::MeshData> gear;
  if (rest.size() < figure::BONES.size()) return gear;
  const engine::Mat4 identity;
  // Held pieces lie in the right hand turned a little less than a quarter about the vertical,
  // as the figure's worn-gear display holds them.
  const engine::Mat4 hand = engine::multiply(
      rest[RIGHT_HAND],
      hand_parts::to_mat4(
          glm::rotate(glm::mat4(1.0f), -0.44f * std::numbers::pi_v<float>, glm::vec3(0, 1, 0))));
  const auto put = [&](const std::string& key, engine::MeshData d) {
    if (!d.positions.empty()) gear[key] = std::move(d);
  };
  {
    engine::MeshData d;
    append_all(d, EquipMesh::build_armor(CHEST), identity, engine::WHITE, true, CHEST);
    put("armor", std::move(d));
  }
  {
    engine::MeshData d;
    const engine::Vec3 grip = engine::translation_of(rest[LEFT_HAND]);
    append_all(d, EquipMesh::build_bow(LEFT_HAND, grip), identity, engine::WHITE, true, LEFT_HAND);
    put("bow", std::move(d));
  }
  for (const char* key : {"blade", "sword"}) {
    engine::MeshData d;
    append_all(d,
               key == std::string("sword") ? EquipMesh::build_sword(RIGHT_HAND)
                                           : EquipMesh::build_blade(RIGHT_HAND, key),
               hand, engine::WHITE, true, RIGHT_HAND);
    put(key, std::move(d));
  }
  // The rod is the hand model's own, its line and float hanging from the tip.
  for (const char* key : {"hammer", "hoe", "wood_axe", "wood_pick", "stone_pick", "iron_pick",
                          "copper_pick", "bronze_pick", "steel_pick", "fishing_rod"}) {
    engine::MeshData d;
    append_group(d, HandTools::make(key), hand, RIGHT_HAND);
    put(key, std::move(d));
  }
  // The smith's forge hammer: the hammer grown by a quarter, its head darker with soot.
  {
    engine::MeshData d;
    const engine::Mat4 big = engine::multiply(hand, engine::scaling({1.25f, 1.25f, 1.25f}));
    append_group(d, HandTools::make("hammer"), big, RIGHT_HAND);
    for (engine::Color& c : d.colors) c = {c.r * 0.82f, c.g * 0.8f, c.b * 0.78f, 1.0f};
    put("forge_hammer", std::move(d));
  }
  // The official's scroll: a rolled sheet with dark rollers at both ends.
  {
    engine::MeshData d;
    box(d, hand, {0.0f, 0.02f, 0.0f}, {0.028f, 0.11f, 0.028f}, 0xefe6cf, RIGHT_HAND);
    for (float y : {-0.1f, 0.14f})
      box(d, hand, {0.0f, y, 0.0f}, {0.034f, 0.014f, 0.034f}, 0x5a3a2a, RIGHT_HAND);
    put("scroll", std::move(d));
  }
  // The wharf merchant's ledger case: a lacquered box with a brass clasp.
  {
    engine::MeshData d;
    box(d, hand, {0.0f, -0.02f, 0.05f}, {0.05f, 0.09f, 0.07f}, 0x7a2e26, RIGHT_HAND);
    box(d, hand, {0.052f, -0.02f, 0.05f}, {0.006f, 0.02f, 0.02f}, 0xc9a24a, RIGHT_HAND);
    put("merchant_kit", std::move(d));
  }
  // A diner's bowl with rice, held low in the right hand.
  {
    engine::MeshData d;
    box(d, hand, {0.0f, 0.02f, 0.06f}, {0.07f, 0.03f, 0.07f}, 0xd9d2c4, RIGHT_HAND);
    box(d, hand, {0.0f, 0.052f, 0.06f}, {0.058f, 0.006f, 0.058f}, 0xf6f2e8, RIGHT_HAND);
    box(d, hand, {0.0f, -0.012f, 0.06f}, {0.04f, 0.006f, 0.04f}, 0x3f6f8c, RIGHT_HAND);
    put("meal_bowl", std::move(d));
  }
  // The low stool a seated person sits on. It rides on the hips, modelled where they rest
  // standing: the seated poses lower the hips by SEAT_DROP, which brings its legs to the floor.
  {
    engine::MeshData d;
    constexpr float STOOL_HEIGHT = figure::STOOL_HEIGHT;
    const float drop = figure::SEAT_DROP, top = STOOL_HEIGHT + drop, z = -0.02f;
    box(d, identity, {0.0f, top - 0.018f, z}, {0.13f, 0.018f, 0.11f}, 0x8a6446, HIPS);
    for (const float x : {-0.1f, 0.1f})
      for (const float dz : {-0.08f, 0.08f})
        box(d, identity, {x, drop + (STOOL_HEIGHT - 0.036f) / 2.0f, z + dz},
            {0.016f, (STOOL_HEIGHT - 0.036f) / 2.0f, 0.016f}, 0x6b4a33, HIPS);
    put("stool", std::move(d));
  }
  return gear;
}

}  // namespace vellmar
