// The defeat dissolve: repaint every surface of the figure, then shake and break it up.
#include "game/vellmar/models/view/defeat.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar::view::defeat {

namespace {

// Replaces the materials of a figure and its descendants with dissolving ones, then animates and
// frees it. The entry point, play, gathers the nodes, builds one material per surface from what
// that surface shows now, and hands the world a callback that holds those materials. On each call
// the callback derives both the sideways offset and the break-up from the same t, and writes the
// latter to the parameter named here.
constexpr const char* PROGRESS = "progress";

// The material a surface shows now: the node's whole override, its own override, the mesh's.
const engine::Material& shown(const engine::Node3D& n, std::size_t surface) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const engine::Material plain;
  if (n.material_override) return *n.material_override;
  if (surface < n.surface_overrides.size() && n.surface_overrides[surface])
    return *n.surface_overrides[surface];
  const auto& surfaces = n.mesh->data().surfaces;
  if (surface < surfaces.size() && surfaces[surface].material) return *surfaces[surface].material;
  return plain;
}

// Climbs from every node in the world towards its root and keeps those that meet id on the way, so
// the figure itself is included. A missing parent ends the climb.
void collect(engine::World& world, engine::NodeId id, std::vector<engine::NodeId>& out) {
  world.each([&](engine::NodeId n, const engine::Node3D&) {
    for (engine::NodeId up = n; up != 0;) {
      if (up == id) {
        out.push_back(n);
        return;
      }
      const engine::Node3D* node = world.node(up);
      up = node ? node->parent : 0;
    }
  });
}

}  // namespace

// Four full sine periods fit into t from 0 to 1. The first peak, at t = 1/16, is 0.085 * 0.9375,
// about 0.08 units; the factor 1 - t brings the swing to zero at the end.
float sway(float t) {
  return float(std::sin(8.0 * std::numbers::pi * double(t))) * 0.085f * (1.0f - t);
}

// The curve eases in and out between its edges: at t = 0.59, midway between 0.18 and 1, it gives
// 0.5.
float progress(float t) { return float(land_math::smoothstep(0.18f, 1.0f, t)); }

std::shared_ptr<engine::Material> dissolve_material(const engine::Material& old,
                                                    const engine::Aabb& bounds,
                                                    engine::ShaderId dissolve_program) {
  std::shared_ptr<engine::Material> m;
  // Having the parameter is the test for a program that can dissolve by itself. The copy keeps its
  // other settings, and its progress is reset to 0 below.
  if (old.mode == engine::ShadingMode::SHADER && old.params.contains(PROGRESS)) {
    m = std::make_shared<engine::Material>(old);  // an animal paint dissolves by itself
  } else {
    m = std::make_shared<engine::Material>();
    m->mode = engine::ShadingMode::SHADER;
    m->shader = dissolve_program;
    m->cull = old.cull;
    const bool plain = old.mode != engine::ShadingMode::SHADER;
    // Other programs (the kit's) colour by vertex: keep that.
    m->set("tint", engine::ShaderParam::vec4(plain ? old.albedo : engine::WHITE));
    const bool by_vertex = !plain || old.albedo_source == engine::AlbedoSource::VERTEX_COLOR;
    m->set("use_vertex_color", engine::ShaderParam::real(by_vertex ? 1.0f : 0.0f));
    const bool skinned = plain && old.albedo_source == engine::AlbedoSource::TEXTURE &&
                         old.albedo_texture != 0;
    m->set("has_skin", engine::ShaderParam::real(skinned ? 1.0f : 0.0f));
    if (skinned) m->textures["skin"] = old.albedo_texture;
  }
  const engine::Vec3 d = bounds.empty() ? engine::Vec3{} : bounds.max - bounds.min;
  // The cell size follows the mesh's own diagonal, so small and large meshes break into a similar
  // number of cells. A diagonal of 2.6 gives cells of 0.05 and a scale of 20. The lower limit
  // prevents a division by zero for empty or point-sized bounds.
  const float cell = std::max(0.0001f, engine::length(d) / CELLS_ALONG_DIAGONAL);
  m->set("cell_scale", engine::ShaderParam::vec3({1.0f / cell, 1.0f / cell, 1.0f / cell}));
  m->set(PROGRESS, engine::ShaderParam::real(0.0f));
  return m;
}

void play(engine::World& world, engine::NodeId figure, ModelMaterials& materials) {
  engine::Node3D* root = world.node(figure);
  if (!root) return;
  MaterialDescription program;
  program.shader = "dissolve";
  program.shared = false;
  const auto made = materials.material(program);
  // Only the program id is taken from this material. If none was made the id is 0, and the figure
  // is still animated and freed.
  const engine::ShaderId dissolve = made ? made->shader : 0;

  std::vector<engine::NodeId> nodes;
  collect(world, figure, nodes);
  std::vector<std::shared_ptr<engine::Material>> paints;
  for (engine::NodeId id : nodes) {
    engine::Node3D* n = world.node(id);
    if (!n || n->kind != engine::Node3D::Kind::MESH || !n->mesh) continue;
    // A mesh without a surface list draws everything as one surface.
    const std::size_t count = std::max<std::size_t>(1, n->mesh->data().surfaces.size());
    // Built apart from the node's own list, because shown still reads the old overrides while the
    // loop runs.
    std::vector<std::shared_ptr<const engine::Material>> overrides(count);
    for (std::size_t s = 0; s < count; ++s) {
      auto m = dissolve_material(shown(*n, s), n->mesh->bounds(), dissolve);
      paints.push_back(m);
      overrides[s] = m;
    }
    n->surface_overrides = std::move(overrides);
    // The whole-node override takes precedence over the surface ones, so it has to be cleared for
    // the new materials to show. This comes after the loop, which may still need it as the source.
    n->material_override.reset();
  }
  // The sway runs along the parent's x axis: it moves the figure's local transform.
  const engine::Mat4 start = root->transform;
  // The callback keeps the materials alive through its copy of paints. Each offset is applied to
  // the saved start transform, not to the previous one, so the shakes do not add up.
  world.animate_and_free(figure, SECONDS, [figure, start, paints](engine::World& w, float t) {
    w.set_transform(figure, engine::multiply(engine::translation({sway(t), 0.0f, 0.0f}), start));
    for (const auto& p : paints) p->set(PROGRESS, engine::ShaderParam::real(progress(t)));
  });
}

}  // namespace vellmar::view::defeat
