// The river's and the courtyards' pieces: the mitred kerb of the embankments, the landing's
// stepped quay, the bridge bollard, the courtyard gate, wall, bench and vat.
#include "game/vellmar/models/town/town_frontage.hpp"

namespace vellmar {

// Builds waterside and courtyard props, each opened by begin_piece() and returned by commit(). The
// kerb is made of single quads between two end points in the caller's coordinates, so that it can
// follow bends and slopes; the other pieces are put together from ready solids round their own
// origin. Kerb segments that are given the same point and normal at a shared end compute the same
// corners there and close without a gap.
Mesh TownFrontage::embankment_segment(glm::vec3 p0, glm::vec2 n0, glm::vec3 p1, glm::vec2 n1,
                                      bool cap_start, bool cap_end) {
  begin_piece();
  // One layer of the kerb's cross-section: its lower and upper height above the path and half its
  // width. Each course starts where the one below ends, and the growing half width makes the upper
  // ones overhang.
  struct Course {
    float from, to, half;
    glm::vec4 color;
  };
  const Course courses[3] = {{-0.24f, 0.07f, 0.12f, darken(STONE, 0.08f)},
                             {0.07f, 0.135f, 0.13f, STONE},
                             {0.135f, 0.17f, 0.145f, lighten(STONE, 0.12f)}};
  // The flat normals' y becomes the world's z. They are used at the length given, so a longer
  // normal widens the kerb at that end: at length 1.2 the top course reaches 0.145 * 1.2 = 0.174
  // to each side.
  const glm::vec3 side0(n0.x, 0.0f, n0.y), side1(n1.x, 0.0f, n1.y);
  glm::vec3 along = p1 - p0;
  // Without the height difference the end caps face level even when the segment slopes.
  along.y = 0.0f;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (const Course& c : courses) {
    // Corners: the end points moved sideways along their own normals, at their own heights.
    const auto corner = [&](glm::vec3 p, glm::vec3 side, float s, float y) {
      return p + side * (s * c.half) + up * y;
    };
    const glm::vec3 a_lo = corner(p0, side0, 1.0f, c.from), a_hi = corner(p0, side0, 1.0f, c.to);
    const glm::vec3 b_lo = corner(p0, side0, -1.0f, c.from), b_hi = corner(p0, side0, -1.0f, c.to);
    const glm::vec3 e_lo = corner(p1, side1, 1.0f, c.from), e_hi = corner(p1, side1, 1.0f, c.to);
    const glm::vec3 f_lo = corner(p1, side1, -1.0f, c.from), f_hi = corner(p1, side1, -1.0f, c.to);
    // The normals differ at a bend, so the long sides are faced by the sum of both.
    const glm::vec3 side = side0 + side1;
    facing_quad(a_hi, e_hi, f_hi, b_hi, up, c.color);
    facing_quad(a_lo, e_lo, e_hi, a_hi, side, c.color);
    facing_quad(b_lo, b_hi, f_hi, f_lo, -side, c.color);
    // Caps close the free ends; at a join with another segment they would lie hidden inside the
    // kerb.
    if (cap_start) facing_quad(a_lo, a_hi, b_hi, b_lo, -along, c.color);
    if (cap_end) facing_quad(e_lo, f_lo, f_hi, e_hi, along, c.color);
  }
  return commit();
}

Mesh TownFrontage::landing_quay() {
  begin_piece();
  box(-0.48f, -0.12f, 0.0f, 1.06f, 0.16f, 2.14f, lighten(STONE, 0.08f));
  box(-0.48f, 0.04f, 0.0f, 1.08f, 0.04f, 2.16f, lighten(STONE, 0.14f));
  // Four steps, each 0.11 lower and 0.27 further out. A block is 0.22 high and 0.29 deep, so it
  // reaches below the next tread and 0.02 over it, and no gap opens: the first spans -0.24 to
  // -0.02, and the second ends at -0.13.
  for (int k = 0; k < 4; ++k) {
    const float top = -0.02f - 0.11f * float(k);
    box(0.16f + 0.27f * float(k), top - 0.22f, 0.0f, 0.29f, 0.22f, 1.72f,
        lighten(STONE, 0.05f * float(k % 2)));
  }
  for (float s : {-1.0f, 1.0f}) {
    // The inner faces of the side walls, at 0.95 - 0.09 = 0.86, meet the ends of the steps, which
    // are 1.72 wide.
    box(0.36f, -0.18f, s * 0.95f, 1.26f, 0.28f, 0.18f, darken(STONE, 0.05f));
    round_form({0.16f, 0.04f, s * 0.95f}, 0.34f, 0.055f, 0.05f, TIMBER);
    round_form({0.16f, 0.2f, s * 0.95f}, 0.06f, 0.068f, 0.068f, RICE_STRAW);
  }
  // The goods stand on the paving, whose top is at 0.04 + 0.04 = 0.08.
  box(-0.72f, 0.08f, -0.64f, 0.26f, 0.16f, 0.58f, WOOD);
  for (float z : {-0.84f, -0.44f}) box(-0.72f, 0.08f, z, 0.24f, 0.15f, 0.06f, TIMBER);
  for (int k = 0; k < 2; ++k)
    round_form({-0.68f + 0.18f * float(k), 0.08f, 0.68f + 0.1f * float(k)}, 0.2f, 0.12f, 0.15f,
               RICE_STRAW);
  round_form({-0.38f, 0.08f, 0.76f}, 0.06f, 0.14f, 0.1f, darken(RICE_STRAW, 0.12f), 9);
  return commit();
}

Mesh TownFrontage::bridge_bollard() {
  begin_piece();
  box(0.0f, -0.04f, 0.0f, 0.22f, 0.16f, 0.22f, darken(STONE, 0.08f));
  box(0.0f, 0.12f, 0.0f, 0.15f, 0.26f, 0.15f, STONE);
  box(0.0f, 0.38f, 0.0f, 0.18f, 0.05f, 0.18f, lighten(STONE, 0.1f));
  round_form({0.0f, 0.43f, 0.0f}, 0.08f, 0.065f, 0.02f, lighten(STONE, 0.14f));
  return commit();
}

Mesh TownFrontage::courtyard_gate() {
  begin_piece();
  for (float s : {-1.0f, 1.0f}) {
    box(s * 0.72f, -0.03f, 0.0f, 0.22f, 0.2f, 0.22f, STONE);
    box(s * 0.72f, 0.17f, 0.0f, 0.18f, 0.63f, 0.18f, PLASTER);
    box(s * 0.72f, 0.76f, 0.0f, 0.21f, 0.05f, 0.21f, TIMBER);
  }
  // The beam ends flush with the footings: 1.66 / 2 = 0.83 = 0.72 + 0.11.
  box(0.0f, 0.78f, 0.0f, 1.66f, 0.085f, 0.2f, TIMBER);
  roof(1.74f, 0.38f, 0.86f, 0.14f, TILE);
  return commit();
}

Mesh TownFrontage::courtyard_wall(float length) {
  begin_piece();
  box(0.0f, -0.03f, 0.0f, length, 0.13f, 0.13f, STONE);
  box(0.0f, 0.1f, 0.0f, length, 0.27f, 0.11f, PLASTER);
  // The coping is longer than the wall by 0.01 at each end, so the tiles of two walls laid end to
  // end overlap instead of showing a seam.
  box(0.0f, 0.37f, 0.0f, length + 0.02f, 0.055f, 0.15f, TILE);
  return commit();
}

// Only "bench" is tested for; any other name, an empty one included, gives the vat.
Mesh TownFrontage::courtyard_prop(std::string_view kind) {
  begin_piece();
  if (kind == "bench") {
    for (float s : {-1.0f, 1.0f})
      box(s * 0.24f, -0.02f, 0.0f, 0.1f, 0.17f, 0.22f, darken(STONE, 0.06f));
    box(0.0f, 0.15f, 0.0f, 0.68f, 0.065f, 0.26f, lighten(STONE, 0.09f));
  } else {
    box(0.0f, -0.02f, 0.0f, 0.44f, 0.06f, 0.44f, STONE);
    jar({0.0f, 0.04f, 0.0f}, 0.21f, 0.34f, EARTHENWARE);
    // The water starts 0.01 below the jar's top, 0.04 + 0.34 = 0.38.
    round_form({0.0f, 0.37f, 0.0f}, 0.008f, 0.11f, 0.11f, color_hex("4d736e"), 9);
  }
  return commit();
}

}  // namespace vellmar
