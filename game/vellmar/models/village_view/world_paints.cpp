// Turns the models' and the terrain's material descriptions into renderer materials.
#include "game/vellmar/models/village_view/world_paints.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/renderer.hpp"

namespace vellmar {
namespace {

engine::Vec3 v3(glm::vec3 v) { return {v.x, v.y, v.z}; }
engine::Color c4(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }

std::string key_of(const MaterialDescription& d) {
  std::string key = d.shader + (d.both_faces ? "|2" : "|1");
  for (const auto& [name, values] : d.values) {
    key += "|" + name;
    for (float f : values) key += ":" + std::to_string(f);
  }
  for (const auto& [name, path] : d.textures) key += "|" + name + "=" + path;
  return key;
}

}  // namespace

std::shared_ptr<const engine::Material> WorldPaints::model(const MaterialDescription& d) {
  const std::string key = key_of(d);
  if (d.shared) {
    if (auto at = shared_.find(key); at != shared_.end()) return at->second;
  }
  // The kit's colours are per vertex; the lit built-in material gives them two shadowed lights,
  // the ambient light and the fog.
  auto m = std::make_shared<engine::Material>();
  m->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
  m->cull = d.both_faces ? engine::CullMode::NONE : engine::CullMode::BACK;
  if (d.shader == "ground_flora") {
    // Grass cards: the flora atlas cut out by its alpha.
    m->albedo_source = engine::AlbedoSource::TEXTURE;
    m->blend = engine::BlendMode::ALPHA;
    m->depth_write = false;
    waiting_.push_back({m, "", false, GROUND_FLORA_ATLAS});
  }
  for (const auto& [name, values] : d.values) {
    engine::ShaderParam p;
    p.size = int(std::min<std::size_t>(values.size(), 16));
    for (int i = 0; i < p.size; ++i) p.v[i] = values[std::size_t(i)];
    m->params[name] = p;
  }
  if (d.shared) shared_[key] = m;
  return m;
}

std::shared_ptr<engine::Material> WorldPaints::ground() {
  if (!ground_) {
    // The lit built-in material over the tile atlas, its turf tinted toward the grass.
    ground_ = std::make_shared<engine::Material>();
    ground_->albedo_source = engine::AlbedoSource::TEXTURE;
    ground_->albedo = {1.22f, 1.42f, 1.08f, 1.0f};
    ground_->cull = engine::CullMode::NONE;
    waiting_.push_back({ground_, "", false, TILE_ATLAS});
  }
  return ground_;
}

std::shared_ptr<engine::Material> WorldPaints::water() {
  if (!water_) {
    water_ = std::make_shared<engine::Material>();
    water_->albedo_source = engine::AlbedoSource::COLOR;
    water_->albedo = engine::Color::rgba8(0x6E9CA6C8);
    water_->roughness = 0.25f;
    water_->blend = engine::BlendMode::ALPHA;
    water_->depth_write = false;
    water_->cull = engine::CullMode::NONE;
  }
  return water_;
}

std::shared_ptr<engine::Material> WorldPaints::paving() {
  if (!paving_) {
    paving_ = std::make_shared<engine::Material>();
    paving_->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    paving_->cull = engine::CullMode::NONE;
  }
  return paving_;
}

std::shared_ptr<engine::Material> WorldPaints::program(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::SHADER;
  waiting_.push_back({m, name, false, ""});
  return m;
}

void WorldPaints::adopt(std::shared_ptr<engine::Material> material, const std::string& name) {
  material->mode = engine::ShadingMode::SHADER;
  waiting_.push_back({std::move(material), name, false, ""});
}

std::shared_ptr<engine::Material> WorldPaints::post(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::SHADER;
  waiting_.push_back({m, name, true, ""});
  return m;
}

void WorldPaints::resolve(engine::Renderer& renderer) {
  if (renderer_ != &renderer) {
    // A new renderer knows none of the programs or pictures made for another.
    shaders_.clear();
    pictures_.clear();
    renderer_ = &renderer;
  }
  for (Waiting& w : waiting_) {
    if (!w.shader.empty()) {
      const std::string key = (w.post ? "post:" : "") + w.shader;
      auto at = shaders_.find(key);
      if (at == shaders_.end()) {
        const std::string base = "game/vellmar/shaders/" + w.shader;
        std::string vertex, fragment, error;
        engine::ShaderId id = 0;
        if (engine::read_resource(base + ".frag", fragment) == engine::Error::OK &&
            (w.post || engine::read_resource(base + ".vert", vertex) == engine::Error::OK)) {
          id = w.post ? renderer.create_post_shader(fragment, &error)
                      : renderer.create_shader(vertex, fragment, &error);
        } else {
          error = "cannot read " + base;
        }
        if (!id) engine::log_error("village view: shader " + w.shader + ": " + error);
        at = shaders_.emplace(key, id).first;
      }
      w.material->shader = at->second;
      if (!at->second) w.material->mode = engine::ShadingMode::UNSHADED;
    }
    for (const auto& [name, path] : w.textures) {
      auto at = pictures_.find(path);
      if (at == pictures_.end()) at = pictures_.emplace(path, renderer.load_texture(path)).first;
      w.material->textures[name] = at->second;
    }
    if (!w.albedo.empty()) {
      auto at = pictures_.find(w.albedo);
      if (at == pictures_.end())
        at = pictures_.emplace(w.albedo, renderer.load_texture(w.albedo)).first;
      w.material->albedo_texture = at->second;
    }
  }
  waiting_.clear();
}

std::shared_ptr<engine::Mesh> engine_mesh(const Mesh& model, WorldPaints& paints) {
  engine::MeshData data;
  data.winding = engine::Winding::CLOCKWISE;
  bool uvs = false;
  for (const MeshSurface& s : model.surfaces) uvs = uvs || !s.uv.empty();
  for (const MeshSurface& s : model.surfaces) {
    engine::MeshSurface part;
    part.first = std::uint32_t(data.positions.size());
    part.count = std::uint32_t(s.vertices.size() / 3 * 3);
    for (std::size_t i = 0; i < part.count; ++i) {
      const MeshVertex& v = s.vertices[i];
      data.positions.push_back(v3(v.position));
      data.normals.push_back(v3(v.normal));
      data.colors.push_back(c4(v.color));
      if (uvs)
        data.uvs.push_back(i < s.uv.size() ? engine::Vec2{s.uv[i].x, s.uv[i].y} : engine::Vec2{});
    }
    part.material = paints.model(s.material);
    if (part.count) data.surfaces.push_back(std::move(part));
  }
  if (data.positions.empty()) return nullptr;
  std::string error;
  auto mesh = engine::Mesh::make(std::move(data), &error);
  if (!mesh) engine::log_error("village view: model mesh refused: " + error);
  return mesh;
}

std::shared_ptr<engine::Mesh> engine_mesh(const IndexedSurface& surface,
                                          std::shared_ptr<const engine::Material> material) {
  if (surface.indices.empty()) return nullptr;
  engine::MeshData data;
  data.positions.reserve(surface.positions.size());
  for (const glm::vec3& p : surface.positions) data.positions.push_back(v3(p));
  for (const glm::vec3& n : surface.normals) data.normals.push_back(v3(n));
  for (const glm::vec2& t : surface.uvs) data.uvs.push_back({t.x, t.y});
  for (const glm::vec4& c : surface.colors) data.colors.push_back(c4(c));
  if (data.normals.size() != data.positions.size()) data.normals.clear();
  if (data.uvs.size() != data.positions.size()) data.uvs.clear();
  if (data.colors.size() != data.positions.size()) data.colors.clear();
  data.indices = surface.indices;
  engine::MeshSurface all;
  all.count = std::uint32_t(data.indices.size());
  all.material = std::move(material);
  data.surfaces.push_back(std::move(all));
  std::string error;
  auto mesh = engine::Mesh::make(std::move(data), &error);
  if (!mesh) engine::log_error("village view: terrain mesh refused: " + error);
  return mesh;
}

}  // namespace vellmar
