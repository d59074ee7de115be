// Draw-list building: visible nodes become entries per pass, entries are sorted and equal
// opaque mesh + material runs (plain nodes and instance batches alike) merge into one
// instanced draw.
#include "engine/render/frame_plan.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/render/primitives.hpp"
#include "engine/render/shadow_blocks.hpp"

namespace engine {

struct FramePlan::Entry {
  DrawProgram program;
  const Mesh* mesh;
  std::uint32_t surface;
  std::uint32_t first_index, index_count;  // the parts in view; a count of 0: the whole surface
  std::uint32_t first_copy, copies;        // a batch's instances in view; 0 copies: all drawn
  // When the parts in view are not one run: `listed` of them from `first_listed` of the plan's
  // list (`copies` then counts their instances).
  std::uint32_t first_listed, listed;
  const Material* material;
  const MultiMesh* multimesh;
  NodeId node;
  TextureId texture;
  Color color;
  Color custom;
  int priority;
  float depth;
  bool transparent, depth_test;
  bool merged;       // drawn with an earlier entry of its run
  Aabb bounds;       // world bounds of a shadow caster
  int block;         // a shadow caster's block (-1: none), or the block an entry draws
  bool world_space;  // a block: its mesh is in world space
};

FramePlan::FramePlan() = default;
FramePlan::~FramePlan() = default;

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

const Mesh& unit_quad() {
  static const std::shared_ptr<Mesh> quad = [] {
    MeshData q = quad_mesh(1.0f, 1.0f);
    // Corner at the origin, so the sprite's size and offset place it (shader side).
    for (Vec3& p : q.positions) p = p + Vec3{0.5f, 0.5f, 0.0f};
    return Mesh::make(std::move(q));
  }();
  return *quad;
}

const Material& text_material() {
  static const Material m = [] {
    Material t;
    t.mode = ShadingMode::UNSHADED;
    t.blend = BlendMode::ALPHA;
    t.depth_write = false;
    t.cull = CullMode::NONE;
    return t;
  }();
  return m;
}

}  // namespace

const Material& default_material() {
  static const Material m;
  return m;
}

const Material& particle_material() {
  static const Material m = [] {
    Material p;
    p.mode = ShadingMode::UNSHADED;
    p.blend = BlendMode::ALPHA;
    p.depth_write = false;
    return p;
  }();
  return m;
}

void write_rows(const Mat4& m, float rows[12]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m.m[c * 4 + r];
}

void PassPlan::clear() {
  items.clear();
  instances.clear();
  stats = {};
}

Mat4 shadow_matrix(const DirectionalLight& light, const Camera& camera, float aspect, int map_size,
                   float* texel_world) {
  // The slice of the view the shadows cover, as eight world-space corners.
  const float near_d = camera.near_plane;
  const float far_d = std::min(camera.far_plane, std::max(near_d + 0.01f, light.max_distance));
  const Vec3 eye = camera.position, f = camera_forward(camera);
  const Vec3 r = camera_right(camera), u = camera_up(camera);
  Vec3 corners[8];
  for (int i = 0; i < 2; ++i) {
    const float d = i == 0 ? near_d : far_d;
    float h;
    if (camera.projection == Camera::Projection::ORTHOGRAPHIC) {
      h = camera.ortho_height * 0.5f;
    } else {
      h = d * std::tan(camera.fov_y_degrees * 3.14159265f / 360.0f);
    }
    const float w = h * aspect;
    for (int k = 0; k < 4; ++k) {
      const float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f;
      corners[i * 4 + k] = eye + f * d + r * (w * sx) + u * (h * sy);
    }
  }
  Camera lc;
  lc.position = {0, 0, 0};
  lc.target = normalize(light.direction);
  lc.up = std::fabs(lc.target.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  const Mat4 lv = view_matrix(lc);
  Aabb box;
  for (const Vec3& c : corners) box.add(transform_point(lv, c));
  // Snap the box to whole texels so the shadows do not crawl while the camera pans.
  const float size = std::max(box.max.x - box.min.x, box.max.y - box.min.y) + 0.001f;
  const float texel = size / std::max(1, map_size);
  const float cx = std::floor(box.center().x / texel) * texel;
  const float cy = std::floor(box.center().y / texel) * texel;
  const float hs = size * 0.5f;
  lc.projection = Camera::Projection::ORTHOGRAPHIC;
  // View space looks down -z: near is the box's highest z, pulled back towards the light.
  const float near_z = -box.max.z - light.pancake, far_z = -box.min.z;
  Mat4 proj;
  const float l = cx - hs, rr = cx + hs, b = cy - hs, t = cy + hs;
  proj.m[0] = 2.0f / (rr - l);
  proj.m[5] = 2.0f / (t - b);
  proj.m[10] = -2.0f / (far_z - near_z);
  proj.m[12] = -(rr + l) / (rr - l);
  proj.m[13] = -(t + b) / (t - b);
  proj.m[14] = -(far_z + near_z) / (far_z - near_z);
  if (texel_world) *texel_world = texel;
  return multiply(proj, lv);
}

namespace {

struct Builder {
  const World& world;
  FramePlan& plan;
  std::vector<FramePlan::Entry>& entries;

  // Global transform and visibility of every node, each computed once.
  const Mat4& global(NodeId id, bool& visible) {
    std::uint8_t& st = plan.global_state[id];
    if (st >= 2) {
      visible = st == 2;
      return plan.globals[id];
    }
    const Node3D* n = world.node(id);
    bool parent_visible = true;
    if (n->parent) {
      const Mat4& p = global(n->parent, parent_visible);
      plan.globals[id] = multiply(p, n->transform);
    } else {
      plan.globals[id] = n->transform;
    }
    visible = parent_visible && n->visible;
    st = visible ? 2 : 3;
    return plan.globals[id];
  }
};

// The depth pass's two materials: culling back faces, or none.
const Material& cull_back() {
  static const Material m;
  return m;
}
const Material& cull_none() {
  static const Material m = [] {
    Material c;
    c.cull = CullMode::NONE;
    return c;
  }();
  return m;
}

const Material* resolve(const Node3D& n, const Mesh& mesh, std::uint32_t surface,
                        const MultiMesh* mm) {
  if (n.material_override) return n.material_override.get();
  if (surface < n.surface_overrides.size() && n.surface_overrides[surface])
    return n.surface_overrides[surface].get();
  if (mm && mm->material) return mm->material.get();
  const auto& s = mesh.data().surfaces;
  if (surface < s.size() && s[surface].material) return s[surface].material.get();
  return &default_material();
}

// Where a shadowed light's shadows go: its direction and how far around a point its filter reads.
struct ShadowReach {
  Vec3 direction;
  float margin = 0.0f;
};

// Whether a caster's shadow can fall on anything the camera sees: the caster's box (grown by the
// filter's reach) swept along the light, until it has passed the light box's far plane, must
// at some point of the sweep meet both the view and the box around every surface the colour
// pass shades. A caster beside or behind the view, or one whose shadow goes under the ground
// before it reaches the view, throws it where no one looks. Conservative: at each point of the
// sweep the box is tested plane by plane, as Frustum::intersects does.
bool reaches_view(const Frustum& view, const Aabb& receivers, const Frustum& light_box,
                  const ShadowReach& light, const Aabb& bounds) {
  if (receivers.empty()) return false;
  const Vec3 d = light.direction;
  const Vec3 grow{light.margin, light.margin, light.margin};
  const Aabb box{bounds.min - grow, bounds.max + grow};
  // Signed distance of the box corner furthest along the plane's normal.
  const auto furthest = [&](const float* p) {
    const float x = p[0] >= 0 ? box.max.x : box.min.x;
    const float y = p[1] >= 0 ? box.max.y : box.min.y;
    const float z = p[2] >= 0 ? box.max.z : box.min.z;
    return p[0] * x + p[1] * y + p[2] * z + p[3];
  };
  const auto rate = [&](const float* p) { return p[0] * d.x + p[1] * d.y + p[2] * d.z; };
  // How far the box travels along the light before it is wholly beyond the far plane.
  const float* far_plane = light_box.planes[5];
  const float closing = -rate(far_plane);
  if (closing <= 1e-6f) return true;
  // The part [from, to] of the sweep where the box is inside every plane so far.
  float from = 0.0f, to = std::max(0.0f, furthest(far_plane)) / closing;
  const auto keep_inside = [&](const float* p) {
    const float f = furthest(p), r = rate(p);
    if (r > 1e-6f)
      from = std::max(from, -f / r);
    else if (r < -1e-6f)
      to = std::min(to, f / -r);
    else if (f < 0.0f)
      to = -1.0f;
    return from <= to;
  };
  for (const auto& p : view.planes)
    if (!keep_inside(p)) return false;
  const Vec3 lo = receivers.min, hi = receivers.max;
  const float sides[6][4] = {{1, 0, 0, -lo.x}, {-1, 0, 0, hi.x}, {0, 1, 0, -lo.y},
                             {0, -1, 0, hi.y}, {0, 0, 1, -lo.z}, {0, 0, -1, hi.z}};
  for (const auto& p : sides)
    if (!keep_inside(p)) return false;
  return true;
}

// The runs of a surface's parts in view, each drawn on its own: the parts in view that follow
// each other make one run, and past MAX_RUNS the two runs with the fewest parts out of view
// between them join. Answers how many; none when no part is in view; a surface without parts is
// one run of count 0 (all of it).
constexpr int MAX_RUNS = 4;
struct IndexRun {
  std::uint32_t first = 0, count = 0;
};
int runs_in_view(const MeshSurface& surface, const Mat4& global, const Frustum& view,
                 std::array<IndexRun, MAX_RUNS>& out) {
  if (surface.parts.empty()) {
    out[0] = {};
    return 1;
  }
  thread_local std::vector<IndexRun> runs;
  runs.clear();
  for (const MeshPart& p : surface.parts) {
    if (!view.intersects(transform_aabb(global, p.bounds))) continue;
    if (!runs.empty() && runs.back().first + runs.back().count == p.first)
      runs.back().count += p.count;
    else
      runs.push_back({p.first, p.count});
  }
  while (runs.size() > std::size_t(MAX_RUNS)) {
    std::size_t join = 0;
    std::uint32_t smallest = UINT32_MAX;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
      const std::uint32_t gap = runs[i + 1].first - (runs[i].first + runs[i].count);
      if (gap < smallest) smallest = gap, join = i;
    }
    runs[join].count = runs[join + 1].first + runs[join + 1].count - runs[join].first;
    runs.erase(runs.begin() + std::ptrdiff_t(join) + 1);
  }
  std::copy(runs.begin(), runs.end(), out.begin());
  return int(runs.size());
}

// The copies of a batch's parts in view: one run from the first to the last when they follow
// each other, else each part in view listed in `list` (0 copies: the batch has no parts or draws
// fewer than all, so every drawn copy); false when no part is in view.
bool copies_in_view(const MultiMesh& mm, const Mat4& global, const Frustum& view,
                    std::vector<std::uint32_t>& list, FramePlan::Entry& e) {
  e.first_copy = e.copies = e.first_listed = e.listed = 0;
  const std::vector<MeshPart>& parts = mm.parts();
  if (parts.empty() || mm.drawn_count() != mm.capacity()) return true;
  const std::size_t start = list.size();
  std::uint32_t copies = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!view.intersects(transform_aabb(global, parts[i].bounds))) continue;
    list.push_back(std::uint32_t(i));
    copies += parts[i].count;
  }
  if (list.size() == start) return false;
  const MeshPart& first = parts[list[start]];
  const MeshPart& last = parts[list.back()];
  if (list.back() - list[start] + 1 == list.size() - start) {
    e.first_copy = first.first;
    e.copies = last.first + last.count - first.first;
    list.resize(start);
  } else {
    e.first_listed = std::uint32_t(start);
    e.listed = std::uint32_t(list.size() - start);
    e.copies = copies;
  }
  return true;
}

// Whether two sorted entries draw alike: everything but the node and its transform equal.
bool same_draw(const FramePlan::Entry& a, const FramePlan::Entry& b) {
  return a.transparent == b.transparent && a.priority == b.priority && a.program == b.program &&
         a.material == b.material && a.mesh == b.mesh && a.surface == b.surface &&
         a.first_index == b.first_index && a.index_count == b.index_count &&
         a.depth_test == b.depth_test;
}

// The transform an entry's instance records are relative to: an instance batch's records sit in
// its node's space; a plain node's record is its whole transform.
const Mat4& basis_of(const FramePlan::Entry& e, const std::vector<Mat4>& globals) {
  static const Mat4 identity;
  return e.multimesh && !e.world_space ? globals[e.node] : identity;
}

bool same_matrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

std::uint32_t drawn_instances(const FramePlan::Entry& e) {
  if (!e.multimesh) return 1u;
  return e.copies > 0 ? e.copies : static_cast<std::uint32_t>(e.multimesh->drawn_count());
}

void append_copies(PassPlan& pass, const MultiMesh& mm, int first, int end) {
  for (int i = first; i < end; ++i) {
    InstanceRecord& rec = pass.instances.emplace_back();
    write_rows(mm.transforms()[std::size_t(i)], rec.rows);
    rec.color = mm.colors()[std::size_t(i)];
    rec.custom = mm.custom()[std::size_t(i)];
  }
}

void append_records(PassPlan& pass, const FramePlan::Entry& e, const std::vector<Mat4>& globals,
                    const std::vector<std::uint32_t>& listed) {
  if (!e.multimesh) {
    InstanceRecord& rec = pass.instances.emplace_back();
    write_rows(e.world_space ? Mat4{} : globals[e.node], rec.rows);
    rec.color = e.color;
    rec.custom = e.custom;
    return;
  }
  const MultiMesh& mm = *e.multimesh;
  if (e.listed > 0) {
    for (std::uint32_t k = e.first_listed; k < e.first_listed + e.listed; ++k) {
      const MeshPart& part = mm.parts()[listed[k]];
      append_copies(pass, mm, int(part.first), int(part.first + part.count));
    }
    return;
  }
  append_copies(pass, mm, int(e.first_copy), int(e.first_copy + drawn_instances(e)));
}

// An item and its next passes. A blended next pass of an opaque surface (a veil over an opening)
// goes to `late`, drawn once every opaque surface is: it writes no depth, so an opaque surface
// drawn after it would paint over it wherever the surface lies behind.
void add_item(PassPlan& pass, const DrawItem& item, bool shadow, std::vector<DrawItem>& late) {
  if (item.instance_count == 0) return;
  const auto& surf = item.mesh->data().surfaces[item.surface];
  const std::uint32_t indices = item.index_count > 0 ? item.index_count : surf.count;
  const std::uint64_t tris = indices / 3 * std::uint64_t(item.instance_count);
  for (const Material* m = item.material; m; m = shadow ? nullptr : m->next_pass.get()) {
    DrawItem pass_item = item;
    pass_item.material = m;
    if (m != item.material && m->transparent() && !item.material->transparent())
      late.push_back(pass_item);
    else
      pass.items.push_back(pass_item);
    pass.stats.draw_calls += 1;
    pass.stats.instances += static_cast<int>(item.instance_count);
    pass.stats.triangles += tris;
  }
}

void finish_pass(PassPlan& pass, std::vector<FramePlan::Entry>& entries,
                 const std::vector<Mat4>& globals, const std::vector<std::uint32_t>& listed,
                 bool shadow) {
  // Opaque first, by priority then material, mesh and surface so equal runs touch; transparent
  // after, by priority then far to near.
  std::sort(entries.begin(), entries.end(),
            [](const FramePlan::Entry& a, const FramePlan::Entry& b) {
              if (a.transparent != b.transparent) return !a.transparent;
              if (a.priority != b.priority) return a.priority < b.priority;
              if (a.transparent) return a.depth > b.depth;
              if (a.program != b.program) return a.program < b.program;
              if (a.material != b.material) return a.material < b.material;
              if (a.mesh != b.mesh) return a.mesh < b.mesh;
              if (a.surface != b.surface) return a.surface < b.surface;
              if (a.first_index != b.first_index) return a.first_index < b.first_index;
              if (a.index_count != b.index_count) return a.index_count < b.index_count;
              return a.depth < b.depth;
            });
  thread_local std::vector<DrawItem> late;
  late.clear();
  const auto draw_late = [&pass] {
    pass.items.insert(pass.items.end(), late.begin(), late.end());
    late.clear();
  };
  for (std::size_t i = 0; i < entries.size();) {
    const FramePlan::Entry& e = entries[i];
    if (e.transparent) draw_late();
    // Sprites and labels carry per-object data and transparent surfaces keep their far-to-near
    // order: opaque material surfaces batch, and blended ones only with the copies right behind
    // them in that order and in the same space, as one instanced draw whose instances keep it, so
    // they blend exactly as apart (a volley's wakes cost one call). A next pass would then come
    // after all of them instead of after each, so those stay apart.
    std::size_t j = i + 1;
    if (e.program == DrawProgram::MATERIAL && !e.transparent)
      while (j < entries.size() && same_draw(entries[j], e)) ++j;
    if (e.program == DrawProgram::MATERIAL && e.transparent && !e.material->next_pass)
      while (j < entries.size() && same_draw(entries[j], e) &&
             same_matrix(basis_of(entries[j], globals), basis_of(e, globals)))
        ++j;
    // The run [i, j) draws alike; each transform the records are relative to makes one draw of
    // every visible node and batch in it, a lone batch from its own buffer, the rest from the
    // pass's instance stream.
    for (std::size_t k = i; k < j; ++k) {
      if (entries[k].merged) continue;
      const Mat4& basis = basis_of(entries[k], globals);
      std::size_t members = 1;
      std::uint32_t count = drawn_instances(entries[k]);
      for (std::size_t m = k + 1; m < j; ++m) {
        if (entries[m].merged || !same_matrix(basis_of(entries[m], globals), basis)) continue;
        ++members, count += drawn_instances(entries[m]);
      }
      DrawItem item;
      item.program = e.program;
      item.mesh = e.mesh;
      item.surface = e.surface;
      item.first_index = e.first_index;
      item.index_count = e.index_count;
      item.material = e.material;
      item.texture = entries[k].texture;
      item.depth_test = e.depth_test;
      item.priority = e.priority;
      item.depth = entries[k].depth;
      item.node_transform = basis;
      item.instance_count = count;
      // A lone batch draws from its own buffer unless its copies in view are scattered.
      if (members == 1 && entries[k].multimesh && entries[k].listed == 0) {
        item.multimesh = entries[k].multimesh;
        item.first_instance = entries[k].first_copy;
      } else {
        item.first_instance = static_cast<std::uint32_t>(pass.instances.size());
        // Grown by doubling: an exact reserve would copy the whole stream for every draw.
        const std::size_t needed = pass.instances.size() + count;
        if (needed > pass.instances.capacity())
          pass.instances.reserve(std::max(needed, pass.instances.capacity() * 2));
        append_records(pass, entries[k], globals, listed);
        for (std::size_t m = k + 1; m < j && members > 1; ++m) {
          if (entries[m].merged || !same_matrix(basis_of(entries[m], globals), basis)) continue;
          append_records(pass, entries[m], globals, listed);
          entries[m].merged = true;
        }
      }
      pass.stats.objects += static_cast<int>(members);
      add_item(pass, item, shadow, late);
    }
    i = j;
  }
  draw_late();
}

}  // namespace

void build_frame_plan(const World& world, const Camera& camera, float aspect, FramePlan& plan,
                      const PlanOptions& options) {
  const auto start = Clock::now();
  plan.color.clear();
  plan.listed_parts.clear();
  for (auto& s : plan.shadows) s.pass.clear(), s.light = -1;
  plan.shadow_count = 0;
  const std::size_t cap = world.capacity_end();
  plan.globals.resize(cap);
  plan.global_state.assign(cap, 0);

  plan.color.view = view_matrix(camera);
  plan.color.projection = projection_matrix(camera, aspect);
  plan.color.eye = camera.position;
  const Frustum view_frustum = Frustum::from(multiply(plan.color.projection, plan.color.view));
  const Vec3 forward = camera_forward(camera);

  Frustum light_frustums[MAX_SHADOWED_LIGHTS];
  ShadowReach reach[MAX_SHADOWED_LIGHTS];
  if (options.shadows) {
    for (std::size_t i = 0; i < world.lights.size() && plan.shadow_count < MAX_SHADOWED_LIGHTS;
         ++i) {
      const DirectionalLight& l = world.lights[i];
      if (!l.enabled || !l.shadows || l.energy <= 0.0f) continue;
      ShadowPlan& s = plan.shadows[plan.shadow_count];
      s.light = static_cast<int>(i);
      s.pass.view = Mat4{};
      s.light_view_projection =
          shadow_matrix(l, camera, aspect, options.shadow_map_size, &s.texel_world);
      s.pass.projection = s.light_view_projection;
      Frustum f = Frustum::from(s.light_view_projection);
      // No near plane: casters between the light and the box still throw their shadow in.
      f.planes[4][0] = f.planes[4][1] = f.planes[4][2] = 0.0f;
      f.planes[4][3] = 1.0f;
      // The shadow filter reads a texel or so around the point, moved along the normal first.
      reach[plan.shadow_count] = {normalize(l.direction),
                                  (std::fabs(l.normal_bias) + 3.0f) * s.texel_world};
      light_frustums[plan.shadow_count++] = f;
    }
  }

  // Each world its own blocks: a frame may draw more than one (the atlas and the village).
  ShadowBlocks* blocks = nullptr;
  for (auto& [w, b] : plan.blocks)
    if (w == &world) blocks = b.get();
  if (!blocks) {
    if (plan.blocks.size() >= 4) plan.blocks.erase(plan.blocks.begin());
    blocks = plan.blocks.emplace_back(&world, std::make_unique<ShadowBlocks>()).second.get();
  }
  blocks->begin(world);
  Builder b{world, plan, plan.entries};
  auto& shadow_entries = plan.shadow_entries;
  for (auto& e : shadow_entries) e.clear();
  plan.entries.clear();
  // Everything the material programs draw in colour may be shadowed; sprites, labels and
  // particles are not.
  Aabb receivers;
  FontLibrary& label_fonts = options.fonts ? *options.fonts : fonts();
  world.each([&](NodeId id, const Node3D& n) {
    if (n.kind == Node3D::Kind::EMPTY) return;
    bool visible = true;
    const Mat4& g = b.global(id, visible);
    if (!visible) return;
    const bool in_color = (n.layers & camera.cull_mask) && n.shadow != ShadowCasting::SHADOWS_ONLY;
    const bool casts = n.shadow != ShadowCasting::OFF && plan.shadow_count > 0;
    if (!in_color && !casts) return;

    const Mesh* mesh = nullptr;
    const MultiMesh* mm = nullptr;
    Aabb local;
    switch (n.kind) {
      case Node3D::Kind::MESH:
        mesh = n.mesh.get();
        if (mesh) local = mesh->bounds();
        break;
      case Node3D::Kind::MULTIMESH:
        mm = n.multimesh.get();
        if (mm && mm->mesh && mm->drawn_count() > 0) mesh = mm->mesh.get(), local = mm->bounds();
        break;
      case Node3D::Kind::PARTICLES:
        mm = n.burst ? n.burst->instances().get() : nullptr;
        if (mm && mm->mesh && mm->drawn_count() > 0) mesh = mm->mesh.get(), local = mm->bounds();
        break;
      case Node3D::Kind::SPRITE: {
        mesh = &unit_quad();
        const Sprite& s = n.sprite;
        const float w = s.texture_width * s.pixel_size, h = s.texture_height * s.pixel_size;
        const float r = std::sqrt(w * w + h * h) +
                        (std::fabs(s.offset.x) + std::fabs(s.offset.y)) * s.pixel_size;
        local = Aabb::of({-r, -r, -r}, {2 * r, 2 * r, 2 * r});
        break;
      }
      case Node3D::Kind::LABEL:
        refresh_label(n.label, label_fonts);
        mesh = n.label.cache.get();
        if (mesh) {
          const float r = length(mesh->bounds().size());
          local = Aabb::of({-r, -r, -r}, {2 * r, 2 * r, 2 * r});
        }
        break;
      case Node3D::Kind::EMPTY:
        break;
    }
    if (!mesh) return;
    const Aabb bounds = transform_aabb(g, local);
    const float depth = dot(bounds.center() - camera.position, forward);

    if (in_color && view_frustum.intersects(bounds)) {
      FramePlan::Entry e{};
      e.color = WHITE;
      e.node = id;
      e.mesh = mesh;
      e.multimesh = mm;
      e.depth = depth;
      e.depth_test = true;
      if (n.kind == Node3D::Kind::SPRITE) {
        const Sprite& s = n.sprite;
        e.program = DrawProgram::SPRITE;
        e.material = &text_material();
        e.texture = s.texture;
        e.color = s.modulate;
        const float w = s.texture_width * s.pixel_size, h = s.texture_height * s.pixel_size;
        const float ox = s.offset.x * s.pixel_size - (s.centered ? w * 0.5f : 0.0f);
        const float oy = s.offset.y * s.pixel_size - (s.centered ? h * 0.5f : 0.0f);
        e.custom = {w, h, ox, oy};
        e.depth_test = s.depth_test;
        e.transparent = true;
        e.priority = n.render_priority;
        plan.entries.push_back(e);
      } else if (n.kind == Node3D::Kind::LABEL) {
        e.program = DrawProgram::TEXT;
        e.material = &text_material();
        e.custom = {n.label.billboard ? 1.0f : 0.0f, 0, 0, 0};
        e.depth_test = n.label.depth_test;
        e.transparent = true;
        e.priority = n.render_priority;
        plan.entries.push_back(e);
      } else if (n.kind != Node3D::Kind::MULTIMESH ||
                 copies_in_view(*mm, g, view_frustum, plan.listed_parts, e)) {
        const std::uint32_t surfaces = static_cast<std::uint32_t>(mesh->surface_count());
        for (std::uint32_t s = 0; s < surfaces; ++s) {
          std::array<IndexRun, MAX_RUNS> runs;
          const int run_count =
              n.kind == Node3D::Kind::MESH
                  ? runs_in_view(mesh->data().surfaces[s], g, view_frustum, runs)
                  : (runs[0] = {}, 1);
          const Material* m = resolve(n, *mesh, s, mm);
          if (n.kind == Node3D::Kind::PARTICLES && !n.burst->emitter().material)
            m = &particle_material();
          e.program = n.kind == Node3D::Kind::PARTICLES && m == &particle_material()
                          ? DrawProgram::PARTICLE
                          : DrawProgram::MATERIAL;
          e.surface = s;
          e.material = m;
          e.transparent = m->transparent();
          e.priority = m->render_priority + n.render_priority;
          if (run_count > 0 && e.program == DrawProgram::MATERIAL) receivers.add(bounds);
          for (int r = 0; r < run_count; ++r) {
            e.first_index = runs[std::size_t(r)].first;
            e.index_count = runs[std::size_t(r)].count;
            plan.entries.push_back(e);
            if (n.material_overlay && e.program == DrawProgram::MATERIAL) {
              FramePlan::Entry over = e;
              over.material = n.material_overlay.get();
              over.transparent = true;
              over.priority = over.material->render_priority + n.render_priority;
              plan.entries.push_back(over);
            }
          }
        }
      }
    }
    if (casts && (n.kind == Node3D::Kind::MESH || n.kind == Node3D::Kind::MULTIMESH)) {
      const std::uint32_t surfaces = static_cast<std::uint32_t>(mesh->surface_count());
      for (std::uint32_t s = 0; s < surfaces; ++s) {
        const Material* m = resolve(n, *mesh, s, mm);
        if (m->transparent()) continue;  // only opaque surfaces cast
        // The depth pass needs no material values, only the cull mode: share one per mode so
        // equal meshes batch across materials.
        const Material* depth_material = m->cull == CullMode::BACK ? &cull_back() : &cull_none();
        // Every caster joins its block, seen or not, so panning leaves the blocks as they are.
        const int block = blocks->note(id, *mesh, s, mm, g, bounds, depth_material == &cull_none());
        for (int li = 0; li < plan.shadow_count; ++li) {
          if (!light_frustums[li].intersects(bounds)) continue;
          FramePlan::Entry e{};
          e.program = DrawProgram::MATERIAL;
          e.depth_test = true;
          e.node = id;
          e.mesh = mesh;
          e.multimesh = mm;
          e.surface = s;
          e.bounds = bounds;
          e.block = block;
          e.material = depth_material;
          shadow_entries[li].push_back(e);
        }
      }
    }
  });
  finish_pass(plan.color, plan.entries, plan.globals, plan.listed_parts, false);
  for (int li = 0; li < plan.shadow_count; ++li) {
    std::erase_if(shadow_entries[li], [&](const FramePlan::Entry& e) {
      return !reaches_view(view_frustum, receivers, light_frustums[li], reach[li], e.bounds);
    });
    for (const FramePlan::Entry& e : shadow_entries[li]) blocks->want(e.block);
  }
  blocks->finish();
  for (int li = 0; li < plan.shadow_count; ++li) {
    auto& casters = shadow_entries[li];
    // A merged block is drawn in one piece when any of its members casts into the view.
    auto& used = plan.blocks_used;
    used.clear();
    std::erase_if(casters, [&](const FramePlan::Entry& e) {
      if (!blocks->ready(e.block)) return false;
      used.push_back(e.block);
      return true;
    });
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (int block : used) {
      FramePlan::Entry e{};
      e.program = DrawProgram::MATERIAL;
      e.depth_test = true;
      e.mesh = blocks->mesh(block);
      e.material = blocks->two_sided(block) ? &cull_none() : &cull_back();
      e.block = block;
      e.world_space = true;
      casters.push_back(e);
    }
  }
  for (int li = 0; li < plan.shadow_count; ++li)
    finish_pass(plan.shadows[li].pass, shadow_entries[li], plan.globals, plan.listed_parts, true);
  const double ms = ms_since(start);
  plan.color.stats.build_ms = ms;
  for (int li = 0; li < plan.shadow_count; ++li) plan.shadows[li].pass.stats.build_ms = ms;
}

}  // namespace engine
