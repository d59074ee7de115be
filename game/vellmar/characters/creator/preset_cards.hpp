// The cards of saved looks both look screens show: a card with the look's picture, an optional
// badge and remove button; the card that adds a look; the box shown when there is nothing; and a
// one-line label that ends in an ellipsis when it does not fit.
#pragma once

#include <functional>
#include <string>

#include "engine/core/value.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"

namespace vellmar {

class ClippedLabel : public engine::ui::Control {
 public:
  ClippedLabel(std::string name, std::string text, float size, engine::Color color);
  std::string text;
  float font_size;
  engine::Color color;
  bool centred = false;
  // The text as drawn at the current width (translated, cut with "…" when too long).
  std::string shown() const;

 protected:
  engine::ui::vec2 _minimum_size() const override;
  void _draw(engine::ui::Canvas& canvas) override;
};

struct PresetCards {
  static constexpr engine::ui::vec2 CARD{118, 142}, CARD_REMOVABLE{118, 166};
  static constexpr engine::Color SELECTED_BORDER = engine::Color::rgb8(0x44915D);
  static constexpr engine::Color REMOVE_INK = engine::Color::rgb8(0x9A3D33);

  struct Built {
    engine::ui::PanelContainer* card = nullptr;
    engine::ui::Button* hit = nullptr;     // the whole picture, running the card's action
    engine::ui::Button* remove = nullptr;  // only on removable cards
  };
  // A saved look's card. `badge` empty for none; `remove` empty for a card without the button.
  static Built card(engine::ui::Control* parent, const std::string& label,
                    const engine::Value& look, const std::string& badge, bool selected,
                    std::function<void()> action, std::function<void()> remove = {});
  // The card that adds a new look ("AddPreset").
  static Built add_card(engine::ui::Control* parent, std::function<void()> action);
  // The centred box with a message, at least 220 px high.
  static engine::ui::Control* empty_box(engine::ui::Control* parent, const std::string& message);
};

}  // namespace vellmar
