// The pad-context protocol: screens that want the gamepad themselves join the group
// PAD_CONTEXT_GROUP and are offered each pad button before the input layer makes a virtual event.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace game {

inline constexpr const char* PAD_CONTEXT_GROUP = "vellmar_pad_context";

// Implemented by a node of the group. The member last in tree order (drawn on top) is asked
// first; a member is asked only while it can process and is visible.
class PadContext {
 public:
  virtual ~PadContext() = default;
  // A press: true to take the button; its release then comes here too (answer ignored), even if
  // another member has come on top meanwhile.
  virtual bool handle_pad_button(int button, bool pressed) = 0;
  // True while the left stick should navigate like the D-pad.
  virtual bool pad_stick_navigation() { return false; }
  // The right stick's offset this frame in pixels; true when it panned the member's own view.
  virtual bool pan_with_stick(glm::vec2 offset) {
    (void)offset;
    return false;
  }
  // Where a virtual left click lands in pad mode (viewport space); none to leave it at the
  // pointer.
  virtual std::optional<glm::vec2> pad_click_position() { return std::nullopt; }
};

}  // namespace game
