// The trade work gear (aprons, belts, straps, satchels, baskets, gourds, on the chest or the
// hips) and the built hand props (scroll, blade, hammer, abacus) about the right hand's grip.
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "game/vellmar/models/profession_gear/profession_gear.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace vellmar::ProfessionGear {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

namespace {

// A waist belt as four rings of {radius, height} with one colour for each, so colours[i] belongs
// to rings[i].
struct Belt {
  std::string_view key;
  std::array<Ring, 4> rings;
  std::array<std::uint32_t, 4> colours;
};

// Only these keys wear a belt; the other work gear keys, such as gear_river, find no row and get
// none. The array's size is written out, so a new row means raising it.
constexpr std::array<Belt, 8> BELTS = {{
    {"gear_maker",
     {{{0.238f, 0.57f}, {0.246f, 0.59f}, {0.246f, 0.64f}, {0.238f, 0.655f}}},
     {0x52341e, 0x6b462a, 0x6b462a, 0x52341e}},
    {"gear_smith",
     {{{0.242f, 0.58f}, {0.252f, 0.6f}, {0.252f, 0.65f}, {0.242f, 0.66f}}},
     {0x3b231a, 0x4a2d22, 0x4a2d22, 0x3b231a}},
    {"gear_doctor",
     {{{0.235f, 0.59f}, {0.245f, 0.61f}, {0.245f, 0.655f}, {0.235f, 0.665f}}},
     {0x426962, 0x56877e, 0x56877e, 0x426962}},
    {"gear_scholar",
     {{{0.238f, 0.585f}, {0.248f, 0.605f}, {0.248f, 0.655f}, {0.238f, 0.665f}}},
     {0x2b3852, 0x3b4d70, 0x3b4d70, 0x2b3852}},
    {"gear_watch",
     {{{0.236f, 0.59f}, {0.246f, 0.61f}, {0.246f, 0.655f}, {0.236f, 0.665f}}},
     {0x36444f, 0xc9a356, 0x36444f, 0x2c3842}},
    {"gear_kiln",
     {{{0.236f, 0.61f}, {0.246f, 0.63f}, {0.246f, 0.665f}, {0.236f, 0.675f}}},
     {0x7a4429, 0xa65d38, 0xa65d38, 0x7a4429}},
    {"gear_cook",
     {{{0.236f, 0.585f}, {0.246f, 0.605f}, {0.246f, 0.645f}, {0.236f, 0.655f}}},
     {0xa83e32, 0xc44d3e, 0xc44d3e, 0xa83e32}},
    {"gear_merchant_m",
     {{{0.24f, 0.585f}, {0.252f, 0.605f}, {0.252f, 0.655f}, {0.24f, 0.665f}}},
     {0x425c53, 0x54756a, 0xd4af60, 0x425c53}},
}};

// The key's belt round the waist, on the hips.
void belt(MeshData& m, std::string_view key, int hips) {
  for (const Belt& b : BELTS) {
    if (b.key != key) continue;
    std::vector<Color> colours;
    for (std::uint32_t c : b.colours) colours.push_back(hex(c));
    // The ring radii hold at the sides of the body, and the last argument flattens the belt front
    // to back. For gear_smith the front lies at 0.072 + 0.252 * 0.78 = 0.269, and its buckle,
    // centred at 0.275 and 0.024 deep, stands out to 0.287.
    _emit_lathe(m, {0, 0, 0.072f}, {b.rings.begin(), b.rings.end()}, 20, colours, hips, 0.0f,
                0.78f);
  }
}

// Two straps over the shoulders, front and back, from `top` down to `bottom`.
void straps(MeshData& m, float top_x, float bottom_x, float bottom_y, float front_z, float back_z,
            float width, float depth, Color colour, int chest) {
  // The front and back bars share their x and y ends and differ only in z, so the strap lines up
  // from both sides. With gear_maker it goes from x 0.16 at the shoulder across the body to x
  // -0.21 at y 0.56.
  _emit_bar(m, {top_x, 0.94f, 0.18f}, {bottom_x, bottom_y, front_z}, width, depth, colour, chest);
  _emit_bar(m, {top_x, 0.94f, -0.09f}, {bottom_x, bottom_y, back_z}, width, depth, colour, chest);
}

engine::Mat4 to_mat4(const glm::mat4& g) {
  engine::Mat4 out;
  // glm stores its sixteen floats column by column and they are copied in that order, so this
  // holds only while engine::Mat4 lays out m the same way.
  std::copy(glm::value_ptr(g), glm::value_ptr(g) + 16, out.m);
  return out;
}

}  // namespace

// Builds the belt first, then the key's own pieces, each tagged to the bone it moves with: `chest`
// for straps and what lies on the upper body, `hips` for what hangs at the waist. Both are plain
// ints, so swapping them still compiles. A key that gear_has_work_gear refuses gives a mesh with
// no surfaces.
MeshData build_gear(std::string_view key, int chest, int hips) {
  MeshData m;
  if (!TownAttire::gear_has_work_gear(key)) return m;
  belt(m, key, hips);
  if (key == "gear_maker") {
    straps(m, 0.16f, -0.21f, 0.56f, 0.23f, -0.08f, 0.048f, 0.022f, hex(0x6b462a), chest);
    for (const auto& [size, at] :
         {std::pair{Vec3{0.022f, 0.22f, 0.034f}, Vec3{0.245f, 0.5f, 0.1f}},
          std::pair{Vec3{0.022f, 0.032f, 0.13f}, Vec3{0.245f, 0.6f, 0.15f}}})
      _emit_box(m, size, at, {0.15f, 0, 0.1f}, hex(0xcfa758), hips);
    _emit_box(m, {0.085f, 0.095f, 0.075f}, {-0.245f, 0.51f, 0.12f}, {0, 0.2f, 0}, hex(0x4a3122),
              hips);
  } else if (key == "gear_river") {
    _emit_bar(m, {-0.15f, 0.94f, 0.18f}, {0.22f, 0.56f, 0.18f}, 0.036f, 0.018f, hex(0x56706b),
              chest);
    _emit_lathe(m, {0.255f, 0, 0.065f},
                {{0.01f, 0.36f},
                 {0.075f, 0.375f},
                 {0.108f, 0.445f},
                 {0.102f, 0.525f},
                 {0.068f, 0.585f},
                 {0.078f, 0.608f},
                 {0.055f, 0.612f}},
                16, hexes({0x8c6d42, 0xb59259, 0xc7a467, 0xb8955a, 0x6b5130, 0x594226, 0x47341e}),
                hips);
  } else if (key == "gear_smith") {
    // The top two of the sheet's six rows and the bib's straps ride the first bone, the other rows
    // the second, so the apron can bend with the body. The rivets follow the same split: the upper
    // pair at 0.835 rides the chest, the lower pair at 0.605 the hips.
    _emit_curved_apron(m, 0.85f, 0.27f, 0.248f, 0.195f, 0.238f, hex(0x543528), hex(0x3d251b), chest,
                       hips, true);
    for (float s : {-1.0f, 1.0f}) {
      _emit_sphere(m, {0.132f * s, 0.835f, 0.242f}, {0.016f, 0.016f, 0.012f}, hex(0xd49e59), chest,
                   8, 4);
      _emit_sphere(m, {0.16f * s, 0.605f, 0.238f}, {0.016f, 0.016f, 0.012f}, hex(0xd49e59), hips, 8,
                   4);
    }
    _emit_box(m, {0.078f, 0.062f, 0.024f}, {0, 0.625f, 0.275f}, {}, hex(0xcfa055), hips);
  } else if (key == "gear_doctor") {
    // The narrow ring, radius 0.032 at height 0.502, takes the fifth colour, the red one, which
    // marks the gourd's waist. A ring added below it without a colour of its own would shift the
    // red off the waist.
    _emit_lathe(m, {0.248f, 0, 0.115f},
                {{0.008f, 0.355f},
                 {0.068f, 0.378f},
                 {0.088f, 0.432f},
                 {0.052f, 0.482f},
                 {0.032f, 0.502f},
                 {0.058f, 0.542f},
                 {0.048f, 0.582f},
                 {0.02f, 0.615f},
                 {0.026f, 0.63f},
                 {0.006f, 0.634f}},
                16,
                hexes({0xa86c28, 0xc98934, 0xdba042, 0xc98934, 0xc23b2b, 0xdba042, 0xc98934,
                       0x8c5620, 0x5e3714, 0x5e3714}),
                hips);
    _emit_sphere(m, {-0.235f, 0.5f, 0.12f}, {0.068f, 0.082f, 0.048f}, hex(0x6d9e8a), hips, 12, 5);
    _emit_sphere(m, {-0.235f, 0.575f, 0.12f}, {0.036f, 0.022f, 0.032f}, hex(0xe6dec3), hips, 10, 4);
  } else if (key == "gear_cloth") {
    _emit_lathe(
        m, {0, 0, 0.072f},
        {{0.315f, 0.805f}, {0.325f, 0.822f}, {0.275f, 0.895f}, {0.195f, 0.945f}, {0.125f, 0.968f}},
        24, hexes({0xdfbd6d, 0x995c84, 0xad6c96, 0x995c84, 0xdfbd6d}), chest, 0.0f, 0.72f);
    _emit_sphere(m, {0.225f, 0.505f, 0.14f}, {0.052f, 0.068f, 0.036f}, hex(0xc25b78), hips, 12, 5);
    _emit_bar(m, {0.225f, 0.44f, 0.14f}, {0.225f, 0.35f, 0.14f}, 0.016f, 0.016f, hex(0xe3be68),
              hips);
  } else if (key == "gear_scholar") {
    _emit_box(m, {0.056f, 0.048f, 0.02f}, {0, 0.63f, 0.27f}, {}, hex(0xd1e4d6), hips);
    _emit_sphere(m, {0.185f, 0.495f, 0.185f}, {0.044f, 0.044f, 0.016f}, hex(0xa8d1bd), hips, 14, 4);
    _emit_bar(m, {0.185f, 0.455f, 0.185f}, {0.185f, 0.355f, 0.185f}, 0.018f, 0.014f, hex(0x49648c),
              hips);
  } else if (key == "gear_watch") {
    _emit_sphere(m, {0, 0.79f, 0.135f}, {0.228f, 0.188f, 0.118f}, hex(0x3f505c), chest, 16, 6);
    _emit_sphere(m, {0, 0.802f, 0.252f}, {0.064f, 0.064f, 0.02f}, hex(0xd9b462), chest, 14, 4);
    for (float s : {-1.0f, 1.0f})
      _emit_sphere(m, {0.228f * s, 0.888f, 0.078f}, {0.092f, 0.082f, 0.114f}, hex(0xc29b57), chest,
                   14, 5);
    _emit_sphere(m, {0.25f, 0.505f, 0.105f}, {0.022f, 0.092f, 0.092f}, hex(0xd1a852), hips, 16, 4);
    _emit_sphere(m, {0.268f, 0.505f, 0.105f}, {0.014f, 0.034f, 0.034f}, hex(0xe6c778), hips, 10, 4);
  } else if (key == "gear_kiln") {
    // The top two rows take the first bone even without a bib, so hips is passed for both. With
    // chest there, the waist apron's upper edge would follow the chest instead of the belt.
    _emit_curved_apron(m, 0.64f, 0.27f, 0.246f, 0.215f, 0.245f, hex(0xdfd4bc), hex(0xa8623d), hips,
                       hips, false);
    _emit_lathe(m, {0.245f, 0, 0.11f},
                {{0.008f, 0.39f},
                 {0.055f, 0.405f},
                 {0.082f, 0.465f},
                 {0.074f, 0.525f},
                 {0.045f, 0.562f},
                 {0.054f, 0.58f}},
                16, hexes({0x7a4429, 0xa65d38, 0xba6c43, 0xa65d38, 0x8c4d2e, 0xc98a5b}), hips);
  } else if (key == "gear_cook") {
    _emit_curved_apron(m, 0.84f, 0.25f, 0.248f, 0.195f, 0.245f, hex(0x3a566e), hex(0xf0e6cc), chest,
                       hips, true);
    _emit_bar(m, {-0.22f, 0.44f, 0.17f}, {-0.18f, 0.72f, 0.22f}, 0.022f, 0.018f, hex(0xa87744),
              hips);
    _emit_sphere(m, {-0.175f, 0.735f, 0.225f}, {0.052f, 0.036f, 0.048f}, hex(0xbf8b52), hips, 12,
                 5);
  } else if (key == "gear_merchant_m") {
    _emit_box(m, {0.072f, 0.058f, 0.022f}, {0, 0.63f, 0.275f}, {}, hex(0xdfb862), hips);
  } else if (key == "gear_merchant_f") {
    straps(m, -0.16f, 0.22f, 0.55f, 0.16f, -0.06f, 0.044f, 0.02f, hex(0x734d34), chest);
    _emit_box(m, {0.078f, 0.175f, 0.195f}, {0.255f, 0.495f, 0.075f}, {0, 0.12f, 0.08f},
              hex(0xb89567), hips);
    // The flap is 0.004 wider than the bag and set 0.003 further out, so its outer face is at
    // 0.299 against 0.294 before the turn they share. Faces at the same depth would flicker.
    _emit_box(m, {0.082f, 0.068f, 0.2f}, {0.258f, 0.555f, 0.075f}, {0, 0.12f, 0.08f}, hex(0x947148),
              hips);
    _emit_box(m, {0.02f, 0.11f, 0.11f}, {0.25f, 0.615f, 0.095f}, {0.2f, 0.12f, 0.12f},
              hex(0xf5ecd8), hips);
    _emit_sphere(m, {0.262f, 0.615f, 0.1f}, {0.014f, 0.018f, 0.018f}, hex(0xc93d30), hips, 8, 4);
  } else if (key == "gear_field") {
    _emit_bar(m, {-0.15f, 0.94f, 0.18f}, {0.22f, 0.56f, 0.16f}, 0.036f, 0.016f, hex(0x7d633d),
              chest);
    _emit_box(m, {0.078f, 0.22f, 0.024f}, {-0.165f, 0.85f, 0.205f}, {-0.12f, 0.1f, 0.05f},
              hex(0x4e6d82), chest);
    _emit_box(m, {0.078f, 0.18f, 0.024f}, {-0.165f, 0.87f, -0.075f}, {0.12f, 0.1f, 0.05f},
              hex(0x4e6d82), chest);
    _emit_lathe(
        m, {0.255f, 0, 0.085f},
        {{0.01f, 0.4f}, {0.085f, 0.415f}, {0.118f, 0.525f}, {0.125f, 0.56f}, {0.095f, 0.56f}}, 16,
        hexes({0x8c6b3b, 0xb89152, 0xcfa865, 0x9e7941, 0x7d5e30}), hips);
    // The basket's last two rings share the height 0.56, a flat rim from radius 0.125 in to 0.095.
    // The heap's radius of 0.098 overlaps that opening, so no gap shows around it.
    _emit_sphere(m, {0.255f, 0.555f, 0.085f}, {0.098f, 0.048f, 0.098f}, hex(0xe6c768), hips, 12, 4);
  } else if (key == "gear_pupil") {
    straps(m, -0.14f, 0.21f, 0.55f, 0.15f, -0.06f, 0.042f, 0.018f, hex(0x3f5978), chest);
    _emit_box(m, {0.072f, 0.175f, 0.185f}, {0.245f, 0.495f, 0.075f}, {0, 0.1f, 0.08f},
              hex(0x49688c), hips);
    _emit_box(m, {0.078f, 0.058f, 0.19f}, {0.248f, 0.555f, 0.075f}, {0, 0.1f, 0.08f}, hex(0xd9ceb2),
              hips);
    _emit_bar(m, {0.242f, 0.55f, 0.08f}, {0.265f, 0.67f, 0.14f}, 0.045f, 0.045f, hex(0xe8d5a7),
              hips);
  }
  m.surfaces.push_back({0, std::uint32_t(m.positions.size()), nullptr});
  return m;
}

// build_prop has no branch for these four and returns a mesh with no surfaces, just as it does for
// an unknown name; this tells the two cases apart.
bool carried_by_actor(std::string_view prop) {
  return prop == "wood_axe" || prop == "wood_pick" || prop == "fishing_rod" || prop == "hoe";
}

// Each offset is added to `g`, so a prop moves with the grip point, and its vertices are tagged to
// bone `b`. A prop without a branch returns before the surface is added, so its surfaces stay
// empty.
MeshData build_prop(std::string_view prop, Vec3 g, int b) {
  MeshData m;
  if (prop == "scroll") {
    _emit_bar(m, g + Vec3{0, -0.11f, 0}, g + Vec3{0, 0.16f, 0}, 0.068f, 0.068f, hex(0xe2c88d), b);
    _emit_bar(m, g + Vec3{0, -0.13f, 0}, g + Vec3{0, -0.1f, 0}, 0.042f, 0.042f, hex(0x6b462a), b);
    _emit_bar(m, g + Vec3{0, 0.15f, 0}, g + Vec3{0, 0.18f, 0}, 0.042f, 0.042f, hex(0x6b462a), b);
  } else if (prop == "blade") {
    _emit_bar(m, g + Vec3{0, -0.12f, 0}, g + Vec3{0, 0.1f, 0}, 0.036f, 0.036f, hex(0x6e4c34), b);
    _emit_bar(m, g + Vec3{0, 0.09f, -0.08f}, g + Vec3{0, 0.09f, 0.08f}, 0.042f, 0.048f,
              hex(0xcfa758), b);
    _emit_bar(m, g + Vec3{0, 0.12f, 0}, g + Vec3{0, 0.72f, 0.07f}, 0.026f, 0.085f, hex(0xb6ced6),
              b);
  } else if (prop == "hammer" || prop == "forge_hammer") {
    const Vec3 head = g + Vec3{-0.06f, 0.34f, 0.12f};
    _emit_bar(m, g + Vec3{0, -0.1f, 0}, head, 0.032f, 0.032f, hex(0x73492c), b);
    _emit_box(m, {0.092f, 0.102f, 0.188f}, head, {0.28f, -0.15f, 0.14f}, hex(0x4f5963), b);
    // The band shares the head's centre and turn and is 0.006 wider and 0.007 deeper, so it stands
    // about 0.003 proud all round.
    _emit_box(m, {0.098f, 0.028f, 0.195f}, head, {0.28f, -0.15f, 0.14f}, hex(0xc2894a), b);
  } else if (prop == "merchant_kit") {
    // The abacus is drawn in its own frame, then turned a little about the vertical and held
    // low in front of the hand.
    MeshData frame;
    const Color wood = hex(0x5c3834), brass = hex(0xcfac69), red = hex(0xa66441);
    for (float y : {-0.088f, 0.026f, 0.088f})
      _emit_bar(frame, {-0.118f, y, 0}, {0.118f, y, 0}, 0.02f, 0.026f, wood, b);
    for (float x : {-0.118f, 0.118f})
      _emit_bar(frame, {x, -0.095f, 0}, {x, 0.095f, 0}, 0.018f, 0.026f, wood, b);
    // Seven rods centred on x 0: k = 0 gives -0.093 and k = 6 gives 0.093, inside the sides at
    // 0.118 either way. Beads are 0.026 across on a spacing of 0.031, which leaves 0.005 between
    // neighbours.
    for (int k = 0; k < 7; ++k) {
      const float x = float(k - 3) * 0.031f;
      _emit_bar(frame, {x, -0.084f, 0}, {x, 0.084f, 0}, 0.006f, 0.006f, brass, b);
      const Color bead = k == 0 || k == 3 || k == 6 ? brass : red;
      for (float y : {-0.068f, -0.044f, -0.018f, 0.052f})
        _emit_sphere(frame, {x, y, 0}, {0.013f, 0.009f, 0.013f}, bead, b, 8, 3);
    }
    const Vec3 at = g + Vec3{-0.075f, -0.075f, 0.055f};
    // The call order gives translation times rotation: a vertex is turned about the abacus's own
    // middle first and then moved to `at`. The turn of about 20 degrees brings the +x side forward
    // by 0.118 * sin(0.35) = 0.04. Swapping the calls would swing the abacus round the model's
    // origin instead.
    const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), {at.x, at.y, at.z}), -0.35f,
                                        glm::vec3(0, 1, 0));
    // Each vertex keeps its own colour: copied three at a time in runs of one colour.
    const engine::Mat4 t = to_mat4(place);
    const std::size_t first = m.positions.size();
    _emit_mesh(m, frame, t, engine::WHITE, b);
    // _emit_mesh paints each vertex in the one tint, so the white is replaced here. It adds
    // vertices in the source's order, which makes first + i match i, and the frame's colours were
    // already made linear when emitted, so they are copied unchanged.
    for (std::size_t i = 0; i < frame.colors.size(); ++i) m.colors[first + i] = frame.colors[i];
  } else {
    return m;
  }
  m.surfaces.push_back({0, std::uint32_t(m.positions.size()), nullptr});
  return m;
}

}  // namespace vellmar::ProfessionGear
