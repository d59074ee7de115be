// The work buildings' dispatch and the pieces they share: sheds, cart wheels, lying logs,
// faceted rocks and the small shapes of occupational_parts.hpp.
#include <algorithm>
#include <cmath>

#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;
using parts::TAU;

// The extern declarations in the header give these constants external linkage; a plain const at
// namespace scope would be private to this file.
const glm::vec4 JADE = color_hex("648777");
const glm::vec4 MADDER = color_hex("b16354");
const glm::vec4 INDIGO = color_hex("4e6e85");
const glm::vec4 GRAIN = color_hex("d2b77b");

// The clamp protects the builders, which use the level unchecked. The loom, for instance, indexes
// five cloth colours with 2 + level cloths, so 3 is the highest level it can take.
void make(VillageMesh& kit, std::string_view kind, int level) {
  level = std::clamp(level, 1, 3);
  if (kind == "armory") {
    armory(kit, level);
  } else if (kind == "warehouse") {
    warehouse(kit, level);
  } else if (kind == "workshop") {
    bag_workshop(kit, level);
  } else if (kind == "timber") {
    woodyard(kit, level);
  } else if (kind == "freight") {
    cartwright(kit, level);
  } else if (kind == "weaver") {
    loom(kit, level);
  } else if (kind == "clinic") {
    apothecary(kit, level);
  } else if (kind == "inn") {
    inn(kit, level);
  } else if (kind == "canteen") {
    canteen(kit, level, false);
  } else if (kind == "restaurant") {
    restaurant(kit, level);
  }
}

void shelter(VillageMesh& kit, float x, float z, float w, float d, float h, glm::vec4 roof_color,
             bool closed) {
  const glm::vec3 shift(x, 0.0f, z);
  // Everything below is placed relative to the shed's own centre by moving the kit's origin. The
  // matching subtraction at the end must be reached on every path, or all later pieces would be
  // shifted too.
  kit.origin += shift;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      // Posts stand inside the roof's outline, leaving an overhang of 0.09 w at each side and 0.12
      // d at front and back.
      const float px = sx * 0.41f * w, pz = sz * 0.38f * d;
      kit.box(px, 0.0f, pz, 0.075f, 0.07f, 0.075f, K::STONE);
      kit.box(px, 0.07f, pz, 0.048f, h - 0.07f, 0.05f, K::TIMBER);
    }
  }
  if (closed) {
    // The body is 0.57 d deep and set back by 0.1 d, so its front face is at 0.185 d. The front
    // posts are at 0.38 d, which leaves an open porch between them.
    const float bz = -0.1f * d, front = bz + 0.285f * d;
    // The body stops 0.003 short of the eave so that its top does not coincide with the roof's
    // lower edge.
    kit.box(0.0f, 0.0f, bz, 0.83f * w, h - 0.003f, 0.57f * d, K::PLASTER);
    // Doors scale with small sheds but stop growing at 0.46 high (from h = 0.575) and 0.2 wide
    // (from w of about 0.83). A shed with h = 0.5 gets a door 0.4 high.
    const float door_h = std::min(0.46f, 0.8f * h), door_w = std::min(0.2f, 0.24f * w);
    const float dx = -0.17f * w;
    kit.box(dx, 0.06f, front, door_w + 0.04f, door_h + 0.02f, 0.02f, K::TIMBER);
    kit.box(dx, 0.06f, front + 0.01f, door_w, door_h, 0.02f, darken(K::TIMBER, 0.3f));
    kit.box(dx, 0.0f, front + 0.06f, door_w + 0.08f, 0.075f, 0.1f, K::STONE);
    kit.window({0.18f * w, 0.44f * h, front}, 0.19f * w, 0.24f * h);
  }
  kit.box(0.0f, h - 0.055f, 0.38f * d, 0.86f * w, 0.055f, 0.055f, K::TIMBER);
  kit.roof(w, d, h, 0.27f * h, roof_color);
  kit.origin -= shift;
}

void wheel(VillageMesh& kit, glm::vec3 centre, float r) {
  // The rim is 0.022 thick, so r must be larger than that.
  const float inner = r - 0.022f, t = 0.03f;
  const glm::vec3 front(0, 0, t / 2), back(0, 0, -t / 2);
  for (int i = 0; i < 10; ++i) {
    const float a0 = TAU * float(i) / 10.0f, a1 = TAU * float(i + 1) / 10.0f;
    const glm::vec3 u0(std::cos(a0), std::sin(a0), 0), u1(std::cos(a1), std::sin(a1), 0);
    const glm::vec3 o0 = centre + u0 * r, o1 = centre + u1 * r;
    const glm::vec3 i0 = centre + u0 * inner, i1 = centre + u1 * inner;
    const glm::vec3 mid = glm::normalize(u0 + u1);
    // Each segment gets four faces: tread, inner side, front and back. Each call passes the
    // direction its face should look, pointing away from the solid rim.
    parts::facing_quad(kit, o0 + front, o1 + front, o1 + back, o0 + back, mid, K::TIMBER);
    parts::facing_quad(kit, i0 + front, i1 + front, i1 + back, i0 + back, -mid, K::TIMBER);
    parts::facing_quad(kit, i0 + front, i1 + front, o1 + front, o0 + front, {0, 0, 1}, K::TIMBER);
    parts::facing_quad(kit, i0 + back, i1 + back, o1 + back, o0 + back, {0, 0, -1}, K::TIMBER);
    // Even segments carry a spoke through their middle, at 18, 90, 162, 234 and 306 degrees. The
    // rim is flat there and its inner side lies closer than `inner`: with r = 0.2 it is at about
    // 0.169 and the spoke ends at 0.178, buried in the wood.
    if (i % 2 == 0) {
      const glm::vec3 along = glm::normalize(u0 + u1);
      parts::bar(kit, centre, centre + along * inner, 0.018f, 0.016f, {0, 0, 1}, K::WOOD);
    }
  }
  // A box is placed by its underside in y but by its centre in x and z, hence only y is lowered by
  // half the hub.
  kit.box(centre.x, centre.y - 0.03f, centre.z, 0.06f, 0.06f, 0.06f, K::TIMBER);
}

void _h_log(VillageMesh& kit, glm::vec3 centre, float length, float r, glm::vec4 bark,
            glm::vec4 end_color, bool along_z, int sides) {
  // Fewer than three sides would enclose no volume, and zero would divide by zero in ring().
  // `centre` lies on the axis, so a log resting on a surface needs its centre about r above it.
  sides = std::max(3, sides);
  // (across, up) in the cross-section, and the axis.
  const glm::vec3 axis = along_z ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  const glm::vec3 across = along_z ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 up(0, 1, 0), near = centre + axis * (length / 2),
                               far = centre - axis * (length / 2);
  auto ring = [&](int i) {
    const float a = TAU * float(i) / float(sides);
    return (across * std::cos(a) + up * std::sin(a)) * r;
  };
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 p = ring(i), q = ring(i + 1);
    const float mid = TAU * (float(i) + 0.5f) / float(sides);
    // The shade comes from the height of the face's middle. With 8 sides, the four upper faces
    // have a sine of at least 0.38 and are lightened; the four lower ones are darkened.
    const glm::vec4 c = std::sin(mid) > 0.25f ? lighten(bark, 0.08f) : darken(bark, 0.09f);
    parts::facing_quad(kit, near + p, near + q, far + q, far + p, p + q, c);
    parts::facing_triangle(kit, near, near + p, near + q, axis, end_color);
    parts::facing_triangle(kit, far, far + p, far + q, -axis, darken(end_color, 0.08f));
  }
}

void split_rock(VillageMesh& kit, glm::vec3 base, glm::vec3 size, glm::vec4 tint, float turn) {
  static constexpr glm::vec2 RIM[6] = {{0.42f, 0.32f},   {0.05f, 0.5f},   {-0.46f, 0.31f},
                                       {-0.51f, -0.16f}, {-0.2f, -0.49f}, {0.39f, -0.37f}};
  const float c = std::cos(turn), s = std::sin(turn);
  auto place = [&](glm::vec2 p, float y) {
    // The turn comes before the scaling, so size.x and size.z stretch along the lot's axes
    // whatever the turn.
    const glm::vec2 t(p.x * c - p.y * s, p.x * s + p.y * c);
    return base + glm::vec3(t.x * size.x, y, t.y * size.z);
  };
  const glm::vec3 crown = place({-0.06f, 0.04f}, size.y);
  for (int i = 0; i < 6; ++i) {
    const glm::vec2 p = RIM[i], q = RIM[(i + 1) % 6];
    const glm::vec3 fp = place(p, 0.0f), fq = place(q, 0.0f);
    // The shoulder ring is the rim drawn in to 0.83, at a height that varies with the unturned x:
    // about 0.74 of size.y at x = 0.42 and 0.62 at x = -0.51. The slant therefore turns with the
    // rock and stays below the crown.
    const glm::vec3 sp = place(p * 0.83f, size.y * (0.69f + 0.13f * p.x));
    const glm::vec3 sq = place(q * 0.83f, size.y * (0.69f + 0.13f * q.x));
    const glm::vec3 out = (fp + fq) * 0.5f - base;
    // Three tints repeat over six sides, so neighbours differ, including the last and the first.
    // No underside is drawn.
    parts::facing_quad(kit, fp, fq, sq, sp, glm::vec3(out.x, 0, out.z),
                       lighten(tint, 0.024f * float(i % 3)));
    parts::facing_triangle(kit, sp, sq, crown, {0, 1, 0}, lighten(tint, 0.065f));
  }
}

namespace parts {

void bar(VillageMesh& kit, glm::vec3 a, glm::vec3 b, float w, float t, glm::vec3 side,
         glm::vec4 color) {
  const glm::vec3 axis = b - a;
  // A bar without length has no direction to normalize, so nothing is drawn.
  if (glm::length(axis) < 1e-6f) return;
  const glm::vec3 dir = glm::normalize(axis);
  // Only the part of `side` at right angles to the bar counts; w is measured along it and t across
  // it. If `side` runs along the bar nothing is left, and up is used instead, or x for a nearly
  // upright bar.
  glm::vec3 u = side - dir * glm::dot(side, dir);
  if (glm::length(u) < 1e-6f) u = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  // The fallback axis need not be perpendicular to the bar, so it is projected again before being
  // scaled to half the width.
  u = glm::normalize(u - dir * glm::dot(u, dir)) * (w / 2);
  const glm::vec3 v = glm::normalize(glm::cross(dir, u)) * (t / 2);
  // The corners go round the section in order, so that each pair of neighbours shares a side and p
  // + q points outward from it.
  const glm::vec3 corner[4] = {u + v, -u + v, -u - v, u - v};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = corner[i], q = corner[(i + 1) % 4];
    facing_quad(kit, a + p, a + q, b + q, b + p, p + q, color);
  }
  facing_quad(kit, a + corner[0], a + corner[1], a + corner[2], a + corner[3], -dir, color);
  facing_quad(kit, b + corner[0], b + corner[1], b + corner[2], b + corner[3], dir, color);
}

void card(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
  kit.quad(a, b, c, d, color);
  // The same corners in reverse order give a second face looking the other way, so the card shows
  // from both sides. Corners must be given in order around the edge.
  kit.quad(a, d, c, b, color);
}

void banner(VillageMesh& kit, float x, float y, float z, float h, float fw, float fh,
            glm::vec4 flag) {
  kit.box(x, y, z, 0.07f, 0.05f, 0.07f, K::STONE);
  kit.box(x, y, z, 0.035f, h, 0.035f, K::TIMBER);
  const float top = y + h - 0.03f;
  // The flag starts 0.02 from the pole's centre, just clear of its half width of 0.0175. The outer
  // edge drops by 0.02 at the top and draws in to 0.9 fw at the bottom, which gives it a slight
  // hang.
  card(kit, {x + 0.02f, top, z}, {x + 0.02f + fw, top - 0.02f, z},
       {x + 0.02f + fw * 0.9f, top - fh, z}, {x + 0.02f, top - fh, z}, flag);
}

void sack(VillageMesh& kit, glm::vec3 at, float r, glm::vec4 color) {
  kit.round_form(at, r * 1.3f, r, r * 0.75f, color, 8);
  kit.round_form(at + glm::vec3(0, r * 1.3f, 0), r * 0.35f, r * 0.75f, r * 0.25f, color, 8);
  // The neck starts at 1.55 r, inside the shoulder that ends at 1.65 r, so the two join without a
  // gap. The whole sack is 1.8 r high.
  kit.round_form(at + glm::vec3(0, r * 1.55f, 0), r * 0.25f, r * 0.28f, r * 0.3f,
                 darken(color, 0.25f), 6);
}

void crate(VillageMesh& kit, float x, float y, float z, float w, float h, float d,
           glm::vec4 color) {
  kit.box(x, y, z, w, h, d, color);
  // The lid juts out 0.006 on each side and adds 0.018 above h, which a crate stacked on top has
  // to allow for.
  kit.box(x, y + h, z, w + 0.012f, 0.018f, d + 0.012f, darken(color, 0.22f));
}

void jar(VillageMesh& kit, glm::vec3 at, float h, float r, glm::vec4 color, glm::vec4 lid) {
  // The three parts take 0.62, 0.26 and 0.12 of h, so the lid is included in the height. A jar
  // with h = 0.18 is widest at about 0.112 and its lid starts at about 0.158.
  kit.round_form(at, h * 0.62f, r * 0.8f, r, color, 10);
  kit.round_form(at + glm::vec3(0, h * 0.62f, 0), h * 0.26f, r, r * 0.55f, color, 10);
  kit.round_form(at + glm::vec3(0, h * 0.88f, 0), h * 0.12f, r * 0.6f, r * 0.5f, lid, 10);
}

void barrel(VillageMesh& kit, glm::vec3 at, float h, float r, glm::vec4 color) {
  kit.round_form(at, h / 2, r * 0.88f, r, color, 10);
  kit.round_form(at + glm::vec3(0, h / 2, 0), h / 2, r, r * 0.88f, color, 10);
  for (float f : {0.2f, 0.75f}) {
    // The added 0.006 keeps the hoops outside the staves as long as r is below 0.3; at r = 0.075
    // the hoop radius is 0.0795.
    kit.round_form(at + glm::vec3(0, h * f, 0), 0.022f, r * 0.98f + 0.006f, r * 0.98f + 0.006f,
                   K::STRAW, 10);
  }
}

}  // namespace parts

}  // namespace vellmar::OccupationalModels
