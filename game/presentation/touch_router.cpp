// The touch router: intake from the window hook and the overlay's handler, the rules for a new,
// moving and lifted finger, the per-frame long press and pointer delay, and the popup hand-over.
#include <glm/geometric.hpp>

#include "engine/core/files.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/presentation/touch_controls.hpp"
#include "game/presentation/touch_marks.hpp"

namespace game {

using engine::InputEvent;
using engine::InputType;

namespace {

// Turns touch events into pointer moves, mouse buttons, keys, stick deflection, scrolling and
// zoom. A press chooses the finger's role, the first matching rule winning, and later drags and
// the lift find that role through the state that holds the finger's number. Buttons and keys are
// held under that number as text, which is how the lift knows what to release. A press may be held
// back for a long press or the pointer delay; a drag, a second finger, a frame step or the lift
// then sends it.
bool is_press(const InputEvent& e) {
  return e.type == InputType::SCREEN_TOUCH && e.pressed && !e.canceled;
}
// A cancelled touch counts as a lift even if its pressed flag is set, so each touch event is
// either a press or a lift, never both.
bool is_lift(const InputEvent& e) {
  return e.type == InputType::SCREEN_TOUCH && (!e.pressed || e.canceled);
}
std::string source(int finger) { return std::to_string(finger); }

glm::vec2 limited(glm::vec2 v, float length) {
  const float l = glm::length(v);
  return l > length ? v * (length / l) : v;
}

}  // namespace

// --- Intake ---------------------------------------------------------------------------------

bool TouchControls::_window_touch(InputEvent& e) {
  const glm::vec2 point = gui() ? gui()->to_canvas(e.position) : e.position;
  // The lift of a finger that already has a role is routed first, before the popup rules below.
  // Otherwise a popup opened during the touch could swallow the lift and leave a button or the
  // stick held.
  if (is_lift(e) && tracked(e.index)) {
    InputEvent v = e;
    v.position = point;
    touch_input(v);
    e.set_mark(MARK_FORWARDED);
    return false;
  }
  if (popup_emulation_ || popup_fingers_.count(e.index)) {
    switch_mode(Controls::TOUCH);
    e.set_mark(MARK_FORWARDED);
    if (is_press(e)) {
      // Remembering the finger keeps emulation on until it lifts, even if its press closes the
      // popup.
      popup_fingers_.insert(e.index);
    } else if (is_lift(e)) {
      popup_fingers_.erase(e.index);
      _sync_popup_touch_emulation();
    }
    return false;
  }
  if (popup_focused()) {
    switch_mode(Controls::TOUCH);
    _sync_popup_touch_emulation();
    e.set_mark(MARK_FORWARDED);
  }
  return false;
}

void TouchControls::_touch_input(InputEvent& e) {
  // The scene may have changed since the last timed refresh, and the role of a new finger depends
  // on the context.
  if (is_press(e)) refresh_touch_context();
  InputEvent v = e;
  if (gui()) v.position = gui()->to_canvas(e.position);
  touch_input(v);
  if (tree()) tree()->set_input_as_handled();
}

// Expects the position already in canvas coordinates; both intake paths convert a copy before
// calling.
void TouchControls::touch_input(InputEvent& e) {
  const glm::vec2 p = e.position;
  if (is_press(e)) {
    route_new(e, p);
  } else if (direct_.count(e.index)) {
    pass_to_owner(e.index, e, p, is_lift(e));
  } else if (e.type == InputType::SCREEN_DRAG) {
    route_drag(e, p);
  } else if (is_lift(e)) {
    route_lift(e, p);
  }
  // Switching on waits for the next frame, or the platform would emulate this event as well.
  _sync_popup_touch_emulation(false);
}

bool TouchControls::tracked(int finger) const {
  return finger == pointer_finger_ || finger == stick_finger_ || finger == scroll_.finger ||
         pressed_.count(finger) || pinch_.count(finger) || direct_.count(finger);
}

// --- Helpers --------------------------------------------------------------------------------

void TouchControls::preview_village(glm::vec2 point) {
  if (!village()) return;
  for (const auto& [node, context] : members(false))
    if (auto* v = dynamic_cast<VillageTouch*>(node)) v->preview_village_touch(point);
}

void TouchControls::cancel_village() {
  if (!village()) return;
  for (const auto& [node, context] : members(false))
    if (auto* v = dynamic_cast<VillageTouch*>(node)) v->cancel_village_touch();
}

// Only ever clears the flag, and only when no source holds KEY_C any more, so lifting one finger
// does not end an aim that another still holds.
void TouchControls::update_facing_aim() {
  for (const auto& [src, code] : held_keys())
    if (code == engine::KEY_C) return;
  Controls::state().touch_facing_aim = false;
}

void TouchControls::release_finger_holds(int finger, bool cancelled) {
  const std::string src = source(finger);
  if (auto it = held_mouse().find(src); it != held_mouse().end())
    send_mouse(src, it->second, false, cancelled);
  if (auto it = held_keys().find(src); it != held_keys().end())
    send_key(src, it->second, false, cancelled);
  update_facing_aim();
}

void TouchControls::end_pointer(bool cancelled) {
  if (pointer_finger_ < 0) return;
  const std::string src = source(pointer_finger_);
  if (auto it = held_mouse().find(src); it != held_mouse().end())
    send_mouse(src, it->second, false, cancelled);
  pointer_delay_ = 0.0;
  pointer_world_ = false;
  pointer_finger_ = -1;
}

void TouchControls::click_at(int finger, glm::vec2 point) {
  Controls::state().touch_facing_aim = false;
  move_pointer(point);
  send_mouse(source(finger), engine::MOUSE_BUTTON_LEFT, true);
  send_mouse(source(finger), engine::MOUSE_BUTTON_LEFT, false);
}

// Does nothing if this finger already holds a button, so the several places that send a held-back
// press cannot send it twice. Build style 1 pans with the middle button.
void TouchControls::_press_world_pointer() {
  if (pointer_finger_ < 0) return;
  const std::string src = source(pointer_finger_);
  if (held_mouse().count(src)) return;
  const bool pan = touch_mode_ == BUILD && style_index_ == 1;
  send_mouse(src, pan ? engine::MOUSE_BUTTON_MIDDLE : engine::MOUSE_BUTTON_LEFT, true);
}

void TouchControls::deferred_world_press(glm::vec2 at) {
  pointer_delay_ = 0.0;
  if (pointer_finger_ < 0 || held_mouse().count(source(pointer_finger_))) return;
  // The pointer goes back to the given point first, so that the press lands where the finger came
  // down and not where it has moved since.
  if (at != Controls::state().pointer) move_pointer(at);
  _press_world_pointer();
}

// Resets the whole long-press state, so a caller that needs to know whether something was shown
// must read it beforehand, as route_drag does.
void TouchControls::_clear_inspection() {
  engine::ui::Control* src = long_press_.source.get();
  if (long_press_.shown && src) {
    if (const DismissItem* dismiss = dismiss_item(*src)) (*dismiss)();
  }
  long_press_ = LongPress{};
}

void TouchControls::_cancel_direct_touch(int finger) {
  auto it = direct_.find(finger);
  if (it == direct_.end()) return;
  engine::ui::Control* owner = it->second.get();
  // The entry goes before the callback runs, so the owner is told of the cancellation only once,
  // even if the callback leads back here.
  direct_.erase(it);
  if (!owner) return;
  if (const DirectTouch* fn = direct_touch(*owner)) {
    InputEvent e = InputEvent::touch(finger, false, glm::vec2(0.0f));
    e.canceled = true;
    (*fn)(e);
  }
}

// Needs an existing entry for the finger. The position may lie outside the owner: a touch at (105,
// 40) on an owner at (100, 50) arrives as (5, -10). A hidden or destroyed owner hears nothing, but
// a lift still removes the entry.
void TouchControls::pass_to_owner(int finger, InputEvent& e, glm::vec2 p, bool ending) {
  engine::ui::Control* owner = direct_[finger].get();
  if (ending) direct_.erase(finger);
  if (!owner || !owner->is_visible_in_tree()) return;
  if (const DirectTouch* fn = direct_touch(*owner)) {
    InputEvent local = e;
    local.position = p - owner->global_drawn_rect().position;
    (*fn)(local);
  }
}

void TouchControls::clear_finger(int finger) {
  if (scroll_.finger == finger) scroll_ = Scroll{};
  if (pointer_finger_ == finger) end_pointer(true);
  if (stick_finger_ == finger) {
    stick_finger_ = -1;
    stick_dragged_ = false;
    Controls::state().stick = glm::vec2(0.0f);
  }
  pinch_.erase(finger);
  pressed_.erase(finger);
  const std::string src = source(finger);
  if (auto it = held_keys().find(src); it != held_keys().end())
    send_key(src, it->second, false, true);
  update_facing_aim();
  _cancel_direct_touch(finger);
}

void TouchControls::_release_touch() {
  // The numbers are collected first because each cancellation erases from direct_, which would
  // invalidate the iterator of a loop over it.
  std::vector<int> owned;
  for (const auto& [finger, owner] : direct_) owned.push_back(finger);
  for (int finger : owned) _cancel_direct_touch(finger);
  stick_finger_ = -1;
  stick_dragged_ = false;
  pointer_finger_ = -1;
  pointer_world_ = false;
  pointer_delay_ = 0.0;
  scroll_ = Scroll{};
  fling_ = Fling{};
  pinch_.clear();
  pinch_distance_ = 0.0f;
  pressed_.clear();
  _clear_inspection();
}

// --- A new finger ---------------------------------------------------------------------------

void TouchControls::route_new(InputEvent& e, glm::vec2 p) {
  const int f = e.index;
  Controls::State& s = Controls::state();
  // A second finger ends a pending long press. If the first finger is also the pointer, its press
  // was held back for that long press and has to go out now, before the state is cleared.
  if (long_press_.finger >= 0 && long_press_.finger != f && long_press_.finger == pointer_finger_ &&
      !long_press_.shown)
    _press_world_pointer();
  _clear_inspection();
  fling_ = Fling{};
  // Finger numbers are reused, so anything left under this number from an earlier touch is
  // cancelled before a new role is given.
  clear_finger(f);

  engine::ui::Control* top = _top_control_at(p);
  if (top && direct_touch(*top)) {
    direct_[f] = top;
    pass_to_owner(f, e, p, false);
    return;
  }
  for (const ButtonPlace& b : buttons()) {
    if (glm::distance(p, b.centre) <= button_radius(b.caption)) {
      press_button(f, b.caption);
      return;
    }
  }
  // A stick finger that has not been dragged yet may still turn out to be the first half of a
  // pinch.
  const bool idle_stick = stick_finger_ >= 0 && !stick_dragged_ && pointer_finger_ < 0;
  if (touch_camera_ && pinch_.empty() && !_hits_interactive_ui(p) &&
      ((pointer_finger_ >= 0 && pointer_world_) || idle_stick)) {
    cancel_village();
    int first;
    glm::vec2 at;
    if (idle_stick) {
      first = stick_finger_;
      at = stick_origin_;
      stick_finger_ = -1;
      stick_dragged_ = false;
      s.stick = glm::vec2(0.0f);
    } else {
      first = pointer_finger_;
      at = s.pointer;
    }
    // A button the first finger already holds is released as cancelled, since that touch has
    // become a zoom.
    end_pointer(true);
    pinch_[first] = at;
    pinch_[f] = p;
    pinch_distance_ = glm::distance(at, p);
    return;
  }
  if (scroll_.finger < 0 && pointer_finger_ < 0 && pinch_.empty()) {
    // The long press runs beside the scroll or pointer role and does not replace it: the same
    // finger can still scroll the list or click.
    if (top && inspect_item(*top)) long_press_ = LongPress{top, f, p, 0.0, false};
    if (engine::ui::ScrollContainer* target = _find_scroll_target(p, top)) {
      scroll_ = Scroll{f, target, p, p, false, glm::vec2(0.0f), glm::vec2(0.0f), now_us()};
      _sync_popup_touch_emulation(false);
      return;
    }
  }
  if (long_press_.finger != f && _can_spawn_stick(p)) {
    preview_village(p);
    stick_finger_ = f;
    stick_origin_ = p;
    stick_dragged_ = false;
    s.stick = glm::vec2(0.0f);
    return;
  }
  if (pointer_finger_ < 0 && pinch_.empty()) {
    s.touch_facing_aim = false;
    pointer_finger_ = f;
    pointer_down_ = p;
    move_pointer(p);
    // With a finger on the stick no pinch can follow from this touch, so it is not treated as a
    // world touch and its press goes out without the delay.
    pointer_world_ = touch_camera_ && !_hits_interactive_ui(p) && stick_finger_ < 0;
    if (long_press_.finger == f) {
      pointer_world_ = false;
    } else if (pointer_world_) {
      // Holding the press back for 0.14 s gives a second finger time to make this a pinch before
      // the world sees a click.
      pointer_delay_ = POINTER_DELAY;
      preview_village(p);
    } else {
      _press_world_pointer();
    }
  }
}

// --- A moving finger ------------------------------------------------------------------------

void TouchControls::route_drag(InputEvent& e, glm::vec2 p) {
  const int f = e.index;
  if (f == long_press_.finger &&
      glm::distance(p, long_press_.origin) >= Controls::SCROLL_DRAG_THRESHOLD) {
    const bool shown = long_press_.shown;
    _clear_inspection();
    if (!shown && f == pointer_finger_) _press_world_pointer();
  }
  if (f == scroll_.finger) {
    auto* target = dynamic_cast<engine::ui::ScrollContainer*>(scroll_.target.get());
    if (!target || !target->is_visible_in_tree()) {
      scroll_ = Scroll{};
      return;
    }
    const glm::vec2 delta = p - scroll_.last;
    const glm::vec2 total = p - scroll_.origin;
    const glm::vec2 range = scroll_range(*target);
    const bool can_x = range.x > 0.5f, can_y = range.y > 0.5f;
    if (!scroll_.active) {
      const float reach = Controls::SCROLL_DRAG_THRESHOLD;
      if ((can_x && std::fabs(total.x) >= reach) || (can_y && std::fabs(total.y) >= reach)) {
        scroll_.active = true;
        scroll_.accumulator = scroll_.velocity = glm::vec2(0.0f);
        scroll_.time_us = now_us();
        // Until the threshold is passed scroll_.last stays at the origin, so this first delta
        // covers the whole travel and the content catches up with the finger.
        scroll_.accumulator = _apply_scroll_delta(*target, delta, scroll_.accumulator);
        scroll_.last = p;
      }
      return;
    }
    const std::int64_t now = now_us();
    // The 4 ms floor prevents a division by zero and wild speeds when two events arrive almost
    // together.
    const double dt = std::max(double(now - scroll_.time_us) / 1e6, 0.004);
    scroll_.time_us = now;
    scroll_.accumulator = _apply_scroll_delta(*target, delta, scroll_.accumulator);
    const glm::vec2 instant = limited(
        {can_x ? float(-delta.x / dt) : 0.0f, can_y ? float(-delta.y / dt) : 0.0f},
        SCROLL_MAX_SPEED);
    // Smooths out jitter by going 45 percent of the way to the newest speed: from 0, two samples
    // of 1000 give 450 and then 697.5.
    scroll_.velocity += (instant - scroll_.velocity) * SCROLL_BLEND;
    scroll_.last = p;
    return;
  }
  if (auto it = pinch_.find(f); it != pinch_.end()) {
    it->second = p;
    if (pinch_.size() == 2 && touch_camera_) {
      const float d = glm::distance(pinch_.begin()->second, std::next(pinch_.begin())->second);
      // The reference distance changes only when a zoom is sent, so slow spreading adds up until
      // it reaches 2 pixels. Going from 200 to 210 zooms by 1.05.
      if (d > PINCH_MIN_DISTANCE && pinch_distance_ > PINCH_MIN_DISTANCE &&
          std::fabs(d - pinch_distance_) >= PINCH_MIN_CHANGE) {
        if (SceneControls* sc = scene()) sc->touch_zoom_by(d / pinch_distance_);
        pinch_distance_ = d;
      }
    }
    return;
  }
  if (f == stick_finger_) {
    if (!stick_dragged_) {
      if (glm::distance(p, stick_origin_) < Controls::STICK_DRAG_THRESHOLD) return;
      stick_dragged_ = true;
      cancel_village();
    }
    // At scale 1, 28 pixels of travel give a deflection of 0.5, and anything beyond 56 stays at
    // length 1 in the same direction.
    Controls::state().stick = limited((p - stick_origin_) / (STICK_TRAVEL * stick_scale_), 1.0f);
    return;
  }
  if (f == pointer_finger_) {
    if (pointer_delay_ > 0.0) {
      if (glm::distance(p, Controls::state().pointer) > POINTER_SLOP) {
        // The finger has left the slop before the delay ran out: press at the touch-down point,
        // then let the move below start the drag from there.
        deferred_world_press(pointer_down_);
      } else if (village()) {
        return;
      }
    }
    move_pointer(p);
  }
}

// --- A lifted finger ------------------------------------------------------------------------

void TouchControls::route_lift(InputEvent& e, glm::vec2 p) {
  const int f = e.index;
  const bool cancelled = e.canceled;
  bool inspected = false;
  if (f == long_press_.finger) {
    inspected = long_press_.shown;
    // A tap shorter than the long press still has to click; release_finger_holds at the end sends
    // the matching release.
    if (f == pointer_finger_ && !inspected && !cancelled) _press_world_pointer();
    long_press_.finger = -1;  // what it showed stays until the next touch
  }
  pressed_.erase(f);
  if (f == scroll_.finger) {
    const Scroll was = scroll_;
    // A finger that rests for more than 90 ms before lifting does not fling, as its stored
    // velocity is out of date.
    const bool recent = now_us() - was.time_us <= FLING_RECENT_US;
    scroll_ = Scroll{};
    // The finger never passed the scroll threshold, so it was a tap on something in the list and
    // becomes a click, unless a long press showed details.
    if (!was.active && !cancelled && !inspected) {
      click_at(f, p);
    } else if (was.active && !cancelled && recent && was.target &&
               glm::length(was.velocity) > FLING_MIN_SPEED) {
      fling_ = Fling{was.target, was.velocity, glm::vec2(0.0f)};
    }
  }
  if (pinch_.erase(f)) pinch_distance_ = 0.0f;
  if (f == stick_finger_) {
    const bool quick = !stick_dragged_ && !cancelled &&
                       glm::distance(p, stick_origin_) <= Controls::STICK_DRAG_THRESHOLD;
    if (!stick_dragged_ && !quick) cancel_village();
    const glm::vec2 origin = stick_origin_;
    stick_finger_ = -1;
    stick_dragged_ = false;
    Controls::state().stick = glm::vec2(0.0f);
    // A stick finger that hardly moved was a tap. The village clicks where the finger came down,
    // the point it previewed; the other contexts click where it lifted.
    if (quick && pointer_finger_ < 0) click_at(f, village() ? origin : p);
  }
  if (f == pointer_finger_) {
    if (cancelled) cancel_village();
    // The tap ended before the delay did, so its press is still owed. The village presses at the
    // touch-down point and then moves; elsewhere the pointer moves first and the press lands at
    // the lift point.
    const bool waiting = pointer_delay_ > 0.0 && !cancelled;
    if (village()) {
      if (waiting) deferred_world_press(pointer_down_);
      move_pointer(p);
    } else {
      move_pointer(p);
      if (waiting) _press_world_pointer();
    }
    pointer_delay_ = 0.0;
    pointer_world_ = false;
    pointer_finger_ = -1;
  }
  // Has to come last: it releases the press the steps above may just have sent, and without it
  // that button would stay held.
  release_finger_holds(f, cancelled);
}

// --- Per frame ------------------------------------------------------------------------------

void TouchControls::_touch_process(double dt) {
  context_timer_ -= dt;
  if (context_timer_ <= 0.0) {
    context_timer_ = CONTEXT_REFRESH;
    refresh_touch_context();
  }
  step_long_press(dt);
  step_pointer_delay(dt);
  _step_scroll_inertia(dt);
}

void TouchControls::step_long_press(double dt) {
  engine::ui::Control* src = long_press_.source.get();
  // While the source is hidden the age stands still, and no inspection starts.
  if (long_press_.finger < 0 || long_press_.shown || !src || !src->is_visible_in_tree()) return;
  long_press_.age += dt;
  if (long_press_.age < LONG_PRESS) return;
  const InspectItem* inspect = inspect_item(*src);
  long_press_.shown =
      inspect && (*inspect)(long_press_.origin - src->global_drawn_rect().position);
  // Nothing was shown, so the finger goes on as an ordinary pointer and gets the press held back
  // for it. After a successful inspection that press is never sent.
  if (!long_press_.shown) {
    if (long_press_.finger == pointer_finger_) _press_world_pointer();
    long_press_ = LongPress{};
  }
}

void TouchControls::step_pointer_delay(double dt) {
  if (pointer_delay_ <= 0.0) return;
  pointer_delay_ = std::max(0.0, pointer_delay_ - dt);
  if (pointer_delay_ <= 0.0 && pointer_finger_ >= 0) _press_world_pointer();
}

void TouchControls::_sync_popup_touch_emulation(bool allow_on) {
  const bool holding = pointer_finger_ >= 0 || stick_finger_ >= 0 || scroll_.finger >= 0 ||
                       !pressed_.empty();
  // Emulation starts only once no finger holds the pointer, the stick, a scroll or a button, so a
  // touch in progress is not reported twice. A finger that went down during emulation keeps it on
  // until it lifts.
  const bool wanted = (popup_visible() && !holding) || !popup_fingers_.empty();
  if (wanted == popup_emulation_ || (wanted && !allow_on)) return;
  popup_emulation_ = wanted;
  engine::Input::current().set_emulate_mouse_from_touch(wanted);
}

std::int64_t TouchControls::now_us() const {
  return clock_ ? clock_() : engine::micros_since_start();
}

}  // namespace game
