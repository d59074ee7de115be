// The gate complex's parts: ashlar facing, merlons, curtains, bastions, arches, halls, the
// curved hip roof and beams.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"

namespace vellmar {

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

// A quad whose normal points to the side of `toward` (the kit's own winding decides nothing).
void facing_quad(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                 glm::vec4 color, glm::vec3 toward) {
  // Only the sign of the dot product counts, so `toward` needs no particular length, but it must
  // not lie in the face's plane. The corners have to go round the outline in order; the other
  // branch walks the same outline backwards from `a`.
  if (glm::dot(glm::cross(b - a, c - a), toward) >= 0.0f) {
    kit.quad(a, b, c, d, color);
  } else {
    kit.quad(a, d, c, b, color);
  }
}

void facing_triangle(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                     glm::vec3 toward) {
  if (glm::dot(glm::cross(b - a, c - a), toward) >= 0.0f) {
    kit.triangle(a, b, c, color);
  } else {
    kit.triangle(a, c, b, color);
  }
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void Gate::ashlar(VillageMesh& kit, glm::vec3 corner, glm::vec3 direction, float length,
                  float height, glm::vec4 color) {
  // `direction` must be horizontal and of unit length, as the 0.02 relief and the insets are
  // scaled by it. Along +x the face looks to +z.
  const glm::vec3 out = glm::cross(direction, UP);
  const glm::vec3 proud = out * 0.02f;
  // The slot on the wall's plane, and the face inset within it.
  const glm::vec3 s0 = corner, s1 = corner + direction * length;
  const glm::vec3 f0 = corner + direction * 0.016f + UP * 0.011f + proud;
  const glm::vec3 f1 = corner + direction * (length - 0.012f) + UP * 0.011f + proud;
  // The face starts 0.011 above the slot and ends 0.016 below its top, so the bevels have room to
  // slope back to the wall. A slot 0.26 high gets a face 0.233 high.
  const float face_top = height - 0.016f - 0.011f;
  facing_quad(kit, f0, f1, f1 + UP * face_top, f0 + UP * face_top, color, out);
  facing_quad(kit, s0 + UP * height, s1 + UP * height, f1 + UP * face_top, f0 + UP * face_top,
              lighten(color, 0.07f), out + UP);
  facing_quad(kit, s0, s1, f1, f0, darken(color, 0.09f), out - UP);
}

void Gate::stonework(VillageMesh& kit, glm::vec3 corner, glm::vec3 direction, float width,
                     float height, float block, int courses) {
  // This also covers callers whose width works out at nothing, such as an arch pier of 0.18 or
  // less, and keeps the division below from meeting zero.
  if (courses <= 0 || width <= 0.0f) return;
  const float course = height / float(courses);
  for (int r = 0; r < courses; ++r) {
    float at = 0.0f;
    // The tolerance stops rounding in `at` from adding a last stone of almost no length, which
    // would turn negative once its joint is taken off.
    for (int i = 0; at < width - 1e-5f; ++i) {
      float length = block * float(1.0 + 0.09 * engine::steady_sin(1.4 * i + 3.2 * r));
      if (i == 0 && r % 2 == 1) length *= 0.5f;  // running bond
      length = std::min(length, width - at);
      // A remainder under a quarter block is joined to this stone, so no slivers appear. With a
      // width of 1.39 and blocks of 0.6, the bottom course lays 0.6, then 0.653 would leave 0.137,
      // less than 0.15, so the second stone becomes 0.79.
      if (width - at - length < block / 4.0f) length = width - at;
      const glm::vec4 color = GRANITE[(7 * i + 3 * r + (i % 3) * r) % 6];
      // Each stone gives up 0.008 at both ends and 0.016 of its course height, and the mortar core
      // shows through as the joints.
      ashlar(kit, corner + direction * (at + 0.008f) + UP * (float(r) * course + 0.007f),
             direction, length - 0.016f, course - 0.016f, color);
      at += length;
    }
  }
}

void Gate::merlons(VillageMesh& kit, float length, float height, float z) {
  // The spacing is stretched to fit the run evenly: 9.48 gives 18 merlons 0.527 apart, and 2.52
  // gives 5 at 0.504. Even a very short run gets one.
  const int count = std::max(1, int(std::lround(length / 0.52f)));
  for (int i = 0; i < count; ++i) {
    const float x = length * ((float(i) + 0.5f) / float(count) - 0.5f);
    kit.box(x, height, z, 0.31f, 0.23f, 0.2f, WALL);
    kit.box(x, height + 0.23f, z, 0.35f, 0.045f, 0.23f, COPING);
  }
}

void Gate::curtain(VillageMesh& kit, float length, float thickness, int level) {
  const float half_l = length / 2.0f, half_t = thickness / 2.0f;
  // The core rises to 1.12, a little into the coping that starts at 1.105, so no slit opens
  // between them.
  kit.box(0, 0, 0, length, 1.12f, thickness, MORTAR);
  stonework(kit, {-half_l, 0, half_t}, {1, 0, 0}, length, 1.105f, 0.69f, 4);
  // The landward face runs from the +x end toward -x, since the direction also decides which way
  // the stones face.
  stonework(kit, {half_l, 0, -half_t}, {-1, 0, 0}, length, 1.105f, 0.69f, 4);
  kit.box(0, 1.105f, 0, length + 0.04f, 0.09f, thickness + 0.08f, COPING);
  const float slab = length / 16.0f;
  for (int i = 0; i < 16; ++i) {
    // These slabs start at the same height as the merlons and are 0.02 thick, so the merlons' feet
    // are set into them.
    kit.box(-half_l + slab * (float(i) + 0.5f), 1.195f, 0, slab - 0.024f, 0.02f,
            thickness + 0.06f, GRANITE[i % 6]);
  }
  // The merlons' outer faces stand 0.05 inside the wall's faces.
  merlons(kit, length, 1.195f, half_t - 0.05f - 0.1f);
  // A level 1 wall ends here, with a battlement on the seaward side alone.
  if (level < 2) return;
  merlons(kit, length, 1.195f, -(half_t - 0.05f - 0.1f));
  // These positions are fixed and do not follow `length`: the outer caps reach 4.415 from the
  // middle, so a half length below that would leave them past the wall's end. The wide gap in the
  // middle is where build() sets a bastion, which extends at most 1.93 from the curtain's centre.
  for (float x : {-4.17f, -2.64f, 2.64f, 4.17f}) {
    kit.box(x, 0, half_t + 0.11f, 0.44f, 0.99f, 0.22f, darken(WALL, 0.06f));
    kit.box(x, 0.99f, half_t + 0.11f, 0.49f, 0.1f, 0.28f, COPING);
  }
}

void Gate::bastion(VillageMesh& kit, float width, float depth, float height) {
  const float hw = width / 2.0f, hd = depth / 2.0f;
  kit.box(0, 0, 0, width, height, depth, MORTAR);
  // Front and sides are faced with stone; the landward side keeps the bare core.
  stonework(kit, {-hw, 0, hd}, {1, 0, 0}, width, height, 0.64f, 5);
  stonework(kit, {hw, 0, hd}, {0, 0, -1}, depth, height, 0.64f, 5);
  stonework(kit, {-hw, 0, -hd}, {0, 0, 1}, depth, height, 0.64f, 5);
  for (int k = 0; k < 5; ++k) {
    // Long and short corner stones alternate, one to each of the five courses, and the width is
    // worked into the x below so that both kinds end 0.02 beyond the corner.
    const float w = k % 2 == 0 ? 0.46f : 0.28f;
    const glm::vec4 color = darken(COPING, k % 2 == 0 ? 0.1f : 0.135f);
    for (float side : {-1.0f, 1.0f}) {
      kit.box(side * (hw - w / 2.0f + 0.02f), height / 5.0f * float(k), hd + 0.04f, w,
              height / 5.0f - 0.015f, 0.08f, color);
    }
  }
  kit.box(0, height, 0, width + 0.14f, 0.08f, depth + 0.14f, COPING);
  // The deck lies 0.002 above the coping's top, so the slabs and the coping never share a plane.
  const float deck = height + 0.082f, gap = 0.024f;
  // Three slabs and four gaps fill the width, four slabs and five gaps the depth. A bastion of
  // 2.52 by 1.88 gets slabs of 0.808 by 0.44.
  const float sw = (width - gap * 4.0f) / 3.0f, sd = (depth - gap * 5.0f) / 4.0f;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      kit.box(-hw + gap + (sw + gap) * float(col) + sw / 2.0f, deck - 0.012f,
              -hd + gap + (sd + gap) * float(row) + sd / 2.0f, sw, 0.012f, sd,
              GRANITE[(col + 2 * row) % 6]);
    }
  }
  merlons(kit, width, deck, hd - 0.15f);
  merlons(kit, width, deck, -(hd - 0.15f));
  // merlons() only runs along x, so the side ones are placed by hand with their long side along z,
  // in the stretch between the front and back rows.
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {-depth / 6.0f, depth / 6.0f}) {
      kit.box(side * (hw - 0.15f), deck, z, 0.2f, 0.23f, 0.31f, WALL);
      kit.box(side * (hw - 0.15f), deck + 0.23f, z, 0.23f, 0.045f, 0.35f, COPING);
    }
  }
  for (float x : {-0.71f, 0.0f, 0.71f}) kit.box(x, 0.83f, hd + 0.037f, 0.095f, 0.28f, 0.034f, IRON);
}

void Gate::arch(VillageMesh& kit, float half_width, float depth, float top, float radius) {
  constexpr float SPRING = 0.39f, RING = 0.17f;
  constexpr int SEGMENTS = 13;
  // The 0.19 holds the 0.17 ring and 0.02 of wall above it, so the head always stays under `top`.
  // A top of 1.38 allows the full 0.69, while 1.0 flattens the head to 0.42. `top` must exceed
  // 0.58, and `half_width` must exceed `radius`, or the head or the piers vanish.
  const float rise = std::min(0.69f, top - SPRING - 0.19f);
  const float pier = half_width - radius, hd = depth / 2.0f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (radius + pier / 2.0f);
    kit.box(x, 0, 0, pier, top, depth, WALL);
    stonework(kit, {x - pier / 2.0f + 0.09f, 0, hd}, {1, 0, 0}, pier - 0.18f, top, 0.49f, 4);
    for (float y : {0.0f, 0.195f})
      kit.box(side * (radius + 0.0875f), y, hd + 0.033f, 0.175f, 0.188f, 0.066f, COPING);
  }
  // k 0 is the +x springing and k 13 the -x one. `grow` widens both half axes, so 0 gives the
  // opening's edge and RING the outer edge of the stones.
  const auto ring = [&](int k, float grow, float z) {
    const double a = std::numbers::pi * double(k) / SEGMENTS;
    return glm::vec3((radius + grow) * float(engine::steady_cos(a)),
                     SPRING + (rise + grow) * float(engine::steady_sin(a)), z);
  };
  for (int k = 0; k < SEGMENTS; ++k) {
    for (float face : {-1.0f, 1.0f}) {
      const float z = face * hd;
      const glm::vec3 o0 = ring(k, RING, z), o1 = ring(k + 1, RING, z);
      // This fills the wall between the ring's outer edge and the level top, one upright strip for
      // each segment.
      facing_quad(kit, o0, o1, {o1.x, top, z}, {o0.x, top, z}, WALL, {0, 0, face});
      const float zp = face * (hd + 0.025f);
      // The odd number of segments puts one stone, k 6, at the crown, and k % 3 leaves it in the
      // lightest of the three shades.
      facing_quad(kit, ring(k, 0, zp), ring(k + 1, 0, zp), ring(k + 1, RING, zp),
                  ring(k, RING, zp), darken(COPING, 0.055f * float(k % 3)), {0, 0, face});
    }
    const glm::vec3 i0 = ring(k, 0, -hd), i1 = ring(k + 1, 0, -hd);
    const glm::vec3 mid = (i0 + i1) * 0.5f;
    // The lining of the passage has to face inward, so it is turned toward the middle of the arch
    // at springing height.
    facing_quad(kit, i0, i1, {i1.x, i1.y, hd}, {i0.x, i0.y, hd}, SILL,
                glm::vec3(0, SPRING, 0) - glm::vec3(mid.x, mid.y, 0));
  }
  kit.box(0, top, 0, 2.0f * half_width + 0.1f, 0.075f, depth + 0.12f, COPING);
}

void Gate::pavilion(VillageMesh& kit, float base, float width, float depth, float height,
                    float rise) {
  kit.box(0, base, 0, width, 0.1f, depth, SILL);
  kit.box(0, base, 0, 0.85f * width, height - 0.07f, 0.77f * depth, PLASTER);
  for (float face : {-1.0f, 1.0f}) {
    const float z = face * 0.398f * depth;
    // Five posts make four bays, and the loop after this one shifts by half a pitch to centre a
    // lattice in each. Both must keep the 0.193 pitch.
    for (int i = 0; i < 5; ++i)
      kit.box(float(i - 2) * 0.193f * width, base, z, 0.078f, height, 0.088f, TIMBER);
    for (int i = 0; i < 4; ++i) {
      const float x = (float(i) - 1.5f) * 0.193f * width;
      kit.box(x, base + 0.19f, z, 0.132f * width, 0.53f * height, 0.071f, IRON);
      kit.box(x, base + 0.19f, z + face * 0.034f, 0.034f, 0.53f * height, 0.034f, RED);
    }
    kit.box(0, base + height - 0.03f, z, 0.9f * width, 0.09f, 0.09f, RED);
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * 0.402f * width;
      // The bracket hangs down from the post's top and the cap sits on it, so both follow
      // `height`.
      kit.box(x, base + height - 0.24f, z, 0.27f, 0.24f, 0.1f, TIMBER);
      kit.box(x, base + height, z, 0.42f, 0.05f, 0.3f, SILL);
    }
  }
  // The eaves overhang the floor by 0.245 all round. The ridge ends up at base + height + 0.11 +
  // rise, 2.78 for the main hall, which matters when another hall is stacked above.
  roof(kit, width + 0.49f, depth + 0.49f, base + height + 0.11f, rise, SLATE);
}

glm::vec3 Gate::roof_point(float u, float t, float face, float w, float d, float y, float rise,
                           bool crosswise) {
  // The ridge has 0.65 of the eave's length, and this narrowing is what slants the hips.
  const float along = u * w / 2.0f * lerp(0.65f, 1.0f, t);
  const float across = face * d / 2.0f * t;
  // The power makes the slope steep at the ridge and flat at the eave. The second term lifts only
  // the corners, by at most 0.17: a rise of 0.54 reaches that limit, a rise of 0.24 gives 0.103.
  // `t` must not pass 1, where the power of a negative number is undefined.
  const float height = y + rise * std::pow(1.0f - t, 1.52f) +
                       std::pow(std::fabs(u), 5.0f) * t * t * std::min(0.43f * rise, 0.17f);
  return crosswise ? glm::vec3(across, height, along) : glm::vec3(along, height, across);
}

void Gate::roof(VillageMesh& kit, float w, float d, float y, float rise, glm::vec4 color,
                bool crosswise) {
  // About seven tile columns go to a unit, with at least ten so that a small roof still curves: a
  // width of 2.97 gives 21.
  const int columns = std::max(10, int(std::ceil(7.0f * w)));
  constexpr int BANDS = 3;
  const auto p = [&](float u, float t, float face) {
    return roof_point(u, t, face, w, d, y, rise, crosswise);
  };
  const glm::vec3 ridge_dir = crosswise ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  for (float face : {-1.0f, 1.0f}) {
    const glm::vec3 outward = (crosswise ? glm::vec3(face, 0, 0) : glm::vec3(0, 0, face)) + UP;
    for (int c = 0; c < columns; ++c) {
      const float u0 = -1.0f + 2.0f * float(c) / float(columns);
      const float u1 = -1.0f + 2.0f * float(c + 1) / float(columns);
      for (int b = 0; b < BANDS; ++b) {
        const float t0 = float(b) / BANDS, t1 = float(b + 1) / BANDS;
        facing_quad(kit, p(u0, t0, face), p(u1, t0, face), p(u1, t1, face), p(u0, t1, face),
                    lighten(color, 0.035f * float(c % 3)), outward);
        // The lip along the tile's leading edge.
        const glm::vec3 lift = ridge_dir * 0.016f + UP * 0.014f;
        facing_quad(kit, p(u1, t0, face), p(u1, t1, face), p(u1, t1, face) + lift,
                    p(u1, t0, face) + lift, lighten(color, 0.17f), outward + ridge_dir);
      }
      // `outward` already contains UP, so taking it off leaves a level direction for the upright
      // edge below the eave.
      facing_quad(kit, p(u0, 1, face), p(u1, 1, face), p(u1, 1, face) - UP * 0.075f,
                  p(u0, 1, face) - UP * 0.075f, darken(color, 0.24f), outward - UP);
    }
  }
  // The hip ends: a triangle in the ridge band, quads below, hip beams on their edges.
  for (float end : {-1.0f, 1.0f}) {
    const glm::vec3 toward = ridge_dir * end + UP;
    for (int b = 0; b < BANDS; ++b) {
      const float t0 = float(b) / BANDS, t1 = float(b + 1) / BANDS;
      // At the ridge both faces give the same point, so a quad here would have two equal corners.
      if (b == 0) {
        facing_triangle(kit, p(end, 0, 1), p(end, t1, 1), p(end, t1, -1), color, toward);
      } else {
        facing_quad(kit, p(end, t0, 1), p(end, t1, 1), p(end, t1, -1), p(end, t0, -1), color,
                    toward);
      }
      for (float face : {-1.0f, 1.0f}) beam(kit, p(end, t0, face), p(end, t1, face), 0.043f, RIDGE);
    }
    const glm::vec3 tip = p(end, 0, 1);
    beam(kit, tip, tip + ridge_dir * (0.12f * end) + UP * 0.105f, 0.066f, RIDGE);
  }
  // The ridge is level and straight from end to end, so one bar covers it.
  beam(kit, p(-1, 0, 1), p(1, 0, 1), 0.068f, RIDGE);
}

void Gate::beam(VillageMesh& kit, glm::vec3 a, glm::vec3 b, float width, glm::vec4 color) {
  const glm::vec3 run = b - a;
  // Normalizing a run of no length would divide by zero, so such a bar is not drawn.
  if (glm::length(run) < 1e-6f) return;
  const glm::vec3 dir = glm::normalize(run);
  glm::vec3 side = glm::cross(dir, UP);
  // A vertical bar has no cross product with UP to take a side from, so x stands in for it.
  side = glm::length(side) < 1e-5f ? glm::vec3(1, 0, 0) : glm::normalize(side);
  const glm::vec3 up = glm::cross(side, dir);
  const glm::vec3 s = side * (width / 2.0f), u = up * (width / 2.0f);
  facing_quad(kit, a - s - u, b - s - u, b + s - u, a + s - u, color, -up);
  facing_quad(kit, a - s + u, b - s + u, b + s + u, a + s + u, color, up);
  facing_quad(kit, a - s - u, b - s - u, b - s + u, a - s + u, color, -side);
  facing_quad(kit, a + s - u, b + s - u, b + s + u, a + s + u, color, side);
}

}  // namespace vellmar
