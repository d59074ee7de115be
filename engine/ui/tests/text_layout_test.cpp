// Line breaking of Chinese and Latin text.
#include "engine/ui/text_layout.hpp"

#include <gtest/gtest.h>

#include "engine/render/font.hpp"

namespace engine::ui {
namespace {

// Checks break_lines against the real sans font at size 20, first with exact expected lines for
// each breaking rule, then with the general promise that lines fit and no text is lost. Widths in
// the first test are built from the font's own measures, so the cases do not depend on particular
// glyph widths.
Font& sans() { return *fonts().font(FontFace::SANS, 20.0f); }

TEST(TextLayoutTest, BreaksWhereEachScriptAllows) {
  const Font& f = sans();
  const float cjk = f.advance(U'村');
  struct Case {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // In the closing mark case two characters fit, but a break before the comma is barred, so the
  // cut falls back to after the first. In the opening mark case neither 里 nor the closing mark may
  // start the next line, which again leaves only the cut after 村.
  const std::vector<Case> cases = {
      {"no limit", "村里的小路", 0.0f, {"村里的小路"}},
      {"fits", "村里", cjk * 2 + 1, {"村里"}},
      {"between ideographs", "村里的小路", cjk * 2 + 1, {"村里", "的小", "路"}},
      {"closing mark stays with its line", "村里，小路", cjk * 2 + 1, {"村", "里，", "小路"}},
      {"opening mark goes with what follows", "村「里」", cjk * 3 + 1, {"村", "「里」"}},
      {"explicit newlines", "a\n\nb", 0.0f, {"a", "", "b"}},
      {"latin at spaces", "one two three", f.measure("one two").width + 1, {"one two", "three"}},
      {"long word is cut", "aaaaaaaaaa", f.measure("aaaa").width + 1, {"aaaa", "aaaa", "aa"}},
      {"mixed", "Go 村口", f.measure("Go 村").width + 1, {"Go 村", "口"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(break_lines(c.text, f, c.width), c.lines);
  }
}

TEST(TextLayoutTest, EveryLineFitsItsWidth) {
  const Font& f = sans();
  const std::string text =
      "春风吹过田埂，村口的老槐树下坐着几位老人。The ferry leaves at dawn; bring rice.";
  for (float w : {60.0f, 120.0f, 200.0f, 333.0f}) {
    std::string joined;
    for (const auto& line : break_lines(text, f, w)) {
      // The small tolerance allows for float rounding between the breaker's sums and this separate
      // measure.
      EXPECT_LE(f.measure(line).width, w + 0.01f) << line;
      joined += line;
    }
    // Nothing but break spaces is lost.
    std::string expected = text;
    // Spaces are dropped at breaks but kept inside lines, so they are taken out of both strings
    // before comparing.
    std::erase(expected, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expected);
  }
}

}  // namespace
}  // namespace engine::ui
