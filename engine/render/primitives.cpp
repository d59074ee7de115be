// Primitive meshes: every vertex gets a position, a normal, a colour and a uv.
#include "engine/render/primitives.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Generates indexed triangle meshes centred on the origin, with faces wound counter-clockwise seen
// from outside. The shapes append vertices through a shared builder and join them by the indices
// it returns. Curved shapes lay out a grid whose last column repeats the first position, so the uv
// can run to 1 instead of jumping back. Flat faces get their own vertices, because a shared corner
// could hold just one normal. The ellipsoid is the exception to the builder: it reshapes a
// finished sphere.
constexpr float PI = 3.14159265358979f;

struct Builder {
  MeshData m;
  Color color;
  std::uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(color);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // Takes the corners in order around the face and splits it along a to c, so both triangles keep
  // the winding of the outline.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};
}  // namespace

MeshData box_mesh(Vec3 size, Color color) {
  Builder b{{}, color};
  const Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // u must not be parallel to n, or the cross product below would vanish. The y faces therefore
    // take x as u and the others take y.
    const Vec3 u = n.y != 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 v = cross(n, u);  // u x v = n keeps the face counter-clockwise from outside
    const Vec3 c{n.x * h.x, n.y * h.y, n.z * h.z};
    const Vec3 hu{u.x * h.x, u.y * h.y, u.z * h.z}, hv{v.x * h.x, v.y * h.y, v.z * h.z};
    const std::uint32_t a = b.add(c - hu - hv, n, {0, 1}), e = b.add(c + hu - hv, n, {1, 1});
    const std::uint32_t f = b.add(c + hu + hv, n, {1, 0}), g = b.add(c - hu + hv, n, {0, 0});
    b.quad(a, e, f, g);
  }
  return b.m;
}

MeshData cylinder_mesh(float r0, float r1, float height, int segments, bool caps, Color color) {
  Builder b{{}, color};
  segments = std::max(3, segments);
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  if (height > 0.0f) {
    // The side's normal leans by the slope between the radii.
    const float slope = (r0 - r1) / height;
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * PI * i / segments, c = std::cos(a), s = std::sin(a);
      const Vec3 n = normalize({c, slope, s});
      b.add({c * r0, y0, s * r0}, n, {float(i) / segments, 1});
      b.add({c * r1, y1, s * r1}, n, {float(i) / segments, 0});
    }
    for (int i = 0; i < segments; ++i) {
      // Vertices alternate bottom, top for each step around, so step i starts at 2i. Step 3 joins
      // 6, 7, 9, 8.
      const std::uint32_t k = i * 2;
      b.quad(k, k + 1, k + 3, k + 2);
    }
  }
  const auto cap = [&](float y, float r, float ny) {
    // A zero radius is the tip of a cone, where a cap would have no area.
    if (r <= 0.0f) return;
    const std::uint32_t centre = b.add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * PI * i / segments, c = std::cos(a), s = std::sin(a);
      b.add({c * r, y, s * r}, {0, ny, 0}, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t p = centre + 1 + i, q = p + 1;
      // Angles run from x towards z, which is clockwise seen from above, so the upper cap swaps
      // its rim corners to face up.
      if (ny > 0)
        b.tri(centre, q, p);
      else
        b.tri(centre, p, q);
    }
  };
  // A height of zero has no side wall, so one upward disc of radius r1 is made even when caps is
  // false.
  if (caps || height <= 0.0f) {
    cap(y1, r1, 1.0f);
    if (height > 0.0f) cap(y0, r0, -1.0f);
  }
  return b.m;
}

MeshData torus_mesh(float ring_radius, float tube_radius, int rings, int sides, Color color) {
  Builder b{{}, color};
  rings = std::max(3, rings);
  sides = std::max(3, sides);
  for (int i = 0; i <= rings; ++i) {
    const float a = 2.0f * PI * i / rings;
    const Vec3 dir{std::cos(a), 0, std::sin(a)};
    for (int j = 0; j <= sides; ++j) {
      const float t = 2.0f * PI * j / sides;
      const Vec3 n = dir * std::cos(t) + Vec3{0, std::sin(t), 0};
      b.add(dir * ring_radius + n * tube_radius, n, {float(i) / rings, float(j) / sides});
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      // A ring holds sides + 1 vertices. With 8 sides, ring 2 and side 3 give a = 21 and c = 30,
      // so the quad is 21, 22, 31, 30.
      const std::uint32_t a = i * (sides + 1) + j, c = (i + 1) * (sides + 1) + j;
      b.quad(a, a + 1, c + 1, c);
    }
  }
  return b.m;
}

MeshData sphere_mesh(float radius, int segments, int rings, Color color) {
  Builder b{{}, color};
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  for (int i = 0; i <= rings; ++i) {
    const float v = float(i) / rings, phi = PI * v;
    for (int j = 0; j <= segments; ++j) {
      const float u = float(j) / segments, theta = 2.0f * PI * u;
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.add(n * radius, n, {u, v});
    }
  }
  // The first and last rings collapse onto the poles, so one triangle of each quad there has
  // practically no area. The repeated pole vertices still carry their own u.
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const std::uint32_t a = i * (segments + 1) + j, c = a + segments + 1;
      b.quad(a, a + 1, c + 1, c);
    }
  }
  return b.m;
}

MeshData ellipsoid_mesh(float radius, float height, int segments, int rings, Color color) {
  MeshData m = sphere_mesh(radius, segments, rings, color);
  if (radius <= 0.0f) return m;
  // The sphere is 2 * radius tall, so radius 2 and height 2 give k = 0.5. A normal (0.6, 0.8, 0)
  // becomes (0.6, 1.6, 0) before normalizing, steeper as the surface flattens. A zero k leaves the
  // sphere's normals, avoiding a division by zero.
  const float k = height / (2.0f * radius);
  for (Vec3& p : m.positions) p.y *= k;
  // Normals of a scaled surface scale by the inverse.
  if (k != 0.0f)
    for (Vec3& n : m.normals) n = normalize({n.x, n.y / k, n.z});
  return m;
}

MeshData prism_mesh(Vec3 size, Color color) {
  Builder b{{}, color};
  const float w = size.x * 0.5f, h = size.y * 0.5f, d = size.z * 0.5f;
  const Vec3 apex{0, h, 0}, left{-w, -h, 0}, right{w, -h, 0};
  const auto flat = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const Vec3 n = normalize(cross(p1 - p0, p2 - p0));
    // C++ leaves the order of these four adds open, but each returned index lands in its own
    // corner, so the face is right whichever runs first. Do not rely on the vertex order in the
    // buffer.
    b.quad(b.add(p0, n, {0, 1}), b.add(p1, n, {1, 1}), b.add(p2, n, {1, 0}), b.add(p3, n, {0, 0}));
  };
  const Vec3 front{0, 0, d}, back{0, 0, -d};
  for (float z : {d, -d}) {  // the two triangular ends, each facing away along z
    const Vec3 n{0, 0, z > 0 ? 1.0f : -1.0f}, o{0, 0, z};
    const std::uint32_t a = b.add(apex + o, n, {0.5f, 0}), l = b.add(left + o, n, {0, 1}),
                        r = b.add(right + o, n, {1, 1});
    if (z > 0)
      b.tri(l, r, a);
    else
      b.tri(r, l, a);
  }
  flat(left + back, right + back, right + front, left + front);  // bottom
  flat(right + front, right + back, apex + back, apex + front);  // right slope
  flat(left + back, left + front, apex + front, apex + back);    // left slope
  return b.m;
}

MeshData quad_mesh(float width, float height, Color color) {
  Builder b{{}, color};
  const float w = width * 0.5f, h = height * 0.5f;
  const Vec3 n{0, 0, 1};
  // One face towards +z, with v = 0 along the top edge.
  b.quad(b.add({-w, -h, 0}, n, {0, 1}), b.add({w, -h, 0}, n, {1, 1}), b.add({w, h, 0}, n, {1, 0}),
         b.add({-w, h, 0}, n, {0, 0}));
  return b.m;
}

}  // namespace engine
