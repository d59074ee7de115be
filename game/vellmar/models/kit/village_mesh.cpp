// The village mesh kit: colours, the basic primitives and the handling of surfaces.
#include "game/vellmar/models/kit/village_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace vellmar {

namespace {
// Turns simple shapes into lists of coloured triangles and packs them into meshes. Boxes and quads
// end in `triangle`, while round forms write their sides directly to get smooth normals; both add
// `origin` and append to the one open `surface`. Vertices are not indexed: three in a row make a
// triangle. commit_into moves the open surface into a mesh with its material and leaves the kit
// empty, so one mesh can gather several materials.
constexpr float TAU = 6.28318530717958647692f;

int _hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::size_t Mesh::triangle_count() const {
  std::size_t n = 0;
  for (const MeshSurface& s : surfaces) n += s.vertices.size() / 3;
  return n;
}

// Takes six hex digits with or without a leading '#'; another length or a non-hex character gives
// the fallback, never a partial colour. "586c68" becomes 88, 108 and 104 over 255, with alpha 1.
glm::vec4 color_hex(std::string_view hex, glm::vec4 fallback) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6) return fallback;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    int hi = _hex_digit(hex[2 * i]), lo = _hex_digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return fallback;
    channels[i] = float(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], 1.0f};
}

glm::vec4 lighten(glm::vec4 c, float amount) {
  return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount,
          c.a};
}

glm::vec4 darken(glm::vec4 c, float amount) {
  return {c.r * (1.0f - amount), c.g * (1.0f - amount), c.b * (1.0f - amount), c.a};
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

// Glow is kept in alpha as 1 - strength, so 0.25 is stored as 0.75 and the alpha passed in is
// lost.
glm::vec4 glow_color(glm::vec4 c, float strength) {
  return {c.r, c.g, c.b, std::clamp(1.0f - strength, 0.0f, 1.0f)};
}

int nint(double x) { return int(std::round(x)); }

// Set at start-up through color_hex, so static initialisers in other source files cannot rely on
// these being ready.
const glm::vec4 VillageMesh::TIMBER = color_hex("674738");
const glm::vec4 VillageMesh::WOOD = color_hex("ac8056");
const glm::vec4 VillageMesh::PLASTER = color_hex("e6e1cf");
const glm::vec4 VillageMesh::STONE = color_hex("a49d88");
const glm::vec4 VillageMesh::TILE = color_hex("536a73");
const glm::vec4 VillageMesh::STRAW = color_hex("b99a61");

void VillageMesh::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
  glm::vec3 cross = glm::cross(b - a, c - a);
  float length = glm::length(cross);
  // A triangle without area has no direction to normalise; it gets an upward normal instead of a
  // division by zero and still adds its three vertices.
  glm::vec3 n = length > 0.0f ? cross / length : glm::vec3(0.0f, 1.0f, 0.0f);
  // a, c, b: clockwise seen from the side the normal points to.
  for (glm::vec3 p : {a, c, b}) surface.push_back({p + origin, n, color});
}

void VillageMesh::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
  triangle(a, b, c, color);
  triangle(a, c, d, color);
}

// x and z give the centre, y the bottom. The underside is left out.
void VillageMesh::box(float x, float y, float z, float w, float h, float d, glm::vec4 color) {
  const glm::vec3 a(x - w / 2, y, z + d / 2);
  const glm::vec3 b = a + glm::vec3(w, 0, 0);
  const glm::vec3 c = b + glm::vec3(0, 0, -d);
  const glm::vec3 e = a + glm::vec3(0, 0, -d);
  const glm::vec3 up(0, h, 0);
  quad(a, b, b + up, a + up, color);  // front, +z
  quad(b, c, c + up, b + up, color);  // +x
  quad(c, e, e + up, c + up, color);  // back, -z
  quad(e, a, a + up, e + up, color);  // -x
  quad(a + up, b + up, c + up, e + up, color);
}

void VillageMesh::round_form(glm::vec3 base, float h, float r, float top, glm::vec4 color,
                             int sides, glm::vec2 lean) {
  if (sides < 3) return;
  const glm::vec3 centre = base + glm::vec3(lean.x, h, lean.y);
  // Tilts the side normals with the taper: r 0.21, top 0.23 and h 0.16 give -0.125, slightly
  // downward. The floor of 0.001 keeps a flat form from dividing by zero.
  const float slope = (r - top) / std::max(0.001f, h);
  auto direction = [sides](int i) {
    // The modulo brings the last corner back to exactly angle 0, so the seam closes without a
    // rounding gap.
    float angle = TAU * float(i % sides) / float(sides);
    return glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
  };
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 da = direction(i), db = direction(i + 1);
    const glm::vec3 na = glm::normalize(glm::vec3(da.x, slope, da.z));
    const glm::vec3 nb = glm::normalize(glm::vec3(db.x, slope, db.z));
    const MeshVertex lower_a{base + da * r + origin, na, color};
    const MeshVertex lower_b{base + db * r + origin, nb, color};
    const MeshVertex upper_a{centre + da * top + origin, na, color};
    const MeshVertex upper_b{centre + db * top + origin, nb, color};
    surface.insert(surface.end(), {lower_b, upper_a, lower_a, lower_b, upper_b, upper_a});
  }
  // With top 0 the form ends in a point and needs no lid; the underside stays open either way.
  if (top > 0.0f) {
    for (int i = 0; i < sides; ++i) {
      triangle(centre, centre + direction(i + 1) * top, centre + direction(i) * top, color);
    }
  }
}

void VillageMesh::start() {
  surface.clear();
  surface_uv.clear();
  surface_uv2.clear();
}

void VillageMesh::pad_uvs() {
  if (surface_uv.empty() && surface_uv2.empty()) return;
  surface_uv.resize(surface.size(), glm::vec2(0.0f));
  surface_uv2.resize(surface.size(), glm::vec2(0.0f));
}

void VillageMesh::uv_vertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color, glm::vec2 uv,
                            glm::vec2 uv2) {
  // Catches up on vertices added without uvs, so an index means the same vertex in all three
  // arrays: after one box, the first pair lands at 30.
  surface_uv.resize(surface.size(), glm::vec2(0.0f));
  surface_uv2.resize(surface.size(), glm::vec2(0.0f));
  surface.push_back({position + origin, normal, color});
  surface_uv.push_back(uv);
  surface_uv2.push_back(uv2);
}

void VillageMesh::append(const MeshSurface& other, const glm::mat4& transform) {
  // The inverse transpose keeps normals perpendicular under uneven scaling, so the matrix must be
  // invertible.
  const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool with_uv = !other.uv.empty() || !other.uv2.empty() || !surface_uv.empty();
  if (with_uv) pad_uvs();
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    const MeshVertex& v = other.vertices[i];
    glm::vec3 p = glm::vec3(transform * glm::vec4(v.position, 1.0f)) + origin;
    glm::vec3 n = turn * v.normal;
    float length = glm::length(n);
    surface.push_back({p, length > 0.0f ? n / length : glm::vec3(0, 1, 0), v.color});
    if (with_uv) {
      surface_uv.push_back(i < other.uv.size() ? other.uv[i] : glm::vec2(0.0f));
      surface_uv2.push_back(i < other.uv2.size() ? other.uv2[i] : glm::vec2(0.0f));
    }
  }
}

void VillageMesh::commit_into(Mesh& mesh, const MaterialDescription& material) {
  pad_uvs();
  MeshSurface s;
  // Has to come before the move, which hands over the buffer together with its spare capacity.
  if (surface.capacity() > 2 * surface.size()) surface.shrink_to_fit();  // meshes are cached
  s.vertices = std::move(surface);
  s.uv = std::move(surface_uv);
  s.uv2 = std::move(surface_uv2);
  s.material = material;
  mesh.surfaces.push_back(std::move(s));
  // Moved-from vectors have no promised content, so they are cleared before the kit is used again.
  start();
}

Mesh VillageMesh::commit(const MaterialDescription& material) {
  Mesh mesh;
  commit_into(mesh, material);
  return mesh;
}

}  // namespace vellmar
