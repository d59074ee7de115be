// Bars, the hidden heads-up display and the input of the cinema frame.
#include "framework/dialogue/cinema_frame.hpp"

#include <algorithm>

#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/ui_actions.hpp"

namespace framework {

using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;
using engine::ui::Side;

// Builds a hidden full-screen frame with two bars and a dialogue box, and switches it on and off
// around a scene. enter hides the visible interface elements and keeps references to them,
// set_bars sizes the bars while the scene runs, and leave closes everything and shows those
// elements again. Between the two, active_ makes _input turn presses into signals and keep events
// from the rest of the interface.
CinemaFrame::CinemaFrame(std::string name) : CanvasLayer(std::move(name), LAYER) {
  auto frame = std::make_unique<engine::ui::Control>("Frame");
  frame->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  frame->set_mouse_filter(MouseFilter::STOP);
  frame->hide();
  frame_ = add_child(std::move(frame));
  for (auto* slot : {&upper_, &lower_}) {
    auto bar =
        std::make_unique<engine::ui::ColorRect>(slot == &upper_ ? "Upper" : "Lower", engine::BLACK);
    bar->set_mouse_filter(MouseFilter::IGNORE);
    bar->set_anchor(Side::SIDE_RIGHT, 1.0f);
    *slot = frame_->add_child(std::move(bar));
  }
  lower_->set_anchor(Side::SIDE_TOP, 1.0f);
  lower_->set_anchor(Side::SIDE_BOTTOM, 1.0f);
  dialogue_ = frame_->add_child(std::make_unique<DialogueBox>("Dialogue"));
  set_bars(0.0f);
}

CinemaFrame::~CinemaFrame() = default;

void CinemaFrame::enter(const std::vector<engine::ui::ControlRef>& hud) {
  active_ = true;
  hidden_.clear();
  for (const engine::ui::ControlRef& ref : hud) {
    engine::ui::Control* c = ref.get();
    // Elements that are gone or already hidden are not remembered, so leave won't show something
    // that was hidden before the scene.
    if (!c || !c->visible()) continue;
    c->hide();
    hidden_.push_back(ref);
  }
  set_bars(0.0f);
  frame_->show();
}

void CinemaFrame::set_bars(float value) {
  amount_ = std::clamp(value, 0.0f, 1.0f);
  // With value 0.5 the share is 0.145 * 0.5 = 0.0725, so in a frame 1000 high the upper bar ends
  // at 72.5 and the lower one starts at 927.5.
  const float share = BAR_SHARE * amount_;
  // Anchors in fractions of the frame's height, so the bars follow any window size.
  upper_->set_anchor(Side::SIDE_BOTTOM, share);
  lower_->set_anchor(Side::SIDE_TOP, 1.0f - share);
  const engine::ui::vec2 size = frame_->size();
  upper_->fit_rect({{0.0f, 0.0f}, {size.x, share * size.y}});
  lower_->fit_rect({{0.0f, (1.0f - share) * size.y}, {size.x, share * size.y}});
}

void CinemaFrame::leave() {
  dialogue_->dismiss();
  frame_->hide();
  active_ = false;
  // An element may have been destroyed during the scene, so each reference is resolved again
  // before use.
  for (const engine::ui::ControlRef& ref : hidden_)
    if (engine::ui::Control* c = ref.get()) c->show();
  hidden_.clear();
}

void CinemaFrame::_input(engine::InputEvent& e) {
  if (!active_) return;
  // Cancel is tested first, so an event that counts as both cancel and accept skips the scene.
  if (is_cancel_press(e))
    skipped.emit();
  else if (is_accept_press(e))
    advance_requested.emit();
  else if (e.type == engine::InputType::MOUSE_BUTTON && e.pressed &&
           e.button == engine::MOUSE_BUTTON_LEFT)
    advance_requested.emit();
  else if (e.type == engine::InputType::SCREEN_TOUCH && e.pressed && !e.canceled)
    advance_requested.emit();
  // Reached for events that matched nothing too, such as a button release, so they go no further
  // either. The tree is looked up only now because a handler of the signals above may have taken
  // the frame out of it.
  if (engine::SceneTree* t = tree()) t->set_input_as_handled();
}

}  // namespace framework
