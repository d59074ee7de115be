// A label drawing only its first characters: the lines stay where the whole text puts them.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"

namespace engine::ui {
namespace {

// Gives the text and left edge of each text command in drawing order, copied out because the draw
// list ends with the call.
std::vector<std::pair<std::string, float>> drawn_texts(Gui& gui) {
  DrawList list;
  gui.draw(list);
  std::vector<std::pair<std::string, float>> out;
  for (const DrawCommand& c : list.commands())
    if (c.kind == DrawKind::TEXT) out.push_back({c.text, c.rect.x});
  return out;
}

TEST(LabelReveal, VisibleCharactersCountOverTheWholeTextAcrossLines) {
  SceneTree tree;
  Gui gui(tree);
  gui.set_window_size({800, 600});
  auto l = std::make_unique<Label>("L");
  l->set_auto_translate(false);
  l->set_text("春风吹 willow trees");
  l->set_autowrap(true);
  l->set_horizontal_alignment(HAlign::CENTER);
  Label* label = tree.root()->add_child(std::move(l));
  // The label is made just wide enough for "willow", which forces the text to break into at least
  // three lines.
  const float one_word = label->theme_font()->measure("willow").width;
  label->set_custom_minimum_size({one_word + 4, 0});
  label->set_offset(SIDE_RIGHT, one_word + 4);

  const auto all = drawn_texts(gui);
  ASSERT_GE(all.size(), 3u);
  // Three ideographs, a space, six letters, a space and five letters make 16; characters are
  // counted, not bytes, and both spaces count.
  EXPECT_EQ(label->total_characters(), 16);

  struct Case {
    int visible;
    std::vector<std::string> texts;
  };
  // The space between the ideographs and "willow" is dropped at the break but still counted.
  const Case cases[] = {
      {0, {}},
      {2, {"春风"}},
      {5, {"春风吹", "w"}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    label->set_visible_characters(c.visible);
    const auto got = drawn_texts(gui);
    // A negative count shows the whole text again, so the result must match the first drawing
    // exactly.
    if (c.visible < 0) {
      EXPECT_EQ(got, all);
      continue;
    }
    ASSERT_EQ(got.size(), c.texts.size()) << c.visible;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.texts[i]) << c.visible;
      // The lines are centred, so a lone "w" would shift to the right if it were centred by
      // itself. It must start where the full "willow" starts, or letters would slide as the text
      // is revealed.
      EXPECT_FLOAT_EQ(got[i].second, all[i].second) << "line " << i << " moved";
    }
  }
}

}  // namespace
}  // namespace engine::ui
