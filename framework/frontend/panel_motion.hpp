// Slides a panel in from, or out toward, the screen edge nearest to it while fading its host.
// The slide moves the panel's draw-time offset, so layout passes never fight it.
#pragma once

#include <memory>

#include "engine/ui/geometry.hpp"

namespace engine {
class Tween;
namespace ui {
class Control;
}
}  // namespace engine

namespace framework {

class PanelMotion {
 public:
  ~PanelMotion();

  // The offset that carries a rectangle just past the edge of `screen` nearest to its centre,
  // 8 units to spare. Ties go to the bottom, then top, left, right.
  static engine::ui::vec2 edge_offset(const engine::ui::Rect2& rect,
                                      const engine::ui::Rect2& screen);
  // The same for a control on its interface's screen.
  static engine::ui::vec2 edge_offset(const engine::ui::Control* bounds);

  // Shows `host` and slides `foreground` home while fading the host in. From the edge when the
  // host was hidden or `from_edge` is set; otherwise from wherever the foreground is now.
  // `pivot` is accepted for callers that pass one and has no effect.
  void enter(engine::ui::Control* host, engine::ui::Control* foreground,
             engine::ui::Control* pivot = nullptr, engine::ui::Control* bounds = nullptr,
             bool from_edge = false);
  // Slides `foreground` toward its nearest edge while fading `host` out, then hides the host and
  // puts the foreground back home.
  void leave(engine::ui::Control* host, engine::ui::Control* foreground,
             engine::ui::Control* bounds = nullptr);

  // The running animation (null at rest); a caller may chain a step after a leave.
  const std::shared_ptr<engine::Tween>& tween() const { return tween_; }
  engine::ui::vec2 displacement() const { return displacement_; }
  bool running() const;

 private:
  void _shift(engine::ui::Control* foreground, engine::ui::vec2 offset);
  engine::ui::vec2 _travel(engine::ui::Control* foreground, engine::ui::Control* bounds);
  void _stop();

  std::shared_ptr<engine::Tween> tween_;
  engine::ui::vec2 displacement_{0.0f};
  engine::ui::vec2 last_{0.0f};
  bool has_last_ = false;
};

}  // namespace framework
