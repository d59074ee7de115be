// The shared shapes of the vegetation: leaves, puffs, pine pads, tubes, blades, sprays, roots
// and the prayer sash.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "game/vellmar/models/foliage/foliage_mesh.hpp"

namespace vellmar::foliage_mesh {

namespace {
// Turns points in model space into coloured triangles appended to the caller's mesh. The rounded
// masses fill a stack of rings and pass it, with a colour rule, to one shared drawing routine.
// Thin parts build their own vertices, and larger pieces combine tubes, blades and the kit's round
// forms. No routine here reads the kit's generator, so variety comes from the phase, tint and
// sizes passed in. Level angles run from +x towards +z throughout.
constexpr float TAU = 6.28318530717958647692f;
const glm::vec3 UP(0.0f, 1.0f, 0.0f);

// One triangle of vertices whose normal cross(b - a, c - a) faces out; emitted clockwise.
void _put(VillageMesh& kit, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  kit.surface.push_back({a.position + kit.origin, a.normal, a.color});
  kit.surface.push_back({c.position + kit.origin, c.normal, c.color});
  kit.surface.push_back({b.position + kit.origin, b.normal, b.color});
}

// Rotates about the vertical axis and leaves y alone; (1, 0, 0) turned by a becomes (cos a, 0, sin
// a).
glm::vec3 _turn(glm::vec3 d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {d.x * c - d.z * s, d.y, d.x * s + d.z * c};
}

// The outward bulge of a leaf mass's vertex `p` about `center`.
glm::vec3 _bulge(glm::vec3 p, glm::vec3 center, float r, float h) {
  const glm::vec3 d = p - center;
  // The floors keep a mass of zero radius or height from dividing by zero below.
  r = std::max(r, 0.01f);
  h = std::max(h, 0.01f);
  // The y part is at least 0.8 - 0.65 * 0.15 = 0.7025, so normals lean upward even on the
  // underside and the vector cannot have zero length. A point level with the centre, r away along
  // x, gives (0.48, 0.8, 0) before normalizing.
  return glm::normalize(
      glm::vec3(0.48f * d.x / r, 0.8f + 0.65f * std::max(-0.15f, d.y / h), 0.48f * d.z / r));
}

// Fans and bands over rings of points (each ring `sides` long, angle increasing), with a bottom
// and a peak point; `colors` gives each face group's colour per segment.
struct Layered {
  glm::vec3 center;
  float r, h;
  glm::vec3 bottom, peak;
  // The drawing loop reads the first and last ring, so at least one must be present, with `sides`
  // points in each.
  std::vector<std::vector<glm::vec3>> rings;  // lowest first
};

MeshVertex _v(const Layered& l, glm::vec3 p, glm::vec4 c) {
  return {p, _bulge(p, l.center, l.r, l.h), c};
}

// Colour group 0 is the bottom fan, 1 to n - 1 are the bands going up, and n is the peak fan, so
// three rings ask for groups 0 to 3. Each segment adds 2n triangles. Vertices are repeated per
// triangle, which lets a face hold one flat colour while its normals still blend.
template <class Color>
void _draw_layers(VillageMesh& kit, const Layered& l, int sides, Color color) {
  const int n = int(l.rings.size());
  for (int k = 0; k < sides; ++k) {
    const int q = (k + 1) % sides;
    // Measured from the ring's first point, not from +x, so the colour rules add their own phase.
    const float mid = TAU * (float(k) + 0.5f) / float(sides);
    glm::vec4 c = color(0, mid);
    _put(kit, _v(l, l.bottom, c), _v(l, l.rings[0][k], c), _v(l, l.rings[0][q], c));
    for (int band = 0; band + 1 < n; ++band) {
      c = color(band + 1, mid);
      const auto& lo = l.rings[band];
      const auto& hi = l.rings[band + 1];
      _put(kit, _v(l, lo[k], c), _v(l, hi[k], c), _v(l, hi[q], c));
      _put(kit, _v(l, lo[k], c), _v(l, hi[q], c), _v(l, lo[q], c));
    }
    // q comes before k here, the reverse of the bottom fan, because this fan faces up instead of
    // down.
    c = color(n, mid);
    _put(kit, _v(l, l.peak, c), _v(l, l.rings[n - 1][q], c), _v(l, l.rings[n - 1][k], c));
  }
}
}  // namespace

// Folds the leaf along a ridge raised 0.52 * width above its edges, 48% of the way along. With a
// level unit direction it is 2 * width across there. The two halves get different tints, which
// shows the fold.
void leaf(VillageMesh& kit, glm::vec3 base, glm::vec3 direction, float length, float width,
          float rise, glm::vec4 tint) {
  const glm::vec3 across = glm::vec3(-direction.z, 0.0f, direction.x) * width;
  const glm::vec3 mid = base + direction * (0.48f * length) + UP * (0.66f * rise);
  const glm::vec3 ridge = mid + UP * (0.52f * width);
  const glm::vec3 tip = base + direction * length + UP * rise;
  const glm::vec4 light = lighten(tint, 0.09f);
  kit.triangle(base, mid + across, ridge, tint);
  kit.triangle(mid + across, tip, ridge, tint);
  kit.triangle(base, ridge, mid - across, light);
  kit.triangle(ridge, tip, mid - across, light);
}

// Before the lift, the levels are -0.34h, -0.22h, 0.18h, 0.68h and 0.92h; with h = 0.24 they run
// from 0.0816 below the centre to 0.2208 above it. The lift is at most 0.08h either way, so the
// rings keep their order between the two end points.
void soft_puff(VillageMesh& kit, glm::vec3 center, float r, float h, float phase, glm::vec4 tint,
               int lobes, int sides) {
  Layered l{center,
            r,
            h,
            center + glm::vec3(0, -0.34f * h, 0),
            center + glm::vec3(-0.06f * r, 0.92f * h, 0.05f * r),
            std::vector<std::vector<glm::vec3>>(3, std::vector<glm::vec3>(sides))};
  for (int k = 0; k < sides; ++k) {
    const float a = phase + TAU * float(k) / float(sides);
    // Whole-number frequencies make the outline close after a full turn. The factor stays within
    // 0.835 to 1.165; five lobes are paired with a second wave of three.
    const float wave = 1.0f + 0.11f * std::sin(float(lobes) * a + phase) +
                       0.055f * std::cos(float(std::max(2, lobes - 2)) * a - phase);
    const float lift = 0.08f * std::sin(float(lobes) * a - 0.7f * phase);
    const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
    l.rings[0][k] = center + d * (0.78f * r * wave) + UP * (-0.22f * h + lift * h);
    l.rings[1][k] = center + d * (r * wave) + UP * (0.18f * h + lift * h);
    // Only 6% of the wave and half the lift reach the top ring, so its radius stays within 1% of
    // 0.56r.
    l.rings[2][k] =
        center + d * (0.56f * r * (0.94f + 0.06f * wave)) + UP * (0.68f * h + 0.5f * lift * h);
  }
  _draw_layers(kit, l, sides, [&](int group, float mid) {
    // phase + mid is the segment's real direction, so the bright side does not move with the
    // phase: it peaks at -1.15 radians, towards +x and -z. Segments turned away get 0.
    const float sun = std::max(0.0f, std::cos(phase + mid + 1.15f));
    const glm::vec4 middle = lighten(tint, 0.08f * sun);
    if (group == 0) return darken(tint, 0.2f);
    if (group == 1) return darken(middle, 0.06f);
    if (group == 2) return middle;
    return lighten(tint, 0.07f + 0.11f * sun);
  });
}

void pine_pad(VillageMesh& kit, glm::vec3 center, float r, float h, float phase, glm::vec4 tint,
              int sides) {
  Layered l{center,
            r,
            h,
            center + glm::vec3(0, -0.22f * h, 0),
            center + glm::vec3(-0.04f * r, 0.94f * h, 0.04f * r),
            std::vector<std::vector<glm::vec3>>(2, std::vector<glm::vec3>(sides))};
  for (int k = 0; k < sides; ++k) {
    const float a = phase + TAU * float(k) / float(sides);
    const float scall =
        1.0f + 0.085f * std::cos(5.0f * a + phase) + 0.05f * std::sin(3.0f * a - phase);
    const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
    // The rim rises with the same cosine that pushes it outward, so its points tilt up a little.
    // It stays between -0.005h and 0.105h, above the bottom point at -0.22h.
    l.rings[0][k] =
        center + d * (r * scall) + UP * (h * (0.05f + 0.055f * std::cos(5.0f * a + phase)));
    l.rings[1][k] = center + d * (0.64f * r * (0.95f + 0.05f * scall)) + UP * (0.62f * h);
  }
  _draw_layers(kit, l, sides, [&](int group, float mid) {
    const float sun = std::max(0.0f, std::cos(phase + mid + 1.15f));
    if (group == 0) return darken(tint, 0.2f);
    if (group == 1) return lighten(tint, 0.08f * sun);
    return lighten(tint, 0.08f + 0.11f * sun);
  });
}

// Both ends are level circles whatever the slope, so a leaning tube is sheared and gets thinner
// the closer it comes to level. The ends are open, and the normals are level too, ignoring the
// taper.
void tube(VillageMesh& kit, glm::vec3 p0, glm::vec3 p1, float r0, float r1, glm::vec4 col0,
          glm::vec4 col1, int sides) {
  for (int k = 0; k < sides; ++k) {
    const float a0 = TAU * float(k) / float(sides), a1 = TAU * float(k + 1) / float(sides);
    const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
    const MeshVertex la{p0 + d0 * r0, d0, col0}, lb{p0 + d1 * r0, d1, col0};
    const MeshVertex ua{p1 + d0 * r1, d0, col1}, ub{p1 + d1 * r1, d1, col1};
    _put(kit, la, ua, ub);
    _put(kit, la, ub, lb);
  }
}

// Two short tapers meet at their widest, 1.16r. Their thin ends are 1.02r, so they stay just
// outside a stem of radius r. The total height is 0.017 whatever r is.
void node_ring(VillageMesh& kit, glm::vec3 center, float r, glm::vec4 col, int sides) {
  const glm::vec3 step(0.0f, 0.0085f, 0.0f);
  tube(kit, center - step, center, 1.02f * r, 1.16f * r, darken(col, 0.08f), col, sides);
  tube(kit, center, center + step, 1.16f * r, 1.02f * r, col, darken(col, 0.05f), sides);
}

void blade(VillageMesh& kit, glm::vec3 base, glm::vec3 dir, float length, float width, float arch,
           float droop, glm::vec4 col_base, glm::vec4 col_tip) {
  // The tiny x offset gives normalize a direction when dir is vertical; side is then +x.
  const glm::vec3 side = glm::normalize(glm::vec3(-dir.z, 0.0f, dir.x) + glm::vec3(1e-9f, 0, 0));
  const glm::vec3 middle = base + dir * (0.5f * length) + UP * arch;
  // With droop above arch the tip falls below the straight line: a sprig at s = 1 gives 0.026 -
  // 0.032 = -0.006.
  const glm::vec3 tip = base + dir * length + UP * (arch - droop);
  const glm::vec3 n_low = glm::normalize(0.92f * UP + 0.16f * dir);
  const glm::vec3 n_tip = glm::normalize(0.85f * UP + 0.26f * dir);
  const glm::vec4 col_mid = mix(col_base, col_tip, 0.52f);
  const MeshVertex bl{base - side * (0.24f * width), n_low, col_base};
  const MeshVertex br{base + side * (0.24f * width), n_low, col_base};
  const MeshVertex ml{middle - side * (0.52f * width), n_low, col_mid};
  const MeshVertex mr{middle + side * (0.52f * width), n_low, col_mid};
  const MeshVertex t{tip, n_tip, col_tip};
  _put(kit, bl, mr, br);
  _put(kit, bl, ml, mr);
  _put(kit, ml, t, mr);
}

void leaf_sprig(VillageMesh& kit, glm::vec3 base, glm::vec3 dir, float s, glm::vec4 col_base,
                glm::vec4 col_tip) {
  for (float turn : {-0.55f, 0.0f, 0.55f}) {
    const bool middle = turn == 0.0f;
    blade(kit, base, _turn(dir, turn), (middle ? 0.115f : 0.092f) * s,
          (middle ? 0.048f : 0.04f) * s, 0.026f * s, 0.032f * s, col_base, col_tip);
  }
}

void bamboo_spray(VillageMesh& kit, glm::vec3 stem, glm::vec3 out, float s, float sun_bias) {
  static const glm::vec4 TWIG0 = color_hex("4d7244"), TWIG1 = color_hex("638b4e");
  static const glm::vec4 BASE0 = color_hex("2f5f47"), BASE1 = color_hex("447b50");
  static const glm::vec4 TIP0 = color_hex("4c8655"), TIP1 = color_hex("6ea85d");
  const float bias = std::clamp(sun_bias, 0.0f, 1.0f);
  const glm::vec4 base = mix(BASE0, BASE1, bias), tip = mix(TIP0, TIP1, bias);
  const glm::vec3 end = stem + out * (0.14f * s) + UP * (0.068f * s);
  tube(kit, stem, end, 0.0065f * s, 0.0032f * s, TWIG0, TWIG1, 4);
  static constexpr float FAN[5] = {-0.74f, -0.35f, 0.04f, 0.41f, 0.78f};
  static constexpr float LENGTH[5] = {0.175f, 0.225f, 0.245f, 0.215f, 0.165f};
  for (int k = 0; k < 5; ++k) {
    const float off = std::fabs(float(k - 2));
    // The centre blade grows from the twig's tip and the others from farther back: the fraction is
    // 1.0 for k = 2, 0.8768 beside it and 0.7536 at the ends.
    const glm::vec3 root = glm::mix(stem, end, 0.56f + 0.44f * (1.0f - 0.28f * off));
    const float shade = 0.04f * float((k + 1) % 3);
    blade(kit, root, _turn(out, FAN[k]), LENGTH[k] * s, (k == 2 ? 0.052f : 0.046f) * s,
          (0.038f - 0.005f * off) * s, (0.092f + 0.022f * float(k % 2)) * s,
          lighten(base, 0.5f * shade), lighten(tip, shade));
  }
  // Two darker blades start near the twig's middle; droop 0.105s against arch 0.012s makes them
  // hang.
  const glm::vec3 under = glm::mix(stem, end, 0.48f);
  for (float turn : {-0.52f, 0.54f}) {
    blade(kit, under, _turn(out, turn), 0.155f * s, 0.042f * s, 0.012f * s, 0.105f * s,
          darken(base, 0.1f), lighten(base, 0.05f));
  }
}

// The reach is the smaller of spread and 1.62 * base_r, which keeps each root's end centre inside
// the ground disc of 1.72 * base_r. With base_r 0.092 and spread 0.19 the cap decides, at about
// 0.149.
void flared_roots(VillageMesh& kit, int count, float base_r, float spread, float height,
                  glm::vec4 bark, float phase) {
  kit.round_form({0, 0, 0}, 0.036f, 1.72f * base_r, 1.18f * base_r, color_hex("6e5d47"), 9);
  kit.round_form({0, 0, 0}, 0.88f * height, 1.28f * base_r, 0.96f * base_r, darken(bark, 0.04f), 8);
  for (int i = 0; i < count; ++i) {
    // The sine shifts the even spacing without a random draw; root 1 moves by 0.22 * sin(2.1),
    // about 0.19 radians.
    const float a = phase + TAU * float(i) / float(count) + 0.22f * std::sin(2.1f * float(i));
    const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
    tube(kit, d * (0.42f * base_r) + UP * (0.78f * height),
         d * std::min(spread, 1.62f * base_r) + UP * 0.006f, 0.46f * base_r, 0.24f * base_r,
         darken(bark, 0.02f), darken(bark, 0.08f));
  }
}

void prayer_sash(VillageMesh& kit, glm::vec3 center, float radius, float phase) {
  // Stands the band off the given radius so that it does not coincide with the trunk's surface.
  const float r = radius + 0.012f;
  kit.round_form(center - UP * 0.034f, 0.068f, r, r, color_hex("b84336"), 10);
  const glm::vec3 d(std::cos(phase + 0.55f), 0.0f, std::sin(phase + 0.55f));
  const glm::vec3 knot = center + d * r;
  kit.round_form(knot - UP * 0.026f, 0.052f, 0.03f, 0.022f, color_hex("c94e3f"), 6);
  const glm::vec3 side(-d.z, 0.0f, d.x);
  const float lengths[2] = {0.24f, 0.18f};
  const glm::vec4 colors[2] = {color_hex("c4493b"), color_hex("a83b2f")};
  for (int t = 0; t < 2; ++t) {
    // The tails' centres are 0.036 apart and each is 0.034 wide at the top, which leaves a gap of
    // 0.002; they narrow towards the bottom.
    const glm::vec3 top = knot + d * 0.012f + side * (t == 0 ? -0.018f : 0.018f);
    const glm::vec3 bottom = top + d * 0.03f - UP * lengths[t];
    kit.quad(top - side * 0.017f, top + side * 0.017f, bottom + side * 0.014f,
             bottom - side * 0.014f, colors[t]);
  }
}

}  // namespace vellmar::foliage_mesh
