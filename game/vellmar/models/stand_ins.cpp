// Stand-ins for the models' neighbours that are still to be written.
#include "game/vellmar/models/fauna_paint.hpp"

namespace vellmar {

// Stands in for the animal shader's paint of the characters and crowds: the renderer's standard
// lit material in the tint, with the vertex colours when asked, both faces drawn.
std::shared_ptr<engine::Material> fauna_paint::make(engine::Color tint, bool vertex_colors) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::STANDARD;
  m->albedo_source =
      vertex_colors ? engine::AlbedoSource::VERTEX_COLOR : engine::AlbedoSource::COLOR;
  m->albedo = tint;
  m->roughness = 0.7f;
  m->cull = engine::CullMode::NONE;
  return m;
}

}  // namespace vellmar
