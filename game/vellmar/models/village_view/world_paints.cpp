// Turns the models' and the terrain's material descriptions into renderer materials.
#include "game/vellmar/models/village_view/world_paints.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar {
namespace {

// Hands out the village's materials before a renderer exists and fills in their GPU side later.
// Terrain materials are made on first request and then shared, while shader names and mask images
// are queued in waiting_ and masks_. resolve works off both queues: it builds or looks up
// programs, uploads masks and writes the resulting ids into materials that callers already hold.
// The engine_mesh overloads turn kit meshes and terrain surfaces into engine meshes carrying such
// materials, and give null for empty or refused data.
engine::Vec3 v3(glm::vec3 v) { return {v.x, v.y, v.z}; }
engine::Color c4(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

std::shared_ptr<const engine::Material> WorldPaints::model(const MaterialDescription& d) {
  if (d.shader == "ground_flora") return grass();
  return models_.material(d);
}

std::shared_ptr<engine::Material> WorldPaints::ground() {
  if (!ground_) {
    ground_ = models_.make(earth_paint_material());
    ground_->cull = engine::CullMode::NONE;  // steep bank faces show from either side
  }
  return ground_;
}

std::shared_ptr<engine::Material> WorldPaints::water() {
  if (!water_) {
    water_ = models_.make(water_material());
    water_->blend = engine::BlendMode::ALPHA;
    // The blended sheet leaves no depth behind, so surfaces drawn after it are not cut away by the
    // water in front of them.
    water_->depth_write = false;
    water_->cull = engine::CullMode::NONE;
  }
  return water_;
}

std::shared_ptr<const engine::Material> WorldPaints::paving() {
  if (!paving_) {
    // Kept in a non-const pointer until the culling is set, because paving_ only gives const
    // access.
    auto slate = models_.make(slate_material());
    slate->cull = engine::CullMode::NONE;
    paving_ = slate;
  }
  return paving_;
}

std::shared_ptr<engine::Material> WorldPaints::grass() {
  if (!grass_) {
    grass_ = models_.make(GroundFlora::grass_material());
    grass_->cull = engine::CullMode::NONE;  // cards seen from either side
  }
  return grass_;
}

std::shared_ptr<engine::Material> WorldPaints::paint(TerrainPaint paint) {
  switch (paint) {
    case TerrainPaint::GROUND:
      return ground();
    case TerrainPaint::WATER:
      return water();
    case TerrainPaint::GRASS:
      return grass();
    // GLOBAL names no single material, so callers have to test the result for null.
    case TerrainPaint::GLOBAL:
      break;
  }
  return nullptr;
}

void WorldPaints::set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image) {
  // A refused image leaves an earlier mask of that name as it was. resolve has texture formats for
  // one and two channels only.
  if (paint == TerrainPaint::GLOBAL || image.empty() || image.channels < 1 || image.channels > 2)
    return;
  // An existing entry keeps its texture and recorded size, which lets resolve decide between
  // rewriting it and making a new one.
  Mask& m = masks_[{paint, std::string(name)}];
  m.image = image;
  m.dirty = true;
}

std::shared_ptr<engine::Material> WorldPaints::program(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::SHADER;
  // The queue shares ownership with the caller, so resolve can set the shader id on the very
  // object returned here.
  waiting_.push_back({m, name, false});
  return m;
}

void WorldPaints::adopt(std::shared_ptr<engine::Material> material, const std::string& name) {
  // Set before the pointer is moved into the queue, after which material is empty.
  material->mode = engine::ShadingMode::SHADER;
  waiting_.push_back({std::move(material), name, false});
}

std::shared_ptr<engine::Material> WorldPaints::post(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::SHADER;
  waiting_.push_back({m, name, true});
  return m;
}

bool WorldPaints::pending() const {
  if (!waiting_.empty() || models_.pending()) return true;
  for (const auto& [key, m] : masks_)
    if (m.dirty) return true;
  return false;
}

void WorldPaints::resolve(engine::Renderer& renderer) {
  if (renderer_ && renderer_ != &renderer) {
    // The models' programs stay with the first renderer; the masks are made anew for this one.
    engine::log_error("village view: drawn by a second renderer");
    // Only the image survives: the texture id falls back to zero and dirty to true, so the mask
    // loop below uploads it again.
    for (auto& [key, m] : masks_) m = Mask{m.image};
  }
  renderer_ = &renderer;
  models_.resolve(renderer);
  for (Waiting& w : waiting_) {
    // The prefix keeps a post shader apart from a surface program of the same name: "x" and
    // "post:x" are separate entries.
    const std::string key = (w.post ? "post:" : "") + w.shader;
    auto at = shaders_.find(key);
    if (at == shaders_.end()) {
      const std::string base = std::string(view::SHADER_FOLDER) + w.shader;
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
      // A failed build is stored too, as id zero, so the same name is neither compiled nor logged
      // again for later materials.
      at = shaders_.emplace(key, id).first;
    }
    w.material->shader = at->second;
    if (!at->second) w.material->mode = engine::ShadingMode::UNSHADED;
  }
  waiting_.clear();
  for (auto& [key, m] : masks_) {
    if (!m.dirty) continue;
    m.dirty = false;
    const MaskImage& image = m.image;
    const std::size_t bytes = image.texels.size();
    // Rewriting keeps the id, so the material's binding stays valid. A changed size, a changed
    // channel count or a failed update falls through to a new texture.
    if (m.texture && m.width == image.width && m.height == image.height &&
        m.channels == image.channels &&
        renderer.update_texture_region(m.texture, 0, 0, image.width, image.height,
                                       image.texels.data(), bytes))
      continue;
    if (m.texture) renderer.destroy_texture(m.texture);
    engine::TextureDesc desc;
    desc.format = image.channels == 2 ? engine::TextureFormat::RG8 : engine::TextureFormat::R8;
    desc.width = image.width;
    desc.height = image.height;
    desc.filter = engine::TextureFilter::LINEAR;  // the trail's edge falls between cells
    std::string error;
    m.texture = renderer.create_texture(desc, image.texels.data(), bytes, &error);
    if (!m.texture) engine::log_error("village view: mask " + key.second + ": " + error);
    m.width = image.width;
    m.height = image.height;
    m.channels = image.channels;
    // A new texture has a new id, so it must be bound again under the mask's name. paint makes the
    // material here if nobody has asked for it yet.
    if (auto material = paint(key.first)) material->textures[key.second] = m.texture;
  }
}

std::shared_ptr<engine::Mesh> engine_mesh(const Mesh& model, WorldPaints& paints) {
  engine::MeshData data = view::mesh_data(model);
  if (data.positions.empty()) return nullptr;
  // Surfaces without vertices were left out of the data; their materials with them.
  std::size_t at = 0;
  for (const MeshSurface& s : model.surfaces) {
    // at moves on only for surfaces that have vertices: with the second of three empty, the third
    // one's material goes to data.surfaces[1].
    if (!s.vertices.empty()) data.surfaces[at++].material = paints.model(s.material);
  }
  std::string error;
  auto mesh = engine::Mesh::make(std::move(data), &error);
  if (!mesh) engine::log_error("village view: model mesh refused: " + error);
  return mesh;
}

std::shared_ptr<engine::Mesh> engine_mesh(const Mesh& model,
                                          std::shared_ptr<const engine::Material> material) {
  engine::MeshData data = view::mesh_data(model);
  if (data.positions.empty()) return nullptr;
  for (engine::MeshSurface& s : data.surfaces) s.material = material;
  std::string error;
  auto mesh = engine::Mesh::make(std::move(data), &error);
  if (!mesh) engine::log_error("village view: card mesh refused: " + error);
  return mesh;
}

std::shared_ptr<engine::Mesh> engine_mesh(const IndexedSurface& surface,
                                          std::shared_ptr<const engine::Material> material,
                                          float part_size) {
  if (surface.indices.empty()) return nullptr;
  engine::MeshData data;
  data.positions.reserve(surface.positions.size());
  for (const glm::vec3& p : surface.positions) data.positions.push_back(v3(p));
  for (const glm::vec3& n : surface.normals) data.normals.push_back(v3(n));
  for (const glm::vec2& t : surface.uvs) data.uvs.push_back({t.x, t.y});
  for (const glm::vec4& c : surface.colors) data.colors.push_back(c4(c));
  // An attribute is kept only with exactly one entry per position; otherwise the whole array is
  // dropped rather than passed on misaligned.
  if (data.normals.size() != data.positions.size()) data.normals.clear();
  if (data.uvs.size() != data.positions.size()) data.uvs.clear();
  if (data.colors.size() != data.positions.size()) data.colors.clear();
  for (const glm::vec4& t : surface.tangents) data.tangents.push_back(c4(t));
  if (data.tangents.size() != data.positions.size()) data.tangents.clear();
  data.indices = surface.indices;
  engine::MeshSurface all;
  all.count = std::uint32_t(data.indices.size());
  all.material = std::move(material);
  data.surfaces.push_back(std::move(all));
  // Needs the surface added above, and has to come before data is moved into the mesh.
  engine::split_into_parts(data, part_size);
  std::string error;
  auto mesh = engine::Mesh::make(std::move(data), &error);
  if (!mesh) engine::log_error("village view: terrain mesh refused: " + error);
  return mesh;
}

}  // namespace vellmar
