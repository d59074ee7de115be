// The drawer panel of the heads-up display: opens by sliding in from the nearest screen edge and
// closes by sliding out to it. A closing panel takes no clicks or focus while it slides away.
#pragma once

#include "engine/ui/containers.hpp"
#include "framework/frontend/panel_motion.hpp"

namespace vellmar {

class HudPanel : public engine::ui::PanelContainer {
 public:
  explicit HudPanel(std::string name = "HudPanel") : PanelContainer(std::move(name)) {}
  // Open, as other code tells an open drawer from one still sliding out.
  bool opened = false;
  // The entrance pivot in fractions of the panel's size; the slide does not depend on it.
  engine::ui::vec2 origin{0.5f, 1.0f};
  framework::PanelMotion motion;

  // Nothing when `value` equals `opened`; otherwise enables (opening) or disables (closing) the
  // pointer and focus of the whole panel and plays the entrance or the exit.
  void set_open(bool value);

 protected:
  void _ready() override;
};

}  // namespace vellmar
