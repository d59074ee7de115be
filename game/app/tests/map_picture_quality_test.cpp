// The map page's diorama on a real renderer, offscreen: its render target takes the graphics
// quality's 3D scale and multisampling, a change of quality remakes and redraws it, and the
// picture is drawn the right way up under its labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"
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
#include "game/vellmar/models/view/coast/coastal_fort.hpp"
#include "game/vellmar/ui/map/atlas_labels.hpp"
#include "game/vellmar/village/village.hpp"

namespace game {
namespace {

// Opens the map page on an offscreen renderer and checks its diorama by target settings, draw
// counts and pixels. The host answers the page's questions with a real village and town layout and
// with fixed or empty values for the rest. Both tests lay the page out in a tree, mount it on the
// host and call render_world_pictures to draw the pictures that were asked for. They share the
// global viewport settings and display state, so each resets these and takes the page out before
// its locals go.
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
    // The inner block makes the village, tree, interface and page end before the platform is
    // reset, since the renderer they draw with belongs to it.
    vellmar::testing::VillageScope scope;
    vellmar::Village village(1);
    Host host;
    host.village = &village;
    framework::FrameworkSettings settings(framework::MenuSettings::DEFAULTS());
    // The viewport code is given the address of a local, so it must be set back to null before
    // this block ends.
    set_viewport_settings(&settings);
    reset_display();  // no frame drawn yet: the page builds at once

    engine::SceneTree tree;
    engine::ui::Gui gui{tree};
    gui.set_window_size({640, 360});
    auto m = std::make_unique<vellmar::SettlementMap>();
    m->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    vellmar::SettlementMap* map = tree.root()->add_child(std::move(m));
    // A frame and a layout pass come before mount, so the page already fills the 640 by 360 window
    // when it builds; the target's size is checked against that below.
    tree.process_frame(1.0 / 60);
    gui.layout();
    map->mount(&host);
    tree.process_frame(1.0 / 60);
    gui.layout();
    ASSERT_TRUE(map->built());
    vellmar::AtlasPicture* picture = map->picture;
    // Draws what is pending, then looks up the settings the target really has. Without a target it
    // returns default settings, so the comparisons fail instead of a null pointer being read.
    const auto drawn_with = [&]() -> engine::RenderTargetSettings {
      render_world_pictures(tree, renderer);
      const engine::RenderTargetSettings* s = renderer.render_target(picture->target());
      return s ? *s : engine::RenderTargetSettings{};
    };
    const ViewportQuality high = viewport_quality(framework::host_platform(), "high");
    const ViewportQuality low = viewport_quality(framework::host_platform(), "low");
    // If both qualities gave the same settings on this platform, the checks after the change would
    // pass without proving anything.
    ASSERT_NE(high, low);
    const engine::RenderTargetSettings first = drawn_with();
    ASSERT_NE(picture->target(), 0u);
    EXPECT_EQ(first.width, 640);
    EXPECT_FLOAT_EQ(first.scale_3d, float(high.render_scale));
    EXPECT_EQ(first.msaa, high.msaa_samples);
    // The count is kept across a second pass with nothing changed: an unasked pass must leave the
    // picture as it is, so the count may not move.
    const auto pictures = picture->pictures_drawn();
    EXPECT_EQ(drawn_with().msaa, high.msaa_samples);
    EXPECT_EQ(picture->pictures_drawn(), pictures) << "drawn only when asked";

    settings.changed.emit("graphics_quality", "low");
    EXPECT_TRUE(picture->picture_requested()) << "the remade target needs its picture again";
    const engine::RenderTargetSettings second = drawn_with();
    // Exactly one more: the change of quality costs a single redraw, while the target keeps its
    // size and takes the new scale and sample count.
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

TEST(MapPictureOffscreen, TheFortIsDrawnUnderItsLabel) {
  // Read back what the page draws with and without the fort: the pixels the fort changes must
  // lie about its label's anchor, not mirrored to the other half of the page.
  engine::set_log_quiet(true);
  // One size serves the window, the frame and the projection of the label's anchor, so pixel
  // positions and interface positions can be compared without conversion.
  constexpr int W = 640, H = 360;
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = W;
  config.height = H;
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
    reset_display();

    engine::SceneTree tree;
    engine::ui::Gui gui{tree};
    gui.set_window_size({float(W), float(H)});
    auto m = std::make_unique<vellmar::SettlementMap>();
    m->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    vellmar::SettlementMap* map = tree.root()->add_child(std::move(m));
    tree.process_frame(1.0 / 60);
    gui.layout();
    render_world_pictures(tree, renderer);  // the page makes its materials for this renderer
    map->mount(&host);
    // As in play: the atlas is built a step a frame behind the fan, which then opens.
    for (int frame = 0; frame < 600 && (!map->built() || map->fan->visible()); ++frame) {
      tree.process_frame(1.0 / 60);
      gui.layout();
      render_world_pictures(tree, renderer);
      // Undoes the effect of reset_display above: once a frame counts as drawn, the page no longer
      // builds all at once but spreads the work over frames.
      note_frame_drawn();
    }
    // The loop also ends after 600 frames without success, so both conditions are checked again
    // before anything is measured.
    ASSERT_TRUE(map->built());
    ASSERT_FALSE(map->fan->visible());
    const auto shot = [&] {
      // The picture is drawn only on request. Without this the second shot would show the first
      // one's picture again, and hiding the fort would change no pixel.
      map->picture->request_picture();
      render_world_pictures(tree, renderer);
      renderer.begin_frame(W, H);
      renderer.clear(engine::BLACK);
      engine::DrawList list;
      gui.draw(list);
      renderer.draw(list);
      return renderer.read_pixels();
    };
    const engine::Image with_fort = shot();
    engine::Node3D* fort = nullptr;
    map->atlas()->world.each([&](engine::NodeId id, const engine::Node3D& n) {
      // The walk hands out const nodes, so the fort is fetched again by its id to get one whose
      // visibility can be changed.
      if (n.name == vellmar::view::Fort::BODY_NAME) fort = map->atlas()->world.node(id);
    });
    ASSERT_NE(fort, nullptr);
    fort->visible = false;
    const engine::Image without_fort = shot();
    ASSERT_EQ(with_fort.width, W);
    double sx = 0, sy = 0, count = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const std::uint8_t *a = with_fort.pixel(x, y), *b = without_fort.pixel(x, y);
        // The three channel differences are added up, so a pixel counts from a sum of 25: 10, 8
        // and 6 make 24 and are passed over as noise. The positions of those that count are summed
        // for their average.
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24)
          sx += x, sy += y, ++count;
      }
    // This also keeps the division below from dividing by zero when the two shots are alike.
    ASSERT_GT(count, 20) << "the fort shows on the page";
    const engine::ui::vec2 fort_at{float(sx / count), float(sy / count)};
    const vellmar::LabelHitRecord* label = nullptr;
    for (const auto& hit : map->labels->hit_labels())
      if (hit.place.title == engine::tr("PIN_DIZUVEZID_FORT")) label = &hit;
    ASSERT_NE(label, nullptr) << "the fort is labelled";
    engine::Vec2 anchor;
    ASSERT_TRUE(engine::world_to_screen(*map->shown.camera, label->place.anchor, float(W),
                                        float(H), anchor));
    // The middle of the changed pixels must lie within 24 pixels of the projected anchor on both
    // axes. An anchor at height 100 would land near 260 in a picture turned upside down, 160
    // pixels away, and fail.
    EXPECT_NEAR(fort_at.x, anchor.x, 24.0f);
    EXPECT_NEAR(fort_at.y, anchor.y, 24.0f) << "the fort lies under its label, not mirrored";
    // A second check, against the label's own rectangle widened by 40 pixels, ties the fort to the
    // text a player sees and not just to the anchor.
    const engine::ui::Rect2 near = label->rect.grown(40.0f);
    EXPECT_TRUE(near.has_point(fort_at)) << fort_at.x << "," << fort_at.y;

    tree.root()->remove_child(map);
    set_viewport_settings(nullptr);
    reset_display();
  }
  platform.reset();
  engine::set_log_quiet(false);
}

}  // namespace
}  // namespace game
