// The sector yard stage over the real mesh kit and terrain: cached ground, per-stage water,
// muted sites, chutes, outlines, framing and crops.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include <glm/gtc/type_ptr.hpp>

#include "engine/ui/polygon.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/buildings/waterworks.hpp"
#include "game/vellmar/models/village_view/yards/sector_stage.hpp"

namespace vellmar {
namespace {

// Nodes are told apart by their parent and layer and compared by address, so the tests check what
// stages share, not only how they look.
class SectorStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // A fatal failure in SetUp keeps the test body from running, so no stage is built over missing
    // tables.
    ASSERT_EQ(ConfigDB::load(&why), engine::Error::OK) << why;
  }
  std::unique_ptr<SectorStage> stage(const std::string& sector, engine::ui::vec2 size = {640, 400}) {
    auto s = std::make_unique<SectorStage>();
    // The size goes in before build. No test calls frame() itself, so the framing and hit area
    // checks rely on these two calls and add_site.
    s->set_size(size);
    s->build(sector);
    return s;
  }
  static std::set<const void*> terrain_meshes(const SectorStage& s) {
    std::set<const void*> out;
    s.world.each([&](engine::NodeId, const engine::Node3D& n) {
      // Raw addresses compare identity rather than content. A node without a mesh gives its
      // multimesh instead, and nodes sharing a mesh collapse into one entry.
      if (n.parent == s.terrain_root) out.insert(n.mesh ? (const void*)n.mesh.get() : n.multimesh.get());
    });
    return out;
  }
  // Returns null when the terrain has no water node, and the last one's material when it has
  // several.
  static std::shared_ptr<const engine::Material> water_of(const SectorStage& s) {
    std::shared_ptr<const engine::Material> m;
    s.world.each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == s.terrain_root && n.layers == engine::LAYER_WATER) m = n.material_override;
    });
    return m;
  }
};

TEST_F(SectorStageTest, ASectorBuiltTwiceReusesItsGroundWithWaterAndCropsOfItsOwn) {
  auto first = stage("种植");
  // The counter runs across all stages of the process, so only its change over the second build
  // matters, whichever test meshed this sector first.
  const int chunks = SectorStage::chunks_built();
  auto second = stage("种植");
  EXPECT_EQ(SectorStage::chunks_built(), chunks) << "the second build meshed chunks again";
  // Both stages are still alive here, so equal addresses mean shared meshes and not memory used
  // again after a release.
  const auto a = terrain_meshes(*first), b = terrain_meshes(*second);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // Checked first, because a missing water node would give null and make the comparisons below
  // meaningless.
  ASSERT_NE(water_of(*first), nullptr);
  EXPECT_EQ(water_of(*first), first->water_material());
  EXPECT_EQ(water_of(*second), second->water_material());
  EXPECT_NE(water_of(*first), water_of(*second));
  EXPECT_FALSE(second->crop_nodes.empty());
  EXPECT_EQ(first->crop_nodes.size(), second->crop_nodes.size());
  EXPECT_EQ(first->fields.size(), second->fields.size());
}

TEST_F(SectorStageTest, CropsGrowWithTheirBedsAndOnlyFullGrowthIsRipe) {
  auto s = stage("种植");
  // The six beds hold 4 + 4 + 2 + 2 + 2 + 1 lots; the empty bed is tilled without plants.
  EXPECT_EQ(s->fields.size(), 15u);
  // The empty bed is one of those with 2 lots, so 15 - 2 = 13 plantings.
  EXPECT_EQ(s->crop_nodes.size(), 13u);
  std::set<std::string> names;
  for (engine::NodeId id : s->crop_nodes) {
    const engine::Node3D* n = s->world.node(id);
    ASSERT_NE(n, nullptr);
    names.insert(n->name);
    // Element 5 is the matrix's vertical scale, which a turn about the upright axis leaves
    // unchanged.
    const float height = n->transform.m[5];
    if (n->name == "ricetrue" || n->name == "millettrue") EXPECT_NEAR(height, 1.0f, 1e-4f);
    // Height runs from 0.35 at no growth to 1 at full growth: growth 0.67 gives 0.7855, and 0.15
    // below gives 0.4475.
    if (n->name == "wheatfalse") EXPECT_NEAR(height, 0.35f + 0.65f * 0.67f, 1e-4f);
    if (n->name == "ricefalse") EXPECT_NEAR(height, 0.35f + 0.65f * 0.15f, 1e-4f);
  }
  // The height checks apply only to names that occur, so this set proves that each of them was
  // met. The suffix is whether the crop is ripe.
  EXPECT_EQ(names, (std::set<std::string>{"ricetrue", "ricefalse", "wheatfalse", "soybeanfalse",
                                          "millettrue"}));
}

TEST_F(SectorStageTest, UnaffordableKindsAreMutedIncludingMovingPartsAndGroundWorksAreTinted) {
  auto s = stage("水动力");
  s->add_site("water_pestle", false);
  s->add_site("irrigator", true);
  const engine::Node3D* pestle = s->world.node(s->site_nodes.at("water_pestle"));
  const engine::Node3D* wheel = s->world.node(s->site_nodes.at("irrigator"));
  EXPECT_EQ(pestle->material_override, s->muted_material());
  EXPECT_EQ(wheel->material_override, nullptr);
  int muted_parts = 0, plain_parts = 0;
  // Moving parts are child nodes with an override of their own, so checking the site's node alone
  // would miss a lever left in full colour.
  s->world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.name != "Mechanism" && n.name != "Chute") return;
    if (n.parent == s->site_nodes.at("water_pestle")) muted_parts += n.material_override == s->muted_material();
    if (n.parent == s->site_nodes.at("irrigator")) plain_parts += n.material_override == nullptr;
  });
  EXPECT_GT(muted_parts, 1);  // the lever and the chutes' boards
  EXPECT_EQ(plain_parts, 1);  // the wheel
  ASSERT_EQ(s->machines.size(), 2u);
  // The pestle was added first, so it is machine 0.
  EXPECT_EQ(s->machines[0]->chutes().size(), 2u);
  EXPECT_TRUE(s->machines[0]->motion.powered);

  auto river = stage("河工");
  river->add_site("ditch", false);
  river->add_site("stone", true);
  // Both ground works are placed, but only the one that cannot be paid for gets a patch.
  EXPECT_EQ(river->muted_patches.size(), 1u);
  const SectorStage::Box& ditch = river->bounds.at("ditch");
  // A ground work still gets a box, 0.9 across and only 0.04 high.
  EXPECT_NEAR(ditch.hi.x - ditch.lo.x, 0.9f, 1e-5f);
  EXPECT_NEAR(ditch.hi.y - ditch.lo.y, 0.04f, 1e-5f);
}

TEST_F(SectorStageTest, APestleGetsChutesToTheFirstTwoChestsOnly) {
  auto s = stage("水动力");
  // The preset is read through a pointer to const, so the extra locker goes into a copy. Swapping
  // it in after build is enough, since the chutes are chosen when the pestle is added.
  YardRecord three = *s->preset;
  three.props.push_back({"locker", {1.2, -1.9}});
  s->preset = &three;
  s->add_site("water_pestle", true);
  ASSERT_EQ(s->machines.size(), 1u);
  EXPECT_EQ(s->machines[0]->chutes().size(), 2u);
}

TEST_F(SectorStageTest, OutlinesAreConvexAndCrossingsStayAboveTheWater) {
  auto s = stage("河工");
  for (const auto& [kind, p] : s->preset->sites) s->add_site(kind, true);
  for (const char* kind : {"bridge", "arch", "market"}) {
    EXPECT_GE(s->bounds.at(kind).lo.y, 0.0f) << kind;
    const auto& outline = s->outlines.at(kind);
    ASSERT_GE(outline.size(), 3u) << kind;
    // The hull of a convex outline keeps every corner, while a dented one would lose points, so
    // equal counts mean convex.
    EXPECT_EQ(engine::ui::convex_hull(outline).size(), outline.size()) << kind;
  }
  // The whole picture holds every site's hit area.
  for (const auto& [kind, p] : s->preset->sites) {
    const auto polygon = s->hit_polygon(kind);
    ASSERT_FALSE(polygon.empty()) << kind;
    const engine::ui::Rect2 r = engine::ui::bounding_rect(polygon);
    EXPECT_GE(r.position.x, 0.0f) << kind;
    EXPECT_GE(r.position.y, 0.0f) << kind;
    EXPECT_LE(r.end().x, 640.0f) << kind;
    EXPECT_LE(r.end().y, 400.0f) << kind;
  }
}

// A crossing's piers reach under the water: for the crossings and the market, points below the
// ground take no part in the outline, which is the hull of the model's points above it. Every
// other building's outline is the hull of all its points.
TEST_F(SectorStageTest, OutlinesLeaveOutThePointsUnderTheWater) {
  // Points are compared index by index, so both hulls must start at the same corner and run the
  // same way round.
  const auto near = [](const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (glm::distance(a[i], b[i]) > 1e-4f) return false;
    return true;
  };
  const std::set<std::string> cut_kinds = {"bridge", "arch", "market"};
  std::set<std::string> cut_seen;
  int whole = 0;
  for (const char* sector : {"河工", "经营"}) {
    auto s = stage(sector);
    for (const auto& [kind, p] : s->preset->sites) s->add_site(kind, true);
    for (const auto& [kind, node] : s->site_nodes) {
      // The waterworks' outlines take their mechanism and chutes too.
      if (kind == "water_pestle" || kind == "irrigator") continue;
      SCOPED_TRACE(std::string(sector) + " " + kind);
      const bool cut = cut_kinds.contains(kind);
      // This must name the same variant the stage placed, or the hull would come from another
      // mesh.
      const int variant = kind == "bridge" || kind == "arch" ? 1 : 0;
      // The global transform takes in the parent nodes too, so the vertices land where the stage
      // really shows them.
      const glm::mat4 at = glm::make_mat4(s->world.global_transform(node).m);
      std::vector<glm::vec2> above, all;
      for (const MeshSurface& surface : yard_model_mesh(kind, variant).surfaces)
        for (const MeshVertex& v : surface.vertices) {
          const glm::vec3 w = glm::vec3(at * glm::vec4(v.position, 1.0f));
          all.push_back(s->camera_plane(w));
          // The small allowance keeps points resting on the ground, which rounding may put just
          // under zero.
          if (w.y >= -0.001f) above.push_back(all.back());
        }
      ASSERT_TRUE(s->outlines.contains(kind));
      if (cut) {
        cut_seen.insert(kind);
        const std::vector<glm::vec2> hull = engine::ui::convex_hull(above);
        EXPECT_TRUE(near(s->outlines.at(kind), hull));
        // A crossing's piers stand in the water and would show past its outline; whatever the
        // market has below the ground lies under it.
        if (kind != "market") {
          EXPECT_LT(above.size(), all.size()) << "its piers reach below the water";
          EXPECT_FALSE(near(engine::ui::convex_hull(all), hull)) << "the piers would show";
        }
        EXPECT_GE(s->bounds.at(kind).lo.y, 0.0f) << "its box is cut at the ground";
      } else {
        ++whole;
        EXPECT_TRUE(near(s->outlines.at(kind), engine::ui::convex_hull(all)));
      }
    }
  }
  // Guards against a preset that no longer offers one of these kinds, which would leave its branch
  // untested.
  EXPECT_EQ(cut_seen, cut_kinds);
  EXPECT_GT(whole, 0) << "a building outlined whole";
}

TEST_F(SectorStageTest, NarrowStagesFitTheWidthAndWideOnesTheDepth) {
  auto narrow = stage("经营", {300, 400});
  // 300 by 400 is an aspect of 0.75, so showing 7.5 units across needs a height of 10.
  EXPECT_NEAR(narrow->camera.ortho_height, 7.5f / 0.75f, 1e-4f);
  auto wide = stage("经营", {1200, 300});
  // At an aspect of 4 the width would need only 7.5 / 4 = 1.875, so the depth's 4.65 decides.
  EXPECT_NEAR(wide->camera.ortho_height, 4.65f, 1e-4f);
  auto tiny = stage("经营", {1, 300});
  // One pixel across is below the 2 by 2 minimum, so no picture size is set.
  EXPECT_EQ(tiny->picture_width, 0);
}

}  // namespace
}  // namespace vellmar
