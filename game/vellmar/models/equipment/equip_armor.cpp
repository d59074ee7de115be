// The lamellar armour: laced cuirass rows, chest mirror, straps, layered shoulder guards, sash
// with buckle and hanging ends, and four skirt plates.
#include "game/vellmar/models/equipment/equip_mesh.hpp"

namespace vellmar {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

// Builds the whole armour as one mesh surface, appending each piece to `m`. Every piece is given
// the same `bone`, so the suit moves as one rigid body and does not bend at the waist or
// shoulders.
MeshData EquipMesh::build_armor(int bone) {
  const Color steel_dark = Color::rgb8(0x54707e), steel_mid = Color::rgb8(0x6a8896),
              steel_light = Color::rgb8(0x83a1af), lacing = Color::rgb8(0xc69d60),
              brass = Color::rgb8(0xe8c873), sash_red = Color::rgb8(0xc44638),
              sash_dark = Color::rgb8(0x962f25), liner = Color::rgb8(0x3d5368);
  // The cuirass, sash and skirt plates are placed from this point, so changing it moves those
  // three together. The mirror, straps and boxes have positions of their own and would stay
  // behind.
  const Vec3 base{0.0f, 0.0f, 0.088f};
  MeshData m = _start_surface();

  // Cuirass: rows of plates about 0.05 high, each stepping out at its lacing ring so that it
  // overlaps the row below.
  const std::vector<Ring> cuirass = {
      {0.225f, 0.168f, 0.655f, 0.0f},    {0.242f, 0.178f, 0.668f, 0.0f},
      {0.236f, 0.175f, 0.72f, 0.002f},   {0.231f, 0.172f, 0.728f, 0.002f},
      {0.244f, 0.18f, 0.736f, 0.002f},   {0.238f, 0.176f, 0.79f, 0.002f},
      {0.232f, 0.171f, 0.798f, 0.002f},  {0.244f, 0.178f, 0.806f, 0.0f},
      {0.232f, 0.166f, 0.862f, -0.004f}, {0.224f, 0.158f, 0.87f, -0.004f},
      {0.232f, 0.162f, 0.878f, -0.006f}, {0.208f, 0.138f, 0.93f, -0.01f},
      {0.182f, 0.122f, 0.946f, -0.012f}, {0.146f, 0.104f, 0.962f, -0.016f},
      {0.124f, 0.092f, 0.954f, -0.018f}};
  // One colour for each of the 15 rings, matched by position, so a ring added above needs a colour
  // here. Lacing falls on indices 3, 6 and 9, the narrow rings, and the next ring steps out, as
  // from 0.231 to 0.244 after the first.
  const std::vector<Color> cuirass_colors = {
      steel_dark,  steel_light, steel_mid,   lacing,    steel_light,
      steel_mid,   lacing,      steel_light, steel_mid, lacing,
      steel_light, steel_mid,   brass,       liner,     darken(liner, 0.15f)};
  _emit_ring_strip(m, base, cuirass, 24, cuirass_colors, bone, 0.24f, 1.0f);

  // Chest mirror facing forward.
  const Vec3 mirror{0.0f, 0.838f, 0.264f};
  // Two discs make the mirror. The pale one starts at 0.006, inside the brass one that ends at
  // 0.01, and reaches 0.016, so there is no gap between them and its face stands clear of the rim.
  _emit_cyl(m, mirror + Vec3{0, 0, -0.016f}, mirror + Vec3{0, 0, 0.01f}, 0.062f, 0.056f, brass,
            bone, 14);
  _emit_cyl(m, mirror + Vec3{0, 0, 0.006f}, mirror + Vec3{0, 0, 0.016f}, 0.044f, 0.036f,
            Color::rgb8(0xa9b9c2), bone, 14);

  // The sign flips both the x position and the last angle, which makes the right and left straps
  // mirror images.
  for (float sx : {-1.0f, 1.0f}) {  // shoulder straps and their studs
    _emit_box(m, {0.048f, 0.024f, 0.185f}, {sx * 0.125f, 0.942f, 0.072f}, {0.1f, 0.0f, -sx * 0.18f},
              lacing, bone);
    _emit_box(m, {0.022f, 0.014f, 0.022f}, {sx * 0.122f, 0.948f, 0.142f}, {}, brass, bone);
  }
  for (int side : {-1, 1}) {  // shoulder guards: each lower lame wider and lower, like scales
    _emit_pauldron_tier(m, side, 0, steel_light, brass, bone);
    _emit_pauldron_tier(m, side, 1, steel_mid, lacing, bone);
    _emit_pauldron_tier(m, side, 2, lighten(steel_dark, 0.06f), brass, bone);
  }

  // The widest ring, 0.265, is larger than the cuirass at that height, about 0.242, so the sash
  // lies over the plates. Its five rings pair with the five colours below, dark at both edges.
  const std::vector<Ring> sash = {{0.248f, 0.184f, 0.632f},
                                  {0.262f, 0.194f, 0.648f},
                                  {0.265f, 0.196f, 0.674f},
                                  {0.258f, 0.191f, 0.696f},
                                  {0.244f, 0.182f, 0.706f}};
  _emit_ring_strip(m, base, sash, 24,
                   {sash_dark, sash_red, lighten(sash_red, 0.08f), sash_red, sash_dark}, bone,
                   0.24f, 0.0f);
  _emit_box(m, {0.088f, 0.064f, 0.024f}, {0.0f, 0.668f, 0.284f}, {}, brass, bone);
  // The darker centre is deeper and set 0.002 further forward than the brass plate, so its face
  // shows in front instead of sharing a plane with it.
  _emit_box(m, {0.056f, 0.036f, 0.028f}, {0.0f, 0.668f, 0.286f}, {}, Color::rgb8(0x997236), bone);
  _emit_box(m, {0.042f, 0.145f, 0.016f}, {-0.085f, 0.585f, 0.278f}, {-0.08f, 0.12f, -0.18f},
            sash_red, bone);
  // The shorter, lighter end sits 0.004 in front of the longer one, which keeps the two apart
  // where they overlap.
  _emit_box(m, {0.034f, 0.105f, 0.014f}, {-0.045f, 0.598f, 0.282f}, {-0.06f, 0.06f, -0.08f},
            lighten(sash_red, 0.08f), bone);

  // Skirt plates: two stacked bands each, the lower one reaching out further.
  struct Plate {
    float from, to, top_rx, top_rz, bottom_rx, bottom_rz;
  };
  // The angles are in radians. The first plate is centred on 0, the two side plates mirror each
  // other, and the last is centred on pi. Gaps of 0.1 beside the first plate and about 0.17 beside
  // the last separate them.
  const Plate plates[] = {{-0.64f, 0.64f, 0.254f, 0.194f, 0.272f, 0.208f},
                          {0.74f, 2.15f, 0.252f, 0.188f, 0.274f, 0.2f},
                          {-2.15f, -0.74f, 0.252f, 0.188f, 0.274f, 0.2f},
                          {2.32f, 3.96f, 0.248f, 0.186f, 0.264f, 0.198f}};
  for (const Plate& p : plates) {
    const auto between = [](float a, float b, float t) { return a + (b - a) * t; };
    // The upper band ends halfway between the top and bottom radii and the lower one begins at
    // 0.52 of the way, at the same height of 0.588. For the first plate that is 0.263 against
    // about 0.2634, so the lower band starts just outside the upper one.
    _emit_curved_shell(m, base, p.from, p.to, 0.635f, 0.588f, p.top_rx, p.top_rz,
                       between(p.top_rx, p.bottom_rx, 0.5f), between(p.top_rz, p.bottom_rz, 0.5f),
                       0.015f, steel_mid, lacing, bone, 5);
    _emit_curved_shell(m, base, p.from, p.to, 0.588f, 0.548f, between(p.top_rx, p.bottom_rx, 0.52f),
                       between(p.top_rz, p.bottom_rz, 0.52f), p.bottom_rx, p.bottom_rz, 0.014f,
                       liner, brass, bone, 5);
  }
  return m;
}

}  // namespace vellmar
