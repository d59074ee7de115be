// Button feedback: the target choice, the eased motion, the style sync and the selection lock.
#include "framework/frontend/button_motion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "framework/frontend/button_easing.hpp"

namespace framework {

using engine::ui::BaseButton;
using engine::ui::Button;
using engine::ui::Control;
using engine::ui::TextureButton;

// Keeps one button's motion state and turns its signals into an eased offset and shade. Hover and
// press signals set flags, _choose turns the flags into a target, and _animate_to starts a tween
// that moves visual_ there and paints each step. Beside the motion, _sync_styles copies the normal
// look over the button's hover and pressed looks, while _lock and _unlock hold a toggle's
// committed look from button_down to button_up. Both write the same overrides, so the sync stands
// back during a hold and _unlock schedules it again. ButtonMotion attaches a Feedback to the
// buttons already in the tree and then to those that enter it.
Feedback::Feedback(BaseButton* button) : button_(button) {
  was_disabled_ = button->disabled();
  auto on = [this](engine::Signal<>& s, std::function<void()> fn) {
    connections_.emplace_back(s.connect(tracker_, std::move(fn)));
  };
  on(button->mouse_entered, [this] {
    inside_ = true;
    _choose();
  });
  on(button->mouse_exited, [this] {
    inside_ = false;
    _choose();
  });
  on(button->button_down, [this] {
    down_ = true;
    // The look is held before the target is chosen. If _choose finds the button disabled or
    // hidden, its _reset releases this hold again.
    _lock();
    _choose();
  });
  on(button->button_up, [this] {
    down_ = false;
    _unlock();
    _choose();
  });
  on(button->tree_exiting, [this] { _reset(); });
  on(button->visibility_changed, [this] {
    if (button_ && !button_->is_visible_in_tree()) _reset();
  });
  on(button->item_rect_changed, [this] { _on_rect_changed(); });
  on(button->theme_changed, [this] { _schedule_sync(); });
  on(button->drawn, [this] { _on_drawn(); });
  _schedule_sync();
}

Feedback::~Feedback() {
  if (motion_) motion_->kill();
}

// The cast is unchecked, so nothing but the Feedback stored by attach may be kept under TAG.
Feedback* Feedback::of(const BaseButton* button) {
  return button ? static_cast<Feedback*>(button->meta(TAG).get()) : nullptr;
}

bool Feedback::moving() const { return motion_ && motion_->is_running(); }

// The reset comes first because it needs button_ to put the look back. The null button_ afterwards
// turns calls already deferred into no-ops.
void Feedback::unbind() {
  _reset();
  connections_.clear();
  button_ = nullptr;
}

// Runs fn later through the tree, and drops it when the button has no tree. The token guards
// against this object being destroyed before the call comes due.
void Feedback::_defer(std::function<void()> fn) {
  engine::SceneTree* tree = button_ ? button_->tree() : nullptr;
  if (!tree) return;
  std::weak_ptr<void> alive = tracker_.token();
  tree->call_deferred([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// --- Motion
// ----------------------------------------------------------------------------------------

void Feedback::_choose() {
  if (!button_) return;
  if (button_->disabled() || !button_->is_visible_in_tree()) {
    _reset();
    return;
  }
  // Being held outranks hovering: a button whose pointer slides off while down_ is set stays at
  // PRESS, and goes to REST on release because inside_ is already false.
  const Visual next = down_ ? PRESS : inside_ ? HOVER : REST;
  // An unchanged target leaves the running tween alone instead of restarting it from the middle.
  if (next == target_) return;
  target_ = next;
  if (motion_) motion_->kill();
  _animate_to(next);
}

void Feedback::_animate_to(const Visual& to) {
  engine::SceneTree* tree = button_->tree();
  if (!tree) return;
  // The motion starts from what is drawn now, so an interrupted one continues without a jump. From
  // HOVER to PRESS at w = 0.5, the offset is -3 + 5 * 0.5 = -0.5 and the shade is 1 - 0.18 * 0.5 =
  // 0.91.
  const Visual from = visual_;
  const Curves::Table* curve = &Curves::REST;
  double seconds = REST_SECONDS;
  if (to == PRESS) {
    curve = &Curves::PRESS;
    seconds = PRESS_SECONDS;
  } else if (to == HOVER) {
    curve = &Curves::LIFT;
    seconds = HOVER_SECONDS;
  }
  motion_ = tree->create_tween();
  // Buttons must answer on a paused tree and at an unchanged speed when game time is scaled.
  motion_->set_pause_mode(engine::Tween::PauseMode::PROCESS).set_ignore_time_scale(true);
  std::weak_ptr<void> alive = tracker_.token();
  motion_->tween_method(
      [this, alive, from, to, curve](double t) {
        if (alive.expired() || !button_) return;
        const double w = Curves::sample(*curve, t);
        visual_ = {float(from.offset + (to.offset - from.offset) * w),
                   float(from.shade + (to.shade - from.shade) * w)};
        _paint();
      },
      0.0, 1.0, seconds);
}

void Feedback::_paint() {
  if (!button_ || !button_->is_inside_tree()) return;
  button_->set_draw_offset({0.0f, visual_.offset});
  button_->set_draw_modulate({visual_.shade, visual_.shade, visual_.shade, 1.0f});
  // The shadow gets the opposite offset, -2 when the button sinks by 2, to cancel the button's
  // shift and stay in place.
  if (auto* shadow = dynamic_cast<Control*>(button_->find_child("PressShadow", false)))
    shadow->set_draw_offset({0.0f, -visual_.offset});
}

// Returns to rest at once, without easing. Draw values are written only if visual_ had left REST,
// so a button that never moved keeps whatever offset and modulate it had.
void Feedback::_reset() {
  _unlock();
  if (motion_) motion_->kill();
  motion_.reset();
  inside_ = false;
  down_ = false;
  target_ = REST;
  if (!(visual_ == REST)) {
    visual_ = REST;
    if (button_) {
      button_->set_draw_offset({0.0f, 0.0f});
      button_->set_draw_modulate(engine::WHITE);
      if (auto* shadow = dynamic_cast<Control*>(button_->find_child("PressShadow", false)))
        shadow->set_draw_offset({0.0f, 0.0f});
    }
  }
}

// --- Notifications
// ---------------------------------------------------------------------------------

void Feedback::_on_drawn() {
  if (!button_) return;
  // A change of the disabled state is noticed by comparing it at each draw. The reaction is
  // deferred so that the button's look is not altered in the middle of drawing.
  if (button_->disabled() != was_disabled_) {
    was_disabled_ = button_->disabled();
    _defer([this] {
      if (!button_) return;
      if (button_->disabled()) {
        _reset();
        return;
      }
      const engine::ui::Gui* gui = button_->gui();
      // The reset on disabling cleared inside_, and a pointer resting on the button need not raise
      // mouse_entered again, so the gui is asked directly.
      inside_ = gui && gui->hovered() == button_;
      _choose();
    });
  }
  if (auto* tb = dynamic_cast<TextureButton*>(button_)) {
    // Catches textures assigned after the last sync. Once the sync has cleared them the condition
    // is false, so the redraw does not schedule another one.
    if (tb->texture_hover() || (!tb->toggle_mode() && tb->texture_pressed() && !texture_locked_))
      _schedule_sync();
  }
}

void Feedback::_on_rect_changed() {
  if (!button_) return;
  if (!(visual_ == REST)) _defer([this] { _paint(); });
  engine::ui::Gui* gui = button_->gui();
  // Layout can move the button under a still pointer. When inside_ no longer matches the geometry,
  // the gui is told to work out the hover again.
  if (gui && button_->is_visible_in_tree() && inside_ != gui->is_pointer_inside(button_))
    _defer([this] {
      if (button_)
        if (engine::ui::Gui* g = button_->gui()) g->update_hover();
    });
}

// --- Style sync
// --------------------------------------------------------------------------------------

void Feedback::_schedule_sync() {
  if (refresh_pending_ || !button_ || !button_->is_inside_tree()) return;
  refresh_pending_ = true;
  _defer([this] {
    // The flag drops before the sync runs, so a theme change raised during it can still schedule
    // another pass.
    refresh_pending_ = false;
    _sync_styles();
  });
}

void Feedback::_sync_styles() {
  if (!button_ || !button_->is_inside_tree()) return;
  if (auto* b = dynamic_cast<Button*>(button_)) {
    // A hold owns these overrides until _unlock, and writing here would replace the committed
    // look.
    if (!held_.empty()) return;
    const bool toggle = b->toggle_mode();
    auto box = [&](const char* name, const char* from) {
      // Only differences are written. A second pass therefore changes nothing, which ends any
      // chain of theme_changed and sync.
      auto want = b->theme_stylebox(from);
      if (b->theme_stylebox(name) != want) b->add_theme_stylebox_override(name, want);
    };
    auto color = [&](const char* name, const char* from) {
      const engine::Color want = b->theme_color(from);
      if (!(b->theme_color(name) == want)) b->add_theme_color_override(name, want);
    };
    box("hover", "normal");
    // A toggle's pressed look shows its state and must survive; a plain button's pressed look is
    // replaced by the normal one.
    box("pressed", toggle ? "pressed" : "normal");
    box("hover_pressed", toggle ? "pressed" : "normal");
    color("font_hover_color", "font_color");
    color("font_pressed_color", toggle ? "font_pressed_color" : "font_color");
    color("font_hover_pressed_color", toggle ? "font_pressed_color" : "font_color");
    color("icon_hover_color", "icon_normal_color");
    color("icon_pressed_color", toggle ? "icon_pressed_color" : "icon_normal_color");
    color("icon_hover_pressed_color", toggle ? "icon_pressed_color" : "icon_normal_color");
  } else if (auto* tb = dynamic_cast<TextureButton*>(button_)) {
    tb->set_texture_hover({});
    if (!tb->toggle_mode() && !texture_locked_) tb->set_texture_pressed({});
  }
}

// --- Selection lock
// ----------------------------------------------------------------------------------

void Feedback::_hold_box(const std::string& name, engine::ui::StyleBoxRef value) {
  HeldEntry e;
  e.name = name;
  // The override itself is recorded, not the resolved theme look, so that _unlock can tell
  // restoring an override from removing one.
  e.previous_box = button_->stylebox_override(name);
  e.set_box = value;
  held_.push_back(e);
  button_->add_theme_stylebox_override(name, value);
}

void Feedback::_hold_color(const std::string& name, engine::Color value) {
  HeldEntry e;
  e.is_color = true;
  e.name = name;
  e.previous_color = button_->color_override(name);
  e.set_color = value;
  held_.push_back(e);
  button_->add_theme_color_override(name, value);
}

void Feedback::_lock() {
  // A second lock during a hold would record the held look as the previous one, and the original
  // could no longer be restored.
  if (!button_ || !button_->toggle_mode() || !held_.empty() || texture_locked_) return;
  if (auto* tb = dynamic_cast<TextureButton*>(button_)) {
    saved_normal_ = tb->texture_normal();
    saved_pressed_ = tb->texture_pressed();
    // A toggle that is on shows its pressed texture in both slots. One that is off, or has no
    // pressed texture, shows the normal one in both.
    const auto committed = tb->button_pressed() && saved_pressed_ ? saved_pressed_ : saved_normal_;
    tb->set_texture_normal(committed);
    tb->set_texture_pressed(committed);
    texture_locked_ = true;
    return;
  }
  auto* b = dynamic_cast<Button*>(button_);
  if (!b) return;
  if (b->button_pressed()) {
    // The look is read before anything is overridden. With the toggle on, the normal and hover
    // states borrow the pressed look; the other branch does the reverse.
    const auto look = b->theme_stylebox("pressed");
    _hold_box("normal", look);
    _hold_box("hover", look);
    const engine::Color text = b->theme_color("font_pressed_color");
    _hold_color("font_color", text);
    _hold_color("font_hover_color", text);
    const engine::Color icon = b->theme_color("icon_pressed_color");
    _hold_color("icon_normal_color", icon);
    _hold_color("icon_hover_color", icon);
  } else {
    const auto look = b->theme_stylebox("normal");
    _hold_box("pressed", look);
    _hold_box("hover_pressed", look);
    const engine::Color text = b->theme_color("font_color");
    _hold_color("font_pressed_color", text);
    _hold_color("font_hover_pressed_color", text);
    const engine::Color icon = b->theme_color("icon_normal_color");
    _hold_color("icon_pressed_color", icon);
    _hold_color("icon_hover_pressed_color", icon);
  }
}

void Feedback::_unlock() {
  if (!button_) return;
  bool released = false;
  if (texture_locked_) {
    if (auto* tb = dynamic_cast<TextureButton*>(button_)) {
      tb->set_texture_normal(saved_normal_);
      tb->set_texture_pressed(saved_pressed_);
    }
    texture_locked_ = false;
    released = true;
  }
  // Undo in reverse, so an entry held twice ends at its first previous value.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if (it->is_color) {
      // An override that no longer equals the held value was changed by someone else during the
      // hold, so it is left as it is.
      if (button_->color_override(it->name) != std::optional<engine::Color>(it->set_color))
        continue;
      if (it->previous_color)
        button_->add_theme_color_override(it->name, *it->previous_color);
      else
        button_->remove_theme_color_override(it->name);
    } else {
      if (button_->stylebox_override(it->name) != it->set_box) continue;
      if (it->previous_box)
        button_->add_theme_stylebox_override(it->name, it->previous_box);
      else
        button_->remove_theme_stylebox_override(it->name);
    }
    released = true;
  }
  held_.clear();
  // The sync was refused while held_ had entries, so it is caught up here, but only if something
  // was really released.
  if (released) _schedule_sync();
}

// --- Module
// ------------------------------------------------------------------------------------------

namespace {
void walk(engine::Node* n, const std::function<void(engine::Node*)>& fn) {
  fn(n);
  for (std::size_t i = 0; i < n->child_count(); ++i) walk(n->child(i), fn);
}
}  // namespace

void ButtonMotion::attach(engine::Node* node) {
  auto* button = dynamic_cast<BaseButton*>(node);
  // A button that leaves the tree and enters again still carries its tag and keeps its first
  // Feedback.
  if (!button || button->has_meta(Feedback::TAG)) return;
  button->set_meta(Feedback::TAG, std::make_shared<Feedback>(button));
}

engine::Error ButtonMotion::start(const Services&) {
  // Connecting before the walk leaves no gap between the two, and the tag check in attach makes a
  // button met by both harmless.
  added_ = tree_.node_added.connect([](engine::Node* n) { attach(n); });
  root_alive_ = tree_.root()->tracker().token();
  walk(tree_.root(), attach);
  return engine::Error::OK;
}

void ButtonMotion::stop() {
  added_.disconnect();
  if (root_alive_.expired()) return;
  walk(tree_.root(), [](engine::Node* n) {
    auto* button = dynamic_cast<BaseButton*>(n);
    if (!button) return;
    if (Feedback* f = Feedback::of(button)) {
      // unbind restores the look and cuts the subscriptions before the tag, which holds the shared
      // pointer to the Feedback, is removed.
      f->unbind();
      button->remove_meta(Feedback::TAG);
    }
  });
}

}  // namespace framework
