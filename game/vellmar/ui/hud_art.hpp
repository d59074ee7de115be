// The paper-and-ink style kit of the game's interface. So far it dresses the dialogue boxes.
#pragma once

#include <string_view>

#include "engine/render/types.hpp"
#include "framework/dialogue/dialogue_records.hpp"

namespace engine::ui {
class BaseButton;
class Label;
}  // namespace engine::ui

namespace vellmar {

struct HudArt {
  static constexpr engine::Color INK = engine::Color::rgb8(0x3E3532);    // ink text
  static constexpr engine::Color PEARL = engine::Color::rgb8(0xFFFDF8);  // light ink

  // A new style set for a dialogue box: paper sheet, speech card, compact card, name plate,
  // inks, the amber choice buttons, the focus ring, the hint line's binding and the pad badge of
  // the choices. It has no fixed hint text. Every owner of a dialogue box sets its `styles` from
  // it.
  static framework::DialogueStyles dialogue_styles();

  // Keeps `label` telling how to pick a choice with the current input device, in the current
  // language, while it is in the running tree.
  static void bind_choice_hint(engine::ui::Label* label);

  // A 20 by 20 px badge in the button's bottom-right corner showing `glyph` in white on a dark
  // circle, only in pad mode (and, with `focus_only`, only while the button has the focus);
  // nothing while the button is disabled.
  static void pad_badge(engine::ui::BaseButton* button, std::string_view glyph,
                        bool focus_only = false);
};

}  // namespace vellmar
