// The town's trade gear as meshes: a headpiece for the head, work gear for the chest and hips
// (aprons, belts, straps, satchels, baskets, gourds) and a hand prop, each built from a few
// primitives into one surface of flat-coloured triangles that ride rigidly on one bone each.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.hpp"

namespace vellmar::ProfessionGear {

// Frame: the figure's skeleton at rest before its world scale, y up, +z the front of the body,
// +x the wearer's left. Colours are given in sRGB; every vertex holds its colour in linear
// light (alpha 1), a flat or smooth normal, two zero uv sets and the bone tag (b, b, 1, 6): the
// whole weight on one bone, surface role 6. Triangles are unindexed: every three vertices.

// The headpieces in order ("head_maker" to "head_pupil"), and the work gear sets.
std::vector<std::string> head_keys();
std::vector<std::string> gear_keys();

// The headpiece of `key` on `head_bone`, one surface; the helmet source (the wardrobe's crest
// helmet) serves "head_watch" only, and without one that helm is lathed. A key outside the list
// gives a mesh without surfaces.
engine::MeshData build_headpiece(std::string_view key, int head_bone,
                                 const engine::MeshData* helmet = nullptr);
// The work gear of `key`, one surface, each piece on the chest or the hips bone.
engine::MeshData build_gear(std::string_view key, int chest_bone, int hips_bone);
// A built hand prop ("scroll", "blade", "hammer", "forge_hammer", "merchant_kit") about the
// grip point, on `bone`; a mesh without surfaces for any other prop.
engine::MeshData build_prop(std::string_view prop, engine::Vec3 grip, int bone);
// Whether the actor shows the prop with its own carried tool instead of a built one.
bool carried_by_actor(std::string_view prop);

// A lathe ring: its radius and height.
struct Ring {
  float radius = 0.0f, height = 0.0f;
};

// --- Colour arithmetic on sRGB colours -----------------------------------------------------
engine::Color hex(std::uint32_t rgb);
std::vector<engine::Color> hexes(std::initializer_list<std::uint32_t> list);  // hex of each
engine::Color darkened(engine::Color c, float k);   // c (1 - k)
engine::Color lightened(engine::Color c, float k);  // c + (1 - c) k
engine::Color linear(engine::Color srgb);           // the standard sRGB decoding curve

// --- The primitives (append to `m`; colours in sRGB) ------------------------------------------
// Triangles a b c and a c d with one normal, (b - a) x (d - a), or straight up when degenerate.
void _emit_quad(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d,
                engine::Color colour, int bone);
// A surface of revolution without caps through `rings` (bottom to top) about `origin`, one
// vertex a side per ring (side 0 at the front); ring i takes colours[min(i, n - 1)]. squircle
// pushes the section toward a rounded square, squash_z flattens its depth.
void _emit_lathe(engine::MeshData& m, engine::Vec3 origin, const std::vector<Ring>& rings,
                 int sides, const std::vector<engine::Color>& colours, int bone,
                 float squircle = 0.0f, float squash_z = 1.0f);
// The first surface of `source` moved by `transform`, in one tint.
void _emit_mesh(engine::MeshData& m, const engine::MeshData& source, const engine::Mat4& transform,
                engine::Color tint, int bone);
// A closed box of `size` about its centre, turned by Euler angles (z first, then x, then y) and
// moved to `position`.
void _emit_box(engine::MeshData& m, engine::Vec3 size, engine::Vec3 position, engine::Vec3 rotation,
               engine::Color tint, int bone);
// A box `width` x |b - a| x `depth` from a to b; nothing when they are under 0.0005 apart.
void _emit_bar(engine::MeshData& m, engine::Vec3 a, engine::Vec3 b, float width, float depth,
               engine::Color tint, int bone);
// A smooth ellipsoid of semi-axes `axes` at `position`: `segments` around, `rings` circles of
// latitude between the poles.
void _emit_sphere(engine::MeshData& m, engine::Vec3 position, engine::Vec3 axes, engine::Color tint,
                  int bone, int segments = 14, int rings = 6);
// A cloth band round the head from y_bottom to y_top, with a side knot on side -1 or +1 (0 for
// none) and, with tails, a back knot and two hanging tails.
void _emit_headband(engine::MeshData& m, float y_bottom, float y_top, float r, engine::Color colour,
                    engine::Color knot, int knot_side, bool tails, int bone);
// A moustache and a short or long beard under the chin.
void _emit_beard(engine::MeshData& m, engine::Color tint, bool long_beard, int bone);
// An apron sheet wrapped round the body (10 x 6 quads), rows 0 and 1 on `top_bone`, the rest on
// `bottom_bone`; a bib apron narrows at the chest and has two neck straps.
void _emit_curved_apron(engine::MeshData& m, float y_top, float y_bottom, float z_front,
                        float w_top, float w_bottom, engine::Color colour, engine::Color trim,
                        int top_bone, int bottom_bone, bool bib);

}  // namespace vellmar::ProfessionGear
