// The plants of a field plot: curved blades, cupped leaves, solid ovals and stems per crop, set
// out on a jittered grid and, near banks, following the ground.
#include "game/vellmar/models/foliage/crop_plants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

// Builds the plants of one field plot as a single mesh. crop_mesh seeds a generator from the crop
// and its ripeness, walks a jittered grid, leaves out spots where the bed lies too low and calls
// plant for the rest. plant sets the builder's phase and picks the shapes by crop name, either
// directly or through grasses, rosette and climbing. Blades, leaves, ovals and stems all end in
// Builder::face, which writes the triangles into the shared VillageMesh with phase and bend weight
// as UVs. crop_scale and soil_shade work out separate values for a plot's size and soil.
const MaterialDescription& crop_foliage_material() {
  static const MaterialDescription m{"crop_foliage", {}, {}, true, true};
  return m;
}

namespace CropPlants {
namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
const glm::vec3 UP{0.0f, 1.0f, 0.0f};

// A unit vector in the ground plane, turning from +x towards +z as the angle grows.
glm::vec3 heading(float angle) {
  return {float(engine::steady_cos(angle)), 0.0f, float(engine::steady_sin(angle))};
}
// The heading a quarter turn further on: +x gives +z. It has unit length only if `dir` is
// horizontal and of unit length.
glm::vec3 across(glm::vec3 dir) { return {-dir.z, 0.0f, dir.x}; }
float lerpf(float a, float b, float t) { return a + (b - a) * t; }
// A steady spread of the b-th element of a plant between two bounds, from its phase.
float spread(int b, float phase, float lo, float hi) {
  // Steps of 0.618034 taken modulo 1 scatter neighbouring elements without a repeating pattern: at
  // phase 0, b = 1, 2, 3 give 0.618, 0.236 and 0.854. Equal bounds give that fixed value whatever
  // the phase.
  const float t = std::fmod(0.618034f * float(b) + phase * 3.7f, 1.0f);
  return lerpf(lo, hi, t);
}
// 2.399 radians is the golden angle, about 137.5 degrees, so successive elements do not line up
// above one another and the count need not be known.
float golden(int b, float phase) { return float(b) * 2.399f + TAU * phase; }
// Divides the full circle into `n` equal parts, so `n` must not be zero.
float even(int b, int n, float phase) { return float(b) * TAU / float(n) + TAU * phase; }

}  // namespace

// The one place where triangles are written. The phase is the same for the whole plant, while the
// bend weights fa, fb and fc belong to the corners a, b and c.
void Builder::face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc,
                   float fa, float fb, float fc) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // A triangle with almost no area has no usable normal; dividing by its length would put invalid
  // numbers into the mesh.
  n = len > 1e-9f ? n / len : UP;
  // Normals are turned to the upper side, so undersides are shaded as if seen from above. The
  // corner order does not change with them.
  if (n.y < 0.0f) n = -n;
  kit_.uv_vertex(a, n, ca, {phase, fa});
  // c goes before b, so the stored winding is the reverse of the argument order; the normal above
  // is worked out from the arguments.
  kit_.uv_vertex(c, n, cc, {phase, fc});
  kit_.uv_vertex(b, n, cb, {phase, fb});
}

// A strip along a curved spine, made of two quads and a closing triangle, five triangles in all.
// `h` is the height of the tip and `arch` its horizontal distance from the root.
void Builder::blade(glm::vec3 root, glm::vec3 dir, float h, float w, float arch, glm::vec4 base,
                    glm::vec4 tip, float flex) {
  const glm::vec3 side = across(dir);
  // The blade climbs early and leans out late. With h = 0.2 and arch = 0.1 the points lie at 0,
  // 0.028, 0.072 and 0.1 outwards and at 0, 0.088, 0.16 and 0.2 upwards.
  const std::array<glm::vec3, 4> spine{root, root + dir * (0.28f * arch) + UP * (0.44f * h),
                                       root + dir * (0.72f * arch) + UP * (0.8f * h),
                                       root + dir * arch + UP * h};
  // Three half widths serve four spine points because the last point is the tip, which has no
  // width. The loop below therefore stops at the third point.
  const std::array<float, 3> half{0.5f * w, 0.44f * w, 0.24f * w};
  const std::array<glm::vec4, 4> tint{base, mix(base, tip, 0.45f), mix(base, tip, 0.82f), tip};
  // The weight is zero at the root, so the foot stays put, and it rises to the full `flex` at the
  // tip.
  const std::array<float, 4> bend{0.0f, 0.4f * flex, 0.78f * flex, flex};
  for (int i = 0; i < 2; ++i) {
    const glm::vec3 l0 = spine[i] - side * half[i], r0 = spine[i] + side * half[i];
    const glm::vec3 l1 = spine[i + 1] - side * half[i + 1], r1 = spine[i + 1] + side * half[i + 1];
    face(l0, r0, r1, tint[i], tint[i], tint[i + 1], bend[i], bend[i], bend[i + 1]);
    face(l0, r1, l1, tint[i], tint[i + 1], tint[i + 1], bend[i], bend[i + 1], bend[i + 1]);
  }
  face(spine[2] - side * half[2], spine[2] + side * half[2], spine[3], tint[2], tint[2], tint[3],
       bend[2], bend[2], bend[3]);
}

// Four triangles around a middle point: two from the root to the widest place and two on to the
// end. The end lies at height `lift` - `droop`, so a droop larger than the lift takes it below the
// root.
void Builder::broad_leaf(glm::vec3 root, glm::vec3 dir, float length, float width, float lift,
                         float droop, glm::vec4 base, glm::vec4 tip, float flex) {
  const glm::vec3 side = across(dir);
  const glm::vec3 mid = root + dir * (0.56f * length) + UP * lift;
  const glm::vec3 end = root + dir * length + UP * (lift - droop);
  // Both edges sit higher than the middle, which makes the cup. For a width of 0.08 they lie
  // 0.0416 to the side and 0.0176 up.
  const glm::vec3 left = mid - side * (0.52f * width) + UP * (0.22f * width);
  const glm::vec3 right = mid + side * (0.52f * width) + UP * (0.22f * width);
  const glm::vec4 inner = mix(base, lighten(mix(base, tip, 0.55f), 0.06f), 0.5f);
  // Each corner keeps one weight in all the triangles that share it, so the leaf does not open at
  // its seams when bent.
  const float fr = 0.05f * flex, fs = 0.58f * flex, fm = 0.48f * flex, ft = flex;
  face(root, left, mid, base, inner, inner, fr, fs, fm);
  face(root, mid, right, base, inner, inner, fr, fm, fs);
  face(left, end, mid, tip, tip, tip, fs, ft, fm);
  // The outer right half is slightly lighter than the left, which makes the fold along the middle
  // visible.
  const glm::vec4 light = lighten(tip, 0.03f);
  face(mid, end, right, light, light, light, fm, ft, fs);
}

void Builder::oval(glm::vec3 centre, glm::vec3 radii, glm::vec4 color, float flex, int segments) {
  // Rings from bottom to top, each a radius and a height as fractions of `radii`. The end rings
  // keep a radius of 0.02 and have no cap, leaving a tiny opening at either end.
  static constexpr std::array<std::array<float, 2>, 5> PROFILE{
      {{0.02f, -1.0f}, {0.68f, -0.68f}, {1.0f, 0.0f}, {0.76f, 0.65f}, {0.02f, 1.0f}}};
  const int n = std::max(3, segments);
  auto at = [&](int k, int j) {
    const float a = float(k) * TAU / float(n);
    const float r = PROFILE[std::size_t(j)][0];
    return centre + glm::vec3(float(engine::steady_cos(a)) * r * radii.x,
                              PROFILE[std::size_t(j)][1] * radii.y,
                              float(engine::steady_sin(a)) * r * radii.z);
  };
  for (int j = 0; j + 1 < int(PROFILE.size()); ++j) {
    const float h0 = PROFILE[std::size_t(j)][1], h1 = PROFILE[std::size_t(j + 1)][1];
    // Shading runs from 0.1 darker at the bottom to 0.08 lighter at the top. Each band works out
    // its own pair, so the middle ring is 0.04 lighter as the top of one band and 0.05 darker as
    // the foot of the next.
    const glm::vec4 lo = darken(color, 0.1f * (1.0f - (h0 + 1.0f) / 2.0f));
    const glm::vec4 hi = lighten(color, 0.08f * (h1 + 1.0f) / 2.0f);
    for (int k = 0; k < n; ++k) {
      const glm::vec3 a = at(k, j), b = at(k + 1, j), c = at(k + 1, j + 1), d = at(k, j + 1);
      face(a, b, c, lo, lo, hi, flex, flex, flex);
      face(a, c, d, lo, hi, hi, flex, flex, flex);
    }
  }
}

// An open tube without end caps, tapering from r0 at `a` to r1 at `b`; the bend weight goes from
// f0 to f1 the same way.
void Builder::stem(glm::vec3 a, glm::vec3 b, float r0, float r1, glm::vec4 color, float f0,
                   float f1, int segments) {
  const glm::vec3 axis = b - a;
  // Without a length there is no direction to normalize, so nothing is drawn.
  if (glm::length(axis) < 1e-6f) return;
  const glm::vec3 t = glm::normalize(axis);
  // The cross product with UP vanishes for an upright stem, so within about 26 degrees of vertical
  // (|t.y| of 0.9 or more) the x axis is used to find the first side vector.
  const glm::vec3 helper = std::abs(t.y) < 0.9f ? UP : glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 u = glm::normalize(glm::cross(t, helper)), v = glm::cross(t, u);
  const glm::vec4 ca = darken(color, 0.06f), cb = lighten(color, 0.04f);
  const int n = std::max(3, segments);
  for (int k = 0; k < n; ++k) {
    const float a0 = float(k) * TAU / float(n), a1 = float(k + 1) * TAU / float(n);
    const glm::vec3 d0 = u * float(engine::steady_cos(a0)) + v * float(engine::steady_sin(a0));
    const glm::vec3 d1 = u * float(engine::steady_cos(a1)) + v * float(engine::steady_sin(a1));
    face(a + d0 * r0, a + d1 * r0, b + d1 * r1, ca, ca, cb, f0, f0, f1);
    face(a + d0 * r0, b + d1 * r1, b + d0 * r1, ca, cb, cb, f0, f1, f1);
  }
}

namespace {

// plant fills this by position in braces, so the field order must not change without changing
// those lists. A `_lo` equal to its `_hi` fixes the value for all blades.
struct Grass {
  int count;
  float root_lo, root_hi, h_lo, h_hi, w, arch_lo, arch_hi, flex;
  const char* base;
  const char* tip;
};

void grasses(Builder& b, const Grass& g, glm::vec3 root, float phase) {
  for (int i = 0; i < g.count; ++i) {
    const glm::vec3 dir = heading(golden(i, phase));
    // Root distance, height and arch read the spread at shifted indices, i + 3, i and i + 1, so
    // that the tallest blade is not also the one that arches furthest.
    const float out = spread(i + 3, phase, g.root_lo, g.root_hi);
    b.blade(root + dir * out, dir, spread(i, phase, g.h_lo, g.h_hi), g.w,
            spread(i + 1, phase, g.arch_lo, g.arch_hi), color_hex(g.base), color_hex(g.tip),
            g.flex);
  }
}

// Also filled by position. `offset` is an angle in radians added to each leaf's heading.
struct Leaves {
  int count;
  float offset, l_lo, l_hi, w, lift, droop;
  const char* base;
  const char* tip;
};

void rosette(Builder& b, const Leaves& l, glm::vec3 root, float phase) {
  for (int i = 0; i < l.count; ++i) {
    const glm::vec3 dir = heading(even(i, l.count, phase) + l.offset);
    b.broad_leaf(root, dir, spread(i, phase, l.l_lo, l.l_hi), l.w, l.lift, l.droop,
                 color_hex(l.base), color_hex(l.tip));
  }
}

// Leaves climbing a stem, turned by the golden angle, at `low` + `step` (b mod `cycle`).
void climbing(Builder& b, glm::vec3 root, float phase, int count, float low, float step, int cycle,
              float length, float width, const char* base, const char* tip) {
  for (int i = 0; i < count; ++i) {
    const glm::vec3 dir = heading(golden(i, phase));
    // With low 0.08, step 0.035 and a cycle of 3, six leaves sit at 0.08, 0.115 and 0.15, then at
    // the same three heights again. A cycle of 0 keeps climbing and must skip the modulo, which
    // would divide by zero.
    const float h = low + step * float(cycle > 0 ? i % cycle : i);
    b.broad_leaf(root + UP * h, dir, length, width, 0.03f, 0.035f, color_hex(base), color_hex(tip));
  }
}

}  // namespace

// `p` is the foot of the plant. The phase is set first because face stores it with each vertex,
// and it also steers the turns and sizes chosen below. Several crops return early when unripe, so
// whatever follows such a return belongs to the ripe plant only. An unknown name gets plain grass.
void plant(Builder& b, std::string_view crop, bool ripe, glm::vec3 p, float phase) {
  b.phase = phase;
  const float turn = TAU * phase;
  if (crop == "rice") {
    grasses(b,
            {7, 0.012f, 0.012f, 0.19f, 0.27f, 0.03f, 0.08f, 0.14f, 1.0f,
             ripe ? "#8a8f49" : "#557845", ripe ? "#c9b963" : "#88ad5e"},
            p, phase);
    if (!ripe) return;
    for (int e = 0; e < 2; ++e) {
      const glm::vec3 dir = heading(turn + 3.1f * float(e));
      const glm::vec3 top = p + dir * 0.055f + UP * 0.23f;
      b.stem(p, top, 0.008f, 0.006f, color_hex("#b59c4e"), 0.0f, 0.8f, 4);
      // The ear hangs out and down from the stalk's end. It starts with the stalk's final weight
      // of 0.8, so the two stay joined when bent.
      b.stem(top, top + dir * 0.085f - UP * 0.035f, 0.017f, 0.008f, color_hex("#e4be55"), 0.8f,
             1.0f, 4);
    }
  } else if (crop == "wheat") {
    const char* base = ripe ? "#a3954c" : "#5c8248";
    grasses(b,
            {6, 0.01f, 0.01f, 0.17f, 0.24f, 0.026f, 0.05f, 0.09f, 0.95f, base,
             ripe ? "#dfc168" : "#91b362"},
            p, phase);
    const int ears = ripe ? 3 : 2;
    const float high = ripe ? 0.26f : 0.2f;
    for (int e = 0; e < ears; ++e) {
      const glm::vec3 dir = heading(turn + 2.1f * float(e));
      const glm::vec3 top = p + dir * 0.032f + UP * high;
      b.stem(p, top, 0.007f, 0.005f, lighten(color_hex(base), 0.08f), 0.0f, 0.85f);
      // The ear starts 0.02 below the stalk's end, so the two overlap and no gap shows between
      // them.
      b.stem(top - UP * 0.02f, top + UP * 0.068f, 0.015f, 0.007f,
             color_hex(ripe ? "#e2bd5a" : "#a2bf72"), 0.85f, 1.0f);
    }
  } else if (crop == "millet") {
    const char* base = ripe ? "#8f8f4b" : "#5b7e48";
    grasses(b,
            {8, 0.015f, 0.015f, 0.18f, 0.26f, 0.036f, 0.1f, 0.16f, 0.95f, base,
             ripe ? "#cfa956" : "#8db060"},
            p, phase);
    for (int e = 0; e < 2; ++e) {
      const glm::vec3 dir = heading(turn + 3.0f * float(e));
      const glm::vec3 top = p + dir * 0.045f + UP * 0.26f;
      b.stem(p, top, 0.007f, 0.005f, lighten(color_hex(base), 0.08f), 0.0f, 0.85f);
      b.oval(top + dir * 0.048f - UP * 0.015f, {0.024f, 0.052f, 0.024f},
             color_hex(ripe ? "#e5aa45" : "#9db86b"), 0.95f);
    }
  } else if (crop == "chive") {
    grasses(b, {8, 0.005f, 0.024f, 0.16f, 0.24f, 0.022f, 0.06f, 0.12f, 1.0f, "#4c7d44", "#87ba5d"},
            p, phase);
    if (!ripe) return;
    const glm::vec3 top = p + glm::vec3(0.01f, 0.25f, -0.01f);
    b.stem(p, top, 0.005f, 0.004f, color_hex("#6f9e53"), 0.0f, 0.9f);
    b.oval(top, {0.022f, 0.016f, 0.022f}, color_hex("#f2edd0"), 0.95f);
  } else if (crop == "scallion") {
    for (int i = 0; i < 5; ++i) {
      const glm::vec3 dir = heading(golden(i, phase));
      const glm::vec3 root = p + dir * 0.014f;
      const glm::vec3 shaft = root + UP * 0.075f;
      b.stem(root, shaft, 0.011f, 0.01f, color_hex("#e8e4cf"), 0.0f, 0.25f);
      b.blade(shaft, dir, spread(i, phase, 0.13f, 0.19f), 0.024f,
              spread(i + 1, phase, 0.04f, 0.08f), color_hex("#4f8760"), color_hex("#7eb57c"), 1.0f);
    }
    if (!ripe) return;
    b.stem(p + UP * 0.07f, p + UP * 0.24f, 0.005f, 0.004f, color_hex("#7eb57c"), 0.2f, 0.9f);
    b.oval(p + UP * 0.26f, {0.024f, 0.022f, 0.024f}, color_hex("#eef0d8"), 0.95f);
  } else if (crop == "spinach") {
    rosette(b, {7, 0.0f, 0.11f, 0.145f, 0.078f, 0.072f, 0.022f, "#3d6e43", "#5f9452"}, p, phase);
    // The inner ring is turned by 0.45, about half the 0.898 between two of the seven outer
    // leaves, so its first leaf falls in a gap.
    rosette(b, {4, 0.45f, 0.085f, 0.085f, 0.056f, 0.095f, 0.022f, "#568a4d", "#86b868"}, p, phase);
  } else if (crop == "mustard") {
    rosette(b, {7, 0.0f, 0.12f, 0.16f, 0.086f, 0.095f, 0.024f, "#548545", "#8db85a"}, p, phase);
    if (!ripe) return;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 flower =
          p + heading(turn + 2.1f * float(k)) * 0.045f + UP * (0.165f + 0.012f * float(k));
      b.stem(p, flower, 0.005f, 0.004f, color_hex("#6b994e"), 0.0f, 0.9f);
      b.oval(flower, {0.02f, 0.016f, 0.02f}, color_hex("#f0d454"), 0.95f);
    }
  } else if (crop == "winter_cabbage") {
    rosette(b, {6, 0.0f, 0.135f, 0.135f, 0.092f, 0.098f, 0.018f, "#5a8c54", "#8cb56c"}, p, phase);
    const glm::vec3 r =
        ripe ? glm::vec3(0.072f, 0.082f, 0.072f) : glm::vec3(0.052f, 0.058f, 0.052f);
    // Centring at 0.88 of the radius sinks the head slightly: for the ripe 0.082 the centre is at
    // 0.072 and the bottom about 0.01 below the ground.
    b.oval(p + UP * (0.88f * r.y), r, color_hex(ripe ? "#dce3b8" : "#a9c484"), 0.08f);
  } else if (crop == "radish") {
    // The ripe root reaches 0.036 + 0.052 = 0.088, so leaves starting at 0.082 grow from just
    // inside its top.
    const float crown = ripe ? 0.082f : 0.012f;
    if (ripe) {
      b.oval(p + UP * 0.036f, {0.056f, 0.052f, 0.056f}, color_hex("#efe6ce"), 0.05f);
      b.oval(p + UP * 0.076f, {0.042f, 0.02f, 0.042f}, color_hex("#86ab63"), 0.08f);
    }
    rosette(b, {7, 0.0f, 0.105f, 0.105f, 0.054f, 0.072f, 0.024f, "#4c7d44", "#78ab59"},
            p + UP * crown, phase);
  } else if (crop == "cucumber") {
    const glm::vec4 pole = color_hex("#9c875a");
    // The two poles swap sides on the way up and cross at half their height, 0.125.
    b.stem(p + glm::vec3(-0.05f, 0.0f, 0.0f), p + glm::vec3(0.05f, 0.25f, 0.0f), 0.006f, 0.005f,
           pole, 0.0f, 0.1f);
    b.stem(p + glm::vec3(0.05f, 0.0f, 0.0f), p + glm::vec3(-0.05f, 0.25f, 0.0f), 0.006f, 0.005f,
           pole, 0.0f, 0.1f);
    climbing(b, p, phase, 5, 0.09f, 0.028f, 0, 0.095f, 0.068f, "#4d7d44", "#7aa859");
    if (ripe) {
      b.oval(p + glm::vec3(0.04f, 0.12f, 0.02f), {0.024f, 0.064f, 0.024f}, color_hex("#639448"),
             0.4f);
      b.oval(p + glm::vec3(-0.035f, 0.16f, -0.02f), {0.02f, 0.052f, 0.02f}, color_hex("#73a655"),
             0.45f);
    } else {
      b.oval(p + glm::vec3(0.03f, 0.2f, 0.0f), {0.018f, 0.014f, 0.018f}, color_hex("#f2d54b"),
             0.6f);
    }
  } else if (crop == "eggplant") {
    b.stem(p, p + UP * 0.19f, 0.009f, 0.006f, color_hex("#5b7346"), 0.0f, 0.5f);
    climbing(b, p, phase, 6, 0.08f, 0.035f, 3, 0.105f, 0.072f, "#496e43", "#6e9654");
    if (!ripe) return;
    const glm::vec3 fruit = p + heading(turn) * 0.04f + UP * 0.075f;
    b.oval(fruit, {0.032f, 0.056f, 0.032f}, color_hex("#5c3a70"), 0.3f);
    // The green cap is centred on the fruit's upper end, 0.056 being the fruit's own vertical
    // radius.
    b.oval(fruit + UP * 0.056f, {0.022f, 0.014f, 0.022f}, color_hex("#598249"), 0.32f);
  } else if (crop == "soybean" || crop == "broad_bean") {
    b.stem(p, p + UP * 0.17f, 0.008f, 0.006f, color_hex("#5d8249"), 0.0f, 0.5f);
    climbing(b, p, phase, 6, 0.06f, 0.036f, 3, 0.092f, 0.058f, "#568249", "#86b05e");
    if (!ripe) return;
    const glm::vec4 pod = color_hex(crop == "soybean" ? "#d4b157" : "#7aa353");
    for (int k = 0; k < 2; ++k) {
      b.oval(p + heading(turn + 2.8f * float(k)) * 0.042f + UP * (0.095f + 0.025f * float(k)),
             {0.018f, 0.038f, 0.016f}, pod, 0.4f);
    }
  } else {
    grasses(b, {6, 0.01f, 0.01f, 0.2f, 0.2f, 0.028f, 0.09f, 0.09f, 0.9f, "#5c8248", "#8db060"}, p,
            phase);
  }
}

}  // namespace CropPlants

namespace {

// Decides between the two layouts in crop_mesh: 4 by 4 plants for these crops, 3 by 3 for the
// others.
bool dense(std::string_view crop) {
  return crop == "rice" || crop == "wheat" || crop == "chive" || crop == "scallion";
}

}  // namespace

// Plants are placed in plot units around the middle, with `width` turning them into map distances.
// The position is not part of the seed, so plots of the same crop and ripeness share one layout,
// apart from spots left out and heights taken from the terrain.
Mesh crop_mesh(std::string_view crop, bool ripe, const Terrain* terrain, MapPoint centre,
               double width, double vertical_scale) {
  // The hash is cut to 32 signed bits and widened again before the absolute value, so even the
  // smallest 32-bit number has a positive counterpart.
  const std::int64_t h = std::llabs(std::int64_t(std::int32_t(engine::stable_hash(crop))));
  engine::Rng rng(std::uint64_t(h * 31 + 17 + (ripe ? 0 : 3)));
  const bool thick = dense(crop);
  const int n = thick ? 4 : 3;
  const double span = thick ? 0.66 : 0.56;
  const double r = (thick ? 0.06 : 0.11) * width;
  const double base = terrain ? terrain->ground_height(centre) : 0.0;
  VillageMesh kit;
  CropPlants::Builder b(kit);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // All three numbers are drawn before any spot can be skipped. Drawing them later would shift
      // the jitter and phase of the plants that follow a skipped one.
      const double jx = rng.range_real(-0.032, 0.032);
      const double jz = rng.range_real(-0.032, 0.032);
      const double phase = rng.fraction();
      // For a dense crop the columns lie at -0.33, -0.11, 0.11 and 0.33, and with the jitter they
      // stay within 0.362 of the middle. `n` must be at least 2 for this division.
      const double lx = -span / 2.0 + span * i / (n - 1) + jx;
      const double lz = -span / 2.0 + span * j / (n - 1) + jz;
      double y = 0.0;
      if (terrain) {
        const MapPoint w{centre.x + lx * width, centre.y + lz * width};
        if (terrain->bed_height(w) < -0.045) continue;
        // The bed is also sampled at distance `r` on four sides, so a plant whose own spot is high
        // enough is still left out when the ground beside it falls below -0.15.
        const double low =
            std::min({terrain->bed_height({w.x - r, w.y}), terrain->bed_height({w.x + r, w.y}),
                      terrain->bed_height({w.x, w.y - r}), terrain->bed_height({w.x, w.y + r})});
        if (low < -0.15) continue;
        // Divides by the vertical scale so that the feet meet the ground once the mesh is
        // stretched by it: a rise of 0.1 at scale 0.5 is stored as 0.2. The floor of 0.25 keeps a
        // tiny or zero scale from blowing the heights up.
        y = (terrain->ground_height(w) - base) / std::max(0.25, vertical_scale);
      }
      CropPlants::plant(b, crop, ripe, glm::vec3(float(lx), float(y), float(lz)), float(phase));
    }
  }
  // With all spots skipped there is nothing to commit, and the caller receives an empty mesh.
  if (kit.surface.empty()) return {};
  return kit.commit(crop_foliage_material());
}

// A switch with two values, not a ramp: the slightest positive moisture already gives the second
// one.
int soil_shade(double moisture) { return moisture <= 0.0 ? 64 : 251; }

// Sites numbered from CELL_COUNT upwards are drawn at half width but with the same height. Growth
// is clamped to 0..1, so the height runs from 0.35 to 1; a growth of 0.5 gives 0.675.
glm::vec3 crop_scale(int site, double growth) {
  const float w = site >= Land::CELL_COUNT ? 0.5f : 1.0f;
  const float g = float(std::clamp(growth, 0.0, 1.0));
  return {w, 0.35f + 0.65f * g, w};
}

}  // namespace vellmar
