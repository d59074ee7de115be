// Terrain chunks, woods and grass as nodes of the village's 3D world.
#include "game/vellmar/models/village_view/terrain_nodes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/vellmar/models/view/flora_batch.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"

namespace vellmar {
namespace {

// More than the grass program ever moves a tuft's top, so a tuft at the view's edge never pops.
constexpr float TUFT_SWAY = 0.3f;
// The woods' trees culled in squares of this many cells: a wood the view crosses draws the trees
// in view, still in one draw.
constexpr float WOOD_PART_CELLS = 8.0f;

engine::Mat4 mat(const glm::mat4& m) {
  engine::Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out.m[c * 4 + r] = m[c][r];
  return out;
}

std::string chunk_name(const char* what, Cell chunk) {
  char text[64];
  std::snprintf(text, sizeof text, "%s_%d_%d", what, chunk.x, chunk.y);
  return text;
}

}  // namespace

void TerrainNodes::show(std::map<Cell, engine::NodeId>& slot, Cell chunk,
                        std::shared_ptr<engine::Mesh> mesh, std::uint32_t layers, bool shadows,
                        const std::string& name) {
  if (auto at = slot.find(chunk); at != slot.end()) {
    world_.remove(at->second);
    slot.erase(at);
  }
  if (!mesh) return;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name;
  n.parent = parent_;
  n.layers = layers;
  n.shadow = shadows ? engine::ShadowCasting::ON : engine::ShadowCasting::OFF;
  n.mesh = std::move(mesh);
  n.visible = !hidden_.contains(chunk);
  slot[chunk] = world_.add(std::move(n));
}

void TerrainNodes::set_chunk_visible(Cell chunk, bool visible) {
  if (visible) {
    hidden_.erase(chunk);
  } else {
    hidden_.insert(chunk);
  }
  for (auto* slot : {&grounds_, &waters_, &paving_, &fences_, &flora_}) {
    if (auto at = slot->find(chunk); at != slot->end())
      if (engine::Node3D* n = world_.node(at->second)) n->visible = visible;
  }
}

void TerrainNodes::set_ground(Cell chunk, const IndexedSurface& mesh, bool shadows) {
  show(grounds_, chunk, engine_mesh(mesh, paints_.ground(), part_cells), engine::LAYER_GROUND, shadows,
       chunk_name("Ground", chunk));
}

void TerrainNodes::set_water(Cell chunk, const IndexedSurface* mesh) {
  show(waters_, chunk, mesh ? engine_mesh(*mesh, paints_.water(), part_cells) : nullptr, engine::LAYER_WATER,
       false, chunk_name("Water", chunk));
}

void TerrainNodes::set_paving(Cell chunk, const IndexedSurface& mesh) {
  show(paving_, chunk, engine_mesh(mesh, paints_.paving(), part_cells), engine::LAYER_GROUND, false,
       chunk_name("Paving", chunk));
}

void TerrainNodes::set_fence(Cell chunk, const Mesh* mesh) {
  show(fences_, chunk, mesh ? engine_mesh(*mesh, paints_) : nullptr, engine::LAYER_MODELS, true,
       chunk_name("Fence", chunk));
}

void TerrainNodes::set_flora(Cell chunk, const FloraSample* tufts) {
  if (auto at = flora_.find(chunk); at != flora_.end()) {
    world_.remove(at->second);
    flora_.erase(at);
  }
  if (!tufts || tufts->poses.empty()) return;
  // Every tuft is the one card; the grass program picks its frame and sways it.
  if (!tuft_) tuft_ = engine_mesh(GroundFlora::card(), paints_.grass());
  auto batch = view::flora_batch(tuft_, *tufts);
  if (!batch) return;
  // Culled in squares like the ground, each grown by the sway the grass program adds.
  batch->split_into_parts(part_cells, TUFT_SWAY);
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MULTIMESH;
  n.name = view::flora_batch_name(chunk);
  n.parent = parent_;
  n.layers = engine::LAYER_GROUND;
  n.shadow = engine::ShadowCasting::OFF;
  n.multimesh = std::move(batch);
  n.visible = !hidden_.contains(chunk);
  flora_[chunk] = world_.add(std::move(n));
}

void TerrainNodes::set_woods(const std::vector<WoodBatch>& batches) {
  for (engine::NodeId id : woods_) world_.remove(id);
  woods_.clear();
  for (const WoodBatch& b : batches) {
    if (b.transforms.empty()) continue;
    auto& model = wood_models_[{b.kind, b.shape}];
    if (!model) model = engine_mesh(VillageMesh::make(b.kind, 1, b.shape), paints_);
    if (!model) continue;
    auto batch = std::make_shared<engine::MultiMesh>(model, int(b.transforms.size()));
    for (std::size_t i = 0; i < b.transforms.size(); ++i)
      batch->set_transform(int(i), mat(b.transforms[i]));
    batch->split_into_parts(WOOD_PART_CELLS);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = chunk_name("Woods", b.patch);
    n.parent = parent_;
    n.multimesh = std::move(batch);
    woods_.push_back(world_.add(std::move(n)));
  }
}

void TerrainNodes::set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image) {
  paints_.set_mask(paint, name, image);
}

void TerrainNodes::set_value(TerrainPaint paint, std::string_view name, std::vector<float> value) {
  if (value.empty() || value.size() > 16) return;
  engine::ShaderParam p;
  p.size = int(value.size());
  for (int i = 0; i < p.size; ++i) p.v[i] = value[std::size_t(i)];
  if (paint == TerrainPaint::GLOBAL) {
    globals[std::string(name)] = p;
  } else {
    paints_.paint(paint)->set(std::string(name), p);
  }
}

void TerrainNodes::set_clock(double seconds) {
  // Kept within a day of seconds so the shaders' single floats stay fine-grained.
  const float t = float(std::fmod(std::max(0.0, seconds), 86400.0));
  paints_.water()->set("water_time", engine::ShaderParam::real(t));
  paints_.grass()->set("flora_time", engine::ShaderParam::real(t));
}

}  // namespace vellmar
