// The trade gear's primitives: quads, lathes, moved meshes, boxes, bars and ellipsoids, and the
// headband, beard and apron made of them, with the colour arithmetic they share.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <numbers>

#include "engine/render/primitives.hpp"
#include "game/vellmar/models/profession_gear/profession_gear.hpp"

namespace vellmar::ProfessionGear {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

namespace {

// Turns simple shapes into unindexed triangles, each vertex bound rigidly to one bone. Colours
// stay in sRGB through the darkening and lightening steps and are decoded to linear light just
// before vertices are written. Quads and lathes compute their own points and normals, while boxes,
// bars and ellipsoids are unit meshes placed by a matrix and copied through one shared routine.
// The headband, beard and apron are composed from these. All output is appended to the caller's
// mesh, so several pieces can share one surface.
constexpr float PI = std::numbers::pi_v<float>;

// Adds one entry to each of six parallel arrays, which must stay equally long because a vertex is
// its position in them. The colour must already be linear; nothing is converted here.
void push(MeshData& m, Vec3 p, Vec3 n, Color linear_colour, int bone) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.colors.push_back(linear_colour);
  m.uvs.push_back({});
  m.uv2s.push_back({});
  const float b = static_cast<float>(bone);
  m.custom.push_back({b, b, 1.0f, 6.0f});
}

// Copies glm's column-major order unchanged, and to_glm reads it back the same way, so a matrix
// built here reaches _emit_mesh intact.
engine::Mat4 to_mat4(const glm::mat4& g) {
  engine::Mat4 out;
  std::copy(glm::value_ptr(g), glm::value_ptr(g) + 16, out.m);
  return out;
}

glm::mat4 to_glm(const engine::Mat4& m) { return glm::make_mat4(m.m); }

// The shortest rotation that turns +y onto the unit direction `dir`.
glm::mat4 up_onto(glm::vec3 dir) {
  const glm::vec3 up(0, 1, 0);
  const float c = glm::dot(up, dir);
  // Near either pole the cross product below is almost zero and cannot be normalized, so straight
  // up needs no turn and straight down takes a half turn about x.
  if (c > 0.999999f) return glm::mat4(1.0f);
  if (c < -0.999999f) return glm::rotate(glm::mat4(1.0f), PI, glm::vec3(1, 0, 0));
  // For dir = (1, 0, 0), c is 0 and the axis is (0, 0, -1), so a quarter turn takes +y to +x. The
  // clamp keeps rounding from pushing acos outside its domain.
  return glm::rotate(glm::mat4(1.0f), std::acos(std::clamp(c, -1.0f, 1.0f)),
                     glm::normalize(glm::cross(up, dir)));
}

// The unit box and sphere every box, bar and ellipsoid is moved from.
const MeshData& unit_box() {
  static const MeshData box = engine::box_mesh({1, 1, 1});
  return box;
}

}  // namespace

Color hex(std::uint32_t rgb) { return Color::rgb8(rgb); }

std::vector<Color> hexes(std::initializer_list<std::uint32_t> list) {
  std::vector<Color> out;
  for (std::uint32_t rgb : list) out.push_back(hex(rgb));
  return out;
}

Color darkened(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }

Color lightened(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// Discards the incoming alpha and returns 1. An sRGB channel of 0.5 decodes to about 0.214, so
// tints must be mixed before this step, not after.
Color linear(Color c) {
  const auto f = [](float x) {
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  return {f(c.r), f(c.g), f(c.b), 1.0f};
}

void _emit_quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color colour, int bone) {
  // Only a, b and d set the normal; if c lies off their plane, both triangles still share it.
  const Vec3 n = engine::cross(b - a, d - a);
  const float len2 = engine::dot(n, n);
  const Vec3 unit = len2 < 1e-10f ? Vec3{0, 1, 0} : n * (1.0f / std::sqrt(len2));
  const Color lin = linear(colour);
  for (Vec3 p : {a, b, c, a, c, d}) push(m, p, unit, lin, bone);
}

void _emit_lathe(MeshData& m, Vec3 origin, const std::vector<Ring>& rings, int sides,
                 const std::vector<Color>& colours, int bone, float squircle, float squash_z) {
  // One ring spans no band, and two sides enclose no section.
  if (rings.size() < 2 || sides < 3) return;
  const std::size_t count = rings.size();
  // Each ring's points and normals, side by side.
  std::vector<Vec3> points(count * std::size_t(sides)), normals(points.size());
  for (std::size_t i = 0; i < count; ++i) {
    // The slope is the upward part of the normal against a horizontal part of about 1. The last
    // ring keeps 1 and the first takes 0.25. Between them it comes from the neighbouring rings:
    // radii 0.10 and 0.08 at heights 0 and 0.04 give 0.02 / 0.04 = 0.5. Since the height
    // difference loses its sign, rings must run bottom to top.
    float slope = 1.0f;
    if (i == 0) {
      slope = 0.25f;
    } else if (i + 1 < count) {
      const float dr = rings[i + 1].radius - rings[i - 1].radius;
      const float dy = rings[i + 1].height - rings[i - 1].height;
      if (std::abs(dy) > 0.001f)
        slope = -dr / std::max(0.001f, std::abs(dy));
      else
        slope = dr < 0.0f ? 1.0f : -1.0f;
    }
    // Limits the tilt to roughly 56 degrees down and 68 degrees up, so nearly flat steps do not
    // swamp the sideways part.
    slope = std::clamp(slope, -1.5f, 2.5f);
    for (int s = 0; s < sides; ++s) {
      const float theta = 2.0f * PI * float(s) / float(sides);
      float cx = std::sin(theta), cz = std::cos(theta);
      if (squircle > 0.0f) {
        // k is 1 on the axes and about 1.19 on the diagonals, so only the corners move out; a
        // squircle of 0.5 moves them by about 9.5 percent.
        const float k =
            1.0f / std::pow(std::pow(std::abs(cx), 4.0f) + std::pow(std::abs(cz), 4.0f), 0.25f);
        const float push_by = (1.0f - squircle) + squircle * k;
        cx *= push_by;
        cz *= push_by;
      }
      const std::size_t at = i * std::size_t(sides) + std::size_t(s);
      points[at] =
          origin + Vec3{cx * rings[i].radius, rings[i].height, cz * rings[i].radius * squash_z};
      // Flattening the depth steepens the normal along z, hence the division; the floor of 0.5
      // bounds that correction.
      const Vec3 n{cx, slope, cz / std::max(0.5f, squash_z)};
      const float len2 = engine::dot(n, n);
      normals[at] = len2 > 1e-6f ? n * (1.0f / std::sqrt(len2)) : Vec3{0, 1, 0};
    }
  }
  const auto colour_of = [&](std::size_t ring) {
    if (colours.empty()) return linear(engine::WHITE);
    return linear(colours[std::min(ring, colours.size() - 1)]);
  };
  for (std::size_t i = 1; i < count; ++i) {
    const Color lower = colour_of(i - 1), upper = colour_of(i);
    for (int s = 0; s < sides; ++s) {
      // The wrap joins the last side to side 0 using the same points, so the seam closes exactly.
      const std::size_t s2 = std::size_t((s + 1) % sides);
      const std::size_t l = (i - 1) * std::size_t(sides), u = i * std::size_t(sides);
      const std::size_t ls = l + std::size_t(s), us = u + std::size_t(s);
      const std::size_t us2 = u + s2, ls2 = l + s2;
      // Going up first and then round makes the triangles clockwise seen from outside.
      push(m, points[ls], normals[ls], lower, bone);
      push(m, points[us], normals[us], upper, bone);
      push(m, points[us2], normals[us2], upper, bone);
      push(m, points[ls], normals[ls], lower, bone);
      push(m, points[us2], normals[us2], upper, bone);
      push(m, points[ls2], normals[ls2], lower, bone);
    }
  }
}

void _emit_mesh(MeshData& m, const MeshData& source, const engine::Mat4& transform, Color tint,
                int bone) {
  std::uint32_t first = 0;
  // An end position, not a count: a first surface starting at 0 with 36 entries stops the loop at
  // 36. It counts indices when the source has them, otherwise vertices.
  std::uint32_t total =
      std::uint32_t(source.indices.empty() ? source.positions.size() : source.indices.size());
  if (!source.surfaces.empty()) {
    first = source.surfaces.front().first;
    total = std::min(total, first + source.surfaces.front().count);
  }
  const glm::mat4 g = to_glm(transform);
  // The inverse transpose keeps normals perpendicular under uneven scaling, and needs a non-zero
  // scale on each axis. Vertex order is copied as it stands, so a mirroring transform would
  // reverse the winding.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(g)));
  const Color lin = linear(tint);
  for (std::uint32_t k = first; k < total; ++k) {
    const std::uint32_t i = source.indices.empty() ? k : source.indices[k];
    if (i >= source.positions.size()) continue;
    const Vec3 p = source.positions[i];
    const glm::vec4 moved = g * glm::vec4(p.x, p.y, p.z, 1.0f);
    const Vec3 n0 = i < source.normals.size() ? source.normals[i] : Vec3{0, 1, 0};
    glm::vec3 n = normal_matrix * glm::vec3(n0.x, n0.y, n0.z);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    push(m, {moved.x, moved.y, moved.z}, {n.x, n.y, n.z}, lin, bone);
  }
}

void _emit_box(MeshData& m, Vec3 size, Vec3 position, Vec3 rotation, Color tint, int bone) {
  // Each call multiplies on the right, so the last one written acts first: scale, then z, x and y
  // turns, then the move. Angles are in radians.
  glm::mat4 t = glm::translate(glm::mat4(1.0f), glm::vec3(position.x, position.y, position.z));
  t = glm::rotate(t, rotation.y, glm::vec3(0, 1, 0));
  t = glm::rotate(t, rotation.x, glm::vec3(1, 0, 0));
  t = glm::rotate(t, rotation.z, glm::vec3(0, 0, 1));
  t = glm::scale(t, glm::vec3(size.x, size.y, size.z));
  _emit_mesh(m, unit_box(), to_mat4(t), tint, bone);
}

void _emit_bar(MeshData& m, Vec3 a, Vec3 b, float width, float depth, Color tint, int bone) {
  const glm::vec3 ga(a.x, a.y, a.z), gb(b.x, b.y, b.z);
  const float len = glm::length(gb - ga);
  // Also protects the division by len below.
  if (len < 0.0005f) return;
  glm::mat4 t = glm::translate(glm::mat4(1.0f), (ga + gb) * 0.5f);
  // The shortest turn fixes the bar's roll: an upright bar has its width along x, but one along +x
  // has its width vertical and its depth still along z.
  t = t * up_onto((gb - ga) / len);
  t = glm::scale(t, glm::vec3(width, len, depth));
  _emit_mesh(m, unit_box(), to_mat4(t), tint, bone);
}

void _emit_sphere(MeshData& m, Vec3 position, Vec3 axes, Color tint, int bone, int segments,
                  int rings) {
  // `rings` circles of latitude between the poles make rings + 1 bands.
  const MeshData sphere = engine::sphere_mesh(1.0f, segments, rings + 1);
  glm::mat4 t = glm::translate(glm::mat4(1.0f), glm::vec3(position.x, position.y, position.z));
  // The sphere has radius 1, so these are half extents, unlike the full sizes given to _emit_box.
  t = glm::scale(t, glm::vec3(axes.x, axes.y, axes.z));
  _emit_mesh(m, sphere, to_mat4(t), tint, bone);
}

void _emit_headband(MeshData& m, float y_bottom, float y_top, float r, Color colour, Color knot,
                    int knot_side, bool tails, int bone) {
  const float mid = (y_bottom + y_top) * 0.5f;
  // The rings rise in order only if the band is taller than 0.03, because the second sits 0.015
  // above the bottom and must stay below the middle.
  _emit_lathe(
      m, {0, 0, 0.032f},
      {{0.96f * r, y_bottom},
       {r, y_bottom + 0.015f},
       {1.01f * r, mid},
       {0.99f * r, y_top - 0.012f},
       {0.95f * r, y_top}},
      24,
      {darkened(colour, 0.08f), colour, lightened(colour, 0.06f), colour, darkened(colour, 0.1f)},
      bone, 0.0f, 1.04f);
  if (knot_side == -1 || knot_side == 1) {
    const float side = float(knot_side);
    // The factor applies to the height above y = 0, not to the band: edges at 1.2 and 1.3 put the
    // knot at 1.30, not at the middle, 1.25.
    const Vec3 k{side * (r - 0.01f), 0.52f * (y_bottom + y_top), 0.06f};
    _emit_sphere(m, k, {0.048f, 0.038f, 0.042f}, knot, bone, 12, 5);
    _emit_box(m, {0.032f, 0.088f, 0.018f}, k + Vec3{0.03f * side, -0.042f, -0.02f},
              {0.18f, 0.0f, -0.35f * side}, darkened(knot, 0.08f), bone);
  }
  if (tails) {
    // Sits just inside the band's back so the knot pokes through: with r = 0.2 the band ends near
    // z = -0.178, the centre is at -0.172 and the knot reaches -0.204.
    const Vec3 t{0, mid, 0.032f - 1.02f * r};
    _emit_sphere(m, t, {0.042f, 0.032f, 0.032f}, knot, bone, 10, 4);
    for (float s : {-1.0f, 1.0f})
      _emit_bar(m, t + Vec3{0.018f * s, -0.01f, -0.01f}, t + Vec3{0.068f * s, -0.17f, -0.065f},
                0.034f, 0.012f, darkened(colour, 0.05f), bone);
  }
}

// Positions are fixed in the figure's rest frame, so the beard does not follow a different head
// size.
void _emit_beard(MeshData& m, Color tint, bool long_beard, int bone) {
  for (float s : {-1.0f, 1.0f})
    _emit_bar(m, {0.012f * s, 1.072f, 0.24f}, {0.072f * s, 1.05f, 0.222f}, 0.024f, 0.016f, tint,
              bone);
  const Vec3 h{0, 1.015f, 0.225f};
  // In both forms the lower ellipsoid overlaps the upper, leaving no gap. The long beard reaches
  // down to y = 0.828, the short one to 0.907.
  if (long_beard) {
    _emit_sphere(m, h + Vec3{0, -0.035f, 0.006f}, {0.052f, 0.068f, 0.03f}, tint, bone, 12, 5);
    _emit_sphere(m, h + Vec3{0, -0.115f, 0.004f}, {0.036f, 0.072f, 0.022f}, lightened(tint, 0.04f),
                 bone, 10, 4);
  } else {
    _emit_sphere(m, h + Vec3{0, -0.026f, 0.006f}, {0.05f, 0.052f, 0.028f}, tint, bone, 12, 5);
    _emit_sphere(m, h + Vec3{0, -0.068f, 0.005f}, {0.03f, 0.04f, 0.02f}, lightened(tint, 0.04f),
                 bone, 10, 4);
  }
}

void _emit_curved_apron(MeshData& m, float y_top, float y_bottom, float z_front, float w_top,
                        float w_bottom, Color colour, Color trim, int top_bone, int bottom_bone,
                        bool bib) {
  constexpr int COLUMNS = 10, ROWS = 6;
  Vec3 grid[ROWS + 1][COLUMNS + 1];
  for (int r = 0; r <= ROWS; ++r) {
    const float t = float(r) / float(ROWS);
    const float y = y_top + (y_bottom - y_top) * t;
    float k = 0.94f + 0.08f * t;
    if (bib) {
      // Smoothstep widens the bib from 0.76 to full width over the first 35 percent: row 1 (t =
      // 1/6) gets about 0.87. Without the clamp the curve would turn back down beyond that point.
      const float s = std::clamp(t / 0.35f, 0.0f, 1.0f);
      k = 0.76f + 0.24f * (s * s * (3.0f - 2.0f * s));
    }
    const float w = (w_top + (w_bottom - w_top) * t) * k;
    const float bulge = 0.014f * std::sin(PI * t);
    for (int c = 0; c <= COLUMNS; ++c) {
      // Sweeps about 64 degrees to each side, with column 5 at the centre. The half width is
      // therefore about 0.9 w, and the side edges lie about 0.093 behind the middle.
      const float phi = 1.12f * (2.0f * float(c) / float(COLUMNS) - 1.0f);
      grid[r][c] = {w * std::sin(phi), y, z_front + bulge - 0.165f * (1.0f - std::cos(phi))};
    }
  }
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      // Trim covers the bottom row and both outer columns, but not the top row.
      const bool edge = r == ROWS - 1 || c == 0 || c == COLUMNS - 1;
      // The bone changes at grid row 2, where the quads above and below have separate vertices
      // that coincide only while both bones keep their rest relation.
      _emit_quad(m, grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], grid[r + 1][c],
                 edge ? trim : colour, r < 2 ? top_bone : bottom_bone);
    }
  // Straps start at 0.62 w_top, inside the bib's top half width of about 0.68 w_top, and end at a
  // fixed point that does not scale with the apron.
  if (bib)
    for (float s : {-1.0f, 1.0f})
      _emit_bar(m, {0.62f * w_top * s, y_top - 0.01f, z_front - 0.025f}, {0.105f * s, 0.955f, 0.1f},
                0.032f, 0.014f, trim, top_bone);
}

}  // namespace vellmar::ProfessionGear
