// The map page's diorama on a real renderer, offscreen: its render target takes the graphics
// quality's 3D scale and multisampling, and a change of quality remakes and redraws it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"
#include "game/vellmar/village/village.hpp"

namespace game {
namespace {

struct Host final : vellmar::MapPageHost {
  vellmar::Village* village = nullptr;
  vellmar::TownLayout layout;
  vellmar::Village* sim() const override { return village; }
  bool visiting_town() const override { return false; }
  vellmar::MapPoint manor_gate() const override { return {10.5, 11.64}; }
  std::string town_room() const override { return {}; }
  vellmar::MapPoint town_position() const override { return vellmar::TownLayout::RETURN; }
  std::optional<vellmar::MapPoint> plot_door(const std::string&) const override { return {}; }
  std::vector<vellmar::MapPoint> town_walk_route(vellmar::MapPoint a,
                                                 vellmar::MapPoint b) const override {
    return {a, b};
  }
  const vellmar::TownLayout* town_layout() const override { return &layout; }
  WorldPicture* backdrop(const std::string&) const override { return nullptr; }
  engine::Value tracked_pin() const override { return engine::Value::object(); }
  void start_atlas_trip(const std::string&, vellmar::MapPoint, bool) override {}
};

TEST(MapPictureOffscreen, TheDioramasTargetIsRemadeAndRedrawnAtANewQuality) {
  engine::set_log_quiet(true);
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = 640;
  config.height = 360;
  auto platform = engine::make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  engine::Renderer& renderer = *platform->renderer();
  {
    vellmar::testing::VillageScope scope;
    vellmar::Village village(1);
    Host host;
    host.village = &village;
    framework::FrameworkSettings settings(framework::MenuSettings::DEFAULTS());
    set_viewport_settings(&settings);
    reset_display();  // no frame drawn yet: the page builds at once

    engine::SceneTree tree;
    engine::ui::Gui gui{tree};
    gui.set_window_size({640, 360});
    auto m = std::make_unique<vellmar::SettlementMap>();
    m->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    vellmar::SettlementMap* map = tree.root()->add_child(std::move(m));
    tree.process_frame(1.0 / 60);
    gui.layout();
    map->mount(&host);
    tree.process_frame(1.0 / 60);
    gui.layout();
    ASSERT_TRUE(map->built());
    vellmar::AtlasPicture* picture = map->picture;
    const auto drawn_with = [&]() -> engine::RenderTargetSettings {
      render_world_pictures(tree, renderer);
      const engine::RenderTargetSettings* s = renderer.render_target(picture->target());
      return s ? *s : engine::RenderTargetSettings{};
    };
    const ViewportQuality high = viewport_quality(framework::host_platform(), "high");
    const ViewportQuality low = viewport_quality(framework::host_platform(), "low");
    ASSERT_NE(high, low);
    const engine::RenderTargetSettings first = drawn_with();
    ASSERT_NE(picture->target(), 0u);
    EXPECT_EQ(first.width, 640);
    EXPECT_FLOAT_EQ(first.scale_3d, float(high.render_scale));
    EXPECT_EQ(first.msaa, high.msaa_samples);
    const auto pictures = picture->pictures_drawn();
    EXPECT_EQ(drawn_with().msaa, high.msaa_samples);
    EXPECT_EQ(picture->pictures_drawn(), pictures) << "drawn only when asked";

    settings.changed.emit("graphics_quality", "low");
    EXPECT_TRUE(picture->picture_requested()) << "the remade target needs its picture again";
    const engine::RenderTargetSettings second = drawn_with();
    EXPECT_EQ(picture->pictures_drawn(), pictures + 1);
    EXPECT_FLOAT_EQ(second.scale_3d, float(low.render_scale));
    EXPECT_EQ(second.msaa, low.msaa_samples);
    EXPECT_EQ(second.width, 640);
    EXPECT_EQ(second.height, 360);

    tree.root()->remove_child(map);
    set_viewport_settings(nullptr);
    reset_display();
  }
  platform.reset();
  engine::set_log_quiet(false);
}

}  // namespace
}  // namespace game
