// The drawer panel, the motion layer's reasons and the key cap badge.
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

using testing::KitTest;
namespace ui = engine::ui;

// The panel belongs to the root control, so these raw pointers stay valid for the whole test.
// Setup never opens the panel; it only runs one frame, which gives the panel and its button their
// rectangles before a test asks for them.
struct PanelTest : KitTest {
  HudPanel* panel = nullptr;
  ui::Button* inside = nullptr;
  void SetUp() override {
    panel = add(std::make_unique<HudPanel>());
    panel->set_position({200, 100});
    panel->set_size({300, 300});
    inside = panel->add_child(std::make_unique<ui::Button>("Inside", "x"));
    frame();
  }
  // Passes time in steps of a sixtieth of a second, so 0.3 is about 18 frames, each processing the
  // tree and then laying it out.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) frame();
  }
};

TEST_F(PanelTest, OpensOnceAndTakesNoClicksWhileClosing) {
  EXPECT_FALSE(panel->visible()) << "hidden until first opened";
  panel->set_open(true);
  // The handle is kept so that a restarted entrance would show up as a different tween, even if
  // the panel looked the same.
  const auto entrance = panel->motion.tween();
  ASSERT_TRUE(entrance);
  panel->set_open(true);
  EXPECT_EQ(panel->motion.tween(), entrance) << "one entrance";
  run(0.3);
  EXPECT_TRUE(panel->visible());
  EXPECT_EQ(gui.control_at(inside->global_rect().center()), inside);
  panel->set_open(false);
  // One frame is far shorter than the exit, so this catches the state in between: already closed
  // for clicks and focus, yet still drawn.
  frame();
  EXPECT_FALSE(panel->opened);
  EXPECT_TRUE(panel->visible()) << "still sliding out";
  EXPECT_NE(gui.control_at(inside->global_rect().center()), inside);
  inside->grab_focus();
  EXPECT_FALSE(inside->has_focus());
  run(0.3);
  EXPECT_FALSE(panel->visible());
  // The finished exit's handle is the reference here; a second exit would put another tween in its
  // place.
  const auto exit = panel->motion.tween();
  panel->set_open(false);
  EXPECT_EQ(panel->motion.tween(), exit) << "closing a closed panel does nothing";
}

// Before, Clock and After stand at indices 0, 1 and 2 under a hud that fills the 800 by 600
// window. The Clock is wrapped during setup and no frame follows, so each test can still see the
// state before the first reveal.
struct LayerTest : KitTest {
  ui::Control* hud = nullptr;
  ui::Panel* widget = nullptr;
  HudMotionLayer* layer = nullptr;
  void SetUp() override {
    hud = add(std::make_unique<ui::Control>("Hud"));
    hud->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    add(std::make_unique<ui::Panel>("Before"), hud);
    widget = add(std::make_unique<ui::Panel>("Clock"), hud);
    widget->set_anchors_preset(ui::LayoutPreset::TOP_RIGHT);
    widget->set_offset(ui::SIDE_LEFT, -120);
    widget->set_offset(ui::SIDE_BOTTOM, 60);
    add(std::make_unique<ui::Panel>("After"), hud);
    layer = HudMotionLayer::mount(widget);
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) frame();
  }
};

TEST_F(LayerTest, MountKeepsAStackedWidgetAboveItsSiblings) {
  // An in-map label stacked over the 3D view must stay over it once wrapped.
  auto* label = static_cast<ui::Control*>(hud->child(2));
  // Index 2 is still After, because the layer took over the Clock's slot instead of adding one.
  label->set_z_index(12);
  HudMotionLayer* raised = HudMotionLayer::mount(label);
  ASSERT_TRUE(raised);
  // The layer is now the hud's direct child, so the stacking order has to sit on it and not only
  // on the label inside.
  EXPECT_EQ(raised->z_index(), 12);
  EXPECT_EQ(hud->children_in_draw_order().back(), raised);
}

TEST_F(LayerTest, MountTakesTheWidgetsPlaceAndRevealsItAtTheFrameEnd) {
  ASSERT_TRUE(layer);
  EXPECT_EQ(hud->child(1), layer) << "same index";
  EXPECT_EQ(widget->parent(), layer);
  EXPECT_EQ(widget->offset(ui::SIDE_LEFT), -120) << "own anchors and offsets kept";
  EXPECT_FALSE(layer->motion.tween()) << "nothing before the frame ends";
  frame();
  EXPECT_TRUE(layer->motion.tween()) << "the first reveal";
  run(0.3);
  // With its left edge 120 before the right one, the widget comes to rest at 680, as if it had
  // never been wrapped.
  EXPECT_EQ(widget->global_rect().position.x, 800 - 120);
}

TEST_F(LayerTest, ReasonsAreIndependent) {
  // Lets the first reveal finish, so that what follows comes from the reasons alone.
  run(0.3);
  layer->suppress("rest", true);
  layer->suppress("wharf", true);
  layer->suppress("rest", false);
  run(0.3);
  EXPECT_FALSE(layer->visible()) << "still hidden for the wharf";
  EXPECT_FALSE(layer->input_enabled());
  // The last reason is gone, so visibility and input return at once, before any frame; only the
  // fade needs the run below to reach full opacity.
  layer->suppress("wharf", false);
  EXPECT_TRUE(layer->visible()) << "slides back in";
  EXPECT_TRUE(layer->input_enabled());
  run(0.3);
  EXPECT_FLOAT_EQ(layer->modulate().a, 1.0f);
}

TEST_F(LayerTest, OutOfTheTreeItHidesWithoutMotion) {
  // The returned owner must stay in scope, as it keeps the layer alive for the raw pointer used
  // below.
  auto out = hud->remove_child(layer);
  layer->suppress("rest", true);
  EXPECT_FALSE(layer->visible());
  EXPECT_FALSE(layer->motion.tween());
  layer->suppress("rest", false);
  EXPECT_TRUE(layer->visible());
}

TEST_F(KitTest, KeyCapWidthsAndTheRoomItMakes) {
  auto* b = add(std::make_unique<ui::Button>("Quests", "Quest book"));
  engine::ui::StyleBox face;
  face.content_margin = {8, 4, 12, 4};
  b->add_theme_stylebox_override("normal", engine::ui::make_style(face));
  auto* badge = ShortcutBadge::mount(b);
  EXPECT_FALSE(badge->visible());
  EXPECT_EQ(badge->margins.size(), 4u);
  // The recorded margin is the style's right one, third in the list, before any room is added.
  EXPECT_EQ(badge->margins.at("normal"), 12);
  const struct {
    std::string cap;
    bool wide;
  } cases[] = {{"J", false}, {"Shift+F10", true}, {"", false}, {"RT", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap);
    badge->set_key(c.cap);
    EXPECT_EQ(badge->visible(), !c.cap.empty());
    // A cap needing 12 or less gets the minimum of 22. Its edges are then -30 and -8, its room is
    // 26, and the normal style's right margin becomes 12 + 26 = 38.
    const float want = std::max(22.0f, badge->combined_minimum_size().x + 10.0f);
    EXPECT_FLOAT_EQ(badge->width(), want);
    if (c.wide) EXPECT_GT(badge->width(), 22.0f);
    EXPECT_EQ(badge->offset(ui::SIDE_RIGHT), -8);
    EXPECT_EQ(badge->offset(ui::SIDE_LEFT), -8 - want);
    EXPECT_EQ(badge->offset(ui::SIDE_TOP), -11);
    EXPECT_EQ(badge->offset(ui::SIDE_BOTTOM), 11);
    const float room = c.cap.empty() ? 0.0f : want + 4.0f;
    // Room is counted from the recorded margins, not from the previous key's result, so changing
    // keys never adds up and the empty cap brings the margins back.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed"})
      EXPECT_FLOAT_EQ(b->theme_stylebox(state)->content_margin[2],
                      badge->margins.at(state) + room)
          << state;
  }
  // A re-dress replaces the styles; the badge leaves the new one alone.
  auto fresh = engine::ui::make_style(face);
  b->add_theme_stylebox_override("normal", fresh);
  badge->set_key("K");
  EXPECT_EQ(b->stylebox_override("normal"), fresh);
}

}  // namespace
}  // namespace vellmar
