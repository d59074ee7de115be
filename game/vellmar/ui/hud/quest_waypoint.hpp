// QuestWaypoint: the tracked quest's marker over the camera's picture: a bobbing beacon over an
// on-screen target, or an edge compass pointing toward one off screen or behind the camera.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "engine/ui/style_box.hpp"

namespace vellmar {

class QuestWaypoint : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  using Rect2 = engine::ui::Rect2;
  static constexpr float COMPASS_RADIUS = 18.5f;
  static constexpr float PLATE_FONT = 15.0f;

  QuestWaypoint();
  // Places this frame's marker over `host`, the control showing the camera's picture, in its
  // coordinates: shows the widget.
  void present(engine::ui::Control& host, vec2 target_screen, bool behind_camera,
               const std::string& title, double dt, const std::vector<Rect2>& avoid_rects = {},
               bool hide_onscreen_label = false);
  // The same for a host of that size already in place (the geometry alone; tests).
  void present_in(vec2 host_size, vec2 target_screen, bool behind_camera, const std::string& title,
                  double dt, const std::vector<Rect2>& avoid_rects = {},
                  bool hide_onscreen_label = false);
  void clear_marker();

  bool is_offscreen = false;
  vec2 marker_pos{0.0f};
  float pointer_angle = 1.5707963f;
  std::string label_text;
  bool label_suppressed = false;
  bool active = false;
  double anim_time = 0.0;
  // The on-screen area and the inner box the compass travels on, for a host size.
  static Rect2 onscreen_area(vec2 size);
  static Rect2 inner_box(vec2 size);
  // Where the nameplate was drawn last, empty when none.
  std::optional<Rect2> plate_rect;

 protected:
  void _enter_tree() override;
  void _draw(engine::ui::Canvas& c) override;

 private:
  void draw_beacon(engine::ui::Canvas& c);
  void draw_compass(engine::ui::Canvas& c);
  void draw_plate(engine::ui::Canvas& c, Rect2 r);
  vec2 plate_size() const;
  engine::ui::StyleBoxRef plate_;
};

}  // namespace vellmar
