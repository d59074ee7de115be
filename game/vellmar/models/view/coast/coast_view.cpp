// The coast's ground, grass and woods as world nodes.
#include "game/vellmar/models/view/coast/coast_view.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/camera.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/models/view/flora_batch.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar::view {

void CoastScenery::build(engine::World& world, ModelMaterials& materials,
                         const MaskMaker& make_mask, float shore, engine::NodeId parent) {
  if (ground != 0) return;
  const std::vector<std::uint8_t> mask = Coast::road_mask(shore);
  engine::TextureDesc desc;
  desc.format = engine::TextureFormat::R8;
  desc.width = Coast::SIZE.x;
  desc.height = Coast::SIZE.y;
  desc.filter = engine::TextureFilter::LINEAR;
  road_mask = make_mask ? make_mask(desc, mask.data(), mask.size()) : 0;
  desc.width = desc.height = 1;
  const std::uint8_t untilled = 0;
  field_mask = make_mask ? make_mask(desc, &untilled, 1) : 0;

  const Mesh kit = Coast::ground_mesh(shore);
  // A material of its own, made through the view's materials so that a view without a renderer
  // yet still gets its program and atlas when it resolves (a copy would stay unresolved and the
  // ground would never be drawn).
  const std::shared_ptr<engine::Material> paint = materials.make(kit.surfaces[0].material);
  paint->textures["road_mask"] = road_mask;
  paint->textures["field_mask"] = field_mask;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "CoastGround";
  n.parent = parent;
  n.mesh = materials.mesh(kit);
  n.material_override = paint;
  n.layers = engine::LAYER_GROUND;
  ground = world.add(std::move(n));
  plant_grass(world, materials, parent);
  plant_woods(world, materials, parent);
}

void CoastScenery::plant_grass(engine::World& world, ModelMaterials& materials,
                               engine::NodeId parent) {
  // The village's card paint with the coast's road mask, which folds the tufts away on the road
  // and the sand, and the summer turf the ground wears.
  MaterialDescription card = GroundFlora::grass_material();
  card.values["road_mask_origin"] = {float(Coast::ORIGIN.x), float(Coast::ORIGIN.y)};
  const glm::vec3 turf = Terrain::TURF_GRASS[1], meadow = Terrain::TURF_MEADOW[1];
  card.values["grass"] = {turf.x, turf.y, turf.z};
  card.values["meadow"] = {meadow.x, meadow.y, meadow.z};
  grass_paint = materials.make(card);
  grass_paint->cull = engine::CullMode::NONE;  // cards seen from either side
  grass_paint->textures["road_mask"] = road_mask;
  grass_paint->textures["field_mask"] = field_mask;
  engine::MeshData data = mesh_data(GroundFlora::card());
  for (engine::MeshSurface& s : data.surfaces) s.material = grass_paint;
  const std::shared_ptr<engine::Mesh> tuft = engine::Mesh::make(std::move(data));
  const Coast land;
  for (const Cell chunk : Coast::grass_chunks()) {
    auto batch = flora_batch(tuft, grass.sample_chunk(land, chunk));
    if (!batch) continue;
    grass.patches.insert(chunk);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = flora_batch_name(chunk);
    n.parent = parent;
    n.layers = engine::LAYER_GROUND;
    n.shadow = engine::ShadowCasting::OFF;
    n.multimesh = std::move(batch);
    grass_batches.push_back(world.add(std::move(n)));
  }
}

void CoastScenery::plant_woods(engine::World& world, ModelMaterials& materials,
                               engine::NodeId parent) {
  if (!woods.empty()) return;
  const std::vector<Coast::Wood> planted = Coast::plant_woods();
  // The woods' crowns are the kit's shared foliage materials.
  cutaway.recognise(materials.material(foliage_material()), "seasonal_foliage");
  cutaway.recognise(materials.material(evergreen_foliage_material()), "evergreen_foliage");
  cutaway.adopt = [&materials](const std::shared_ptr<engine::Material>& m, const std::string& s) {
    materials.adopt(m, s);
  };
  // One batch per kind and patch of ground, so that the view (and each shadow camera) leaves
  // out the patches it cannot see instead of drawing the whole woods every frame; the plan
  // merges the patches it keeps back into one draw per kind.
  std::map<std::tuple<int, int, int>, std::vector<const Coast::Wood*>> patches;
  for (const Coast::Wood& w : planted) {
    const int px = int(std::floor(w.at.x / WOODS_PATCH)), pz = int(std::floor(w.at.z / WOODS_PATCH));
    patches[{w.kind, px, pz}].push_back(&w);
  }
  std::shared_ptr<engine::Mesh> models[4];
  for (int kind = 0; kind < 4; ++kind) models[kind] = materials.mesh(Coast::wood_model(kind));
  for (const auto& [key, trees] : patches) {
    const int kind = std::get<0>(key);
    auto batch = std::make_shared<engine::MultiMesh>(models[kind], int(trees.size()));
    int i = 0;
    for (const Coast::Wood* w : trees)
      batch->set_transform(i++, engine::compose({w->at.x, w->at.y, w->at.z},
                                                engine::rotation(w->yaw, {0.0f, 1.0f, 0.0f}),
                                                {w->scale, w->scale, w->scale}));
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = kind == 3 ? "CoastBamboo" : "CoastTrees";
    n.parent = parent;
    n.multimesh = batch;
    woods.push_back(world.add(std::move(n)));
    cutaway.bind(world, woods.back(), batch->mesh);
  }
  cutaway.adopt = nullptr;  // the materials are the caller's only for this call
}

}  // namespace vellmar::view
