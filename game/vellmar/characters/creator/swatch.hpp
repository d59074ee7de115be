// A drawn colour chip laid over a button: one colour, a palette's four, or the colour wheel of
// the custom colour, ringed in jade while selected.
#pragma once

#include <vector>

#include "engine/render/types.hpp"
#include "engine/ui/button.hpp"

namespace vellmar {

class Swatch : public engine::ui::Control {
 public:
  static constexpr engine::Color SELECTED_RING = engine::Color::rgb8(0x44765E);
  static constexpr engine::Color RING = engine::Color::rgb8(0xB6AA93);
  static constexpr engine::Color PAPER = engine::Color::rgb8(0xFFF9EA);
  static constexpr engine::Color DROPPER = engine::Color::rgb8(0x514941);

  Swatch();
  // Hides the button's own face (it stays focusable, with a pointing hand) and lays a chip of
  // these colours over it; returns the chip.
  static Swatch* mount(engine::ui::Button* button, std::vector<engine::Color> colors, bool active,
                       bool wheel = false);

  std::vector<engine::Color> colors;
  bool wheel = false;
  bool selected() const { return selected_; }
  void set_selected(bool on) { selected_ = on; }
  // The chip's outer radius at a size (below 3 nothing is drawn).
  static float radius_for(engine::ui::vec2 size);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  bool selected_ = false;
};

}  // namespace vellmar
