// Primitive emitters for the figure's parts.
#include "tools/character_content/builder.hpp"

#include <algorithm>
#include <cmath>

namespace character_content {

namespace f = vellmar::figure;
using engine::cross;
using engine::dot;
using engine::length;
using engine::normalize;

// Grows a part by adding vertices and triangles at its end. The four primitive emitters note the
// vertex and index counts on entry, push raw positions, then pass the new range to finish, which
// maps head pieces to their final place, paints, weighs and builds normals for that range alone,
// so earlier geometry keeps its look. The emitters leave shapes untouched; append is what keeps
// shape offsets in step with the vertices when parts are joined. mirrored and displace work on a
// whole finished part.
void Part::append(const Part& o) {
  const auto base = static_cast<std::uint32_t>(v.size());
  // Existing shapes are padded with zero offsets for the incoming vertices, so a shape that o
  // lacks leaves o's geometry still. This must come before the insert, while v.size() is still the
  // old count.
  for (auto& s : shapes) s.d.resize(v.size() + o.v.size());
  v.insert(v.end(), o.v.begin(), o.v.end());
  // Incoming indices count from o's own first vertex: with 10 vertices already here, o's index 3
  // becomes 13.
  for (std::uint32_t i : o.idx) idx.push_back(base + i);
  for (const Shape& s : o.shapes) {
    Shape* mine = nullptr;
    for (auto& m : shapes)
      if (m.name == s.name) mine = &m;
    if (!mine) {
      // A shape new to this part gets an offset for every joined vertex, zero for the old ones.
      // The pointer is taken after the push, which may move the vector's storage.
      shapes.push_back({s.name, std::vector<Vec3>(v.size())});
      mine = &shapes.back();
    }
    for (std::size_t i = 0; i < s.d.size(); ++i) mine->d[base + i] = s.d[i];
  }
}

Color hex(std::uint32_t rgb) { return Color::rgb8(rgb); }

// Below 1, k scales the channel toward black; from 1 up it moves the channel that fraction of the
// way to white. A channel of 0.5 gives 0.25 at k = 0.5 and 0.6 at k = 1.2; k = 2 is full white.
// Alpha is kept.
Color shade(Color c, float k) {
  auto ch = [&](float x) { return k < 1 ? x * k : x + (1 - x) * (k - 1); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// The floor of 3 keeps a ring a closed shape: 10 becomes 5 at the coarse tier, but 4 becomes 3,
// not 2.
int segs(int full, int lod) { return lod == 0 ? full : std::max(3, full / 2); }

namespace {

Vec3 map_point(Vec3 p, Space space) {
  if (space == Space::BODY) return p;
  const auto q = f::head_point({p.x, p.y, p.z});
  return {q.x, q.y, q.z};
}

// Positions for vertices from `first` on are final: weigh and normal them.
void finish(Part& part, const Paint& paint, std::size_t first_vertex, std::size_t first_index) {
  // Mapping comes first because the weights are measured at the mapped position, and the normals
  // after the loop need every new vertex in place. Running this twice over a head-space range
  // would map it twice.
  for (std::size_t i = first_vertex; i < part.v.size(); ++i) {
    Vertex& x = part.v[i];
    x.p = map_point(x.p, paint.space);
    x.c = paint.color;
    x.code = paint.code;
    x.wt = paint.bones.empty() ? Weights{} : weigh(x.p, paint.bones);
  }
  recompute_normals(part, first_vertex, first_index);
}

// Splits the quad along b-d. Corners go round clockwise as seen from outside, and both triangles
// come out counter-clockwise; passing them the other way round turns the face inward.
void quad(Part& part, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // a b / d c, counter-clockwise seen from outside.
  part.idx.insert(part.idx.end(), {a, d, b, b, d, c});
}

}  // namespace

void recompute_normals(Part& part, std::size_t first_vertex, std::size_t first_index) {
  std::vector<Vec3> acc(part.v.size() - first_vertex);
  for (std::size_t t = first_index; t + 2 < part.idx.size(); t += 3) {
    const Vec3 a = part.v[part.idx[t]].p, b = part.v[part.idx[t + 1]].p, c = part.v[part.idx[t + 2]].p;
    // Left unnormalised on purpose: its length is twice the triangle's area, so large triangles
    // weigh more in the average.
    const Vec3 n = cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = part.idx[t + static_cast<std::size_t>(k)];
      // Triangles may touch vertices before the range; those are skipped, which also keeps the
      // unsigned subtraction from wrapping.
      if (i >= first_vertex) acc[i - first_vertex] = acc[i - first_vertex] + n;
    }
  }
  for (std::size_t i = 0; i < acc.size(); ++i) {
    const float l = length(acc[i]);
    // A vertex in no triangle, or whose triangles cancel out, gets straight up instead of a
    // division by zero.
    part.v[first_vertex + i].n = l > 1e-12f ? acc[i] * (1.0f / l) : Vec3{0, 1, 0};
  }
}

void ellipsoid(Part& part, const Paint& paint, Vec3 c, Vec3 r, int rings, int sectors, float lat0,
               float lat1, float lon0, float lon1) {
  const std::size_t fv = part.v.size(), fi = part.idx.size();
  // The limit sits just under two pi, so the default span counts as a full turn and the last
  // sector reuses column 0. An open patch needs one more column: 8 sectors give 9.
  const bool wrap = lon1 - lon0 > 6.28f;
  const bool bottom_pole = lat0 <= -1.5707f, top_pole = lat1 >= 1.5707f;
  const int cols = wrap ? sectors : sectors + 1;
  const auto base = static_cast<std::uint32_t>(fv);
  for (int i = 0; i <= rings; ++i) {
    const float lat = lat0 + (lat1 - lat0) * static_cast<float>(i) / static_cast<float>(rings);
    for (int j = 0; j < cols; ++j) {
      const float lon = lon0 + (lon1 - lon0) * static_cast<float>(j) / static_cast<float>(sectors);
      Vertex x;
      x.p = {c.x + r.x * std::cos(lat) * std::sin(lon), c.y + r.y * std::sin(lat),
             c.z + r.z * std::cos(lat) * std::cos(lon)};
      x.uv = {static_cast<float>(j) / static_cast<float>(sectors), static_cast<float>(i) / static_cast<float>(rings)};
      part.v.push_back(x);
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sectors; ++j) {
      const int j1 = wrap ? (j + 1) % sectors : j + 1;
      const auto at = [&](int a, int b) { return base + static_cast<std::uint32_t>(a * cols + b); };
      // Upper row first so the quad faces outward.
      const std::uint32_t a = at(i + 1, j), b = at(i + 1, j1), cc = at(i, j1), d = at(i, j);
      // The whole row at a pole lies on one point, so half of each quad would have no area and is
      // left out. A full ellipsoid of 4 rings and 8 sectors has 40 vertices and 8 + 16 + 16 + 8 =
      // 48 triangles.
      if (i == 0 && bottom_pole) {
        part.idx.insert(part.idx.end(), {a, d, b});
      } else if (i == rings - 1 && top_pole) {
        part.idx.insert(part.idx.end(), {a, d, cc});
      } else {
        quad(part, a, b, cc, d);
      }
    }
  }
  finish(part, paint, fv, fi);
}

void tube(Part& part, const Paint& paint, const std::vector<Ring>& rings, int sectors,
          bool cap_start, bool cap_end, Vec3 side, float flare) {
  const std::size_t fv = part.v.size(), fi = part.idx.size();
  const auto base = static_cast<std::uint32_t>(fv);
  const std::size_t n = rings.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 prev = rings[i == 0 ? 0 : i - 1].centre, next = rings[i + 1 < n ? i + 1 : n - 1].centre;
    // The direction runs between the neighbouring centres, one-sided at the ends, so bends are
    // shared between rings. At least two rings are needed, and a ring's neighbours must not
    // coincide.
    const Vec3 axis = normalize(next - prev);
    // Removes the part of side that lies along the tube. A side parallel to the tube would leave
    // nothing to normalise. For a tube going up +y with side +x, the front axis w comes out as +z.
    Vec3 u = normalize(side - axis * dot(side, axis));
    Vec3 w = cross(u, axis);  // the front axis of the ring
    for (int j = 0; j < sectors; ++j) {
      const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(sectors);
      Vertex x;
      // Flare pushes the front out and draws the back in: at 0.2 the front radius is rz * 1.2, the
      // back rz * 0.8, and the two sides stay at rx.
      const float k = 1.0f + flare * std::cos(a);
      x.p = rings[i].centre + u * (rings[i].rx * std::sin(a)) + w * (rings[i].rz * std::cos(a) * k);
      part.v.push_back(x);
    }
  }
  const auto at = [&](std::size_t i, int j) {
    return base + static_cast<std::uint32_t>(i * static_cast<std::size_t>(sectors) + static_cast<std::size_t>(j % sectors));
  };
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (int j = 0; j < sectors; ++j)
      part.idx.insert(part.idx.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i, j + 1),
                                       at(i + 1, j + 1), at(i + 1, j)});
  // The cap fans from a new centre vertex but shares the rim with the wall, so normals blend round
  // the edge. `end` picks the winding that faces out along the tube; the start cap faces back.
  auto cap = [&](std::size_t ring, bool end) {
    Vertex x;
    x.p = rings[ring].centre;
    const auto centre = static_cast<std::uint32_t>(part.v.size());
    part.v.push_back(x);
    for (int j = 0; j < sectors; ++j) {
      if (end) part.idx.insert(part.idx.end(), {centre, at(ring, j), at(ring, j + 1)});
      else part.idx.insert(part.idx.end(), {centre, at(ring, j + 1), at(ring, j)});
    }
  };
  if (cap_start) cap(0, false);
  if (cap_end) cap(n - 1, true);
  finish(part, paint, fv, fi);
}

void box(Part& part, const Paint& paint, Vec3 c, Vec3 h, Vec3 x, Vec3 y, Vec3 z) {
  const std::size_t fv = part.v.size(), fi = part.idx.size();
  const Vec3 ax[3] = {x * h.x, y * h.y, z * h.z};
  for (int face = 0; face < 6; ++face) {
    const int k = face / 2;
    const float s = face % 2 ? -1.0f : 1.0f;
    const Vec3 nrm = ax[k] * s;
    // Flipping v together with the face's sign keeps u cross v pointing out of the box on both
    // faces of an axis. This holds while x, y, z form a right-handed set.
    const Vec3 u = ax[(k + 1) % 3], v = ax[(k + 2) % 3] * s;
    const auto b = static_cast<std::uint32_t>(part.v.size());
    const Vec3 corners[4] = {c + nrm - u - v, c + nrm + u - v, c + nrm + u + v, c + nrm - u + v};
    for (const Vec3& p : corners) {
      Vertex vx;
      vx.p = p;
      part.v.push_back(vx);
    }
    part.idx.insert(part.idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  finish(part, paint, fv, fi);
  // Flat faces: each face's own normal.
  for (std::size_t i = fv; i + 3 < part.v.size(); i += 4) {
    // Taken after finish, so the normal fits the mapped corners. It relies on each face owning
    // four consecutive vertices in the order pushed above.
    const Vec3 n = normalize(cross(part.v[i + 1].p - part.v[i].p, part.v[i + 2].p - part.v[i].p));
    for (std::size_t k = 0; k < 4; ++k) part.v[i + k].n = n;
  }
}

void strip(Part& part, const Paint& paint, const std::vector<Vec3>& pts,
           const std::vector<float>& widths, Vec3 normal, float thickness) {
  const std::size_t fv = part.v.size(), fi = part.idx.size();
  const auto base = static_cast<std::uint32_t>(fv);
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 along = normalize(pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1]);
    const Vec3 across = normalize(cross(normal, along));
    // When widths is shorter than pts, its last entry serves the remaining points: {0.02, 0.01}
    // over four points gives 0.02, 0.01, 0.01, 0.01. It must hold at least one entry.
    const float w = widths[std::min(i, widths.size() - 1)] * 0.5f;
    for (int k = 0; k < 4; ++k) {
      Vertex x;
      const float s = (k == 0 || k == 3) ? 1.0f : -1.0f;
      // Vertices 0 and 1 lie on the raised front, 2 and 3 on the back at the points themselves; 0
      // and 3 share one edge. The quads below depend on this order.
      const float t = k < 2 ? thickness : 0.0f;
      x.p = pts[i] + across * (w * s) + normal * t;
      part.v.push_back(x);
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto a = base + static_cast<std::uint32_t>(i * 4), b = a + 4;
    quad(part, a + 0, b + 0, b + 1, a + 1);  // front
    quad(part, a + 3, a + 2, b + 2, b + 3);  // back
    quad(part, a + 1, b + 1, b + 2, a + 2);  // one edge
    quad(part, a + 3, b + 3, b + 0, a + 0);  // the other
  }
  const auto last = base + static_cast<std::uint32_t>((n - 1) * 4);
  quad(part, base + 0, base + 1, base + 2, base + 3);
  quad(part, last + 3, last + 2, last + 1, last + 0);
  finish(part, paint, fv, fi);
}

Part mirrored(const Part& part) {
  Part out = part;
  for (Vertex& x : out.v) {
    x.p.x = -x.p.x;
    x.n.x = -x.n.x;
    // Swaps the side in the bone's name, so LeftHand becomes RightHand; bones with neither prefix,
    // such as Head, stay as they are.
    auto flip = [](int b) {
      const std::string_view n = f::BONES[static_cast<std::size_t>(b)];
      if (n.starts_with("Left")) return bone_index(std::string("Right") + std::string(n.substr(4)));
      if (n.starts_with("Right")) return bone_index(std::string("Left") + std::string(n.substr(5)));
      return b;
    };
    x.wt.a = flip(x.wt.a);
    x.wt.b = flip(x.wt.b);
  }
  for (Shape& s : out.shapes)
    for (Vec3& d : s.d) d.x = -d.x;
  // A reflection reverses the winding, so two corners of each triangle are swapped to face outward
  // again.
  for (std::size_t t = 0; t + 2 < out.idx.size(); t += 3) std::swap(out.idx[t + 1], out.idx[t + 2]);
  return out;
}

void displace(Part& part, const std::function<Vec3(Vec3)>& fn) {
  for (Vertex& x : part.v) x.p = fn(x.p);
  // Rebuilds the whole part's normals, replacing any that were set by hand. Shape offsets stay as
  // they were and now apply to the moved positions.
  recompute_normals(part);
}

}  // namespace character_content
