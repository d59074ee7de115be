// The featured and compact arrangements at several screen sizes.
#include "framework/dialogue/dialogue_layout.hpp"

#include <gtest/gtest.h>

namespace framework {
namespace {

using engine::ui::Rect2;
using engine::ui::vec2;

constexpr float EPS = 0.01f;

void expect_rect(const Rect2& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.position.x, x, EPS) << what;
  EXPECT_NEAR(r.position.y, y, EPS) << what;
  EXPECT_NEAR(r.size.x, w, EPS) << what;
  EXPECT_NEAR(r.size.y, h, EPS) << what;
}

TEST(FeaturedLayout, CardBandAndMarginsAcrossScreens) {
  struct Case {
    float W, H;
    int buttons;
    bool touch;
    std::optional<float> hint;
    float width, button, band, margin, speech, top, list_top, portrait;
  };
  const Case cases[] = {
      // The card keeps the band of two buttons even for one.
      {1280, 720, 1, false, {}, 684, 43.2f, 93.4f, 29.52f, 104.4f, 479.68f, 622.18f, 747.016f},
      // Every clamp at its top.
      {1920, 1080, 3, false, {}, 1026, 52, 170, 32, 120, 745, 878, 1181.967f},
      // 4:3, no buttons at all.
      {1024,
       768,
       0,
       false,
       {},
       729.6f,
       46.08f,
       99.16f,
       31.488f,
       111.36f,
       512.992f,
       686.932f,
       801.626f},
      // Touch screens get taller buttons; the hint line adds its height and 4 px to the margin.
      {1280, 720, 3, true, 18.0f, 684, 53.28f, 173.84f, 51.52f, 104.4f, 377.24f, 494.64f, 579.082f},
      // A small window: the card is never narrower than 550 and the clamps hold at the bottom.
      {800, 480, 2, false, {}, 550, 36, 79, 19.68f, 88, 280.32f, 381.32f, 420.197f},
  };
  for (const Case& c : cases) {
    const FeaturedLayout f = featured_layout({c.W, c.H}, c.buttons, c.touch, c.hint, {100, 30});
    const std::string at = std::to_string(int(c.W)) + "x" + std::to_string(int(c.H));
    EXPECT_NEAR(f.width, c.width, EPS) << at;
    EXPECT_NEAR(f.left, (c.W - c.width) / 2, EPS) << at;
    EXPECT_NEAR(f.button_height, c.button, EPS) << at;
    EXPECT_NEAR(f.band, c.band, EPS) << at;
    EXPECT_NEAR(f.margin, c.margin, EPS) << at;
    EXPECT_NEAR(f.speech, c.speech, EPS) << at;
    EXPECT_NEAR(f.top, c.top, EPS) << at;
    EXPECT_NEAR(f.actions.position.y, c.list_top, EPS) << at;
    EXPECT_NEAR(f.portrait.size.y, c.portrait, EPS) << at;
    // Everything stays on the screen.
    EXPECT_GE(f.card.position.x, 0) << at;
    EXPECT_LE(f.paper.end().y, c.H) << at;
    EXPECT_LE(f.actions.end().y, c.H) << at;
  }
}

TEST(FeaturedLayout, PartsAroundTheCardAt1280x720) {
  const FeaturedLayout f = featured_layout({1280, 720}, 1, false, std::nullopt, {100, 30});
  expect_rect(f.card, 298, 479.68f, 684, 104.4f, "card");
  expect_rect(f.speech_area, 18, 10, 648, 84.4f, "speech");
  expect_rect(f.plaque, 298 + 0.07f * 684, 479.68f - 0.57f * 30, 100, 30, "plaque");
  expect_rect(f.paper, 284, 479.68f + 52.2f, 712, 171.884f, "paper");
  expect_rect(f.actions, 310, 622.18f, 660, 43.2f, "actions");
  expect_rect(f.controls_hint, 298, 622.18f + 43.2f + 3, 684, 0, "hint");
  // The figure is cut 22 px below the card's top edge, centred, two thirds as wide as tall.
  expect_rect(f.stage, 0, 0, 1280, 501.68f, "stage");
  const float p = 747.016f;
  expect_rect(f.portrait, (1280 - 2 * p / 3) / 2, 479.68f - 0.59f * p, 2 * p / 3, p, "portrait");
}

TEST(CompactLayout, InsetsBustAndHeightLimit) {
  struct Case {
    const char* name;
    vec2 box;
    float box_bottom;
    float margins[4];
    std::optional<vec2> bust;
    float text;  // height of the text at any width
    Rect2 card, speech;
    std::optional<Rect2> bust_rect;
  };
  const Case cases[] = {
      {"paper frame, no bust",
       {600, 200},
       700,
       {16, 13, 16, 13},
       {},
       48,
       {{0, 126}, {600, 74}},
       {{16, 13}, {568, 48}},
       {}},
      {"margins below the minimum insets",
       {600, 200},
       700,
       {8, 6, 8, 6},
       {},
       20,
       {{0, 136}, {600, 64}},
       {{14, 12}, {572, 40}},
       {}},
      // The bust is 126 wide and 189 tall; it rises 22 px over the card, kept 2 px above the
      // box's bottom.
      {"bust at the left",
       {600, 200},
       700,
       {16, 13, 16, 13},
       vec2{200, 300},
       100,
       {{0, 74}, {600, 126}},
       {{132, 13}, {452, 100}},
       Rect2{{0, 9}, {126, 189}}},
      // A box near the top of the screen: the card may not reach above it.
      {"height limit",
       {600, 200},
       100,
       {16, 13, 16, 13},
       {},
       400,
       {{0, 108}, {600, 92}},
       {{16, 13}, {568, 66}},
       {}},
  };
  for (const Case& c : cases) {
    CompactInput in;
    in.box = c.box;
    in.screen_height = 720;
    in.box_bottom_on_screen = c.box_bottom;
    std::copy(std::begin(c.margins), std::end(c.margins), in.margins);
    in.bust_texture = c.bust;
    in.text_height = [&](float) { return c.text; };
    const CompactLayout l = compact_layout(in);
    expect_rect(l.card, c.card.position.x, c.card.position.y, c.card.size.x, c.card.size.y, c.name);
    expect_rect(l.speech_area, c.speech.position.x, c.speech.position.y, c.speech.size.x,
                c.speech.size.y, c.name);
    ASSERT_EQ(l.bust.has_value(), c.bust_rect.has_value()) << c.name;
    if (l.bust)
      expect_rect(*l.bust, c.bust_rect->position.x, c.bust_rect->position.y, c.bust_rect->size.x,
                  c.bust_rect->size.y, c.name);
  }
}

TEST(CompactLayout, TextIsMeasuredAtTheWidthLeftBesideTheBust) {
  CompactInput in;
  in.box = {400.7f, 100};
  in.screen_height = 720;
  in.box_bottom_on_screen = 700;
  in.bust_texture = vec2{100, 100};
  float asked = 0;
  in.text_height = [&](float w) {
    asked = w;
    return 10.0f;
  };
  const CompactLayout l = compact_layout(in);
  // Bust min(0.36 x 400.7, 126) = 126 wide; the text starts 6 px after it; the width is floored.
  EXPECT_FLOAT_EQ(asked, std::floor(400.7f - 132 - 14));
  EXPECT_FLOAT_EQ(l.card.size.y, 64);  // never below 64
}

}  // namespace
}  // namespace framework
