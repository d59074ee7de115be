// The paper-and-ink style kit of the game's interface. So far it dresses the dialogue boxes.
#pragma once

#include "engine/render/types.hpp"
#include "framework/dialogue/dialogue_records.hpp"

namespace engine::ui {
class Label;
}

namespace vellmar {

struct HudArt {
  static constexpr engine::Color INK = engine::Color::rgb8(0x3E3532);    // ink text
  static constexpr engine::Color PEARL = engine::Color::rgb8(0xFFFDF8);  // light ink

  // A new style set for a dialogue box: paper sheet, speech card, compact card, name plate,
  // inks, the amber choice buttons, the focus ring and the hint line's binding. It has no fixed
  // hint text. Every owner of a dialogue box sets the box's `styles` from it.
  static framework::DialogueStyles dialogue_styles();

  // Keeps `label` showing how to pick a choice, in the current language, while it exists.
  static void bind_choice_hint(engine::ui::Label* label);
};

}  // namespace vellmar
