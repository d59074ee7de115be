// What a scene tells the input layer about itself: the menu state and the touch protocol.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace game {

// Implemented by the root node of a scene. Every touch question answers "none" (std::nullopt)
// when the scene does not take part in it; the layer then uses its own default.
class SceneControls {
 public:
  virtual ~SceneControls() = default;
  // True while the scene is a menu worked by pointer and focus alone: pad buttons then send menu
  // keys (Enter, Escape, the arrows), the left stick moves the focus, and touch shows no buttons.
  virtual bool pointer_only_menu() const { return false; }

  // The touch context: "village", "build", "expedition" or "roam".
  virtual std::optional<std::string> touch_context() const { return std::nullopt; }
  // Pinch and the "−" and "+" buttons zoom; a scene that answers true must implement touch_zoom.
  virtual std::optional<bool> touch_has_zoom() const { return std::nullopt; }
  virtual std::optional<bool> touch_has_roll() const { return std::nullopt; }
  virtual std::optional<bool> touch_has_flip() const { return std::nullopt; }
  virtual std::optional<bool> touch_has_cast() const { return std::nullopt; }
  virtual std::optional<bool> touch_has_menu() const { return std::nullopt; }
  virtual std::optional<bool> touch_has_craft() const { return std::nullopt; }
  // The translation key the tool (or attack) button shows.
  virtual std::optional<std::string> touch_tool_caption() const { return std::nullopt; }
  // One step of zoom from the on-screen buttons.
  virtual void touch_zoom(bool closer) { (void)closer; }
  // A pinch: the distance between the fingers grew by `ratio`. False when the scene has no pinch
  // zoom (the pinch then does nothing).
  virtual bool touch_zoom_by(float ratio) {
    (void)ratio;
    return false;
  }
};

// Implemented by pad-context members that show a tap on the world before it becomes a click (the
// village scene). Called only in the context "village".
class VillageTouch {
 public:
  virtual ~VillageTouch() = default;
  // A finger went down on the world at `point` (viewport space) and may be starting a tap.
  virtual void preview_village_touch(glm::vec2 point) = 0;
  // The finger turned out not to be a tap (a pinch, the stick, a cancelled touch).
  virtual void cancel_village_touch() = 0;
};

}  // namespace game
