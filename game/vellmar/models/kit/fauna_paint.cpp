// The animal paint: "fauna" materials, kept waiting for their program until a renderer draws.
#include "game/vellmar/models/kit/fauna_paint.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/renderer.hpp"

namespace vellmar {
namespace {

// Makes animal materials that work before any renderer exists. make returns a standard material
// and, while there is no shader program, notes it in a waiting list; resolve tries once to create
// the program and passes the waiting materials to take, which switches them to it. Once the
// program exists, make calls take directly. All of them share the single Program state.
struct Waiting {
  std::weak_ptr<engine::Material> material;
  std::string coat;
};

struct Program {
  engine::Renderer* renderer = nullptr;
  engine::ShaderId shader = 0;
  bool tried = false;
  std::vector<Waiting> waiting;
};

Program& program() {
  static Program p;
  return p;
}

// Without a program this changes nothing, so the material keeps its standard shading. The renderer
// is a borrowed pointer from the first resolve and must still be alive when a later make names a
// coat.
void take(engine::Material& m, const std::string& coat) {
  Program& p = program();
  if (!p.shader) return;
  m.mode = engine::ShadingMode::SHADER;
  m.shader = p.shader;
  if (!coat.empty() && p.renderer) {
    const engine::TextureId t = p.renderer->load_texture(coat);
    m.textures["coat_texture"] = t;
    // make has already set this to 1 for a named coat; a texture id of 0 turns it off again.
    m.set("use_coat_texture", engine::ShaderParam::real(t ? 1.0f : 0.0f));
  }
}

}  // namespace

std::shared_ptr<engine::Material> FaunaPaint::make(engine::Color tint, bool vertex_colors,
                                                   const std::string& coat_picture) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::STANDARD;
  m->albedo_source =
      vertex_colors ? engine::AlbedoSource::VERTEX_COLOR : engine::AlbedoSource::COLOR;
  m->albedo = tint;
  m->roughness = 0.7f;
  // Both faces are drawn, which flat parts such as the single-triangle fish fins need to be seen
  // from either side.
  m->cull = engine::CullMode::NONE;
  m->set("tint", engine::ShaderParam::vec4(tint));
  m->set("use_vertex_color", engine::ShaderParam::real(vertex_colors ? 1.0f : 0.0f));
  m->set("use_coat_texture", engine::ShaderParam::real(coat_picture.empty() ? 0.0f : 1.0f));
  m->set("progress", engine::ShaderParam::real(0.0f));
  m->set("cell_scale", engine::ShaderParam::vec3({12.0f, 12.0f, 12.0f}));
  // The pets' flags, off unless the caller turns them on (a program keeps a uniform's last value).
  m->set("eye_glint", engine::ShaderParam::real(0.0f));
  m->set("recolor_tabby", engine::ShaderParam::real(0.0f));
  m->set("tabby_light", engine::ShaderParam::vec4(engine::WHITE));
  Program& p = program();
  if (p.shader) {
    // This has to follow the parameters set above, or their coat flag would overwrite the one take
    // sets.
    take(*m, coat_picture);
  } else {
    // The list holds weak pointers and keeps no material alive; dropping expired entries here
    // stops it growing with dead ones.
    std::erase_if(p.waiting, [](const Waiting& w) { return w.material.expired(); });
    p.waiting.push_back({m, coat_picture});
  }
  return m;
}

void FaunaPaint::resolve(engine::Renderer& renderer) {
  Program& p = program();
  if (!p.tried) {
    // Set before the attempt, so a failure is logged once and not retried on later calls.
    p.tried = true;
    p.renderer = &renderer;
    std::string vertex, fragment, why;
    if (engine::read_resource("game/vellmar/shaders/fauna.vert", vertex) == engine::Error::OK &&
        engine::read_resource("game/vellmar/shaders/fauna.frag", fragment) == engine::Error::OK)
      p.shader = renderer.create_shader(vertex, fragment, &why);
    else
      why = "the program's files are missing";
    if (!p.shader) engine::log_error("FAUNA_PAINT: " + why + "; animals keep the plain paint");
  }
  for (const Waiting& w : p.waiting)
    if (auto m = w.material.lock()) take(*m, w.coat);
  // Cleared even after a failure: those materials keep the plain paint for good.
  p.waiting.clear();
}

}  // namespace vellmar
