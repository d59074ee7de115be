// Sculpted rock chunks with baked face shading, their clusters, and the boulder, outcrop and
// rubble props.
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/models/scenery/rock_models.hpp"

namespace vellmar {
namespace {
// Rock shapes decide colours by thresholds, so their angles must round alike on every platform.
inline float steady_cosf(float a) { return static_cast<float>(engine::steady_cos(a)); }
inline float steady_sinf(float a) { return static_cast<float>(engine::steady_sin(a)); }
}  // namespace


namespace {
constexpr float TAU = 6.28318530717958647692f;

// The edges must differ, since their gap is the divisor. An x halfway between them gives 0.5, for
// example 0.71 between 0.5 and 0.92.
float _smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// In C++ the remainder keeps the sign of v, so n is added before the second remainder: -1 mod 6
// goes -1, 5, 5. n must be positive.
int _mod(int v, int n) { return ((v % n) + n) % n; }

// Ry(y) Rx(x) Rz(z) applied to v: z first.
glm::vec3 _tilted(glm::vec3 v, glm::vec3 tilt) {
  // Angles are in radians and turn about the origin, so a rock has to be tilted before its centre
  // is added. c and s are reused for each axis in turn.
  float c = steady_cosf(tilt.z), s = steady_sinf(tilt.z);
  v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  c = steady_cosf(tilt.x), s = steady_sinf(tilt.x);
  v = {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
  c = steady_cosf(tilt.y), s = steady_sinf(tilt.y);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
}  // namespace

// The normal follows the right-hand rule over a, b, c, so callers must pass the corners in the
// order that makes it point out of the rock. Light, top colour, moss, ground blend and jitter are
// then applied in that order, each over the result of the last.
glm::vec4 _shade_rock_face(glm::vec3 a, glm::vec3 b, glm::vec3 c, const RockColors& colors,
                           float max_y, float jitter) {
  static const glm::vec3 SUN = glm::normalize(glm::vec3(0.55f, 0.76f, 0.34f));
  static const glm::vec4 SHADOW = color_hex("364250");
  const glm::vec3 cross = glm::cross(b - a, c - a);
  const float square = glm::dot(cross, cross);
  // The cross product is twice the triangle's area long, so a face under 0.0005 square units takes
  // the upward normal. The test also keeps the division away from zero.
  const glm::vec3 n = square > 1e-6f ? cross / std::sqrt(square) : glm::vec3(0, 1, 0);
  const float l = std::clamp(glm::dot(n, SUN), -1.0f, 1.0f);
  const float up = std::clamp(n.y, 0.0f, 1.0f);
  const float fy = (a.y + b.y + c.y) / 3.0f;
  // The ramp ends at 36% of the rock's height but never below 0.1, which keeps its edges apart. A
  // max_y of 0.5 ends it at 0.18, one of 0.15 at 0.1.
  const float ao = _smoothstep(-0.02f, std::max(0.1f, 0.36f * max_y), fy);
  glm::vec4 col = colors.base;
  // Both amounts fall to 0 at l = 0, so lit and shaded faces meet without a jump. A face turned
  // straight away gets 28% of SHADOW and is then darkened by 0.16.
  if (l >= 0.0f) {
    col = lighten(col, 0.17f * l);
  } else {
    col = darken(mix(col, SHADOW, 0.28f * -l), 0.16f * -l);
  }
  // The top colour starts at 60 degrees from vertical (n.y = 0.5) and peaks at 52% from n.y = 0.92
  // upward.
  if (up > 0.5f) {
    const float t = _smoothstep(0.5f, 0.92f, up);
    col = mix(col, colors.top, 0.52f * t);
    // Moss needs both an upturned face and a centre above 42% of the height. With moss_amount 0.3,
    // a level face takes 0.65 * 0.3, about 0.2, of the moss colour.
    if (colors.moss_amount > 0.01f && fy > 0.42f * max_y) {
      col = mix(col, colors.moss, 0.65f * colors.moss_amount * t);
    }
  }
  // This comes after the top and moss colours so that the ground tint covers them too: at the foot
  // 68% is root colour, above the ramp none.
  col = mix(colors.root, col, 0.32f + 0.68f * ao);
  return jitter >= 0.0f ? lighten(col, jitter) : darken(col, -jitter);
}

// Builds four rings of vertices from the ground up in the rock's own frame, flattens them against
// two random planes, tilts and places them, then joins the rings with quads and closes the top
// with a fan. At least three sides are needed to enclose a volume.
void _sculpt_rock_chunk(VillageMesh& kit, glm::vec3 center, glm::vec3 radii, glm::vec3 tilt,
                        const RockColors& colors, int sides, float flat_top, int seed) {
  // The x and y radii enter the seed in thousandths, so the same row at another cluster scale gets
  // a different shape, not just a different size. Each later draw depends on the number and order
  // of those before it.
  engine::Rng rng(
      engine::stable_hash_of({engine::Value(seed), engine::Value(int(1000.0f * radii.x)),
                              engine::Value(int(1000.0f * radii.y))}));
  auto u = [&rng](double lo, double hi) { return float(rng.range_real(lo, hi)); };
  const float phase_a = u(0, TAU), phase_b = u(0, TAU);
  // One draw per statement: the order of a call's arguments is the compiler's choice, and the
  // browser build's compiler takes them the other way round. This is the order the desktop took.
  const float lean_z = u(-0.14, 0.14);
  const float lean_x = u(-0.14, 0.14);
  const glm::vec3 lean(lean_x * radii.x, 0.0f, lean_z * radii.z);
  const float slope_y = u(-0.16, 0.16);
  const float slope_x = u(-0.16, 0.16);
  const glm::vec2 slope(slope_x, slope_y);
  const float least = std::min(radii.x, radii.z);
  const float ca = u(0, TAU);
  // na and nb are the outward normals of two slanted cutting planes, da and db their distances
  // from the rock's origin. The second is turned 1.6 to 2.8 radians from the first, so the cuts
  // land on different sides.
  const glm::vec3 na = glm::normalize(glm::vec3(0.74f * steady_cosf(ca), 0.67f, 0.74f * steady_sinf(ca)));
  const float da = least * u(0.62, 0.78) + 0.24f * radii.y;
  const float cb = ca + u(1.6, 2.8);
  const glm::vec3 nb = glm::normalize(glm::vec3(0.82f * steady_cosf(cb), 0.57f, 0.82f * steady_sinf(cb)));
  const float db = least * u(0.6, 0.76) + 0.22f * radii.y;
  // Pulls a vertex lying beyond a plane most of the way back to it: 0.1 outside the first plane
  // becomes 0.022. The second distance is measured after the first pull. The planes are in the
  // untilted local frame, so this must run before _tilted.
  auto cut = [&](glm::vec3 v) {
    const float ea = glm::dot(v, na) - da;
    if (ea > 0.0f) v -= na * (0.78f * ea);
    const float eb = glm::dot(v, nb) - db;
    if (eb > 0.0f) v -= nb * (0.75f * eb);
    return v;
  };
  std::array<std::vector<glm::vec3>, 4> rings;
  for (auto& r : rings) r.resize(sides);
  for (int k = 0; k < sides; ++k) {
    const float th = TAU * float(k) / float(sides) + 0.18f * phase_a;
    // Two waves around the circle make the outline uneven, between 0.75 and 1.25 of the radius.
    // One factor serves the whole column, so bulges run from root to crown.
    const float harmonic =
        1.0f + 0.15f * steady_cosf(2.0f * th + phase_a) + 0.1f * steady_sinf(3.0f * th + phase_b);
    const float jitter = u(0.92, 1.08);
    const float ux = steady_cosf(th) * radii.x * harmonic * jitter;
    const float uz = steady_sinf(th) * radii.z * harmonic * jitter;
    rings[0][k] = {0.96f * ux, -0.05f, 0.96f * uz};
    rings[1][k] = cut({1.04f * ux, radii.y * u(0.24, 0.34), 1.04f * uz});
    const float shoulder = u(0.72, 0.84);
    rings[2][k] = cut(
        {ux * shoulder + 0.65f * lean.x, radii.y * u(0.68, 0.8), uz * shoulder + 0.65f * lean.z});
    // flat_top is the share of the plan radius kept at the crown: 0.58 gives 0.51 to 0.64 of it.
    const float crown = flat_top * u(0.88, 1.1);
    rings[3][k] =
        cut({ux * crown + lean.x,
             0.95f * radii.y + (steady_cosf(th) * slope.x + steady_sinf(th) * slope.y) * radii.y,
             uz * crown + lean.z});
  }
  glm::vec3 cap(0.0f);
  for (auto& r : rings) {
    for (glm::vec3& p : r) p = _tilted(p, tilt) + center;
  }
  // Tilting or a raised centre can lift the root ring off the ground, so it is pushed back below y
  // = 0. The upper chunk of shape 3, centred at 0.16, thereby reaches down to the ground as well.
  for (glm::vec3& p : rings[0]) p.y = std::min(p.y, -0.03f);
  for (const glm::vec3& p : rings[3]) cap += p;
  // The cap is the mean of the crown ring, raised by 4.5% of the height so that the top is a
  // shallow cone.
  cap = cap / float(sides) + glm::vec3(0.0f, 0.045f * radii.y, 0.0f);
  const float max_y = std::max(0.15f, cap.y);
  for (int k = 0; k < sides; ++k) {
    const int next = (k + 1) % sides;
    // One draw per column, varied by band so that stacked faces differ: 0.02 becomes 0.02, 0.022,
    // 0.018 and 0.012 on the cap.
    const float jit = u(-0.028, 0.028);
    const float scale[3] = {1.0f, 1.1f, 0.9f};
    for (int band = 0; band < 3; ++band) {
      const glm::vec3 a = rings[band][k], b = rings[band + 1][k], c = rings[band + 1][next],
                      d = rings[band][next];
      // The corners go up, across and down, which turns the normal outward. A quad need not be
      // flat; its single colour comes from the triangle a, b, c.
      kit.quad(a, b, c, d, _shade_rock_face(a, b, c, colors, max_y, scale[band] * jit));
    }
    const glm::vec3 a = rings[3][k], c = rings[3][next];
    kit.triangle(a, cap, c, _shade_rock_face(a, cap, c, colors, max_y, 0.6f * jit));
  }
}

void _sculpt_rock_cluster(VillageMesh& kit, int shape, float s, const RockColors& colors,
                          bool pebbles) {
  struct Row {
    int shape;
    glm::vec3 center, radii, tilt;
    float tone;  // > 0 lightens the base, < 0 darkens it
    // Factor on the caller's moss_amount: 0.7 on 0.3 gives 0.21.
    float moss;
    int sides;
    float flat_top;
    int seed;
  };
  static const Row ROWS[] = {
      {0, {-0.04f, 0, 0.02f}, {0.45f, 0.34f, 0.37f}, {0.05f, 0.2f, 0.06f}, 0, 1, 8, 0.58f, 101},
      {0,
       {0.25f, 0, -0.11f},
       {0.24f, 0.28f, 0.22f},
       {-0.1f, 1.1f, -0.14f},
       -0.05f,
       0.7f,
       7,
       0.48f,
       102},
      {1,
       {0.02f, 0, -0.02f},
       {0.36f, 0.47f, 0.32f},
       {0.14f, 0.55f, -0.18f},
       0,
       0.8f,
       8,
       0.44f,
       201},
      {1, {-0.22f, 0, 0.16f}, {0.23f, 0.21f, 0.2f}, {-0.08f, 2.1f, 0.12f}, 0.04f, 1, 7, 0.56f, 202},
      {2, {-0.15f, 0, 0.08f}, {0.31f, 0.36f, 0.28f}, {0.06f, 0.4f, -0.12f}, 0, 1, 8, 0.54f, 301},
      {2,
       {0.17f, 0, -0.08f},
       {0.29f, 0.31f, 0.27f},
       {-0.08f, 1.8f, 0.1f},
       -0.06f,
       0.9f,
       8,
       0.56f,
       302},
      {3, {0, 0, 0.04f}, {0.46f, 0.23f, 0.41f}, {0.03f, 0.8f, 0.03f}, -0.04f, 1, 9, 0.68f, 401},
      {3,
       {-0.06f, 0.16f, -0.04f},
       {0.3f, 0.27f, 0.26f},
       {-0.06f, 1.4f, 0.08f},
       0.05f,
       0.7f,
       7,
       0.62f,
       402},
      {4, {0, 0, 0}, {0.35f, 0.46f, 0.34f}, {-0.15f, 0.9f, 0.14f}, 0, 0.6f, 7, 0.36f, 501},
      {4, {0.23f, 0, 0.15f}, {0.19f, 0.2f, 0.18f}, {0.12f, 2.4f, -0.08f}, -0.07f, 1, 6, 0.5f, 502},
      {4,
       {-0.22f, 0, -0.14f},
       {0.18f, 0.22f, 0.17f},
       {-0.08f, 0.2f, 0.14f},
       0.03f,
       1,
       6,
       0.48f,
       503},
      {5, {0, 0, 0}, {0.41f, 0.39f, 0.38f}, {0.04f, 0.38f, -0.04f}, 0, 0.85f, 8, 0.64f, 601},
      {5, {-0.25f, 0, 0.18f}, {0.18f, 0.17f, 0.17f}, {0.1f, 1.6f, 0.06f}, -0.06f, 1, 6, 0.55f, 602},
  };
  // Wrapped before use because the pebbles' angles, sizes and seeds are derived from it as well as
  // the row choice.
  shape = _mod(shape, 6);
  for (const Row& row : ROWS) {
    if (row.shape != shape) continue;
    RockColors c = colors;
    c.base = row.tone > 0 ? lighten(colors.base, row.tone) : darken(colors.base, -row.tone);
    c.moss_amount = colors.moss_amount * row.moss;
    // Centre and radii scale with s; the tilt is an angle and stays as it is.
    _sculpt_rock_chunk(kit, row.center * s, row.radii * s, row.tilt, c, row.sides, row.flat_top,
                       row.seed);
  }
  if (!pebbles) return;
  for (int p = 0; p < 3; ++p) {
    const float angle = 2.18f * float(p) + 0.85f * float(shape);
    const float distance = (0.36f + 0.07f * float(p % 2)) * s;
    const float r = (0.085f + 0.022f * float((p + shape) % 2)) * s;
    RockColors c = colors;
    if (p % 2) c.base = darken(colors.base, 0.05f);
    c.moss_amount = 0.4f * colors.moss_amount;
    // Seeds run from 700 to 757. The step of 11 per shape exceeds the three pebbles, so no two
    // pebbles share one, and none meets a seed in ROWS.
    _sculpt_rock_chunk(kit, {steady_cosf(angle) * distance, 0.0f, steady_sinf(angle) * distance},
                       {1.18f * r, 0.76f * r, 0.96f * r}, {0.08f, angle, -0.06f}, c, 6, 0.52f,
                       700 + 11 * shape + p);
  }
}

namespace {
RockColors _colors(const char* base, const char* top, const char* root, const char* moss,
                   float amount) {
  return {color_hex(base), color_hex(top), color_hex(root), color_hex(moss), amount};
}
}  // namespace

// Any kind other than the two named ones becomes rubble, the one branch here that draws from
// kit.rng itself.
void rock_prop(VillageMesh& kit, std::string_view kind, int variant) {
  if (kind == "mine_boulder") {
    static const RockColors BIOMES[6] = {_colors("78837b", "a9b2a2", "464e48", "687e59", 0.26f),
                                         _colors("97725b", "c7a283", "563f33", "8a7356", 0.1f),
                                         _colors("606c6a", "8c9a92", "363f40", "587458", 0.38f),
                                         _colors("6b7972", "98a799", "3e4a45", "5d7b5c", 0.3f),
                                         _colors("7b786d", "aca696", "49463e", "697655", 0.18f),
                                         _colors("899096", "c0c7cc", "4e555d", "7c8786", 0.06f)};
    // Six shapes make up one biome, so variant 13 is biome 2, shape 1. The negative case rounds
    // down instead of toward zero: -1 gives -1, wrapped to biome 5, with shape 5.
    const int biome = _mod(variant >= 0 ? variant / 6 : -((-variant + 5) / 6), 6);
    _sculpt_rock_cluster(kit, _mod(variant, 6), 1.0f, BIOMES[biome], true);
  } else if (kind == "outcrop") {
    _sculpt_rock_cluster(kit, _mod(variant, 6), 0.92f,
                         _colors("828a84", "b3b9ac", "484f4a", "687e58", 0.3f), true);
  } else {  // rubble
    const RockColors colors = _colors("848b85", "b1b5a9", "4d524e", "6c7e5d", 0.18f);
    auto u = [&kit](double lo, double hi) { return float(kit.rng.range_real(lo, hi)); };
    for (int j = 0; j < 6; ++j) {
      const float angle = 1.08f * float(j) + 0.45f * float(variant);
      // The first stone sits in the middle, is larger and skips this draw, so it uses five numbers
      // from the kit and the others six.
      const float distance = j == 0 ? 0.0f : u(0.09, 0.24);
      const float rx = u(0.065, 0.115) * (j == 0 ? 1.22f : 0.82f);
      const float ry = rx * u(0.62, 0.95);
      const float rz = rx * u(0.78, 1.18);
      const float tx = u(-0.18, 0.18);
      const float tz = u(-0.16, 0.16);
      _sculpt_rock_chunk(kit, {steady_cosf(angle) * distance, 0.0f, steady_sinf(angle) * distance},
                         {rx, ry, rz}, {tx, angle, tz}, colors, 6, 0.52f, 13 * variant + 7 * j);
    }
  }
}

}  // namespace vellmar
