// The map page opened again and again on a real GL ES 3 context without a display, as a walk
// across the town by map clicks does: each opening builds a new diorama, and the one before must
// leave nothing in the renderer, neither its ground pictures nor the copies of its meshes and
// tree batches, also when the frames between the openings are not drawn (an offscreen run's).
#include <gtest/gtest.h>

#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"
#include "game/vellmar/ui/map/tests/map_host.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr int W = 640, H = 360;

struct MapGlTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  testing::FakeMapHost host;
  std::unique_ptr<engine::Platform> platform;
  engine::Renderer* renderer = nullptr;
  SettlementMap* map = nullptr;
  engine::World scene;  // the view's own world, drawn (or not) every frame
  engine::Camera camera;

  void SetUp() override {
    engine::PlatformConfig settings;
    settings.backend = engine::Backend::OFFSCREEN;
    settings.width = W;
    settings.height = H;
    platform = engine::make_platform(settings);
    std::string error;
    if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
    renderer = platform->renderer();
    game::reset_display();
    gui.set_window_size({float(W), float(H)});
    host.village = &v;
    map = add(std::make_unique<SettlementMap>());
    map->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    map->hide();
    camera.position = {0, 10, 10};
    step(true);
  }
  void TearDown() override {
    if (map) map->queue_free();
    frame();
    game::reset_display();
  }
  // One frame of the program: the step, the pictures asked for and the view's world, drawn or
  // not.
  void step(bool drawn) {
    frame();
    renderer->begin_frame(W, H);
    renderer->set_unseen(!drawn);
    game::render_world_pictures(tree, *renderer);
    renderer->render_world(scene, camera);
    renderer->set_unseen(false);
    if (drawn) game::note_frame_drawn();
  }
  // Opens the map until its diorama is drawn, closes it, and walks on for two seconds of
  // frames nobody sees.
  void open_and_walk() {
    map->show();
    map->mount(&host);
    for (int i = 0; i < 240 && (!map->built() || map->fan->visible()); ++i) step(true);
    ASSERT_TRUE(map->built());
    ASSERT_FALSE(map->fan->visible());
    ASSERT_NE(map->picture->target(), 0u) << "the diorama was drawn";
    map->hide();
    for (int i = 0; i < 120; ++i) step(false);
  }
};

TEST_F(MapGlTest, EveryOpeningLeavesTheRendererHoldingWhatTheOneBeforeLeft) {
  // The first openings fill the caches kept for later ones (the kit's models, the materials).
  open_and_walk();
  open_and_walk();
  const engine::HeldObjects settled = renderer->held();
  EXPECT_GT(settled.textures, 0);
  for (int opening = 3; opening <= 6; ++opening) {
    open_and_walk();
    const engine::HeldObjects now = renderer->held();
    EXPECT_EQ(now.textures, settled.textures) << "opening " << opening;
    EXPECT_EQ(now.meshes, settled.meshes) << "opening " << opening;
    EXPECT_EQ(now.batches, settled.batches) << "opening " << opening;
    EXPECT_EQ(now.targets, settled.targets) << "opening " << opening;
  }
}

}  // namespace
}  // namespace vellmar
