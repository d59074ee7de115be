// The platform input module in a running tree: its two layers, the touch-stick settings reaching
// the layer at start and on every change, the safe area it keeps the controls in, and the full
// release when it stops.
#include "game/presentation/platform_input.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/presentation/silk_backdrop.hpp"
#include "game/presentation/tests/touch_fixture.hpp"

namespace game::testing {
namespace {

using engine::ui::Rect2;

class PlatformInputTest : public TouchTest {
 protected:
  ~PlatformInputTest() override { module.reset(); }

  // Starts the module on the tree's root with `services`; its layer goes into TOUCH mode.
  TouchControls* start_module(const framework::Services& services = {}) {
    module.emplace(*tree.root());
    EXPECT_EQ(module->start(services), engine::Error::OK);
    touch = module->controls();
    if (touch) {
      touch->set_clock([this] { return now_us; });
      touch->switch_mode(Controls::TOUCH);
      touch->refresh_touch_context();
    }
    return touch;
  }
  bool in_root(const engine::Node* node) {
    for (std::size_t i = 0; i < tree.root()->child_count(); ++i)
      if (tree.root()->child(i) == node) return true;
    return false;
  }

  std::optional<PlatformInput> module;
};

TEST_F(PlatformInputTest, StartPutsTheOverlayAboveAndTheHiddenSilkBelowAndStopTakesBothAway) {
  const std::size_t before = tree.root()->child_count();
  start_module();
  engine::ui::CanvasLayer* overlay_layer = module->overlay();
  engine::ui::CanvasLayer* silk = module->silk_layer();
  ASSERT_NE(overlay_layer, nullptr);
  ASSERT_NE(silk, nullptr);
  EXPECT_EQ(tree.root()->child_count(), before + 2);
  EXPECT_TRUE(in_root(overlay_layer));
  EXPECT_TRUE(in_root(silk));
  EXPECT_EQ(overlay_layer->layer(), PlatformInput::OVERLAY_LAYER);
  EXPECT_EQ(overlay_layer->layer(), 110);
  EXPECT_EQ(silk->layer(), -100);
  EXPECT_FALSE(silk->visible()) << "the whole view is safe: no backdrop";

  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->is_inside_tree());
  EXPECT_EQ(touch->parent(), overlay_layer);
  ASSERT_EQ(silk->child_count(), 1u);
  const auto* backdrop = dynamic_cast<const SilkBackdrop*>(silk->child(0));
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->material(), &module->silk_mat());
  EXPECT_EQ(backdrop->mouse_filter(), engine::ui::MouseFilter::IGNORE);
  EXPECT_EQ(touch->safe_bounds().size, glm::vec2(1280, 720)) << "first reading on entering";

  module->stop();
  EXPECT_EQ(tree.root()->child_count(), before);
  EXPECT_EQ(module->controls(), nullptr);
  EXPECT_EQ(module->overlay(), nullptr);
  EXPECT_EQ(module->silk_layer(), nullptr);
  module->stop();  // a second stop finds nothing left to do
  EXPECT_EQ(tree.root()->child_count(), before);

  start_module();  // and the module starts again afterwards
  EXPECT_EQ(tree.root()->child_count(), before + 2);
  EXPECT_TRUE(touch->is_inside_tree());
}

TEST_F(PlatformInputTest, TheStickSettingsReachTheLayerAtStartAndOnEveryChange) {
  struct Start {
    nlohmann::json shown, size;
    bool shows;
    float scale;
  };
  const Start starts[] = {
      {true, 0, true, 1.0f}, {true, 1, true, 1.25f}, {false, 2, false, 1.5f}, {true, 9, true, 1.5f}};
  for (const Start& s : starts) {
    SCOPED_TRACE(s.shown.dump() + " " + s.size.dump());
    nlohmann::json defaults = framework::MenuSettings::DEFAULTS();
    defaults["virtual_joystick"] = s.shown;
    defaults["joystick_size"] = s.size;
    framework::FrameworkSettings settings(defaults);
    start_module({{"settings", &settings}});
    EXPECT_EQ(touch->show_touch_stick(), s.shows);
    EXPECT_FLOAT_EQ(touch->stick_scale(), s.scale);

    // Later changes pass straight on; other keys leave the layer as it is.
    settings.changed.emit("joystick_size", 1);
    EXPECT_FLOAT_EQ(touch->stick_scale(), 1.25f);
    settings.changed.emit("virtual_joystick", !s.shows);
    EXPECT_EQ(touch->show_touch_stick(), !s.shows);
    settings.changed.emit("language", "en");
    settings.changed.emit("master_volume", 2);
    EXPECT_FLOAT_EQ(touch->stick_scale(), 1.25f);
    EXPECT_EQ(touch->show_touch_stick(), !s.shows);

    module->stop();
    settings.changed.emit("joystick_size", 2);  // nobody listens any more
    module.reset();
  }
}

TEST_F(PlatformInputTest, WithoutSettingsTheLayerKeepsItsDefaults) {
  start_module();
  EXPECT_TRUE(touch->show_touch_stick());
  EXPECT_FLOAT_EQ(touch->stick_scale(), 1.0f);
}

TEST_F(PlatformInputTest, TheSilkShowsInTheMarginsOfAnInsetSafeArea) {
  struct Case {
    const char* display;
    std::optional<Rect2> reported;  // window pixels; the view is 1280 x 720 at one per unit
    Rect2 safe;
    bool silk;
    glm::vec4 uv;
  };
  const Case cases[] = {
      {"desktop", std::nullopt, {{0, 0}, {1280, 720}}, false, {0, 0, 1, 1}},
      {"notch on the left", Rect2{{64, 0}, {1216, 720}}, {{64, 0}, {1216, 720}}, true,
       {0.05f, 0, 1, 1}},
      {"rounded corners", Rect2{{32, 36}, {1216, 648}}, {{32, 36}, {1216, 648}}, true,
       {0.025f, 0.05f, 0.975f, 0.95f}},
      {"larger than the view", Rect2{{-50, -50}, {1400, 900}}, {{0, 0}, {1280, 720}}, false,
       {0, 0, 1, 1}},
      {"off the view", Rect2{{1300, 0}, {200, 720}}, {{0, 0}, {1280, 720}}, false, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    SafeArea::set_display_safe_area(c.reported);
    start_module();
    EXPECT_EQ(touch->safe_bounds().position, c.safe.position);
    EXPECT_EQ(touch->safe_bounds().size, c.safe.size);
    EXPECT_EQ(module->silk_layer()->visible(), c.silk);
    if (c.silk) {
      const glm::vec4 uv = module->silk_mat().safe_uv;
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(uv[i], c.uv[i], 1e-6f) << "edge " << i;
    }
    module.reset();
  }
}

TEST_F(PlatformInputTest, AChangedSafeAreaLetsGoOfTheFingersOnTheOldLayout) {
  SafeArea::set_display_safe_area(Rect2{{0, 0}, {1280, 720}});
  start_module();
  down(0, {100, 650});  // the village stick zone
  move(0, {140, 650});
  ASSERT_TRUE(touch->stick_down());
  step(3, 0.1);
  EXPECT_TRUE(touch->stick_down()) << "reading the same safe area again keeps the stick";
  // Turned by half a turn: the notch now on the right, the view's size unchanged.
  SafeArea::set_display_safe_area(Rect2{{0, 0}, {1216, 720}});
  step(1, 0.1);
  EXPECT_TRUE(touch->stick_down()) << "not read again before a quarter second";
  step(2, 0.1);
  EXPECT_FALSE(touch->stick_down());
  EXPECT_EQ(Controls::state().stick, glm::vec2(0.0f));
  EXPECT_EQ(touch->safe_bounds().size, glm::vec2(1216, 720));
  EXPECT_TRUE(module->silk_layer()->visible());
}

TEST_F(PlatformInputTest, StoppingReleasesEveryHeldKeyButtonAndTheStickAsCancelled) {
  start_module();
  down(3, {1176, 606});  // the tool button
  down(1, {700, 300});   // the village ground, nothing to wait for without zoom
  down(0, {100, 650});   // the stick
  move(0, {140, 650});
  EXPECT_EQ(take_log(), (Log{"+C", "+mouse1"}));
  ASSERT_TRUE(touch->stick_down());
  EXPECT_TRUE(input.is_key_pressed(engine::KEY_C));

  module->stop();
  EXPECT_EQ(take_log(), (Log{"-C cancelled", "-mouse1 cancelled"}));
  EXPECT_FALSE(input.is_key_pressed(engine::KEY_C));
  EXPECT_EQ(Controls::state().stick, glm::vec2(0.0f));
  EXPECT_FALSE(Controls::state().touch_facing_aim);

  // The fingers lifting afterwards reach nothing that is still held.
  up(3, {1176, 606});
  up(1, {700, 300});
  up(0, {140, 650});
  EXPECT_TRUE(take_log().empty());
}

}  // namespace
}  // namespace game::testing
