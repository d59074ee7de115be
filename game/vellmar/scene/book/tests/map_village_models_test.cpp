// The map page's village region as the village view draws it: every visible building mesh of the
// view stands on the map with the same mesh, transform and material, a building added shows
// on the next map with its own mesh, and a hidden one stays off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"

namespace vellmar {
namespace {

bool same(const engine::Mat4& a, const engine::Mat4& b) {
  for (int i = 0; i < 16; ++i)
    if (std::abs(a.m[i] - b.m[i]) > 1e-5f) return false;
  return true;
}

struct MapModelsTest : testing::SceneTest {
  SettlementMap* map = nullptr;
  VillageView* view = nullptr;

  void SetUp() override {
    game::reset_display();
    mount();
    frame(0.01);
    view = dynamic_cast<VillageView*>(scene->view3d);
    ASSERT_NE(view, nullptr);
    map = scene->map_page;
    ASSERT_NE(map, nullptr);
    map->set_size({1000, 520});
  }
  // Opens the map page afresh and answers the meshes its village region holds.
  std::vector<const engine::Node3D*> open_map() {
    map->hide();
    map->show();
    map->mount(scene->map_host.get());
    EXPECT_TRUE(map->built());
    std::vector<const engine::Node3D*> out;
    const view::RegionalAtlas& atlas = *map->atlas();
    atlas.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == atlas.village && n.kind == engine::Node3D::Kind::MESH) out.push_back(&n);
    });
    return out;
  }
  // The meshes the view shows of a site's model (the model node and every node under it).
  std::vector<std::shared_ptr<engine::Mesh>> model_meshes(int site) const {
    std::vector<engine::NodeId> roots;
    for (const auto& [node, owner] : view->ownership)
      if (owner == site) roots.push_back(node);
    std::vector<std::shared_ptr<engine::Mesh>> out;
    view->world3d.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.kind != engine::Node3D::Kind::MESH || !n.mesh || !view->world3d.visible_in_tree(id))
        return;
      for (engine::NodeId up = id; up;) {
        if (std::find(roots.begin(), roots.end(), up) != roots.end()) {
          out.push_back(n.mesh);
          return;
        }
        const engine::Node3D* p = view->world3d.node(up);
        up = p ? p->parent : 0;
      }
    });
    return out;
  }
  static bool holds(const std::vector<const engine::Node3D*>& placed,
                    const IsometricView::BuildingMesh& m) {
    return std::any_of(placed.begin(), placed.end(), [&](const engine::Node3D* n) {
      return n->mesh == m.mesh && same(n->transform, m.transform) &&
             n->material_override == m.material_override;
    });
  }
};

TEST_F(MapModelsTest, TheMapCopiesEveryBuildingMeshTheViewDraws) {
  const int smithy = testing::large_detail::find_lot(sim(), "smith");
  ASSERT_GE(smithy, 0);
  // What the map places besides the view's buildings (its own ground and pads).
  const auto others = [&](const std::vector<const engine::Node3D*>& placed) {
    const std::vector<IsometricView::BuildingMesh> drawn = view->building_meshes();
    return std::count_if(placed.begin(), placed.end(), [&](const engine::Node3D* n) {
      return std::none_of(drawn.begin(), drawn.end(),
                          [&](const IsometricView::BuildingMesh& m) { return n->mesh == m.mesh; });
    });
  };
  const std::vector<const engine::Node3D*> before = open_map();
  ASSERT_FALSE(view->building_meshes().empty()) << "the manor stands in the view";
  const auto others_before = others(before);
  ASSERT_TRUE(model_meshes(smithy).empty());

  sim().add_house(smithy, "smith");
  frame(0.01);
  const std::vector<std::shared_ptr<engine::Mesh>> smithy_meshes = model_meshes(smithy);
  ASSERT_FALSE(smithy_meshes.empty()) << "the view built the smithy's model";
  const std::vector<const engine::Node3D*> placed = open_map();
  const std::vector<IsometricView::BuildingMesh> drawn = view->building_meshes();
  EXPECT_EQ(placed.size(), before.size() + smithy_meshes.size())
      << "the smithy's meshes and nothing else came to the map";
  EXPECT_EQ(others(placed), others_before);
  for (const IsometricView::BuildingMesh& m : drawn)
    EXPECT_TRUE(holds(placed, m)) << "a building mesh of the view is missing from the map";
  for (const std::shared_ptr<engine::Mesh>& mesh : smithy_meshes)
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&](const engine::Node3D* n) {
      return n->mesh == mesh;
    })) << "the map shows the smithy with the view's own mesh";

  // A part the view hides (a cut-away roof, a model not yet shown) stays off the map.
  engine::NodeId hidden = 0;
  for (const auto& [node, owner] : view->ownership)
    if (owner == smithy) hidden = node;
  ASSERT_NE(hidden, 0u);
  view->world3d.node(hidden)->visible = false;
  const std::vector<const engine::Node3D*> without = open_map();
  EXPECT_EQ(without.size(), before.size());
  for (const std::shared_ptr<engine::Mesh>& mesh : smithy_meshes)
    EXPECT_TRUE(std::none_of(without.begin(), without.end(),
                             [&](const engine::Node3D* n) { return n->mesh == mesh; }));
}

}  // namespace
}  // namespace vellmar
