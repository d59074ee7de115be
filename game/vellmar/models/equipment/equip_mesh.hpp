// The war gear and the pouch that figures wear or hold: procedural meshes of flat-coloured
// triangles whose colours live in the vertices, and the material that shows them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace vellmar {

// Frame: +y up, +z the figure's front (where an edge faces), +x the figure's left; lengths in
// skeleton units. Colours are sRGB as given; the vertices hold them in linear light. Every vertex
// has a position, a normal toward the side the face is seen from, a colour, two zero uv sets and
// the custom value (bone, bone, 1, 6). Triangles are unindexed and counter-clockwise from their
// seen side.
class EquipMesh {
 public:
  // A lathed ring: radii along x and z at height y, shifted by `shift` along z.
  struct Ring {
    float rx = 0.0f, rz = 0.0f, y = 0.0f, shift = 0.0f;
  };

  static engine::MeshData build_armor(int chest_bone = 0);
  // "blade" (also any kind it does not know), "bronze_blade" or "steel_blade".
  static engine::MeshData build_blade(int bone = 0, std::string_view kind = "blade");
  static engine::MeshData build_sword(int bone = 0);
  // The bow with its grip centred on `grip`.
  static engine::MeshData build_bow(int bone = 0, engine::Vec3 grip = {});
  static engine::MeshData build_pouch(engine::Color tint = engine::Color::rgb8(0xe6d4ad),
                                      int bone = 0);
  // A new opaque one-sided material taking the vertex colours as albedo.
  static std::shared_ptr<engine::Material> weapon_material(float metallic = 0.24f,
                                                           float roughness = 0.5f);

  // sRGB to linear light, per channel; alpha unchanged.
  static engine::Color linear(engine::Color srgb);
  static engine::Color lighten(engine::Color c, float p);  // c + (1 - c) p
  static engine::Color darken(engine::Color c, float p);   // c (1 - p)

  // --- The emitters the builders share (append to an open surface) -----------------------
  static engine::MeshData _start_surface();
  // One flat triangle seen from the side toward which (b - a) x (c - a) points; a degenerate
  // one gets the normal straight up.
  static void _emit_tri(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c,
                        engine::Color color, int bone);
  // The flat face a, b, c, d (triangles a b c and a c d), one normal from its corners.
  static void _emit_quad(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c,
                         engine::Vec3 d, engine::Color color, int bone);
  // The same faces, their corners put in the order that makes them seen from the side away from
  // `inside` (a point within the solid they close).
  static void _emit_tri_out(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c,
                            engine::Vec3 inside, engine::Color color, int bone);
  static void _emit_quad_out(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c,
                             engine::Vec3 d, engine::Vec3 inside, engine::Color color, int bone);
  // The first surface of a primitive mesh moved by `transform` (normals by its inverse
  // transpose), all in one colour.
  static void _emit_mesh(engine::MeshData& m, const engine::MeshData& primitive,
                         const engine::Mat4& transform, engine::Color color, int bone);
  // A box centred at `position`, turned by Euler angles: z first, then x, then y.
  static void _emit_box(engine::MeshData& m, engine::Vec3 size, engine::Vec3 position,
                        engine::Vec3 turn, engine::Color color, int bone);
  // A closed cylinder or truncated cone from a (bottom radius) to b (top radius); nothing when
  // the ends are less than 0.0005 apart.
  static void _emit_cyl(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, float bottom_radius,
                        float top_radius, engine::Color color, int bone, int sides = 10);
  // An open lathed tube through `rings` (no caps); ring i takes colours[min(i, count - 1)].
  static void _emit_ring_strip(engine::MeshData& m, engine::Vec3 origin,
                               const std::vector<Ring>& rings, int sides,
                               const std::vector<engine::Color>& colors, int bone,
                               float squircle = 0.28f, float stripe = 0.0f);
  // A thick curved plate between two angles (0 at the front, growing toward +x).
  static void _emit_curved_shell(engine::MeshData& m, engine::Vec3 center, float angle_from,
                                 float angle_to, float top_y, float bottom_y, float top_rx,
                                 float top_rz, float bottom_rx, float bottom_rz, float thickness,
                                 engine::Color color, engine::Color trim, int bone,
                                 int segments = 6);
  // One shoulder lame on side +1 (+x) or -1, tier 0 to 2, with three rivets.
  static void _emit_pauldron_tier(engine::MeshData& m, int side, int tier, engine::Color color,
                                  engine::Color trim, int bone);
};

}  // namespace vellmar
