// Anchors, offsets, growth and the containers' placement of their children.
#include <gtest/gtest.h>

#include "ui_fixture.hpp"

namespace engine::ui {
namespace {

using testing::placed;
using testing::UiTest;

// Builds small control trees on the fixture's 800 by 600 window, runs a frame and compares the
// resulting rectangles with numbers worked out by hand. Most tests follow one path: children are
// added, flags, margins or theme constants are set, frame() processes the tree and lays it out,
// and only then are rectangles read. Fixed gives a child a known minimum size, so each expected
// position follows from the container's own arithmetic. The later tests go past layout to the
// window-to-canvas mapping, the draw list and picking by layer.
struct Fixed : Control {
  explicit Fixed(vec2 min) : Control("Fixed") { set_custom_minimum_size(min); }
};

TEST_F(UiTest, AnchorsOffsetsAndGrowth) {
  auto* full = add(std::make_unique<Control>("Full"));
  // The root fills the 800 by 600 window, so a margin of 10 on each side leaves 780 by 580.
  full->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 10);
  auto* centre = add(std::make_unique<Fixed>(vec2(100, 40)));
  // Centring uses the minimum size set in the constructor: (800 - 100) / 2 = 350 and (600 - 40) /
  // 2 = 280.
  centre->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
  auto* corner = add(std::make_unique<Fixed>(vec2(50, 20)));
  // The right and bottom edges stand 8 inside the window, at 792 and 592. Taking off the size of
  // 50 by 20 gives the corner (742, 572).
  corner->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, 8);
  frame();
  EXPECT_EQ(full->rect(), (Rect2{{10, 10}, {780, 580}}));
  EXPECT_EQ(centre->rect(), (Rect2{{350, 280}, {100, 40}}));
  EXPECT_EQ(corner->rect(), (Rect2{{742, 572}, {50, 20}}));
  // A bigger minimum grows the centred control both ways, the corner one up and left.
  centre->set_custom_minimum_size({200, 40});
  corner->set_custom_minimum_size({70, 30});
  frame();
  EXPECT_EQ(centre->rect(), (Rect2{{300, 280}, {200, 40}}));
  // The far edges stay at 792 and 592, so the new size moves the origin: 792 - 70 = 722 and 592 -
  // 30 = 562.
  EXPECT_EQ(corner->rect(), (Rect2{{722, 562}, {70, 30}}));
  // The window's size is followed.
  gui.set_window_size({1000, 500});
  frame();
  // No preset is applied again after the resize. The anchors alone carry the rectangle to 1000 -
  // 20 by 500 - 20.
  EXPECT_EQ(full->rect(), (Rect2{{10, 10}, {980, 480}}));
}

TEST_F(UiTest, BoxesShareSpareSpaceByRatioAndSkipHiddenChildren) {
  auto* box = add(placed(std::make_unique<VBoxContainer>("Box"), 0, 0, 200, 300));
  box->add_theme_constant_override("separation", 10);
  auto* a = add(std::make_unique<Fixed>(vec2(50, 40)), box);
  auto* b = add(std::make_unique<Fixed>(vec2(80, 20)), box);
  auto* hidden = add(std::make_unique<Fixed>(vec2(10, 500)), box);
  auto* c = add(std::make_unique<Fixed>(vec2(10, 30)), box);
  // Its minimum height of 500 is more than the whole box, so counting it would leave no spare
  // space. It must not add a separation either: three visible children have two gaps.
  hidden->hide();
  b->set_size_flags_vertical(SIZE_EXPAND_FILL);
  c->set_size_flags_vertical(SIZE_EXPAND_FILL);
  // b keeps the default ratio of 1, so the spare space splits one to two. 190 / 3 is 63.3, and the
  // shares are cut to whole pixels.
  c->set_stretch_ratio(2);
  // Across the box, a keeps its own width of 50 and sits at (200 - 50) / 2 = 75, while b and c
  // fill all 200.
  a->set_size_flags_horizontal(SIZE_SHRINK_CENTER);
  frame();
  // 300 - (40 + 20 + 30) - 2 * 10 = 190 spare: 63 to b, 126 to c.
  EXPECT_EQ(a->rect(), (Rect2{{75, 0}, {50, 40}}));
  // The share comes on top of the minimum: 20 + 63 = 83 high, starting below a and one gap at 40 +
  // 10.
  EXPECT_EQ(b->rect(), (Rect2{{0, 50}, {200, 83}}));
  // It starts at 50 + 83 + 10 = 143 and ends at 299. The last pixel of the 300 is what rounding
  // down left over.
  EXPECT_EQ(c->rect(), (Rect2{{0, 143}, {200, 156}}));
  // Widest visible child by the sum of heights and gaps: 80 by 40 + 20 + 30 + 2 * 10. The hidden
  // child counts in neither direction.
  EXPECT_EQ(box->combined_minimum_size(), vec2(80, 110));
}

// A restyle high in a tree reaches every control below once and leaves every size fresh: the
// outer box measured before the change follows the label's bigger font after it, and a listener
// that measures mid-restyle does not leave its measure behind.
TEST_F(UiTest, ARestyleReachesEveryControlBelowAndFreshensTheSizesAbove) {
  auto* outer = add(placed(std::make_unique<VBoxContainer>("Outer"), 0, 0, 400, 300));
  auto* inner = add(std::make_unique<VBoxContainer>("Inner"), outer);
  auto* label = add(std::make_unique<Label>("Text"), inner);
  label->set_text("Restyled");
  frame();
  const vec2 before = outer->combined_minimum_size();
  int heard = 0;
  // Connected after the first frame and the first measure, so heard counts what set_theme causes
  // and nothing from the building of the tree.
  for (Control* c : std::initializer_list<Control*>{outer, inner, label})
    c->minimum_size_changed.connect([&heard, outer] {
      ++heard;
      (void)outer->combined_minimum_size();
    });
  auto theme = std::make_shared<Theme>();
  // The entry is for Label alone, yet the two boxes must signal as well, because their minimum
  // sizes are made from the label's.
  theme->set_font_size("Label", "font_size", 40);
  outer->set_theme(theme);
  EXPECT_EQ(heard, 3);
  EXPECT_GT(outer->combined_minimum_size().y, before.y);
  // Each box has a single child, so no separation enters and the three minimum sizes must agree. A
  // stale one anywhere in the chain breaks an equality.
  EXPECT_EQ(outer->combined_minimum_size(), inner->combined_minimum_size());
  EXPECT_EQ(inner->combined_minimum_size(), label->combined_minimum_size());
}

TEST_F(UiTest, GridMarginCentreAndPanelContainers) {
  auto* grid = add(placed(std::make_unique<GridContainer>("Grid", 2), 0, 0, 300, 100));
  grid->add_theme_constant_override("h_separation", 4);
  grid->add_theme_constant_override("v_separation", 6);
  // With two columns the third cell starts a second row. Columns are as wide as their widest cell,
  // max(30, 40) = 40 and 50, and rows as high as their tallest, max(10, 20) = 20 and 5.
  Control* cells[3];
  cells[0] = add(std::make_unique<Fixed>(vec2(30, 10)), grid);
  cells[1] = add(std::make_unique<Fixed>(vec2(50, 20)), grid);
  cells[2] = add(std::make_unique<Fixed>(vec2(40, 5)), grid);
  auto* margin = add(placed(std::make_unique<MarginContainer>("Margin"), 0, 200, 100, 100));
  margin->set_margins(5, 6, 7, 8);
  auto* inside = add(std::make_unique<Fixed>(vec2(1, 1)), margin);
  auto* centre = add(placed(std::make_unique<CenterContainer>("Centre"), 400, 0, 100, 100));
  auto* small = add(std::make_unique<Fixed>(vec2(20, 10)), centre);
  // Placed at 10 by 10, far smaller than its content of 100 by 50, so the size checked below can
  // only come from growth.
  auto* panel = add(placed(std::make_unique<PanelContainer>("Panel"), 400, 200, 10, 10));
  auto* content = add(std::make_unique<Fixed>(vec2(100, 50)), panel);
  frame();
  EXPECT_EQ(cells[0]->rect(), (Rect2{{0, 0}, {40, 20}}));
  // The second column starts after the first and its gap, 40 + 4 = 44. The grid's spare width up
  // to 300 is not handed out.
  EXPECT_EQ(cells[1]->rect(), (Rect2{{44, 0}, {50, 20}}));
  // The second row starts at 20 + 6 = 26. The cell keeps its height of 5, the tallest in that row.
  EXPECT_EQ(cells[2]->rect(), (Rect2{{0, 26}, {40, 5}}));
  // The margins run left, top, right, bottom, and the child fills what remains: 100 - 5 - 7 = 88
  // by 100 - 6 - 8 = 86.
  EXPECT_EQ(inside->rect(), (Rect2{{5, 6}, {88, 86}}));
  // The child keeps its minimum size, and half the space left goes before it: (100 - 20) / 2 = 40
  // and (100 - 10) / 2 = 45.
  EXPECT_EQ(small->rect(), (Rect2{{40, 45}, {20, 10}}));
  // The panel grows to hold its content inside the style box's margins.
  const StyleBoxRef box = panel->theme_stylebox("panel");
  EXPECT_EQ(panel->size(), vec2(100, 50) + box->minimum_size());
  EXPECT_EQ(content->position(), vec2(box->content_margin[0], box->content_margin[1]));
}

// Three children of 40 by 10 in a flow 100 wide: two fit the first row, the third wraps.
TEST_F(UiTest, FlowRowsAreSpacedByTheirOwnGapsOrTheCommonOne) {
  // Each case pairs the constants set on the flow with the gaps expected: across between
  // neighbours in a row, down between rows.
  const struct Case {
    const char* what;
    std::vector<std::pair<const char*, float>> constants;
    float across, down;
  } cases[] = {
      {"nothing given", {}, 0, 0},
      {"a common gap", {{"separation", 5}}, 5, 5},
      {"own gaps", {{"h_separation", 14}, {"v_separation", 4}}, 14, 4},
      {"own gaps over the common one", {{"separation", 5}, {"h_separation", 14}}, 14, 5},
      {"a gap of nought is a gap given", {{"separation", 5}, {"v_separation", 0}}, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* flow = add(placed(std::make_unique<HFlowContainer>("Flow"), 0, 0, 100, 200));
    for (const auto& [name, value] : c.constants) flow->add_theme_constant_override(name, value);
    Control* kids[3];
    // Even the widest gap keeps the break in the same place: 40 + 14 + 40 = 94 fits in 100, and a
    // third child does not fit even with no gap, at 120.
    for (Control*& k : kids) k = add(std::make_unique<Fixed>(vec2(40, 10)), flow);
    frame();
    EXPECT_EQ(kids[0]->rect(), (Rect2{{0, 0}, {40, 10}}));
    EXPECT_EQ(kids[1]->rect(), (Rect2{{40 + c.across, 0}, {40, 10}}));
    EXPECT_EQ(kids[2]->rect(), (Rect2{{0, 10 + c.down}, {40, 10}}));
    EXPECT_EQ(flow->combined_minimum_size().y, 20 + c.down);
    // Removal is queued, so a frame is run before the next case adds its own flow to the same
    // root.
    flow->queue_free();
    frame();
  }
}
TEST_F(UiTest, WrappedLabelsTakeTheHeightOfTheirLines) {
  auto* box = add(placed(std::make_unique<VBoxContainer>("Box"), 0, 0, 120, 400));
  auto* label =
      add(std::make_unique<Label>("Text", "春风吹过田埂，村口的老槐树下坐着几位老人。"), box);
  // Wrapping makes the height depend on the width, so the label's height can be right only once
  // the box has given it its 120.
  label->set_autowrap(true);
  auto* below = add(std::make_unique<Fixed>(vec2(10, 10)), box);
  frame();
  const auto lines = label->lines();
  // More than two lines proves that the text did wrap; a single line would tell nothing about the
  // height taken.
  ASSERT_GT(lines.size(), 2u);
  const Font* font = label->theme_font();
  for (const auto& l : lines) EXPECT_LE(font->measure(l).width, 120.0f);
  // A lower bound, since the spacing between lines may add to the bare line heights.
  EXPECT_GE(label->size().y, float(lines.size()) * font->line_height());
  EXPECT_GE(below->position().y, label->rect().end().y);
}

TEST_F(UiTest, ScalingModesMapWindowPixelsToTheCanvas) {
  struct Case {
    ScaleMode mode;
    vec2 window;
    vec2 canvas;
    float scale;
    vec2 offset;
  };
  // EXPAND takes the smaller of the two ratios and widens the canvas on the other axis: for 1440
  // by 1080, min(1.125, 1.5) = 1.125 and 1080 / 1.125 = 960. FIXED keeps 1280 by 720 and centres
  // it: at 1.5 it covers 1080 of 1200 pixels, leaving 60 above and below.
  const Case cases[] = {
      {ScaleMode::DISABLED, {1920, 1080}, {1920, 1080}, 1.0f, {0, 0}},
      {ScaleMode::EXPAND, {1920, 1080}, {1280, 720}, 1.5f, {0, 0}},
      {ScaleMode::EXPAND, {1440, 1080}, {1280, 960}, 1.125f, {0, 0}},
      {ScaleMode::FIXED, {1920, 1200}, {1280, 720}, 1.5f, {0, 60}},
  };
  for (const auto& c : cases) {
    gui.set_scaling(c.mode, {1280, 720});
    gui.set_window_size(c.window);
    EXPECT_EQ(gui.canvas_size(), c.canvas);
    EXPECT_FLOAT_EQ(gui.scale(), c.scale);
    EXPECT_EQ(gui.canvas_offset(), c.offset);
    // The point is built with the forward mapping, scale and then offset, so to_canvas has to undo
    // both and give back (30, 15).
    EXPECT_EQ(gui.to_canvas(c.offset + vec2(30, 15) * c.scale), vec2(30, 15));
  }
}

TEST_F(UiTest, DrawingAppliesModulateDrawOffsetLayersAndVisibility) {
  // Hung from the tree's root and added before the other controls, yet its command comes last,
  // because layer 3 is drawn after layer 0.
  auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Top", 3));
  auto* top = layer->add_child(
      placed(std::make_unique<ColorRect>("Top", Color::rgb8(0x112233)), 5, 5, 10, 10));
  auto* parent = add(placed(std::make_unique<Control>("Parent"), 100, 100, 50, 50));
  parent->set_modulate({1, 1, 1, 0.5f});
  parent->set_draw_offset({0, -3});
  auto* square = add(
      placed(std::make_unique<ColorRect>("Square", Color::rgb8(0xA8322A)), 10, 10, 20, 20), parent);
  auto* hidden = add(placed(std::make_unique<ColorRect>("Hidden"), 0, 0, 5, 5));
  hidden->hide();
  DrawList list;
  gui.draw(list);
  // One command for each visible ColorRect. The plain parent paints nothing itself, and the hidden
  // one is left out.
  ASSERT_EQ(list.commands().size(), 2u);
  const auto& sq = list.commands()[0];
  // The parent's position plus the child's own, moved up by the parent's draw offset: 100 + 10
  // across and 100 + 10 - 3 = 107 down.
  EXPECT_EQ(sq.rect, (Rect{110, 107, 20, 20}));
  // The child's fill is opaque, so the half alpha comes from the parent's modulate.
  EXPECT_FLOAT_EQ(sq.style.fill.a, 0.5f);
  EXPECT_EQ(sq.layer, 0);
  EXPECT_EQ(list.commands()[1].layer, 3);
  // The draw offset moved the drawing only: the layout rectangle is where it was.
  EXPECT_EQ(square->global_rect().position, vec2(110, 110));
  EXPECT_EQ(square->global_drawn_rect().position, vec2(110, 107));
  (void)top;
}

TEST_F(UiTest, ALayerUnderAControlIsLaidOutDrawnAndPickedOnItsOwnLayer) {
  auto* screen = add(placed(std::make_unique<Control>("Screen"), 0, 0, 200, 100));
  // The layer stands between the two controls, so the bar's anchors measure against the canvas and
  // not against the 200 by 100 screen.
  auto* layer = screen->add_child(std::make_unique<CanvasLayer>("Frame", 7));
  auto* bar = layer->add_child(std::make_unique<ColorRect>("Bar", Color::rgb8(0x000000)));
  bar->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  gui.layout();
  EXPECT_EQ(bar->size(), gui.canvas_size()) << "laid out over the canvas, not left at zero";
  DrawList list;
  gui.draw(list);
  ASSERT_FALSE(list.commands().empty());
  EXPECT_EQ(list.commands().back().layer, 7);
  // The point lies inside the screen as well, so the higher layer decides which control is picked.
  EXPECT_EQ(gui.control_at({10, 10}), bar) << "above the screen it stands under";
  // Hidden with the screen, or on its own.
  for (const bool screen_hidden : {true, false}) {
    SCOPED_TRACE(screen_hidden ? "screen hidden" : "layer hidden");
    if (screen_hidden) screen->hide(); else layer->set_visible(false);
    DrawList hidden;
    gui.draw(hidden);
    for (const auto& c : hidden.commands()) EXPECT_NE(c.layer, 7);
    // Both are shown again, so each round tests one cause of hiding alone.
    screen->show();
    layer->set_visible(true);
  }
}

}  // namespace
}  // namespace engine::ui
