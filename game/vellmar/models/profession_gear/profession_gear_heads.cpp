// The trade headpieces: headbands, caps, hats, the watch's plumed helm, hairpins, bows and ties,
// each on the head bone, and the key lists of the headpieces and work gear.
#include <glm/gtc/type_ptr.hpp>

#include "game/vellmar/models/profession_gear/profession_gear.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace vellmar::ProfessionGear {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

namespace {

// The rain hat's and the straw hat's liner: a low cap under the brim.
void liner(MeshData& m, std::initializer_list<std::uint32_t> colours, int bone) {
  // Neither hat's own surface turns back inward under the brim, so this shell closes the view from
  // below. Each {radius, height} ring takes the colour at its place in the list, and the last ring
  // narrows to 0.01 at 1.5, below the top of either crown.
  _emit_lathe(m, {0, 0, 0.03f}, {{0.275f, 1.32f}, {0.278f, 1.4f}, {0.245f, 1.47f}, {0.01f, 1.5f}},
              20, hexes(colours), bone);
}

// Both scholar keys for men share this hat; the elder differs only by the beard added after it,
// and the test compares the two hats vertex by vertex.
void scholar_hat(MeshData& m, int bone) {
  _emit_lathe(m, {0, 0, 0.03f},
              {{0.276f, 1.322f}, {0.294f, 1.348f}, {0.296f, 1.418f}, {0.266f, 1.428f}}, 24,
              hexes({0x2b3852, 0x344566, 0x3d5178, 0x2c3a54}), bone, 0.25f, 1.04f);
  // The crown starts at 1.422, just under the band's top at 1.428, so no gap opens between them.
  // Its squircle of 0.58 against the band's 0.25 makes it the squarer of the two.
  _emit_lathe(m, {0, 0, 0.028f},
              {{0.258f, 1.422f},
               {0.262f, 1.495f},
               {0.27f, 1.568f},
               {0.245f, 1.592f},
               {0.14f, 1.598f},
               {0.008f, 1.6f}},
              24, hexes({0x324261, 0x3a4d70, 0x425880, 0x394c6e, 0x324261, 0x2c3a54}), bone, 0.58f,
              1.04f);
  // The band's front here lies near z 0.03 + 0.295 * 1.04 = 0.337. The plate is 0.016 deep about
  // 0.336, so its face at 0.344 stands about 0.007 proud; a wider band would swallow it.
  _emit_box(m, {0.044f, 0.048f, 0.016f}, {0, 1.382f, 0.336f}, {}, hex(0xcfe3d4), bone);
  for (float s : {-1.0f, 1.0f})
    _emit_bar(m, {0.06f * s, 1.35f, -0.265f}, {0.095f * s, 1.12f, -0.305f}, 0.042f, 0.012f,
              hex(0x2c3a54), bone);
}

void watch_helm(MeshData& m, const MeshData* helmet, int bone) {
  if (helmet != nullptr) {
    // The given helmet keeps its place, since the matrix is the identity, but loses its own
    // colours and bone tags: _emit_mesh writes the one tint and `bone` on each vertex.
    _emit_mesh(m, *helmet, engine::Mat4{}, hex(0x566470), bone);
  } else {
    _emit_lathe(m, {0, 0, 0.03f},
                {{0.315f, 1.295f},
                 {0.31f, 1.355f},
                 {0.292f, 1.445f},
                 {0.235f, 1.525f},
                 {0.125f, 1.575f},
                 {0.01f, 1.592f}},
                24, hexes({0xc9a55d, 0x4d5a66, 0x5c6b78, 0x6b7b8a, 0x5c6b78, 0xc9a55d}), bone, 0.0f,
                1.05f);
  }
  // The spike and plume keep these heights with either helm. The spike starts at 1.585, inside the
  // dome's tip at 1.592, so a given helmet needs its crown near that height to meet it.
  _emit_bar(m, {0, 1.585f, 0.028f}, {0, 1.695f, 0.028f}, 0.028f, 0.028f, hex(0xd4af60), bone);
  _emit_sphere(m, {0, 1.655f, 0.028f}, {0.055f, 0.045f, 0.055f}, hex(0xc23b2b), bone, 14, 5);
  _emit_bar(m, {0, 1.65f, -0.01f}, {0, 1.54f, -0.14f}, 0.052f, 0.036f, hex(0xb53425), bone);
}

}  // namespace

std::vector<std::string> head_keys() {
  return {TownAttire::HEAD_KEYS.begin(), TownAttire::HEAD_KEYS.end()};
}

std::vector<std::string> gear_keys() {
  return {TownAttire::GEAR_KEYS.begin(), TownAttire::GEAR_KEYS.end()};
}

// Builds the mesh for one key, tagged to bone `b`. A key that gear_has_headpiece refuses gives a
// mesh with no surfaces. A new key needs a branch here as well as its table entry, or it yields a
// surface of zero vertices. `helmet` matters to head_watch alone and may be null.
MeshData build_headpiece(std::string_view key, int b, const MeshData* helmet) {
  MeshData m;
  if (!TownAttire::gear_has_headpiece(key)) return m;
  if (key == "head_maker") {
    // The last arguments before the bone are the knot's side and whether tails hang behind: 0 ties
    // no side knot, -1 and 1 put it toward -x and +x.
    _emit_headband(m, 1.335f, 1.398f, 0.27f, hex(0xa97542), hex(0x8e5b2f), 0, true, b);
    _emit_box(m, {0.048f, 0.036f, 0.016f}, {0, 1.366f, 0.314f}, {}, hex(0xd4b168), b);
  } else if (key == "head_river") {
    liner(m, {0x364f57, 0x3e5962, 0x3e5962, 0x364f57}, b);
    _emit_lathe(m, {0, 0, 0.028f},
                {{0.495f, 1.355f},
                 {0.515f, 1.365f},
                 {0.455f, 1.425f},
                 {0.33f, 1.51f},
                 {0.18f, 1.59f},
                 {0.055f, 1.65f},
                 {0.008f, 1.668f}},
                24, hexes({0x4e655c, 0x7da299, 0x8cb0a5, 0x9cc0b3, 0x8cb0a5, 0x6d8b80, 0x4b5f58}),
                b);
    _emit_sphere(m, {0, 1.675f, 0.028f}, {0.038f, 0.024f, 0.038f}, hex(0x513d2e), b, 12, 4);
    for (float s : {-1.0f, 1.0f})
      _emit_bar(m, {0.24f * s, 1.34f, 0.12f}, {0.09f * s, 1.03f, 0.21f}, 0.012f, 0.012f,
                hex(0x415d63), b);
  } else if (key == "head_smith") {
    _emit_headband(m, 1.335f, 1.402f, 0.272f, hex(0x9e3e2f), hex(0x7d2e22), -1, true, b);
  } else if (key == "head_doctor_m") {
    _emit_lathe(
        m, {0, 0, 0.032f},
        {{0.278f, 1.325f},
         {0.296f, 1.352f},
         {0.296f, 1.412f},
         {0.272f, 1.43f},
         {0.258f, 1.495f},
         {0.195f, 1.552f},
         {0.095f, 1.584f},
         {0.006f, 1.592f}},
        24, hexes({0x3b5c58, 0x476f6a, 0x4d7a74, 0x63948c, 0x73a69d, 0x6b9c93, 0x5b8a82, 0x4d7a74}),
        b, 0.0f, 1.04f);
    _emit_sphere(m, {0, 1.385f, 0.335f}, {0.028f, 0.034f, 0.012f}, hex(0xe6dec3), b, 12, 4);
    _emit_sphere(m, {0, 1.602f, 0.032f}, {0.034f, 0.022f, 0.034f}, hex(0xd4b46c), b, 12, 4);
    // The beard goes last: the test finds it by counting back from the mesh's end.
    _emit_beard(m, hex(0xc8c6c2), false, b);
  } else if (key == "head_doctor_f") {
    _emit_headband(m, 1.355f, 1.402f, 0.285f, hex(0x639489), hex(0x4a736a), 1, false, b);
    _emit_bar(m, {-0.22f, 1.46f, -0.06f}, {0.24f, 1.5f, -0.06f}, 0.018f, 0.018f, hex(0xc7e0d4), b);
    _emit_sphere(m, {0.25f, 1.505f, -0.06f}, {0.032f, 0.032f, 0.024f}, hex(0x7cc0a8), b, 10, 4);
  } else if (key == "head_cloth_f") {
    const Color gold = hex(0xdfb55f);
    _emit_bar(m, {-0.24f, 1.48f, -0.05f}, {0.24f, 1.51f, -0.05f}, 0.016f, 0.016f, gold, b);
    for (float s : {-1.0f, 1.0f}) {
      const float x = 0.245f * s;
      _emit_sphere(m, {x, 1.495f, -0.05f}, {0.038f, 0.038f, 0.026f}, hex(0xc96b84), b, 12, 5);
      // The flower's front is at -0.05 + 0.026 = -0.024, and this bead reaches -0.025 + 0.016 =
      // -0.009, so it shows as the flower's heart.
      _emit_sphere(m, {x, 1.495f, -0.025f}, {0.016f, 0.016f, 0.016f}, hex(0xf6e09a), b, 8, 4);
      _emit_bar(m, {x, 1.46f, -0.05f}, {0.262f * s, 1.35f, -0.06f}, 0.014f, 0.014f, gold, b);
      _emit_sphere(m, {0.262f * s, 1.345f, -0.06f}, {0.02f, 0.02f, 0.02f}, hex(0xf2e3d0), b, 8, 4);
    }
  } else if (key == "head_cloth_m") {
    _emit_lathe(m, {0, 0, 0.032f},
                {{0.278f, 1.325f},
                 {0.292f, 1.355f},
                 {0.288f, 1.415f},
                 {0.262f, 1.49f},
                 {0.185f, 1.545f},
                 {0.01f, 1.565f}},
                24, hexes({0x5c4469, 0x785888, 0x876498, 0x7c5b8c, 0x6d4f7c, 0x5c4469}), b, 0.0f,
                1.04f);
    _emit_box(m, {0.044f, 0.028f, 0.014f}, {0, 1.385f, 0.332f}, {}, hex(0xdfbe74), b);
  } else if (key == "head_scholar_m" || key == "head_scholar_elder") {
    scholar_hat(m, b);
    if (key == "head_scholar_elder") _emit_beard(m, hex(0xe4e2dc), true, b);
  } else if (key == "head_scholar_f") {
    _emit_bar(m, {-0.21f, 1.48f, -0.05f}, {0.22f, 1.5f, -0.05f}, 0.016f, 0.016f, hex(0x9ac4b8), b);
    _emit_sphere(m, {0.225f, 1.5f, -0.05f}, {0.028f, 0.028f, 0.022f}, hex(0xd7ebe3), b, 10, 4);
    for (float s : {-1.0f, 1.0f})
      _emit_bar(m, {0.045f * s, 1.38f, -0.24f}, {0.09f * s, 1.16f, -0.29f}, 0.036f, 0.012f,
                hex(0x49648c), b);
  } else if (key == "head_watch") {
    watch_helm(m, helmet, b);
  } else if (key == "head_kiln") {
    _emit_headband(m, 1.335f, 1.398f, 0.27f, hex(0xb5643c), hex(0x8c4828), 1, false, b);
  } else if (key == "head_cook") {
    _emit_headband(m, 1.34f, 1.408f, 0.272f, hex(0xf2ead5), hex(0xe3d6b8), 1, false, b);
    // A thin band over the pale one's lower edge. Its radius of 0.274 against 0.272 keeps it 0.002
    // outside, so the two surfaces don't flicker through each other.
    _emit_headband(m, 1.332f, 1.346f, 0.274f, hex(0x3f5c73), hex(0x3f5c73), 0, false, b);
  } else if (key == "head_merchant_m") {
    _emit_lathe(
        m, {0, 0, 0.032f},
        {{0.278f, 1.325f},
         {0.296f, 1.348f},
         {0.295f, 1.402f},
         {0.274f, 1.412f},
         {0.258f, 1.482f},
         {0.195f, 1.542f},
         {0.1f, 1.576f},
         {0.01f, 1.586f}},
        24, hexes({0x3d2d29, 0x4a3631, 0xd4b164, 0x4e5f58, 0x5b7067, 0x4f6159, 0x45544d, 0x3c4a44}),
        b, 0.0f, 1.04f);
    _emit_sphere(m, {0, 1.602f, 0.032f}, {0.042f, 0.036f, 0.042f}, hex(0xc93d30), b, 14, 5);
  } else if (key == "head_merchant_f") {
    const Vec3 p{0, 1.495f, -0.02f};
    for (float s : {-1.0f, 1.0f}) {
      _emit_sphere(m, p + Vec3{0.085f * s, 0.015f, 0}, {0.075f, 0.042f, 0.032f}, hex(0xcf4a38), b,
                   12, 4);
      _emit_bar(m, p + Vec3{0.04f * s, -0.01f, -0.04f}, p + Vec3{0.12f * s, -0.22f, -0.22f}, 0.034f,
                0.012f, hex(0xbf3e2d), b);
    }
    // The wings start at 0.085 - 0.075 = 0.01 on either side, which leaves a gap 0.02 wide; the
    // knot, 0.068 across, covers it.
    _emit_sphere(m, p, {0.034f, 0.034f, 0.03f}, hex(0xebc26c), b, 10, 4);
  } else if (key == "head_field") {
    liner(m, {0x546141, 0x63734d, 0x63734d, 0x546141}, b);
    // The fourth colour, green, lands on the ring at 1.455, where the wide brim meets the crown,
    // and reads as a hat band. Keep one colour for each ring: a short list repeats its last
    // colour.
    _emit_lathe(
        m, {0, 0, 0.028f},
        {{0.52f, 1.362f},
         {0.54f, 1.375f},
         {0.445f, 1.42f},
         {0.305f, 1.455f},
         {0.258f, 1.515f},
         {0.195f, 1.568f},
         {0.09f, 1.592f},
         {0.008f, 1.598f}},
        24, hexes({0x9c8346, 0xcfb468, 0xdec578, 0x5a7a4f, 0xd6bc6f, 0xdfc77c, 0xd1b668, 0xb89c52}),
        b);
  } else if (key == "head_pupil") {
    for (float s : {-1.0f, 1.0f}) {
      _emit_sphere(m, {0.255f * s, 1.435f, 0.03f}, {0.036f, 0.036f, 0.036f}, hex(0xd45344), b, 10,
                   4);
      _emit_bar(m, {0.26f * s, 1.41f, 0.02f}, {0.29f * s, 1.31f, -0.02f}, 0.016f, 0.012f,
                hex(0xebb95e), b);
    }
  }
  // One surface covers the whole mesh. The count is read here, after the last piece, so anything
  // emitted later would fall outside it.
  m.surfaces.push_back({0, std::uint32_t(m.positions.size()), nullptr});
  return m;
}

}  // namespace vellmar::ProfessionGear
