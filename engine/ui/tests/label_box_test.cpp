// A label given a "normal" box (a pill, a note frame) draws it behind its text, holds the text
// inside the box's margins and grows by them; a label without one draws its text alone.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {
namespace {

TEST(LabelBox, TheNormalBoxIsDrawnBehindTheTextAndItsMarginsHoldTheText) {
  SceneTree tree;
  Gui gui(tree);
  gui.set_window_size({800, 600});
  auto made = std::make_unique<Label>("Prompt");
  made->set_auto_translate(false);
  made->set_text("F 拾取");
  Label* label = tree.root()->add_child(std::move(made));
  const vec2 bare = label->combined_minimum_size();
  auto draw = [&] {
    label->set_size(label->combined_minimum_size());
    DrawList list;
    gui.draw(list);
    return std::vector<DrawCommand>(list.commands().begin(), list.commands().end());
  };
  const auto plain = draw();
  ASSERT_EQ(plain.size(), 1u) << "the text alone";
  EXPECT_EQ(plain[0].kind, DrawKind::TEXT);

  StyleBox pill;
  pill.bg_color = Color::rgb8(0x233238);
  pill.content_margin = {10, 4, 12, 6};
  label->add_theme_stylebox_override("normal", make_style(pill));
  EXPECT_EQ(label->combined_minimum_size(), bare + vec2(22, 10));
  const auto boxed = draw();
  ASSERT_EQ(boxed.size(), 2u);
  EXPECT_EQ(boxed[0].kind, DrawKind::RECT) << "the box first, under the text";
  EXPECT_EQ(boxed[1].kind, DrawKind::TEXT);
  EXPECT_FLOAT_EQ(boxed[1].rect.x, plain[0].rect.x + 10);
  EXPECT_FLOAT_EQ(boxed[1].rect.y, plain[0].rect.y + 4);

  // Nothing shown yet in a reveal: the box stands, no letters.
  label->set_visible_characters(0);
  const auto empty = draw();
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].kind, DrawKind::RECT);
}

}  // namespace
}  // namespace engine::ui
