// A small dark key cap inside the right end of a button, naming the key or pad button that
// triggers it; the button's content moves left to make room.
#pragma once

#include <map>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"

namespace vellmar {

class ShortcutBadge : public engine::ui::Label {
 public:
  ShortcutBadge();
  engine::ui::Button* host = nullptr;
  // For each state style taken over: the style's right content margin before the badge.
  std::map<std::string, float, std::less<>> margins;
  static constexpr engine::Color FILL = engine::Color::rgba8(0x413B37E8);

  // Adds a hidden badge to the button and takes over its normal, hover, pressed and
  // hover-pressed styles (its own override, else its current "pressed" style). Call it after
  // the button is dressed. Returns the badge.
  static ShortcutBadge* mount(engine::ui::Button* button);
  // Shows `cap` (hidden for ""); the width is max(22, the text's width + 10) and the button's
  // taken-over styles keep width + 4 more on the right while it shows.
  void set_key(const std::string& cap);
  float width() const { return width_; }

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  // The copy set on the host for each state, to tell it from a later re-dress.
  std::map<std::string, engine::ui::StyleBoxRef, std::less<>> taken_;
  float width_ = 22.0f;
};

}  // namespace vellmar
