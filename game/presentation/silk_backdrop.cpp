// The silk backdrop element and its drawing with the packaged shader over a full-target quad.
#include "game/presentation/silk_backdrop.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas_layer.hpp"

namespace game {

// Keeps the backdrop's place in the scene apart from its painting. The element fills its parent,
// ignores the mouse, and only holds a material pointer it doesn't own, so the material must
// outlive it. shown_in finds the material through the group the constructor joins, and
// draw_silk_backdrop paints a material with a shader and quad cached in one static record.
SilkBackdrop::SilkBackdrop(const SilkMaterial* material)
    : Control("SilkBackdrop"), material_(material) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  add_to_group("silk_backdrop");
}

const SilkMaterial* SilkBackdrop::shown_in(const engine::SceneTree& tree) {
  for (engine::Node* n : tree.nodes_in_group("silk_backdrop")) {
    // Skips backdrops with no material, hidden ones, and those whose direct parent is a hidden
    // layer; the first one left in group order wins.
    auto* silk = dynamic_cast<SilkBackdrop*>(n);
    if (!silk || !silk->material() || !silk->visible()) continue;
    auto* layer = dynamic_cast<engine::ui::CanvasLayer*>(silk->parent());
    if (layer && !layer->visible()) continue;
    return silk->material();
  }
  return nullptr;
}

namespace {

struct SilkGpu {
  engine::Renderer* renderer = nullptr;
  engine::ShaderId shader = 0;
  engine::MeshId mesh = 0;
  bool failed = false;
};

SilkGpu& gpu() {
  static SilkGpu g;
  return g;
}

bool prepare(engine::Renderer& renderer) {
  SilkGpu& g = gpu();
  // A different renderer starts a blank record, because shader and mesh ids belong to the renderer
  // that made them. This also clears an earlier failure, so the new renderer gets its own attempt.
  if (g.renderer != &renderer) g = SilkGpu{&renderer};
  if (g.failed) return false;
  if (g.shader) return true;
  const std::string base = SilkMaterial::SHADER;
  std::string vertex, fragment, why;
  if (engine::read_resource(base + ".vert", vertex) != engine::Error::OK ||
      engine::read_resource(base + ".frag", fragment) != engine::Error::OK) {
    engine::log_error("SILK_SHADER " + base + ": cannot read the shader");
    // Remembered so that later frames return false at once instead of reading the files and
    // logging again.
    g.failed = true;
    return false;
  }
  g.shader = renderer.create_shader(vertex, fragment, &why);
  if (!g.shader) {
    engine::log_error("SILK_SHADER " + base + ": " + why);
    g.failed = true;
    return false;
  }
  // Two triangles over the whole target, in clip space (the vertex shader passes them through).
  engine::MeshData quad;
  quad.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  g.mesh = renderer.create_mesh(quad);
  return true;
}

}  // namespace

bool draw_silk_backdrop(engine::Renderer& renderer, const SilkMaterial& material) {
  if (!prepare(renderer)) return false;
  engine::Material m;
  m.shader = gpu().shader;
  m.params["safe_uv"] = engine::ShaderParam::vec4(
      {material.safe_uv.x, material.safe_uv.y, material.safe_uv.z, material.safe_uv.w});
  // The quad is already in clip space, so the default camera and zero translation don't place it.
  renderer.draw_mesh(gpu().mesh, engine::Camera{}, engine::translation({0, 0, 0}), m);
  return true;
}

}  // namespace game
