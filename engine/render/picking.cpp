// Ray and segment tests: rays go into each body's own space, so moving carriers cost nothing.
#include "engine/render/picking.hpp"

#include <algorithm>

namespace engine {

// Answers ray and segment queries by carrying the ray into local space, testing a bounding box
// first for triangle meshes, and converting the nearest hit back to world terms. Both mesh
// builders end in the corner-list one, which computes the bounds those tests rely on, so corners
// changed later need new bounds. Bodies live in slots addressed by handle, and cast walks the
// occupied ones in slot order, asking the caller for the carrier's transform on each query.
std::shared_ptr<TriangleMesh> TriangleMesh::from(std::vector<Vec3> corners) {
  auto m = std::make_shared<TriangleMesh>();
  m->corners = std::move(corners);
  // Integer division drops a trailing partial triangle, so 7 corners become 6. It runs before the
  // bounds are built, so dropped corners do not widen them.
  m->corners.resize(m->corners.size() / 3 * 3);
  for (const Vec3& p : m->corners) m->bounds.add(p);
  return m;
}

std::shared_ptr<TriangleMesh> TriangleMesh::from(const MeshData& d) {
  std::vector<Vec3> corners;
  const std::size_t n = d.indices.empty() ? d.positions.size() : d.indices.size();
  corners.reserve(n);
  for (std::size_t k = 0; k + 2 < n; k += 3) {
    std::size_t i[3];
    for (int j = 0; j < 3; ++j) i[j] = d.indices.empty() ? k + j : d.indices[k + j];
    // A triangle with an index past the positions is dropped whole, which keeps the corner count a
    // multiple of three.
    if (std::max({i[0], i[1], i[2]}) >= d.positions.size()) continue;
    // Exchanging two corners reverses the winding, and cast relies on that order for its normals.
    if (d.winding == Winding::CLOCKWISE) std::swap(i[1], i[2]);
    for (std::size_t j : i) corners.push_back(d.positions[j]);
  }
  return from(std::move(corners));
}

bool PickBody::has_tag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Fills the lowest empty slot before growing the list. The handle is the slot plus one, leaving 0
// for no body, and after a removal a later body can receive the same handle.
BodyHandle PickSpace::add(PickBody body) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (!bodies_[i]) {
      bodies_[i] = std::move(body);
      ++count_;
      return static_cast<BodyHandle>(i + 1);
    }
  }
  bodies_.push_back(std::move(body));
  ++count_;
  return static_cast<BodyHandle>(bodies_.size());
}

void PickSpace::remove(BodyHandle h) {
  if (h == 0 || h > bodies_.size() || !bodies_[h - 1]) return;
  bodies_[h - 1].reset();
  --count_;
}

void PickSpace::remove_node(std::uint32_t node) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i] && bodies_[i]->node == node) remove(static_cast<BodyHandle>(i + 1));
  }
}

// The pointer reaches into the vector's storage, so use it before an add that may grow the vector
// and before this body is removed.
PickBody* PickSpace::body(BodyHandle h) {
  return h == 0 || h > bodies_.size() || !bodies_[h - 1] ? nullptr : &*bodies_[h - 1];
}

std::optional<PickHit> PickSpace::cast(const PickQuery& q,
                                       const std::function<Mat4(std::uint32_t)>& global) const {
  std::optional<PickHit> best;
  const Vec3 dir = normalize(q.ray.direction);
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (!bodies_[i]) continue;
    const PickBody& b = *bodies_[i];
    if (!b.enabled || !(b.layer & q.mask) || (!q.tag.empty() && !b.has_tag(q.tag))) continue;
    const Mat4 to_world = global(b.node), to_local = inverse(to_world);
    // In local space the direction keeps the world length, so t converts back by the ratio.
    const Vec3 o = transform_point(to_local, q.ray.origin);
    const Vec3 far_point = transform_point(to_local, q.ray.origin + dir * q.max_distance);
    const float span = length(far_point - o);
    if (span <= 0.0f) continue;
    const Ray local{o, (far_point - o) * (1.0f / span)};
    // For a node scaled evenly by 2 and a max_distance of 100, span is 50 and scale is 2, so a
    // local t of 10 means 20 world units.
    const float scale = q.max_distance / span;  // world units per local unit along the ray
    float t = -1.0f;
    Vec3 normal{0, 1, 0};
    bool back = false;
    if (b.shape == PickBody::Shape::BOX) {
      const Aabb box = Aabb::of(b.offset - b.box_size * 0.5f, b.box_size);
      t = ray_box(local, box);
      if (t >= 0.0f) {
        // The face hit is the axis whose slab the point lies on.
        const Vec3 p = local.at(t) - box.center(), h = b.box_size * 0.5f;
        // Dividing by the half size makes the axes comparable. With half sizes 1, 2, 3 and a hit
        // at (1, 1.5, 0) the ratios are 1, 0.75, 0, so x wins although y is the larger coordinate.
        const float ax = std::fabs(p.x / h.x), ay = std::fabs(p.y / h.y), az = std::fabs(p.z / h.z);
        normal = ax >= ay && ax >= az ? Vec3{p.x < 0 ? -1.0f : 1.0f, 0, 0}
                 : ay >= az           ? Vec3{0, p.y < 0 ? -1.0f : 1.0f, 0}
                                      : Vec3{0, 0, p.z < 0 ? -1.0f : 1.0f};
      }
    } else if (b.triangles && ray_box(local, b.triangles->bounds) >= 0.0f) {
      const auto& c = b.triangles->corners;
      for (std::size_t k = 0; k + 2 < c.size(); k += 3) {
        bool is_back = false;
        const float tk = ray_triangle(local, c[k], c[k + 1], c[k + 2], q.back_faces, &is_back);
        // A negative t stands for no hit so far, so the first triangle hit is taken and later ones
        // must be nearer.
        if (tk >= 0.0f && (t < 0.0f || tk < t)) {
          t = tk;
          back = is_back;
          normal = normalize(cross(c[k + 1] - c[k], c[k + 2] - c[k]));
          if (is_back) normal = -normal;
        }
      }
    }
    if (t < 0.0f) continue;
    const float distance = t * scale;
    // At equal distances the body in the lower slot stays.
    if (distance > q.max_distance || (best && distance >= best->distance)) continue;
    PickHit hit;
    hit.handle = static_cast<std::uint32_t>(i + 1);
    hit.id = b.id;
    hit.node = b.node;
    hit.distance = distance;
    hit.point = q.ray.origin + dir * distance;
    // Normals go by the inverse transpose, so they stay upright under uneven scales.
    const float* m = to_local.m;
    hit.normal = normalize({m[0] * normal.x + m[1] * normal.y + m[2] * normal.z,
                            m[4] * normal.x + m[5] * normal.y + m[6] * normal.z,
                            m[8] * normal.x + m[9] * normal.y + m[10] * normal.z});
    hit.back_face = back;
    best = hit;
  }
  return best;
}

bool segment_hits(const TriangleMesh& mesh, const Mat4& transform, Vec3 a, Vec3 b, float* t) {
  const Mat4 to_local = inverse(transform);
  const Vec3 la = transform_point(to_local, a), lb = transform_point(to_local, b);
  const float len = length(lb - la);
  if (len <= 0.0f) return false;
  const Ray ray{la, (lb - la) * (1.0f / len)};
  const float tb = ray_box(ray, mesh.bounds);
  if (tb < 0.0f || tb > len) return false;
  float best = -1.0f;
  const auto& c = mesh.corners;
  for (std::size_t k = 0; k + 2 < c.size(); k += 3) {
    const float tk = ray_triangle(ray, c[k], c[k + 1], c[k + 2], true);
    if (tk >= 0.0f && tk <= len && (best < 0.0f || tk < best)) best = tk;
  }
  if (best < 0.0f) return false;
  // The transform is affine, so the local fraction equals the world one: a hit at 2 on a local
  // length of 8 gives 0.25. On a miss t is left untouched.
  if (t) *t = best / len;
  return true;
}

}  // namespace engine
