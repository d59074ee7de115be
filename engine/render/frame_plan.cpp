// Draw-list building: visible nodes become entries per pass, entries are sorted and equal
// opaque mesh + material runs merge into one instanced draw.
#include "engine/render/frame_plan.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/primitives.hpp"

namespace engine {

struct FramePlan::Entry {
  DrawProgram program;
  const Mesh* mesh;
  std::uint32_t surface;
  const Material* material;
  const MultiMesh* multimesh;
  NodeId node;
  TextureId texture;
  Color color;
  Color custom;
  int priority;
  float depth;
  bool transparent, depth_test;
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

void finish_pass(PassPlan& pass, std::vector<FramePlan::Entry>& entries, const World& world,
                 const std::vector<Mat4>& globals, bool shadow) {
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
              return a.depth < b.depth;
            });
  (void)world;
  for (std::size_t i = 0; i < entries.size();) {
    const FramePlan::Entry& e = entries[i];
    DrawItem item;
    item.program = e.program;
    item.mesh = e.mesh;
    item.surface = e.surface;
    item.material = e.material;
    item.texture = e.texture;
    item.depth_test = e.depth_test;
    item.priority = e.priority;
    item.depth = e.depth;
    std::size_t j = i + 1;
    if (e.multimesh) {
      item.multimesh = e.multimesh;
      item.node_transform = globals[e.node];
      item.instance_count = static_cast<std::uint32_t>(e.multimesh->drawn_count());
    } else {
      item.first_instance = static_cast<std::uint32_t>(pass.instances.size());
      // Sprites and labels carry per-object data, so they batch only in the material program.
      const bool batchable = e.program == DrawProgram::MATERIAL && !e.transparent;
      while (batchable && j < entries.size() && !entries[j].multimesh &&
             entries[j].transparent == e.transparent && entries[j].priority == e.priority &&
             entries[j].program == e.program && entries[j].material == e.material &&
             entries[j].mesh == e.mesh && entries[j].surface == e.surface)
        ++j;
      for (std::size_t k = i; k < j; ++k) {
        InstanceRecord rec;
        write_rows(globals[entries[k].node], rec.rows);
        rec.color = entries[k].color;
        rec.custom = entries[k].custom;
        pass.instances.push_back(rec);
      }
      item.instance_count = static_cast<std::uint32_t>(j - i);
    }
    pass.stats.objects += static_cast<int>(j - i);
    i = j;
    if (item.instance_count == 0) continue;
    const auto& surf = item.mesh->data().surfaces[item.surface];
    const std::uint64_t tris = surf.count / 3 * std::uint64_t(item.instance_count);
    for (const Material* m = item.material; m; m = shadow ? nullptr : m->next_pass.get()) {
      DrawItem pass_item = item;
      pass_item.material = m;
      pass.items.push_back(pass_item);
      pass.stats.draw_calls += 1;
      pass.stats.instances += static_cast<int>(item.instance_count);
      pass.stats.triangles += tris;
    }
  }
}

}  // namespace

void build_frame_plan(const World& world, const Camera& camera, float aspect, FramePlan& plan,
                      const PlanOptions& options) {
  const auto start = Clock::now();
  plan.color.clear();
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
      light_frustums[plan.shadow_count++] = f;
    }
  }

  Builder b{world, plan, plan.entries};
  auto& shadow_entries = plan.shadow_entries;
  for (auto& e : shadow_entries) e.clear();
  plan.entries.clear();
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
      } else {
        const std::uint32_t surfaces = static_cast<std::uint32_t>(mesh->surface_count());
        for (std::uint32_t s = 0; s < surfaces; ++s) {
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
          plan.entries.push_back(e);
        }
      }
    }
    if (casts && (n.kind == Node3D::Kind::MESH || n.kind == Node3D::Kind::MULTIMESH)) {
      for (int li = 0; li < plan.shadow_count; ++li) {
        if (!light_frustums[li].intersects(bounds)) continue;
        const std::uint32_t surfaces = static_cast<std::uint32_t>(mesh->surface_count());
        for (std::uint32_t s = 0; s < surfaces; ++s) {
          const Material* m = resolve(n, *mesh, s, mm);
          if (m->transparent()) continue;  // only opaque surfaces cast
          FramePlan::Entry e{};
          e.program = DrawProgram::MATERIAL;
          e.depth_test = true;
          e.node = id;
          e.mesh = mesh;
          e.multimesh = mm;
          e.surface = s;
          // The depth pass needs no material values, only the cull mode: share one per mode so
          // equal meshes batch across materials.
          static const Material cull_back, cull_none = [] {
            Material c;
            c.cull = CullMode::NONE;
            return c;
          }();
          e.material = m->cull == CullMode::BACK ? &cull_back : &cull_none;
          shadow_entries[li].push_back(e);
        }
      }
    }
  });
  finish_pass(plan.color, plan.entries, world, plan.globals, false);
  for (int li = 0; li < plan.shadow_count; ++li)
    finish_pass(plan.shadows[li].pass, shadow_entries[li], world, plan.globals, true);
  const double ms = ms_since(start);
  plan.color.stats.build_ms = ms;
  for (int li = 0; li < plan.shadow_count; ++li) plan.shadows[li].pass.stats.build_ms = ms;
}

}  // namespace engine
