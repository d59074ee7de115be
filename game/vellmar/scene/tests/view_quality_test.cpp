// The village's 3D picture follows the player's graphics quality: its render target takes the
// level's render scale and multisampling, and changes with the setting while the village runs.
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

struct ViewQualityTest : SceneTest {
  framework::FrameworkSettings settings{framework::MenuSettings::DEFAULTS()};
  ViewQualityTest() { game::set_viewport_settings(&settings); }
  ~ViewQualityTest() override { game::set_viewport_settings(nullptr); }
};

TEST_F(ViewQualityTest, TheRenderTargetTakesTheLevelsScaleAndSamples) {
  OffscreenGl gl;
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  engine::Renderer& renderer = gl.renderer();
  {
    mount();  // at the desktop's default, "high"
    VillageView* view = dynamic_cast<VillageView*>(scene->view3d);
    ASSERT_NE(view, nullptr);
    frame(1.0 / 30);
    auto target = [&] {
      view->render_picture(renderer);
      const engine::RenderTargetSettings* t = renderer.render_target(view->scene_target);
      return t ? *t : engine::RenderTargetSettings{};
    };
    const game::ViewportQuality high = game::viewport_quality(framework::host_platform(), "high");
    const game::ViewportQuality low = game::viewport_quality(framework::host_platform(), "low");
    ASSERT_NE(high, low);
    engine::RenderTargetSettings t = target();
    EXPECT_FLOAT_EQ(t.scale_3d, float(high.render_scale));
    EXPECT_EQ(t.msaa, high.msaa_samples);
    EXPECT_EQ(t.width, int(view->size().x)) << "the picture keeps its size on the screen";
    // The player turns the quality down while the village runs.
    settings.changed.emit("graphics_quality", "low");
    frame(1.0 / 30);
    t = target();
    EXPECT_FLOAT_EQ(t.scale_3d, float(low.render_scale));
    EXPECT_EQ(t.msaa, low.msaa_samples);
    EXPECT_EQ(t.width, int(view->size().x));
    tree.root()->remove_child(scene->parent());
  }
}

}  // namespace
}  // namespace vellmar::testing
