// The drawer panel's opening and closing.
#include "game/vellmar/ui/kit/hud_panel.hpp"

namespace vellmar {

void HudPanel::_ready() {
  PanelContainer::_ready();
  if (!opened) hide();
}

void HudPanel::set_open(bool value) {
  if (value == opened) return;
  opened = value;
  set_input_enabled(value);
  if (value)
    motion.enter(this, this, nullptr, nullptr, false);
  else
    motion.leave(this, this, nullptr);
}

}  // namespace vellmar
