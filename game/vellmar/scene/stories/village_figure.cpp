// The visiting figures' placing, turning and walking, and the painted figure drawn over the view.
#include "game/vellmar/scene/stories/village_figure.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/steady_math.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"

namespace vellmar {
namespace {

// Shortest leg worth walking, in map units. `tick` snaps over anything shorter and `duration`
// counts it as no time, so both must use this same limit for their times to agree.
constexpr double MIN_LEG = 0.03;

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The quest tone's "!" bubble over a head at `h` of a figure `tall` pixels high.
void draw_alert(engine::ui::Canvas& c, engine::ui::vec2 h, float tall) {
  // The bubble's centre and radius scale with the figure, but the radius stays at least 8 pixels
  // so the mark can be read from afar.
  const engine::ui::vec2 b{h.x, h.y - tall * 0.55f};
  const float r = std::max(8.0f, tall * 0.16f);
  // The tail goes first: its base lies inside the disc drawn next, so just the tip shows below.
  c.triangle({b.x - r * 0.4f, b.y + r * 0.8f}, {b.x + r * 0.4f, b.y + r * 0.8f},
             {b.x, b.y + r * 1.35f}, engine::Color::rgb8(0xF3E3B5));
  c.disc(b, r, engine::Color::rgb8(0xF3E3B5));
  c.ring(b, r, 1.5f, engine::Color::rgb8(0xA17744));
  const engine::Color ink = engine::Color::rgb8(0xB5452F);
  c.polyline({{b.x, b.y - r * 0.55f}, {b.x, b.y + r * 0.15f}}, ink, r * 0.26f);
  c.disc({b.x, b.y + r * 0.5f}, r * 0.14f, ink);
}

// Keys count up from 1 and are not reused while the program runs, so two figures never share a
// character in the view.
std::int64_t next_figure_key() {
  static std::int64_t last = 0;
  return ++last;
}

}  // namespace

VillageFigure::VillageFigure(std::string kind)
    : Control("VillageFigure"), role(std::move(kind)), key_(next_figure_key()) {
  // The control fills its whole parent to draw anywhere on it, so it must ignore the mouse.
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

// Takes a ready-made character instead of asking the view for one. With a character already held,
// no view or an empty pointer it returns false and leaves the caller's pointer untouched. `dress`
// is not run on this path.
bool VillageFigure::adopt(std::unique_ptr<Actor>& character) {
  if (actor_ || !view || !character) return false;
  actor_ = view->adopt_visitor(key_, character);
  if (!actor_) return false;
  actor_view_ = view;
  view_lifetime_ = view->lifetime();
  actor_travel_ = false;
  return true;
}

// Called each frame; `view` must be null or alive. It drops a character whose view is gone, asks
// for one while there is none, then copies the figure's state onto it.
void VillageFigure::sync_actor(double dt) {
  if (actor_ && (actor_view_ != view || view_lifetime_.expired())) {
    // The view went away (or the figure moved to another): the old character went with it.
    actor_ = nullptr;
    actor_view_ = nullptr;
  }
  if (!actor_ && view) {
    actor_ = view->visitor_actor(key_, role, look);
    if (actor_) {
      actor_view_ = view;
      view_lifetime_ = view->lifetime();
      actor_travel_ = false;
      if (dress) dress(*actor_);
    }
  }
  if (!actor_) return;
  if (engine::World* w = actor_->world())
    if (engine::Node3D* n = w->node(actor_->root())) n->visible = is_visible_in_tree();
  // The map's y becomes the world's z; the world's y is the height.
  actor_->position = {float(point.x), float(height()), float(point.y)};
  actor_->yaw = float(yaw);
  if (travel) {
    // Sent again on each sync, so a changed cadence takes effect at once.
    actor_->play_travel(motion == "Run", float(cadence));
  } else if (actor_->motion != motion || actor_travel_) {
    // A clip starts when its name changes, or when travel has just ended: `play("Walk")` after
    // `play_travel` keeps the name, and the flag alone brings the switch. A blend of 0 or less
    // means the default.
    actor_->play_motion(motion, blend > 0.0 ? float(blend) : Actor::MOTION_BLEND);
  }
  actor_travel_ = travel;
  actor_->process(float(dt));
}

void VillageFigure::glance_at(MapPoint target, double dt) {
  glancing = target;
  if (actor_) actor_->glance_at({float(target.x), float(target.y)}, float(dt));
}

engine::NodeId VillageFigure::actor_node() const { return actor_ ? actor_->root() : 0; }

void VillageFigure::_exit_tree() { _release_actor(); }

void VillageFigure::_release_actor() {
  // The lifetime is tested before the pointer is used, since the view may have died first.
  // Clearing both pointers makes a second release do nothing.
  if (actor_ && actor_view_ && !view_lifetime_.expired()) actor_view_->release_visitor(key_);
  actor_ = nullptr;
  actor_view_ = nullptr;
}

void VillageFigure::play(const std::string& clip, double blend_seconds) {
  motion = clip;
  blend = blend_seconds;
  travel = false;
}

void VillageFigure::play_travel(bool running, double fraction) {
  motion = running ? "Run" : "Walk";
  travel = true;
  cadence = fraction;
}

void VillageFigure::perform_dialogue_line(const std::string& text, bool speaks, double seconds) {
  performing = true;
  speaking = speaks;
  performed_line = text;
  if (actor_) actor_->perform_dialogue_line(text, speaks, float(seconds));
}

void VillageFigure::end_dialogue_performance() {
  performing = false;
  speaking = false;
  performed_line.clear();
  if (actor_) actor_->end_dialogue_performance();
}

void VillageFigure::face(MapPoint target) {
  const double dx = target.x - point.x, dy = target.y - point.y;
  // A target on the figure's own spot gives no direction, so the old heading stays.
  if (dx == 0.0 && dy == 0.0) return;
  // Yaw 0 looks along +y and a quarter turn along +x, hence dx comes first.
  yaw = engine::steady_atan2(dx, dy);
}

double VillageFigure::height() const { return (ground ? ground(point) : 0.0) + LIFT + rise; }

void VillageFigure::_draw(engine::ui::Canvas& c) {
  if (!view) return;
  const auto feet = view->project({point.x, height(), point.y});
  const auto head = view->project({point.x, height() + 1.3, point.y});
  if (!feet || !head) return;
  if (actor_) return;  // the view draws the character, its overlay the bubble
  // Screen y grows downward, so feet minus head is positive: feet at 300 and head at 260 give 40
  // pixels.
  const float tall = std::max(12.0f, feet->y - head->y);
  const float half = tall * 0.2f;
  engine::Color robe = engine::Color::rgb8(0x5B6F7A), trim = engine::Color::rgb8(0x2E2A26);
  if (role == "guide") robe = engine::Color::rgb8(0x9C4F3E);
  if (role == "hunter") robe = engine::Color::rgb8(0x6B5A3A);
  if (role == "smith") robe = engine::Color::rgb8(0x44403C);
  const engine::ui::vec2 f = *feet;
  // Shadow, robe, head; a walking figure leans a little toward its heading.
  const float lean = motion == "Walk" || motion == "Run" ? float(std::sin(yaw)) * tall * 0.05f : 0.0f;
  c.disc({f.x, f.y}, half * 1.1f, engine::Color{0.1f, 0.08f, 0.06f, 0.25f});
  c.polygon({{f.x - half, f.y},
             {f.x + half, f.y},
             {f.x + half * 0.6f + lean, f.y - tall * 0.72f},
             {f.x - half * 0.6f + lean, f.y - tall * 0.72f}},
            robe);
  c.polyline({{f.x - half, f.y}, {f.x + half, f.y}}, trim, 1.5f);
  const engine::ui::vec2 h{f.x + lean, f.y - tall * 0.84f};
  c.disc(h, tall * 0.13f, engine::Color::rgb8(0xE8C9A4));
  if (role == "hunter") {
    // The straw hat.
    c.triangle({h.x - tall * 0.3f, h.y - tall * 0.06f}, {h.x + tall * 0.3f, h.y - tall * 0.06f},
               {h.x, h.y - tall * 0.24f}, engine::Color::rgb8(0xD8B45E));
  } else {
    c.arc(h, tall * 0.13f, 3.4f, 6.0f, 8, trim, 2.5f);
  }
  if (alert) draw_alert(c, h, tall);
}

// Moves the figure along its waypoints and returns true once none is left. Time left over from one
// leg goes into the next, so the walk's length does not depend on the frame rate.
bool FigureWalk::tick(VillageFigure& figure, double dt) {
  while (!done()) {
    const MapPoint goal = waypoints[next];
    if (!started) {
      from = figure.point;
      elapsed = 0.0;
      started = true;
      // The snap uses up no time and keeps the heading, which a tiny step could swing round.
      if (distance(from, goal) < MIN_LEG) {
        figure.place(goal);
        ++next, started = false;
        continue;
      }
      figure.face(goal);
    }
    const double length = distance(from, goal);
    // A `seconds` of 0 or more is the time for one leg, whatever its length; a negative value
    // means walking pace.
    const double leg = seconds >= 0.0 ? seconds : length / VillageFigure::WALK;
    elapsed += dt;
    // With a leg of 0 seconds this test fails, so the division below never sees zero.
    if (elapsed < leg) {
      const double f = elapsed / leg;
      figure.place({from.x + (goal.x - from.x) * f, from.y + (goal.y - from.y) * f});
      return false;
    }
    // With legs of 0.5 seconds and a dt of 0.7, the first leg ends and 0.2 carries over, putting
    // the figure 0.4 of the way along the second.
    dt = elapsed - leg;
    figure.place(goal);
    ++next, started = false;
  }
  return true;
}

// Time from `start` through the waypoints not yet reached; a leg already under way counts as if
// begun at `start`. With `seconds` at 2 and three legs, one of them 0.01 long, the total is 4.
double FigureWalk::duration(MapPoint start) const {
  double total = 0.0;
  MapPoint at = start;
  for (std::size_t i = next; i < waypoints.size(); ++i) {
    const double d = distance(at, waypoints[i]);
    if (d >= MIN_LEG) total += seconds >= 0.0 ? seconds : d / VillageFigure::WALK;
    at = waypoints[i];
  }
  return total;
}

}  // namespace vellmar
