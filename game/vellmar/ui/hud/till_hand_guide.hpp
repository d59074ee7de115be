// The tilling hand guide: during the first farming lesson a pointing hand taps on a lot near the
// manor, the lot is highlighted on the ground and a caption says what to do next. Without a host
// and a caption it is the prologue's walking-goal marker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Village;
class World;

// What the guide reads of the village scene; the scene answers for its view, avatar, click walk,
// book, tools and heads-up widgets.
class TillGuideHost {
 public:
  virtual ~TillGuideHost() = default;
  virtual Village* sim() const = 0;
  virtual World* world() const = 0;
  virtual bool has_view() const = 0;
  virtual bool hotbar_tutorial_active() const = 0;
  // The chosen map tool ("" for none) and the open book tab ("" when closed).
  virtual std::string tool() const = 0;
  virtual std::string tab() const = 0;
  virtual bool visiting_town() const = 0;
  virtual bool has_world_modal() const = 0;
  // The manor stage covers the village.
  virtual bool outdoor_blocked() const = 0;
  virtual bool atlas_overlay() const = 0;
  // The view's camera exists and is inside the scene.
  virtual bool camera_ready() const = 0;
  virtual double actor_height(MapPoint p) const = 0;
  // A point of the village (x, height, y) in the camera viewport's pixels; none when it lies
  // behind the camera.
  virtual std::optional<engine::ui::vec2> project(double x, double height, double y) const = 0;
  virtual engine::ui::vec2 viewport_size() const = 0;
  // The control that shows the 3D view: its size, and where its origin lies on the screen.
  virtual engine::ui::vec2 map_frame_size() const = 0;
  virtual engine::ui::vec2 map_frame_origin() const = 0;
  // The avatar's field action and the click walk's pending field (-1 for none), and the click
  // tip when it shows (the lot it previews, -1 when hidden).
  virtual int field_target() const = 0;
  virtual int pending_field() const = 0;
  virtual int click_tip_lot() const = 0;
  // Screen rectangles of the visible hotbar, tracked-quest card, sundial and vital bars.
  virtual std::vector<engine::ui::Rect2> widget_rects() const = 0;
};

class TillHandGuide : public engine::ui::Control {
 public:
  static constexpr int DRAW_ORDER = 18;
  static constexpr double TAP_RATE = 1.35;  // taps a second
  static constexpr float TILT_DEGREES = -18.0f;
  static constexpr float PILL_RISE = 58.0f;
  static constexpr float WIDGET_MARGIN = 14.0f;

  TillHandGuide();

  // Prepares the overlay for the village scene: stretched over the screen, hidden.
  void mount(TillGuideHost* host);
  // The per-frame decision: where the hand shows, or why it hides or lets the lot go.
  void sync(double dt);
  // Shows the hand tapping at `point` (the overlay's coordinates) with an optional caption.
  void point_at(engine::ui::vec2 point, double dt, std::string caption = {});
  bool is_active() const { return active_; }
  // Lets the world's guide lot go and hides the guide.
  void _clear();

  // The caption for the target lot this frame.
  std::string caption() const;

  int target_lot = -1;
  engine::ui::vec2 point{0.0f};
  double clock = 0.0;
  std::string shown_caption;
  // Why the last sync stopped: the step's number (17 when the hand shows).
  int last_step = 0;

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  // Inactive and hidden; the world's guide lot stays.
  void hide_hand();
  void draw_hand(engine::ui::Canvas& canvas, engine::ui::vec2 tip);
  void draw_pill(engine::ui::Canvas& canvas, engine::ui::vec2 tip);

  TillGuideHost* host_ = nullptr;
  bool active_ = false;
};

}  // namespace vellmar
