// A transparent full-size wrapper around one heads-up widget: slides the widget out of view
// while any named reason asks for it, back in when none does, and in from the edge the first
// time it is shown.
#pragma once

#include <map>
#include <string>

#include "engine/ui/control.hpp"
#include "framework/frontend/panel_motion.hpp"

namespace vellmar {

class HudMotionLayer : public engine::ui::Control {
 public:
  HudMotionLayer();
  // The wrapped widget; layout code looks through the layer to it.
  engine::ui::Control* widget = nullptr;
  framework::PanelMotion motion;
  // The reasons hiding the widget now ("rest", "wharf", ...).
  std::map<std::string, bool, std::less<>> hidden_for;

  // A new layer in the widget's place (same parent, same index and stacking level, so the
  // drawing order stays),
  // covering the parent, with the widget moved inside keeping its anchors and offsets; the
  // widget is revealed from the edge at the end of the frame. nullptr for a widget without a
  // parent.
  static HudMotionLayer* mount(engine::ui::Control* target);
  // Adds or removes a reason; the widget shows only once no reason is left.
  void suppress(const std::string& reason, bool suppressed);
  // Moving the layer to another parent leaves the tree for a moment, which ends a running slide
  // where it stands (half faded, half way in). Carries such a slide on to where the layer's
  // reasons want the widget; call it once the layer is back in the tree.
  void resume();

 private:
  void _first_reveal();
};

}  // namespace vellmar
