// What the game's style kit needs of the toolkit: internal children, focus neighbours held by
// reference, side bars of style boxes, scroll content margins and theme files.
#include <filesystem>
#include <fstream>

#include "engine/core/resources.hpp"
#include "engine/ui/theme_file.hpp"
#include "engine/ui/tests/ui_fixture.hpp"
#include "engine/core/tests/test_dir.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

TEST_F(UiTest, InternalChildrenDrawBehindOrOverAndStayOutOfLayout) {
  auto* box = add(std::make_unique<HBoxContainer>("Box"));
  box->set_size({300, 40});
  auto* child = box->add_child(std::make_unique<ColorRect>("Child", Color{0, 1, 0, 1}));
  child->set_custom_minimum_size({50, 20});
  auto* behind = box->add_internal_child(std::make_unique<ColorRect>("Behind", Color{1, 0, 0, 1}));
  // The false flag puts this one in front of the ordinary children; the default used for Behind
  // puts it at the back.
  box->add_internal_child(std::make_unique<ColorRect>("Over", Color{0, 0, 1, 1}), false);
  EXPECT_EQ(box->child_count(), 1u);
  EXPECT_EQ(box->internal_child("Behind"), behind);
  EXPECT_EQ(behind->internal_host(), box);
  frame();
  EXPECT_EQ(behind->size(), vec2(300, 40)) << "over the host's whole rectangle";
  EXPECT_EQ(child->position().x, 0) << "no place taken in the box";
  box->set_size({320, 40});
  frame();
  EXPECT_EQ(behind->size(), vec2(320, 40)) << "follows the host's size";
  DrawList list;
  gui.draw(list);
  std::vector<float> reds;
  for (const auto& c : list.commands())
    if (c.kind == DrawKind::RECT) reds.push_back(c.style.fill.r + 2 * c.style.fill.g + 4 * c.style.fill.b);
  EXPECT_EQ(reds, (std::vector<float>{1, 2, 4})) << "behind, the child, then over";
  // All three rectangles cover this point and Over is drawn last, yet the ordinary child is the
  // one picked.
  EXPECT_EQ(gui.control_at({10, 10}), child) << "internal children take no input";
}

TEST_F(UiTest, FocusNeighbourByReferenceWinsWhileItLives) {
  auto* a = add(std::make_unique<Button>("A", "a"));
  auto* b = add(std::make_unique<Button>("B", "b"));
  b->set_position({0, 100});
  frame();
  {
    // This button dies at the end of the block without having joined the tree. The reference held
    // by A must then read as null instead of pointing at freed memory.
    auto gone = std::make_unique<Button>("Gone");
    a->set_focus_neighbor_control(SIDE_RIGHT, gone.get());
  }
  EXPECT_EQ(a->focus_neighbor_control(SIDE_RIGHT), nullptr);
  a->set_focus_neighbor_control(SIDE_RIGHT, b);
  // B stands below A, not to its right, so the answer comes from the reference and not from the
  // layout.
  EXPECT_EQ(gui.neighbor_focus(a, SIDE_RIGHT), b);
}

TEST(StyleBox, SideBarsFollowTheShapeAndLeaveTheRestToTheFill) {
  StyleBox box;
  box.bg_color = Color{1, 1, 1, 1};
  box.border_color = Color{0, 0, 0, 1};
  box.corner_radius = 6;
  // The first entry is the left side: a bar 4 wide from x = 10 to 14.
  box.side_borders = {4, 0, 0, 0};
  DrawList list;
  box.draw(list, {{10, 10}, {100, 30}});
  ASSERT_EQ(list.commands().size(), 2u);
  // Fill and bar are cut from the same rounded shape by their clips. The fill starts at 14 and
  // keeps 96 of the 100 units, so the two meet without overlapping.
  EXPECT_EQ(list.commands()[0].clip, (Rect{14, 10, 96, 30}));
  EXPECT_EQ(list.commands()[1].clip, (Rect{10, 10, 4, 30}));
  EXPECT_EQ(list.commands()[1].style.corner_radius, 6) << "the bar keeps the rounded corner";
}

TEST_F(UiTest, ScrollContentSitsInsideThePanelMargins) {
  auto* scroll = add(std::make_unique<ScrollContainer>("Scroll"));
  scroll->set_size({200, 100});
  StyleBox gutter;
  gutter.draw_center = false;
  // The order is left, top, right, bottom. The content starts at (6, 3) and is 200 - 6 - 6 = 188
  // wide; the view is 100 - 3 - 9 = 88 high, which leaves 300 - 88 to scroll.
  gutter.content_margin = {6, 3, 6, 9};
  scroll->add_theme_stylebox_override("panel", make_style(gutter));
  auto* content = scroll->add_child(std::make_unique<Control>("Content"));
  content->set_custom_minimum_size({0, 300});
  frame();
  EXPECT_EQ(content->rect(), (Rect2{{6, 3}, {188, 300}}));
  EXPECT_FLOAT_EQ(scroll->max_scroll().y, 300 - 88);
}

TEST(ThemeFile, ReadsEntriesAndNamesTheFaultyOne) {
  // A folder of this run's own, not a fixed name another suite on the machine writes too.
  const TempDir scratch;
  const std::string& dir = scratch.path;
  std::filesystem::create_directories(dir + "/ui");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // load_theme opens it.
  const auto write = [&](const char* name, const char* text) { std::ofstream(dir + "/ui/" + name) << text; };
  write("good.json", R"({"font_size": 15, "font": "serif", "types": {"Label": {
      "colors": {"font_color": "#3e3532"}, "constants": {"line_spacing": 3},
      "styles": {"panel": {"fill": "#f3e9d2cc", "radius": 6, "margins": [1, 2, 3, 4]}}}}})");
  write("bad.json", R"({"types": {"Label": {"colors": {"font_color": "inky"}}}})");
  // The resource roots are shared by the whole process, so the old ones are kept and put back at
  // the end. The checks in between are EXPECTs, which do not leave the test early and skip that
  // step.
  const auto roots = resource_roots();
  set_resource_roots({dir});
  Theme theme;
  std::string why;
  EXPECT_EQ(load_theme("ui/good.json", theme, &why), Error::OK) << why;
  EXPECT_EQ(theme.default_font_size, 15);
  EXPECT_EQ(theme.default_font_face, FontFace::SERIF);
  EXPECT_EQ(*theme.color("Label", "font_color"), Color::rgb8(0x3E3532));
  EXPECT_EQ(*theme.constant("Label", "line_spacing"), 3);
  const StyleBoxRef panel = *theme.stylebox("Label", "panel");
  EXPECT_EQ(panel->content_margin, (std::array<float, 4>{1, 2, 3, 4}));
  // The last two of the eight hex digits are the alpha: cc is 204 of 255, or 0.8.
  EXPECT_FLOAT_EQ(panel->bg_color.a, 0xCC / 255.0f);
  // This file is well-formed JSON with a colour that cannot be read. The message must give the
  // path to the entry, not just report a failure.
  EXPECT_EQ(load_theme("ui/bad.json", theme, &why), Error::ERR_PARSE_ERROR);
  EXPECT_NE(why.find("Label.colors.font_color"), std::string::npos) << why;
  EXPECT_EQ(load_theme("ui/none.json", theme, &why), Error::ERR_FILE_NOT_FOUND);
  set_resource_roots(roots);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST(StyleBox, NinePatchBordersShrinkInABoxSmallerThanThem) {
  StyleBox box;
  box.texture = 5;
  box.texture_size = {96, 48};
  // Top and bottom need 16 + 18 = 34 units in a box 30 high, so both shrink by 30/34, to about
  // 14.1 and 15.9.
  box.patch_margin = {17, 16, 17, 18};
  DrawList list;
  box.draw(list, {{0, 0}, {100, 30}});
  float top = 0, bottom = 0;
  for (const auto& c : list.commands()) {
    if (c.rect.y == 0 && c.rect.x == 0) top = c.rect.h;
    if (c.rect.y > 0 && c.rect.x == 0) bottom = c.rect.h;
  }
  EXPECT_FLOAT_EQ(top + bottom, 30) << "no overlap";
  EXPECT_FLOAT_EQ(top / bottom, 16.0f / 18.0f) << "in proportion";
  int middle_row = 0;
  // Counts patches that begin inside the top row. An unshrunk bottom patch would do so, starting
  // at 30 - 18 = 12 while the top one reached down to 16.
  for (const auto& c : list.commands()) middle_row += c.rect.y > 0 && c.rect.y < top;
  EXPECT_EQ(middle_row, 0);
}

}  // namespace
}  // namespace engine::ui
