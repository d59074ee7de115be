// The equipment meshes' shared emitters: flat faces, moved primitives, boxes, cylinders, lathed
// tubes, curved plates and shoulder lames, and the colour arithmetic they use.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <numbers>
#include <utility>

#include "engine/render/primitives.hpp"
#include "game/vellmar/models/equipment/equip_mesh.hpp"

namespace vellmar {

using engine::Color;
using engine::MeshData;
using engine::Vec3;

namespace {

// Turns corner points and shapes into unindexed triangles appended to the caller's mesh, one
// vertex at a time through push. The flat emitters derive a normal from the corners, and the _out
// forms first compare the face with a point inside the solid and reverse the corner order when
// needed. Boxes and cylinders become a primitive plus a matrix and go through _emit_mesh, while
// the plates and lames are blocks of quads built around their own midpoints. Colours are shaded as
// sRGB and turned linear just before push, so callers must not pass linear ones.
constexpr float PI = std::numbers::pi_v<float>;

glm::vec3 g(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 e(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Each call adds one entry to all six arrays, so an index names the same vertex in each of them.
// Skipping one array would shift the attributes of every later vertex.
void push(MeshData& m, Vec3 p, Vec3 n, Color c, int bone) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.colors.push_back(c);
  m.uvs.push_back({});
  m.uv2s.push_back({});
  const float b = static_cast<float>(bone);
  m.custom.push_back({b, b, 1.0f, 6.0f});
}

Vec3 face_normal(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 n = engine::cross(b - a, c - a);
  const float len = engine::length(n);
  // The cross product's length is twice the triangle's area. Repeated or collinear corners bring
  // it to about zero, and the fixed up vector then replaces a division that would give NaN.
  return len < 1e-12f ? Vec3{0, 1, 0} : n * (1.0f / len);
}

// The shortest rotation that turns +y onto `dir` (unit).
glm::mat4 turn_up_to(glm::vec3 dir) {
  const glm::vec3 up(0, 1, 0);
  const float c = glm::dot(up, dir);
  // Near either pole the cross product below shrinks to nothing and cannot be normalized, so both
  // cases leave early. The same direction needs no turn; the opposite one takes a half turn about
  // x, which sends +y to -y.
  if (c > 0.999999f) return glm::mat4(1.0f);
  if (c < -0.999999f) return glm::rotate(glm::mat4(1.0f), PI, glm::vec3(1, 0, 0));
  const glm::vec3 axis = glm::normalize(glm::cross(up, dir));
  return glm::rotate(glm::mat4(1.0f), std::acos(std::clamp(c, -1.0f, 1.0f)), axis);
}

engine::Mat4 to_mat4(const glm::mat4& m) {
  engine::Mat4 out;
  // glm keeps its 16 floats column by column, and make_mat4 in _emit_mesh reads them back in that
  // order, so the two must change together.
  std::copy(glm::value_ptr(m), glm::value_ptr(m) + 16, out.m);
  return out;
}

Color scaled(Color c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
          std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

}  // namespace

// Not a straight line: 0.5 comes out near 0.214. Lightening or darkening after this call would
// therefore give a different shade than doing it before.
Color EquipMesh::linear(Color c) {
  const auto f = [](float x) {
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

Color EquipMesh::lighten(Color c, float p) {
  return {c.r + (1 - c.r) * p, c.g + (1 - c.g) * p, c.b + (1 - c.b) * p, c.a};
}

Color EquipMesh::darken(Color c, float p) {
  return {c.r * (1 - p), c.g * (1 - p), c.b * (1 - p), c.a};
}

std::shared_ptr<engine::Material> EquipMesh::weapon_material(float metallic, float roughness) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::STANDARD;
  m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  m->albedo = engine::WHITE;
  m->metallic = metallic;
  m->roughness = roughness;
  m->cull = engine::CullMode::BACK;
  return m;
}

MeshData EquipMesh::_start_surface() { return MeshData{}; }

void EquipMesh::_emit_tri(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Color color, int bone) {
  const Vec3 n = face_normal(a, b, c);
  const Color lin = linear(color);
  push(m, a, n, lin, bone);
  push(m, b, n, lin, bone);
  push(m, c, n, lin, bone);
}

void EquipMesh::_emit_quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, int bone) {
  // One normal for the face: the triangle a b c's, or a c d's when that one is degenerate.
  Vec3 n = face_normal(a, b, c);
  // The area is measured again because the up vector face_normal returns for a collapsed triangle
  // looks just like a real upward normal.
  if (engine::length(engine::cross(b - a, c - a)) < 1e-12f) n = face_normal(a, c, d);
  const Color lin = linear(color);
  for (Vec3 p : {a, b, c, a, c, d}) push(m, p, n, lin, bone);
}

void EquipMesh::_emit_tri_out(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color color,
                              int bone) {
  const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
  // Swapping two corners reverses the winding and with it the normal that _emit_tri works out. A
  // point in the face's own plane gives 0 and leaves the order as passed, so `inside` must lie off
  // that plane.
  if (engine::dot(engine::cross(b - a, c - a), centre - inside) < 0.0f) std::swap(b, c);
  _emit_tri(m, a, b, c, color, bone);
}

void EquipMesh::_emit_quad_out(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside,
                               Color color, int bone) {
  const Vec3 centre = (a + b + c + d) * 0.25f;
  const Vec3 n = engine::cross(c - a, d - b);  // the face's area normal, good for any quad
  // Exchanging b and d walks the outline backwards as a, d, c, b and keeps the split along a to c.
  // Exchanging neighbours instead would cross the outline over itself.
  if (engine::dot(n, centre - inside) < 0.0f) std::swap(b, d);
  _emit_quad(m, a, b, c, d, color, bone);
}

void EquipMesh::_emit_mesh(MeshData& m, const MeshData& primitive, const engine::Mat4& transform,
                           Color color, int bone) {
  const glm::mat4 t = glm::make_mat4(transform.m);
  // The inverse transpose keeps normals perpendicular under uneven scaling, and needs a transform
  // that flattens no axis. For the pure turn and move that _emit_box and _emit_cyl pass, it equals
  // the rotation.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(t)));
  const Color lin = linear(color);
  std::uint32_t first = 0, count = static_cast<std::uint32_t>(primitive.indices.empty()
                                                                  ? primitive.positions.size()
                                                                  : primitive.indices.size());
  if (!primitive.surfaces.empty()) {
    first = primitive.surfaces.front().first;
    count = primitive.surfaces.front().count;
  }
  // With an index list k walks the indices; without one it is the vertex number itself. Triangle
  // order is copied unchanged, so a mirroring transform would turn the faces inside out.
  for (std::uint32_t k = first; k < first + count; ++k) {
    const std::uint32_t i = primitive.indices.empty() ? k : primitive.indices[k];
    const glm::vec3 p = glm::vec3(t * glm::vec4(g(primitive.positions[i]), 1.0f));
    glm::vec3 n = primitive.normals.empty() ? glm::vec3(0, 1, 0) : g(primitive.normals[i]);
    n = normal_matrix * n;
    const float len = glm::length(n);
    push(m, e(p), len > 0 ? e(n / len) : Vec3{0, 1, 0}, lin, bone);
  }
}

void EquipMesh::_emit_box(MeshData& m, Vec3 size, Vec3 position, Vec3 turn, Color color, int bone) {
  glm::mat4 t = glm::translate(glm::mat4(1.0f), g(position));
  // glm::rotate multiplies on the right, so the last call acts on the box first. Reordering these
  // lines changes the pose as soon as two angles are non-zero.
  t = glm::rotate(t, turn.y, glm::vec3(0, 1, 0));
  t = glm::rotate(t, turn.x, glm::vec3(1, 0, 0));
  t = glm::rotate(t, turn.z, glm::vec3(0, 0, 1));
  _emit_mesh(m, engine::box_mesh(size), to_mat4(t), color, bone);
}

void EquipMesh::_emit_cyl(MeshData& m, Vec3 a, Vec3 b, float r0, float r1, Color color, int bone,
                          int sides) {
  const glm::vec3 axis = g(b) - g(a);
  const float len = glm::length(axis);
  // Also protects the division by len below, since coincident ends have no direction to turn onto.
  if (len < 0.0005f) return;
  // Moves the primitive's origin to the midpoint and its +y onto the line from a to b, which puts
  // r0 at a and r1 at b.
  glm::mat4 t = glm::translate(glm::mat4(1.0f), (g(a) + g(b)) * 0.5f) * turn_up_to(axis / len);
  _emit_mesh(m, engine::cylinder_mesh(r0, r1, len, sides, true), to_mat4(t), color, bone);
}

void EquipMesh::_emit_ring_strip(MeshData& m, Vec3 origin, const std::vector<Ring>& rings,
                                 int sides, const std::vector<Color>& colors, int bone,
                                 float squircle, float stripe) {
  // The colour check protects ring_color, where size() - 1 on an empty list would wrap to a huge
  // index.
  if (rings.size() < 2 || sides < 3 || colors.empty()) return;
  const std::size_t count = rings.size();
  std::vector<float> cx(sides), cz(sides);
  for (int s = 0; s < sides; ++s) {
    const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(sides);
    cx[s] = std::sin(theta);
    cz[s] = std::cos(theta);
    if (squircle > 0.0f) {
      // Pushes the outline from an ellipse toward a rounded square. k is 1 on the axes and about
      // 1.19 on the diagonals, so a squircle of 0.28 moves the diagonals out by about 5 percent
      // and 0 leaves the ellipse.
      const float k =
          std::pow(std::pow(std::abs(cx[s]), 4.0f) + std::pow(std::abs(cz[s]), 4.0f), -0.25f);
      const float mult = 1.0f + squircle * (k - 1.0f);
      cx[s] *= mult;
      cz[s] *= mult;
    }
  }
  // Vertical part of the normal, from the rings on either side. Radii 0.068 and 0.112 at heights
  // 0.072 apart give -0.044 / 0.072, about -0.61: a tube widening upward faces partly down. The
  // end rings lack a neighbour and take a fixed tilt; nearly level neighbours give 0.
  const auto slope = [&](std::size_t i) {
    if (i == 0 || i + 1 == count) return 0.12f;
    const float dy = rings[i + 1].y - rings[i - 1].y;
    if (std::abs(dy) <= 0.002f) return 0.0f;
    return -(rings[i + 1].rx - rings[i - 1].rx) / std::max(0.004f, std::abs(dy));
  };
  const auto point = [&](std::size_t i, int s) {
    const Ring& r = rings[i];
    return origin + Vec3{cx[s] * r.rx, r.y, r.shift + cz[s] * r.rz};
  };
  // Dividing by the radii follows the gradient of an ellipse, so a flattened ring gets true side
  // normals. The 0.05 floor keeps a tiny ring from drowning out the slope.
  const auto normal = [&](std::size_t i, int s) {
    const Ring& r = rings[i];
    return engine::normalize(
        {cx[s] / std::max(0.05f, r.rx), slope(i), cz[s] / std::max(0.05f, r.rz)});
  };
  const auto ring_color = [&](std::size_t i) { return colors[std::min(i, colors.size() - 1)]; };
  for (std::size_t i = 1; i < count; ++i) {
    for (int s = 0; s < sides; ++s) {
      // The last column wraps to column 0 to close the tube. Stripes alternate by column, so an
      // odd count would leave two equal ones side by side there.
      const int t = (s + 1) % sides;
      const float k = s % 2 == 0 ? 1.0f + 0.08f * stripe : 1.0f - 0.06f * stripe;
      const Color lo = linear(scaled(ring_color(i - 1), k)), hi = linear(scaled(ring_color(i), k));
      Vec3 p[4] = {point(i - 1, s), point(i - 1, t), point(i, t), point(i, s)};
      Vec3 n[4] = {normal(i - 1, s), normal(i - 1, t), normal(i, t), normal(i, s)};
      Color c[4] = {lo, lo, hi, hi};
      // Seen from outside: flip the winding when this band runs downward.
      const Vec3 outward = n[0] + n[1] + n[2] + n[3];
      int order[6] = {0, 1, 2, 0, 2, 3};
      // Just the index order changes; each corner keeps its smooth normal and its ring's colour.
      if (engine::dot(engine::cross(p[1] - p[0], p[2] - p[0]), outward) < 0.0f) {
        order[1] = 2, order[2] = 1, order[4] = 3, order[5] = 2;
      }
      for (int v : order) push(m, p[v], n[v], c[v], bone);
    }
  }
}

void EquipMesh::_emit_curved_shell(MeshData& m, Vec3 center, float a0, float a1, float top_y,
                                   float bottom_y, float top_rx, float top_rz, float bottom_rx,
                                   float bottom_rz, float thickness, Color color, Color trim,
                                   int bone, int segments) {
  segments = std::max(1, segments);
  const auto at = [&](float angle, float y, float rx, float rz) {
    return center + Vec3{std::sin(angle) * rx, y, std::cos(angle) * rz};
  };
  // Holds the inner wall at a radius of 0.01 or more, so a thickness beyond the radius cannot
  // carry it through the axis to the far side.
  const auto in = [&](float r) { return std::max(0.01f, r - thickness); };
  struct Column {
    Vec3 ot, ob, it, ib;
  };
  std::vector<Column> cols;
  for (int i = 0; i <= segments; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    cols.push_back({at(a, top_y, top_rx, top_rz), at(a, bottom_y, bottom_rx, bottom_rz),
                    at(a, top_y, in(top_rx), in(top_rz)),
                    at(a, bottom_y, in(bottom_rx), in(bottom_rz))});
  }
  for (int i = 0; i < segments; ++i) {
    const Column& p = cols[i];
    const Column& q = cols[i + 1];
    // The average of the block's eight corners serves as the inside point. It lets _emit_quad_out
    // settle each face's winding, so a0 may be larger than a1.
    const Vec3 mid = (p.ot + p.ob + p.it + p.ib + q.ot + q.ob + q.it + q.ib) * 0.125f;
    const Color outer = i % 2 == 0 ? lighten(color, 0.05f) : darken(color, 0.03f);
    _emit_quad_out(m, p.ot, q.ot, q.ob, p.ob, mid, outer, bone);
    _emit_quad_out(m, p.it, q.it, q.ib, p.ib, mid, darken(color, 0.18f), bone);
    _emit_quad_out(m, p.ob, q.ob, q.ib, p.ib, mid, trim, bone);
    _emit_quad_out(m, p.ot, q.ot, q.it, p.it, mid, trim, bone);
    // Neighbouring blocks share a column and need no wall between them; the first and last close
    // the plate's two ends.
    if (i == 0) _emit_quad_out(m, p.ot, p.ob, p.ib, p.it, mid, trim, bone);
    if (i + 1 == segments) _emit_quad_out(m, q.ot, q.ob, q.ib, q.it, mid, trim, bone);
  }
}

void EquipMesh::_emit_pauldron_tier(MeshData& m, int side, int tier, Color color, Color trim,
                                    int bone) {
  const float t = static_cast<float>(tier), sd = static_cast<float>(side);
  // Each tier sits lower and further out, and they overlap like shingles: tier 0 ends at 0.902
  // while tier 1 starts at 0.916. Changing one step without the others can open a gap.
  const float inner_x = 0.14f + 0.02f * t, outer_x = 0.218f + 0.022f * t;
  const float top = 0.96f - 0.044f * t, bottom = 0.902f - 0.046f * t;
  const float half = 0.122f - 0.008f * t, lift = 0.022f - 0.004f * t;
  const float thick = 0.015f;
  // Offset from the outer to the inner face, toward the body and down. Multiplying by sd mirrors
  // it for the other shoulder.
  const Vec3 inward{-sd * 0.85f * thick, -0.55f * thick, 0.0f};
  Vec3 up[7], lo[7];
  for (int i = 0; i < 7; ++i) {
    const float u = static_cast<float>(i) / 3.0f - 1.0f;
    // arc is 1 at the middle column and about 0.38 at the ends, so the lame bulges and rises in
    // the middle while its front and back corners drop by about 0.012.
    const float arc = std::cos(1.18f * u), z = 0.068f + u * half;
    const float bulge = 0.014f * arc, drop = -0.02f * (1.0f - arc);
    up[i] = {sd * (inner_x + 0.4f * bulge), top + lift * arc + drop, z};
    lo[i] = {sd * (outer_x + bulge), bottom + drop, z};
  }
  for (int i = 0; i < 6; ++i) {
    const Vec3 a = up[i], b = up[i + 1], c = lo[i + 1], d = lo[i];
    const Vec3 ai = a + inward, bi = b + inward, ci = c + inward, di = d + inward;
    const Vec3 mid = (a + b + c + d + ai + bi + ci + di) * 0.125f;
    const Color face = i % 2 == 0 ? lighten(color, 0.06f) : darken(color, 0.03f);
    _emit_quad_out(m, a, b, c, d, mid, face, bone);
    _emit_quad_out(m, ai, bi, ci, di, mid, darken(color, 0.2f), bone);
    _emit_quad_out(m, d, c, ci, di, mid, trim, bone);  // lower edge
    _emit_quad_out(m, a, b, bi, ai, mid, trim, bone);  // upper edge
    if (i == 0) _emit_quad_out(m, a, d, di, ai, mid, trim, bone);
    if (i == 5) _emit_quad_out(m, b, c, ci, bi, mid, trim, bone);
  }
  const Color rivet = lighten(trim, 0.14f);
  for (int i : {1, 3, 5}) {
    // Set 45 percent of the way down a column line and nudged outward by less than the cube's half
    // size, so the rivet stays partly sunk in the plate.
    const Vec3 p = up[i] + (lo[i] - up[i]) * 0.45f + Vec3{sd * 0.005f, 0.004f, 0.0f};
    _emit_box(m, {0.012f, 0.012f, 0.012f}, p, {}, rivet, bone);
  }
}

}  // namespace vellmar
