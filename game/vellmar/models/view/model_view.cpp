// Kit descriptions and meshes in the renderer's terms.
#include "game/vellmar/models/view/model_view.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/renderer.hpp"

namespace vellmar::view {

// Turns descriptions into materials along one of two paths, chosen by whether `make_shader_` is
// set. With it, `make` and `adopt` get the program at once through `shader`, which caches by name.
// Without it they queue the material in `waiting_`, and `resolve` first sets the makers, then
// completes the queued materials in place, so pointers already handed out see the result. Meshes
// go through `mesh_data`, which joins the kit's surfaces into common vertex arrays, and `mesh`
// then pairs the surfaces that remain with their materials.
ModelMaterials::ModelMaterials(ShaderMaker shaders, TextureLoader textures)
    : make_shader_(std::move(shaders)), load_texture_(std::move(textures)) {}

namespace {

ModelMaterials::ShaderMaker programs_of(engine::Renderer& renderer) {
  return [&renderer](const std::string& name) -> engine::ShaderId {
    std::string vertex, fragment, why;
    const std::string base = std::string(SHADER_FOLDER) + name;
    if (engine::read_resource(base + ".vert", vertex) != engine::Error::OK ||
        engine::read_resource(base + ".frag", fragment) != engine::Error::OK) {
      engine::log_error("MODEL_SHADER " + name + ": the program's files are missing");
      return 0;
    }
    const engine::ShaderId id = renderer.create_shader(vertex, fragment, &why);
    if (!id) engine::log_error("MODEL_SHADER " + name + ": " + why);
    return id;
  };
}

}  // namespace

ModelMaterials::ModelMaterials(engine::Renderer& renderer)
    : ModelMaterials(programs_of(renderer),
                     [&renderer](const std::string& path) { return renderer.load_texture(path); }) {
}

void ModelMaterials::resolve(engine::Renderer& renderer) {
  // Makers given at construction are kept, and `renderer` is then not used here.
  if (!make_shader_) {
    make_shader_ = programs_of(renderer);
    // Many materials of a view share a picture: each is loaded once.
    load_texture_ = [&renderer, loaded = std::map<std::string, engine::TextureId>()](
                        const std::string& path) mutable {
      auto it = loaded.find(path);
      if (it == loaded.end()) it = loaded.emplace(path, renderer.load_texture(path)).first;
      return it->second;
    };
  }
  std::vector<Waiting> now;
  now.swap(waiting_);
  for (Waiting& w : now) {
    // A lit material waits with an empty name: it may need textures but has no packaged program.
    if (!w.shader.empty()) w.material->shader = shader(w.shader);
    fill_textures(*w.material, w.textures);
  }
}

void ModelMaterials::fill_textures(engine::Material& m,
                                   const std::map<std::string, std::string>& textures) {
  for (const auto& [name, path] : textures) {
    const engine::TextureId id = load_texture_(path);
    // Only a lit material's normal map goes to the dedicated slot; a shader material gets it under
    // the sampler's name like its other textures.
    if (m.mode != engine::ShadingMode::SHADER && name == "normal_map")
      m.normal_map = id;
    else
      m.textures[name] = id;
  }
}

engine::ShaderId ModelMaterials::shader(const std::string& name) {
  auto it = programs_.find(name);
  // A failed build is cached too, as 0, so this object logs it once and does not try it again for
  // later materials.
  if (it == programs_.end()) it = programs_.emplace(name, make_shader_(name)).first;
  return it->second;
}

std::shared_ptr<const engine::Material> ModelMaterials::material(const MaterialDescription& d) {
  if (d.shared) {
    // The shader name alone is the key: a second shared description with the same shader but other
    // values gets the first one's material, and its own values are not read.
    auto it = shared_.find(d.shader);
    if (it != shared_.end()) return it->second;
  }
  std::shared_ptr<const engine::Material> m = make(d);
  if (d.shared) shared_[d.shader] = m;
  return m;
}

std::shared_ptr<engine::Material> ModelMaterials::make(const MaterialDescription& d) {
  auto m = std::make_shared<engine::Material>();
  const bool lit = d.shader.empty();
  if (lit) {
    m->mode = engine::ShadingMode::STANDARD;
    m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  } else {
    m->mode = engine::ShadingMode::SHADER;
  }
  m->cull = d.both_faces ? engine::CullMode::NONE : engine::CullMode::BACK;
  for (const auto& [name, floats] : d.values) {
    if (floats.empty() || floats.size() > 4) continue;  // a uniform is 1 to 4 floats
    if (lit && name == "roughness") m->roughness = floats[0];
    if (lit && name == "metallic") m->metallic = floats[0];
    if (lit && name == "normal_scale") m->normal_scale = floats[0];
    engine::ShaderParam p;
    p.size = static_cast<int>(floats.size());
    for (std::size_t i = 0; i < floats.size(); ++i) p.v[i] = floats[i];
    m->params[name] = p;
  }
  if (make_shader_) {
    if (!lit) m->shader = shader(d.shader);
    fill_textures(*m, d.textures);
  } else {
    // The queue shares ownership, so the material lives until `resolve` even if the caller drops
    // it.
    waiting_.push_back({m, d.shader, d.textures});
  }
  return m;
}

void ModelMaterials::adopt(const std::shared_ptr<engine::Material>& m, const std::string& name) {
  m->mode = engine::ShadingMode::SHADER;
  if (make_shader_)
    m->shader = shader(name);
  else
    waiting_.push_back({m, name, {}});
}

engine::MeshData mesh_data(const Mesh& kit) {
  engine::MeshData out;
  out.winding = engine::Winding::CLOCKWISE;
  bool uv = false, uv2 = false;
  std::size_t total = 0;
  for (const MeshSurface& s : kit.surfaces) {
    uv = uv || !s.uv.empty();
    uv2 = uv2 || !s.uv2.empty();
    total += s.vertices.size();
  }
  out.positions.reserve(total);
  out.normals.reserve(total);
  out.colors.reserve(total);
  // Surfaces become ranges of the common arrays: with 6, 0 and 3 vertices the result has two
  // surfaces, first 0 count 6 and first 6 count 3.
  for (const MeshSurface& s : kit.surfaces) {
    engine::MeshSurface surface;
    surface.first = static_cast<std::uint32_t>(out.positions.size());
    surface.count = static_cast<std::uint32_t>(s.vertices.size());
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
      const MeshVertex& v = s.vertices[i];
      out.positions.push_back({v.position.x, v.position.y, v.position.z});
      out.normals.push_back({v.normal.x, v.normal.y, v.normal.z});
      out.colors.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
      // Once one surface has UVs, each vertex of the mesh must add an entry, or the UV array would
      // fall out of step with the positions.
      if (uv) {
        const glm::vec2 t = i < s.uv.size() ? s.uv[i] : glm::vec2(0.0f);
        out.uvs.push_back({t.x, t.y});
      }
      if (uv2) {
        const glm::vec2 t = i < s.uv2.size() ? s.uv2[i] : glm::vec2(0.0f);
        out.uv2s.push_back({t.x, t.y});
      }
    }
    if (surface.count) out.surfaces.push_back(surface);
  }
  return out;
}

std::shared_ptr<engine::Mesh> ModelMaterials::mesh(const Mesh& kit) {
  engine::MeshData data = mesh_data(kit);
  // Checked before any material is made, so an empty mesh neither queues materials nor adds shared
  // ones.
  if (data.positions.empty()) return nullptr;
  // Surfaces without vertices were left out of the data; their materials with them.
  std::size_t at = 0;
  for (const MeshSurface& s : kit.surfaces) {
    if (s.vertices.empty()) continue;
    // `at` counts the kept surfaces: with 6, 0 and 3 vertices, the third kit surface's material
    // goes to index 1.
    data.surfaces[at++].material = material(s.material);
  }
  std::string why;
  auto mesh = engine::Mesh::make(std::move(data), &why);
  if (!mesh) engine::log_error("MODEL_MESH: " + why);
  return mesh;
}

}  // namespace vellmar::view
