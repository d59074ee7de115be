// The held war gear and the pouch: curved blade in three metals, straight sword, recurve bow and
// drawstring pouch.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/vellmar/models/equipment/equip_mesh.hpp"

namespace vellmar {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

namespace {

// Builds each held item as one mesh in one piece of code: colours first, then overlapping
// cylinders and boxes for the handle and fittings, then the shaped part. Blades are lofted from
// tables of cross-sections, with quads between neighbouring sections and triangles closing on a
// tip. The bow strings cylinders along a table of limb points, and the pouch is lathed from rings.
// Parts simply run into each other without being joined, so moving one can open a gap beside it.
// Every vertex takes the single bone passed in.
struct BladeColors {
  std::uint32_t grip, guard, spine, edge;
};

// Any other name gets the last row, so a new kind needs its own line here to look different.
BladeColors blade_colors(std::string_view kind) {
  if (kind == "bronze_blade") return {0x5a3927, 0xe2c16d, 0xa87f47, 0xe8c88c};
  if (kind == "steel_blade") return {0x343f4c, 0xd2dce0, 0x748f9e, 0xd9edf4};
  return {0x6b4632, 0xd4b15f, 0x5e727d, 0xb7ced4};
}

}  // namespace

MeshData EquipMesh::build_blade(int bone, std::string_view kind) {
  const BladeColors k = blade_colors(kind);
  const Color grip = Color::rgb8(k.grip), guard = Color::rgb8(k.guard),
              spine = Color::rgb8(k.spine), edge = Color::rgb8(k.edge),
              tassel = Color::rgb8(0xb83e31);
  MeshData m = _start_surface();
  _emit_cyl(m, {0, -0.15f, 0}, {0, 0.115f, 0}, 0.023f, 0.027f, grip, bone, 8);
  // Four raised bands, starting at -0.105, -0.053, -0.001 and 0.051. Their radius of 0.028 must
  // stay above the grip's widest 0.027 or they sink out of sight.
  for (int n = 0; n < 4; ++n) {
    const float y = -0.105f + 0.052f * static_cast<float>(n);
    _emit_cyl(m, {0, y, 0}, {0, y + 0.016f, 0}, 0.028f, 0.028f, lighten(grip, 0.18f), bone, 8);
  }
  _emit_cyl(m, {0, -0.185f, 0}, {0, -0.148f, 0}, 0.028f, 0.024f, guard, bone, 8);
  _emit_cyl(m, {0, -0.275f, -0.012f}, {0, -0.185f, 0}, 0.017f, 0.008f, tassel, bone, 6);
  // Starts at 0.112, just under the grip's end at 0.115, so no slit shows between the two.
  _emit_cyl(m, {0, 0.112f, 0.008f}, {0, 0.136f, 0.008f}, 0.062f, 0.066f, guard, bone, 8);
  _emit_cyl(m, {0, 0.136f, 0.008f}, {0, 0.144f, 0.008f}, 0.058f, 0.044f, lighten(guard, 0.1f), bone,
            8);
  // This collar spans heights 0.1375 to 0.1925 and the blade's first section lies at 0.155, so the
  // blade rises out of it and gets no face of its own at the base.
  _emit_box(m, {0.028f, 0.055f, 0.068f}, {0, 0.165f, 0.008f}, {}, darken(guard, 0.08f), bone);

  struct Station {
    float y, back, front, w;
  };
  // Back and front both drift toward +z with height, which bends the blade forward, while the
  // depth between them narrows from 0.072 to 0.026.
  const Station st[] = {{0.155f, -0.026f, 0.046f, 0.013f}, {0.295f, -0.022f, 0.05f, 0.012f},
                        {0.445f, -0.01f, 0.06f, 0.011f},   {0.595f, 0.012f, 0.076f, 0.01f},
                        {0.725f, 0.044f, 0.096f, 0.008f},  {0.825f, 0.084f, 0.11f, 0.004f}};
  // The pentagon of a station: spine corners (left, right), widest corners, the edge.
  struct Section {
    Vec3 spine_l, spine_r, wide_l, wide_r, edge, centre;
  };
  const auto section = [](const Station& s) {
    // The widest line sits 45 percent of the way from back to edge: for the first station, -0.026
    // + 0.45 * 0.072 = 0.0064.
    const float mz = s.back + 0.45f * (s.front - s.back);
    Section p{{-0.7f * s.w, s.y, s.back},
              {0.7f * s.w, s.y, s.back},
              {-s.w, s.y, mz},
              {s.w, s.y, mz},
              {0, s.y, s.front},
              {}};
    p.centre = {0, s.y, (s.back + s.front) * 0.5f};
    return p;
  };
  // Five spans join the six stations. Both spans at a station compute the same corners, so they
  // meet without a crack; a changed table length must be carried into this bound and into st[5]
  // below.
  for (int i = 0; i + 1 < 6; ++i) {
    const Section a = section(st[i]), b = section(st[i + 1]);
    const Vec3 inside = (a.centre + b.centre) * 0.5f;
    _emit_quad_out(m, a.spine_l, a.spine_r, b.spine_r, b.spine_l, inside, darken(spine, 0.12f),
                   bone);
    _emit_quad_out(m, a.spine_l, a.wide_l, b.wide_l, b.spine_l, inside, spine, bone);
    _emit_quad_out(m, a.spine_r, a.wide_r, b.wide_r, b.spine_r, inside, spine, bone);
    _emit_quad_out(m, a.wide_l, a.edge, b.edge, b.wide_l, inside, edge, bone);
    _emit_quad_out(m, a.wide_r, a.edge, b.edge, b.wide_r, inside, edge, bone);
  }
  const Section last = section(st[5]);
  // Repeats the last station's height and front, then adds to them, giving (0, 0.907, 0.122).
  // Editing that station means editing these numbers too.
  const Vec3 tip{0, 0.825f + 0.082f, 0.11f + 0.012f};
  // The centre of the tip's base still lies behind all three tip faces, which is enough to orient
  // them.
  const Vec3 inside = last.centre;
  _emit_tri_out(m, last.spine_l, last.spine_r, tip, inside, spine, bone);
  _emit_tri_out(m, last.spine_l, last.edge, tip, inside, lighten(edge, 0.06f), bone);
  _emit_tri_out(m, last.spine_r, last.edge, tip, inside, lighten(edge, 0.06f), bone);
  return m;
}

MeshData EquipMesh::build_sword(int bone) {
  const Color grip = Color::rgb8(0x5f3e2c), brass = Color::rgb8(0xe4c36d),
              light = Color::rgb8(0xddebf0), mid = Color::rgb8(0xa8c0cb),
              tassel = Color::rgb8(0xc24336);
  MeshData m = _start_surface();
  _emit_cyl(m, {0, -0.15f, 0}, {0, 0.11f, 0}, 0.022f, 0.025f, grip, bone, 8);
  for (int n = 0; n < 3; ++n) {
    const float y = -0.095f + 0.065f * static_cast<float>(n);
    _emit_cyl(m, {0, y, 0}, {0, y + 0.014f, 0}, 0.027f, 0.027f, lighten(grip, 0.2f), bone, 8);
  }
  _emit_cyl(m, {0, -0.19f, 0}, {0, -0.148f, 0}, 0.032f, 0.022f, brass, bone, 8);
  _emit_cyl(m, {0, -0.285f, 0}, {0, -0.19f, 0}, 0.016f, 0.008f, tassel, bone, 6);
  _emit_box(m, {0.036f, 0.038f, 0.092f}, {0, 0.125f, 0}, {}, brass, bone);
  // Turning by s * 0.36 mirrors the tilt along with the position. Each outer end drops by 0.034 *
  // sin(0.36), about 0.012.
  for (float s : {-1.0f, 1.0f})  // quillons, their outer ends dipping toward the grip
    _emit_box(m, {0.03f, 0.032f, 0.068f}, {0, 0.145f, s * 0.068f}, {s * 0.36f, 0, 0},
              lighten(brass, 0.08f), bone);

  struct Diamond {
    float y, x, z;
  };
  // Half widths along x and z at each height. z is the larger throughout, so the sharp corners
  // face front and back; the first row at 0.14 starts inside the guard box, which reaches 0.144.
  const Diamond d[] = {{0.14f, 0.016f, 0.044f},
                       {0.36f, 0.014f, 0.038f},
                       {0.58f, 0.011f, 0.031f},
                       {0.735f, 0.007f, 0.022f}};
  // Corners run around the outline as +x, +z, -x, -z. The faces and side_color both count on this
  // order.
  const auto corners = [](const Diamond& s) {
    return std::array<Vec3, 4>{Vec3{s.x, s.y, 0}, Vec3{0, s.y, s.z}, Vec3{-s.x, s.y, 0},
                               Vec3{0, s.y, -s.z}};
  };
  // Faces from corner k to k + 1: the two starting at +x corners (k = 0, 3) are on the +x side.
  const auto side_color = [&](int k) { return k == 0 || k == 3 ? light : mid; };
  for (int i = 0; i + 1 < 4; ++i) {
    const auto a = corners(d[i]), b = corners(d[i + 1]);
    const Vec3 inside{0, (d[i].y + d[i + 1].y) * 0.5f, 0};
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      _emit_quad_out(m, a[k], a[n], b[n], b[k], inside, side_color(k), bone);
    }
  }
  const auto last = corners(d[3]);
  // The tip repeats the last row's 0.735. The inside point at 0.76 lies on the axis between that
  // row and the tip at 0.83.
  const Vec3 tip{0, 0.735f + 0.095f, 0}, inside{0, 0.76f, 0};
  for (int k = 0; k < 4; ++k)
    _emit_tri_out(m, last[k], last[(k + 1) % 4], tip, inside, side_color(k), bone);
  return m;
}

// All positions are offsets from g. GearDisplay::bow_mesh passes the left hand's rest position,
// and build later undoes that bone's rest transform, so the grip lands in the hand.
MeshData EquipMesh::build_bow(int bone, Vec3 g) {
  const Color grip = Color::rgb8(0x4c3222), wood = Color::rgb8(0x9c683d),
              horn = Color::rgb8(0x3f312a), brass = Color::rgb8(0xd4b15f),
              string = Color::rgb8(0xe4dac0);
  MeshData m = _start_surface();
  _emit_cyl(m, g - Vec3{0, 0.068f, 0}, g + Vec3{0, 0.068f, 0}, 0.022f, 0.022f, grip, bone, 8);
  for (float sy : {-1.0f, 1.0f})
    _emit_cyl(m, g + Vec3{0, sy * 0.064f, 0}, g + Vec3{0, sy * 0.08f, 0}, 0.024f, 0.022f, brass,
              bone, 8);
  struct Point {
    float d, z, r;
  };
  // Distance from the grip, z offset and radius. z falls to -0.158 and then returns to -0.146,
  // which gives the limb its recurved end.
  const Point limb[] = {{0.075f, 0.0f, 0.02f},     {0.165f, -0.012f, 0.019f},
                        {0.255f, -0.044f, 0.017f}, {0.335f, -0.094f, 0.015f},
                        {0.405f, -0.14f, 0.013f},  {0.462f, -0.158f, 0.01f},
                        {0.505f, -0.146f, 0.008f}};
  Vec3 nocks[2];
  for (int side = 0; side < 2; ++side) {
    const float sy = side == 0 ? -1.0f : 1.0f;
    // Mirrors the limb by negating heights, not with a mirroring matrix, so the triangles keep
    // their winding.
    const auto at = [&](int k) { return g + Vec3{0, sy * limb[k].d, limb[k].z}; };
    for (int k = 1; k < 7; ++k) {
      // Segments 1 and 3 are plain wood, 2 and 4 darker, 5 and 6 horn.
      const Color c = k >= 5 ? horn : (k == 1 || k == 3) ? wood : darken(wood, 0.1f);
      _emit_cyl(m, at(k - 1), at(k), limb[k - 1].r, limb[k].r, c, bone, 8);
    }
    _emit_cyl(m, at(6), at(6) + Vec3{0, sy * 0.016f, 0.006f}, 0.01f, 0.007f, brass, bone, 6);
    nocks[side] = at(6) + Vec3{0, sy * 0.006f, -0.004f};
  }
  // Needs both nocks, so it follows the loop. The string runs straight at z = -0.15 from the grip,
  // about 1.02 long.
  _emit_cyl(m, nocks[0], nocks[1], 0.005f, 0.005f, string, bone, 6);
  return m;
}

MeshData EquipMesh::build_pouch(Color tint, int bone) {
  const Color dark = darken(tint, 0.11f), trim = Color::rgb8(0xb48d60),
              cord = Color::rgb8(0xc44335), brass = Color::rgb8(0xe4c26b);
  const Color light6 = lighten(tint, 0.06f), light10 = lighten(tint, 0.1f);
  // The bag's ten rings climb from -0.236 to -0.002 and pair one to one with ten colours; a ring
  // added without a colour would shift the shades above it. Sixteen sides keep the stripes
  // alternating all round.
  MeshData m = _start_surface();
  // A rounded bag gathered at a neck below the origin with a frilled mouth above it.
  _emit_ring_strip(m, {},
                   {{0.012f, 0.01f, -0.236f},
                    {0.068f, 0.058f, -0.222f},
                    {0.104f, 0.09f, -0.188f},
                    {0.112f, 0.096f, -0.15f},
                    {0.106f, 0.092f, -0.12f},
                    {0.084f, 0.074f, -0.088f},
                    {0.042f, 0.038f, -0.052f},
                    {0.05f, 0.046f, -0.04f},
                    {0.074f, 0.066f, -0.012f},
                    {0.06f, 0.054f, -0.002f}},
                   16, {dark, dark, trim, tint, light6, tint, dark, light6, light10, dark}, bone,
                   0.08f, 0.22f);
  // The cord's middle ring, at 0.056, stands out beyond the bag's 0.042 neck; a slimmer one would
  // vanish into the cloth.
  _emit_ring_strip(m, {},
                   {{0.05f, 0.046f, -0.064f}, {0.056f, 0.052f, -0.056f}, {0.05f, 0.046f, -0.048f}},
                   14, {darken(cord, 0.15f), cord, darken(cord, 0.15f)}, bone, 0.0f, 0.0f);
  _emit_cyl(m, {0, -0.066f, 0.055f}, {0, -0.046f, 0.055f}, 0.016f, 0.016f, brass, bone, 8);
  // Both cord tails start at one point inside the brass bead, which hides the joint, and end at
  // slightly different heights.
  _emit_cyl(m, {0, -0.056f, 0.056f}, {-0.028f, -0.118f, 0.086f}, 0.006f, 0.008f, cord, bone, 6);
  _emit_cyl(m, {0, -0.056f, 0.056f}, {0.024f, -0.112f, 0.082f}, 0.006f, 0.008f, cord, bone, 6);
  return m;
}

}  // namespace vellmar
