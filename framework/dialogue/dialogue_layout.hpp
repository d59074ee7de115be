// Where the parts of a dialogue box go: the featured and compact arrangements as plain maths,
// in the box's own coordinates.
#pragma once

#include <functional>
#include <optional>

#include "engine/ui/geometry.hpp"

namespace framework {

struct FeaturedLayout {
  float width = 0, left = 0;    // of the card
  float button_height = 0;      // every choice button is at least this tall
  float choices = 0, band = 0;  // height of the buttons, and of the band kept for them
  float hint = 0, margin = 0, speech = 0, top = 0;
  engine::ui::Rect2 card, speech_area;  // speech_area within the card
  engine::ui::Rect2 plaque, paper, actions, controls_hint;
  engine::ui::Rect2 stage, portrait;  // portrait within the stage (which starts at 0, 0)
};

// `buttons`: how many choice buttons; `touch`: Android or a touch screen (taller buttons);
// `hint_height`: the hint line's height when it shows; `plaque`: the name plate's size.
FeaturedLayout featured_layout(engine::ui::vec2 box, int buttons, bool touch,
                               std::optional<float> hint_height, engine::ui::vec2 plaque);

struct CompactLayout {
  float left = 0, top = 0, right = 0, bottom = 0;  // insets of the text in the card
  float text_width = 0, text_height = 0;
  float protrusion = 0;
  engine::ui::Rect2 card, speech_area;  // speech_area within the card
  std::optional<engine::ui::Rect2> bust;
};

struct CompactInput {
  engine::ui::vec2 box;
  float screen_height = 0;
  float box_bottom_on_screen = 0;  // distance from the screen's top to the box's bottom
  // Content margins of the card's style: left, top, right, bottom.
  float margins[4] = {0, 0, 0, 0};
  // The bust's texture size, when there is one.
  std::optional<engine::ui::vec2> bust_texture;
  // Height of the text wrapped at a width.
  std::function<float(float)> text_height;
};

CompactLayout compact_layout(const CompactInput& in);

}  // namespace framework
