// A colour picker popup: a saturation-value field beside a hue bar, with the colour and its hex
// under them. Opaque colours only: no alpha, no screen sampler, no stored presets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/types.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {

// Hue, saturation and value, each 0..1.
struct Hsv {
  float h = 0.0f, s = 0.0f, v = 0.0f;
};
Hsv to_hsv(Color c);
Color from_hsv(Hsv hsv);
// "rrggbb" (lower case, no "#") of a colour, and back; a text that is not six hex digits gives
// nothing.
std::string to_hex(Color c);
std::optional<Color> from_hex(std::string_view hex);

class ColorPickerPopup : public Control {
 public:
  static constexpr vec2 SIZE{268, 226};
  explicit ColorPickerPopup(std::string name = {});

  Color color() const { return from_hsv(hsv_); }
  // Sets the colour shown without notifying.
  void set_color(Color c);
  // Shows the popup with its top-left corner at `at` (canvas space, kept on the window) and
  // focuses the field.
  void popup(vec2 at);
  // Hides it (once) and emits popup_hidden.
  void close();
  bool is_open() const { return open_; }

  // The player changed the colour (dragging or the arrow keys).
  Signal<Color> color_changed;
  Signal<> popup_hidden;

  // The controls the player works, for focus and tests.
  Control* field() const { return field_; }
  Control* hue_bar() const { return hue_; }
  // Sets hue, or saturation and value, as a drag or a key would (emits color_changed).
  void pick_hue(float h);
  void pick_sv(float s, float v);

 protected:
  void _draw(Canvas& canvas) override;
  void _gui_input(InputEvent& event) override;

 private:
  Hsv hsv_{0.0f, 0.0f, 1.0f};
  Control* field_ = nullptr;
  Control* hue_ = nullptr;
  bool open_ = false;
};

}  // namespace engine::ui
