// The view's turn of kit models into renderer ones: shared materials once each and by
// reference, own materials fresh, every program built once, meshes wound clockwise with their
// surfaces, colours and UVs.
#include "game/vellmar/models/view/model_view.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/math3d.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::view {
namespace {

struct Fakes {
  std::map<std::string, int> built;  // program name -> times built
  std::vector<std::string> loaded;   // texture paths
  ModelMaterials materials{[this](const std::string& name) -> engine::ShaderId {
                             ++built[name];
                             return name == "broken" ? 0 : 100 + static_cast<int>(built.size());
                           },
                           [this](const std::string& path) -> engine::TextureId {
                             loaded.push_back(path);
                             return 7;
                           }};
};

TEST(ModelView, SharedMaterialsAreOneEachAndOwnOnesAreFresh) {
  Fakes f;
  const auto arch = f.materials.material(architecture_material());
  const auto leaf = f.materials.material(foliage_material());
  const auto ever = f.materials.material(evergreen_foliage_material());
  // A copy of a shared description is the same material: sharing goes by what it describes.
  const MaterialDescription copy = architecture_material();
  EXPECT_EQ(f.materials.material(copy), arch);
  EXPECT_EQ(f.materials.material(foliage_material()), leaf);
  EXPECT_NE(arch, leaf);
  EXPECT_NE(leaf, ever);
  for (const auto& [name, times] : f.built) EXPECT_EQ(times, 1) << name;
  EXPECT_EQ(f.built.size(), 3u);
  for (const auto& m : {arch, leaf, ever}) {
    EXPECT_EQ(m->mode, engine::ShadingMode::SHADER);
    EXPECT_NE(m->shader, 0u);
    EXPECT_EQ(m->cull, engine::CullMode::NONE);  // the kit's single faces show from behind
  }
  EXPECT_NE(arch->shader, leaf->shader);

  // A description of its own: a new material each time, its values and textures set, its
  // program still built once.
  MaterialDescription grass = grass_material();
  grass.values["sway"] = {0.5f};
  grass.values["tint"] = {0.1f, 0.2f, 0.3f, 0.4f};
  grass.values["bad"] = {1, 2, 3, 4, 5};  // no uniform has five floats
  grass.both_faces = false;
  const auto a = f.materials.material(grass), b = f.materials.material(grass);
  EXPECT_NE(a, b);
  EXPECT_EQ(f.built["ground_flora"], 1);
  EXPECT_EQ(a->params.at("sway").size, 1);
  EXPECT_FLOAT_EQ(a->params.at("sway").v[0], 0.5f);
  EXPECT_EQ(a->params.at("tint").size, 4);
  EXPECT_FLOAT_EQ(a->params.at("tint").v[3], 0.4f);
  EXPECT_EQ(a->params.count("bad"), 0u);
  EXPECT_EQ(a->textures.at("atlas"), 7u);
  EXPECT_EQ(a->cull, engine::CullMode::BACK);
  ASSERT_EQ(f.loaded.size(), 2u);
  EXPECT_EQ(f.loaded[0], GROUND_FLORA_ATLAS);

  // A program that does not build leaves its surfaces undrawn (shader 0), tried only once.
  MaterialDescription broken;
  broken.shader = "broken";
  EXPECT_EQ(f.materials.material(broken)->shader, 0u);
  EXPECT_EQ(f.materials.material(broken)->shader, 0u);
  EXPECT_EQ(f.built["broken"], 1);
  // No shader: the renderer's own lit material over the vertex colours.
  MaterialDescription plain;
  plain.shader.clear();
  EXPECT_EQ(f.materials.material(plain)->mode, engine::ShadingMode::STANDARD);
  EXPECT_EQ(f.materials.material(plain)->albedo_source, engine::AlbedoSource::VERTEX_COLOR);
}

TEST(ModelView, ALitDescriptionSetsTheLitMaterialsOwnValuesAndNormalMap) {
  Fakes f;
  // The flagstones' kind of description: no program, a normal map and its strength, roughness.
  MaterialDescription slate;
  slate.shader.clear();
  slate.shared = false;
  slate.textures["normal_map"] = "assets/flags.png";
  slate.values["normal_scale"] = {0.49f};
  slate.values["roughness"] = {0.81f};
  slate.values["metallic"] = {0.25f};
  const auto m = f.materials.make(slate);
  EXPECT_EQ(m->mode, engine::ShadingMode::STANDARD);
  EXPECT_EQ(m->albedo_source, engine::AlbedoSource::VERTEX_COLOR);
  EXPECT_FLOAT_EQ(m->normal_scale, 0.49f);
  EXPECT_FLOAT_EQ(m->roughness, 0.81f);
  EXPECT_FLOAT_EQ(m->metallic, 0.25f);
  EXPECT_EQ(m->normal_map, 7u);
  EXPECT_EQ(m->textures.count("normal_map"), 0u);
  EXPECT_TRUE(f.built.empty());
  // A program's texture of that name stays a sampler of the program.
  MaterialDescription own = grass_material();
  own.textures["normal_map"] = "assets/flags.png";
  const auto g = f.materials.make(own);
  EXPECT_EQ(g->textures.at("normal_map"), 7u);
  EXPECT_EQ(g->normal_map, 0u);
  // Made without a renderer: nothing is built or loaded until it is resolved.
  ModelMaterials later;
  const auto waiting = later.make(own);
  EXPECT_TRUE(later.pending());
  EXPECT_EQ(waiting->mode, engine::ShadingMode::SHADER);
  EXPECT_EQ(waiting->shader, 0u);
  EXPECT_TRUE(waiting->textures.empty());
}

TEST(ModelView, MeshesKeepSurfacesColoursAndTheKitsClockwiseWinding) {
  Fakes f;
  VillageMesh kit;
  kit.box(0, 0, 0, 1, 1, 1, VillageMesh::PLASTER);
  Mesh model = kit.commit();
  kit.round_form({0, 1, 0}, 0.5f, 0.3f, 0.0f, glow_color(VillageMesh::STRAW, 0.4f), 6);
  kit.commit_into(model, foliage_material());
  kit.commit_into(model, evergreen_foliage_material());  // empty: left out
  kit.uv_vertex({0, 0, 0}, {0, 1, 0}, VillageMesh::WOOD, {0.25f, 0.5f}, {1, 1});
  kit.uv_vertex({1, 0, 0}, {0, 1, 0}, VillageMesh::WOOD, {0.75f, 0.5f});
  kit.uv_vertex({0, 0, 1}, {0, 1, 0}, VillageMesh::WOOD, {0.25f, 1.0f});
  kit.commit_into(model, architecture_material());

  const auto mesh = f.materials.mesh(model);
  ASSERT_NE(mesh, nullptr);
  const engine::MeshData& d = mesh->data();
  EXPECT_EQ(d.winding, engine::Winding::CLOCKWISE);
  EXPECT_TRUE(d.indices.empty());
  EXPECT_EQ(mesh->triangles(), model.triangle_count());
  ASSERT_EQ(d.surfaces.size(), 3u);
  EXPECT_EQ(d.surfaces[0].count, model.surfaces[0].vertices.size());
  EXPECT_EQ(d.surfaces[1].first, d.surfaces[0].count);
  EXPECT_EQ(d.surfaces[0].material, f.materials.material(architecture_material()));
  EXPECT_EQ(d.surfaces[1].material, f.materials.material(foliage_material()));
  EXPECT_EQ(d.surfaces[2].material, d.surfaces[0].material);
  // Colours with their glow alpha; UVs for every vertex, zeros where a surface had none.
  const MeshVertex& glowing = model.surfaces[1].vertices[0];
  EXPECT_FLOAT_EQ(d.colors[d.surfaces[1].first].a, glowing.color.a);
  EXPECT_FLOAT_EQ(d.colors[d.surfaces[1].first].a, 0.6f);
  ASSERT_EQ(d.uvs.size(), d.positions.size());
  ASSERT_EQ(d.uv2s.size(), d.positions.size());
  EXPECT_EQ(d.uvs[0].x, 0.0f);
  EXPECT_FLOAT_EQ(d.uvs[d.surfaces[2].first].x, 0.25f);
  EXPECT_FLOAT_EQ(d.uv2s[d.surfaces[2].first].y, 1.0f);
  EXPECT_FLOAT_EQ(d.uv2s[d.surfaces[2].first + 1].y, 0.0f);

  // Every triangle of a built house turns clockwise when seen from the side its normal faces.
  Catalog::init();  // the shipped building table sends "home" to the dwelling
  const Mesh house = VillageMesh::make("home", 2);
  const engine::MeshData h = mesh_data(house);
  EXPECT_TRUE(h.uvs.empty());
  int clockwise = 0, flat = 0;
  for (std::size_t i = 0; i + 2 < h.positions.size(); i += 3) {
    const engine::Vec3 n = engine::cross(h.positions[i + 1] - h.positions[i],
                                         h.positions[i + 2] - h.positions[i]);
    const float s = engine::dot(n, h.normals[i]);
    if (engine::length(n) < 1e-7f) ++flat;
    else clockwise += s < 0.0f;
  }
  EXPECT_EQ(clockwise + flat, static_cast<int>(h.positions.size() / 3));
  EXPECT_GT(clockwise, 500);

  EXPECT_EQ(f.materials.mesh(Mesh{}), nullptr);
}

}  // namespace
}  // namespace vellmar::view
