// The featured and compact arrangements of the dialogue box.
#include "framework/dialogue/dialogue_layout.hpp"

#include <algorithm>
#include <cmath>

namespace framework {

using engine::ui::Rect2;
using engine::ui::vec2;

// Builds upwards from the bottom edge: margin, button band, a 13 px gap, then the card. The
// examples below take a box of 1280 by 720 without touch or hint.
FeaturedLayout featured_layout(vec2 box, int buttons, bool touch, std::optional<float> hint_height,
                               vec2 plaque) {
  const float W = box.x, H = box.y;
  FeaturedLayout f;
  // Here 0.95 of the height gives 684, above the 550 minimum and below 0.91 of the width, so the
  // card is 684 wide.
  f.width = std::min(0.91f * W, std::max(550.0f, 0.95f * H));
  f.left = (W - f.width) / 2;
  f.button_height =
      touch ? std::clamp(0.074f * H, 46.0f, 56.0f) : std::clamp(0.06f * H, 36.0f, 52.0f);
  const float b = f.button_height;
  const int n = std::max(0, buttons);
  f.choices = n > 0 ? n * b + 7.0f * (n - 1) : 0.0f;
  // The card stands as high as it would for two buttons.
  f.band = std::max(f.choices, 2 * b + 7.0f);
  f.hint = hint_height ? *hint_height + 4.0f : 0.0f;
  f.margin = std::clamp(0.041f * H, 14.0f, 32.0f) + f.hint;
  f.speech = std::clamp(0.145f * H, 88.0f, 120.0f);
  f.top = H - f.margin - f.band - f.speech - 13.0f;
  const float x = f.left, w = f.width, t = f.top, s = f.speech;

  f.card = {{x, t}, {w, s}};
  f.speech_area = {{18.0f, 10.0f}, {w - 36.0f, s - 20.0f}};
  f.plaque = {{x + 0.07f * w, t - 0.57f * plaque.y}, plaque};
  const float paper_top = t + s / 2;
  f.paper = {{x - 14.0f, paper_top}, {w + 28.0f, H - 0.55f * (f.margin - f.hint) - paper_top}};
  // A list shorter than the band is centred in it: one button starts 25.1 px below the band's top.
  const float list_top = t + s + 13.0f + (f.band - f.choices) / 2;
  f.actions = {{x + 12.0f, list_top}, {w - 24.0f, f.choices}};
  f.controls_hint = {{x, list_top + f.choices + 3.0f}, {w, hint_height.value_or(0.0f)}};
  // The figure stands behind the card and is cut 22 px below its top edge.
  f.stage = {{0.0f, 0.0f}, {W, t + 22.0f}};
  // The first bound keeps the figure's top on the stage, the second stops it outgrowing a narrow
  // card.
  const float p = std::min((t - 24.0f) / 0.61f, 1.85f * w);
  f.portrait = {{(W - 2 * p / 3) / 2, t - 0.59f * p}, {2 * p / 3, p}};
  return f;
}

CompactLayout compact_layout(const CompactInput& in) {
  const float W = in.box.x, H = in.box.y;
  CompactLayout c;
  c.left = std::max(14.0f, in.margins[0]);
  c.top = std::max(12.0f, in.margins[1]);
  c.right = std::max(14.0f, in.margins[2]);
  c.bottom = std::max(12.0f, in.margins[3]);
  float bust_w = 0, bust_h = 0;
  // Sizes of zero are refused because the aspect ratio divides by them. A 200 by 300 texture in a
  // box 400 wide gives a bust of 126 by 189 and a left inset of at least 132.
  if (in.bust_texture && in.bust_texture->x > 0 && in.bust_texture->y > 0) {
    bust_w = std::min(0.36f * W, 126.0f);
    bust_h = bust_w / (in.bust_texture->x / in.bust_texture->y);
    c.left = std::max(c.left, bust_w + 6.0f);
  }
  c.text_width = std::max(1.0f, std::floor(W - c.left - c.right));
  c.text_height = in.text_height ? in.text_height(c.text_width) : 0.0f;
  c.protrusion = bust_h > 0 ? std::min(22.0f, 0.22f * bust_h) : 0.0f;
  // The card may take 55 % of the screen's height, and less if its top plus the protrusion would
  // come within 8 px of the screen's top.
  const float limit = std::max(
      1.0f, std::min(0.55f * in.screen_height, in.box_bottom_on_screen - c.protrusion - 8.0f));
  // The limit wins over the 64 px minimum; text that no longer fits is left to scrolling.
  const float card_h = std::min(limit, std::max(64.0f, c.text_height + c.top + c.bottom));
  c.card = {{0.0f, H - card_h}, {W, card_h}};
  c.speech_area = {{c.left, c.top}, {c.text_width, std::max(1.0f, card_h - c.top - c.bottom)}};
  if (bust_h > 0)
    c.bust = Rect2{{0.0f, std::min(c.card.position.y - c.protrusion, H - bust_h - 2.0f)},
                   {bust_w, bust_h}};
  return c;
}

}  // namespace framework
