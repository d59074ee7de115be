// Labour feedback in a village view: which moments sound, which throw debris and where, the
// resource chips of a worked tree, the quality's fragment counts and cap, and what is refused.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/math3d.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {
namespace {

constexpr double NONE = std::numeric_limits<double>::infinity();

class LaborFeedbackTest : public testing::StockTest {
 protected:
  LaborFeedbackTest() {
    smithy = testing::large_detail::find_lot(village, "smith");
    village.add_house(smithy, "smith");
    world.setup(village);
    world.display(0.0);
    view = tree.root()->add_child(std::make_unique<VillageView>());
    view->start(world, true);
    view->set_size({1280.0f, 720.0f});
    aim(smithy);
    view->play_cue = [this](std::string_view id, engine::NodeId from, engine::Vec3, double pitch,
                            double) {
      cues.push_back({std::string(id), from, pitch});
    };
  }
  void aim(int site) {
    const MapPoint iso = Land::iso(Land::lot_point(site));
    world.position = {640.0 - iso.x, 360.0 - iso.y};
    view->sync(0.0);
  }
  std::size_t thrown() const { return view->labor.bursts().size(); }
  struct Cue {
    std::string id;
    engine::NodeId from;
    double pitch;
  };
  engine::SceneTree tree;
  World world;
  VillageView* view = nullptr;
  int smithy = -1;
  std::vector<Cue> cues;
};

TEST_F(LaborFeedbackTest, ActionsSoundAndThrowAsTheirRowsSay) {
  const MapPoint lot = Land::lot_point(smithy);
  // Refilling the can sounds lower and throws nothing.
  view->on_labor_contact("refill", smithy, lot);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].id, "field_water");
  EXPECT_DOUBLE_EQ(cues[0].pitch, 0.84);
  EXPECT_EQ(cues[0].from, view->root);
  EXPECT_EQ(thrown(), 0u);
  // Cut blades throw grass without a sound.
  view->on_labor_contact("cut_blades", smithy, {NONE, NONE});
  EXPECT_EQ(cues.size(), 1u);
  ASSERT_EQ(thrown(), 1u);
  EXPECT_EQ(view->labor.bursts().back().kind, "grass");
  EXPECT_EQ(view->labor.bursts().back().fragments, 9);
  // A forge stroke sparks at the bench of the smithy's model, away from the smith.
  engine::NodeId model = 0;
  for (const auto& [node, site] : view->ownership)
    if (site == smithy) model = node;
  ASSERT_NE(model, 0u);
  const engine::Vec3 bench =
      engine::transform_point(view->world3d.global_transform(model), {0.22f, 0.24f, 0.32f});
  view->on_labor_contact("smith", smithy, {lot.x, lot.y + 1.0});
  EXPECT_EQ(cues.back().id, "forge_hit");
  ASSERT_EQ(thrown(), 2u);
  const LaborBurst& spark = view->labor.bursts().back();
  EXPECT_EQ(spark.kind, "spark");
  EXPECT_NEAR(spark.from.x, bench.x, 1e-4);
  EXPECT_NEAR(spark.from.y, bench.y, 1e-4);
  EXPECT_NEAR(spark.from.z, bench.z, 1e-4);
  EXPECT_GT(spark.along.y, 0.8f);
  // Unknown actions do nothing; nor does anything while the view is hidden.
  view->on_labor_contact("juggle", smithy, lot);
  view->set_visible(false);
  view->on_labor_contact("smith", smithy, lot);
  view->set_visible(true);
  EXPECT_EQ(thrown(), 2u);
  EXPECT_EQ(cues.size(), 2u);
}

TEST_F(LaborFeedbackTest, AWorkedTreeThrowsItsOwnChipsOnlyWithAWorker) {
  int tile = -1;
  for (const auto& [t, node] : view->natural_models)
    if (view->world3d.node(node)->name == "tree") tile = t;
  ASSERT_GE(tile, 0);
  aim(tile);
  const MapPoint p = Land::lot_point(tile);
  view->on_labor_contact("tree", tile, {p.x + 0.6, p.y});
  ASSERT_EQ(thrown(), 1u);
  EXPECT_EQ(view->labor.bursts().back().kind, "wood");
  // The chips fly from the tree toward the worker.
  EXPECT_GT(view->labor.bursts().back().along.x, 0.3f);
  EXPECT_EQ(cues.back().id, "chop_wood");
  view->on_labor_contact("tree", tile, {NONE, NONE});
  ASSERT_EQ(thrown(), 2u);
  EXPECT_EQ(view->labor.bursts().back().kind, "wood");
  EXPECT_FLOAT_EQ(view->labor.bursts().back().along.y, 1.0f);
}

TEST_F(LaborFeedbackTest, QualitySetsFragmentsAndTheCapOfLiveBursts) {
  const MapPoint lot = Land::lot_point(smithy);
  const engine::Vec3 at{float(lot.x), 0.3f, float(lot.y)};
  std::string quality = "low";
  view->labor.quality = [&] { return quality; };
  ASSERT_TRUE(view->labor.burst("grass", at));
  EXPECT_EQ(view->labor.bursts().back().fragments, 4);
  ASSERT_TRUE(view->labor.burst("dust", at));
  EXPECT_EQ(view->labor.bursts().back().fragments, 2);
  quality = "medium";
  while (view->labor.live() < 16) ASSERT_TRUE(view->labor.burst("dust", at));
  EXPECT_FALSE(view->labor.burst("dust", at));
  EXPECT_EQ(view->labor.live(), 16);
  quality = "high";
  EXPECT_TRUE(view->labor.burst("dust", at));
  // The bursts free themselves once their fragments have fallen; then there is room again.
  for (int k = 0; k < 60; ++k) view->world3d.update(0.05f);
  EXPECT_EQ(view->labor.live(), 0);
  quality = "medium";
  EXPECT_TRUE(view->labor.burst("dust", at));
  // Off the screen, or an unknown kind: nothing.
  EXPECT_FALSE(view->labor.burst("dust", {at.x + 80.0f, at.y, at.z - 80.0f}));
  EXPECT_FALSE(view->labor.burst("confetti", at));
  // Thrown on the overlay layer, casting no shadow.
  engine::NodeId last = 0;
  view->world3d.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.kind == engine::Node3D::Kind::PARTICLES) last = id;
  });
  ASSERT_NE(last, 0u);
  EXPECT_EQ(view->world3d.node(last)->layers, LaborFeedback::LAYER);
  EXPECT_EQ(view->world3d.node(last)->shadow, engine::ShadowCasting::OFF);
}

}  // namespace
}  // namespace vellmar
