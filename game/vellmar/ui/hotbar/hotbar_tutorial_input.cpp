// The hotbar lesson's keys and pad buttons: while a step runs only the taught action, skipping and
// what keeps the pack usable get through.
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using game::Controls;

namespace {

// Key repeats match too. Callers thus hold back a held cancel key while acting on its first press
// alone.
bool is_cancel(const engine::InputEvent& e) {
  return e.type == engine::InputType::KEY && e.pressed &&
         engine::Input::current().map().event_is_action(e, "ui_cancel");
}

bool shoulder(int button) {
  return button == engine::PAD_BUTTON_LEFT_SHOULDER || button == engine::PAD_BUTTON_RIGHT_SHOULDER;
}

bool dpad(int button) {
  return button == engine::PAD_BUTTON_DPAD_UP || button == engine::PAD_BUTTON_DPAD_DOWN ||
         button == engine::PAD_BUTTON_DPAD_LEFT || button == engine::PAD_BUTTON_DPAD_RIGHT;
}

}  // namespace

// True means the event is held back, false lets it travel on. A paused game gets its input
// untouched.
bool HotbarTutorialOverlay::handle_input(const engine::InputEvent& event) {
  if (step == NONE || !host_ || host_->paused()) return false;
  const bool key = event.type == engine::InputType::KEY;
  if (key && !event.pressed) return false;  // releases always pass
  const bool press = key && !event.echo;
  const int command = key ? Controls::command_key(event) : 0;
  switch (step) {
    case PLACE_IN_HOTBAR:
      if (!key) return false;
      if (is_cancel(event)) {
        if (press) skip_lesson();
        return true;
      }
      // These keys are held back so the pack is not closed or swapped for another page in
      // mid-lesson; other keys pass.
      return command == engine::KEY_E || command == engine::KEY_B || command == engine::KEY_F1 ||
             !host_->page_for_key(command).empty();
    case SELECT_HOTBAR: {
      if (!key) {
        // The wheel is held back in step 2, while other pointer events are left to the overlay's
        // mouse filter and its holes.
        return event.type == engine::InputType::MOUSE_BUTTON &&
               (event.button == engine::MOUSE_BUTTON_WHEEL_UP ||
                event.button == engine::MOUSE_BUTTON_WHEEL_DOWN);
      }
      if (is_cancel(event)) {
        if (press) skip_lesson();
        return true;
      }
      // With target column 2 the 3 key completes the step. The test for 0 matters because belt_key
      // returns 0 for a column without a key.
      if (press && command != 0 && command == belt_key(target_slot) && _sim()) {
        hotbar_select(*_sim(), target_slot);
        if (step == SELECT_HOTBAR) _complete();
      }
      return true;
    }
    case OPEN_TAB:
      if (!key || !press) return false;
      // The tip holds nothing back: the cancel key ends it. By touch that key is the corner's
      // Menu button (or the cancel button), whose tap must still do what it says.
      if (is_cancel(event)) return cancel(), Controls::mode() != Controls::TOUCH;
      // The guide ends but the key is still passed on, so the same press can open the tab it
      // pointed at.
      if ((command == engine::KEY_E && target_tab == "行囊") ||
          (!target_tab.empty() && host_->page_for_key(command) == target_tab))
        cancel();
      return false;
    default:
      return false;
  }
}

bool HotbarTutorialOverlay::_on_pack_grid_focus() const {
  PersonalPack* pack = _pack();
  if (!pack) return false;
  for (const Board* b : {pack->bag, pack->hotbar, pack->shelf})
    if (b && b->has_focus()) return true;
  return false;
}

bool HotbarTutorialOverlay::handle_pad_button(int button, bool pressed) {
  if (step == NONE || !host_ || host_->paused() || step == OPEN_TAB) return false;
  if (!pressed) return false;  // actions happen on the press
  // While a piece is carried B does not skip, leaving the button to the pack.
  if (button == engine::PAD_BUTTON_B && !_pad_carry()) {
    skip_lesson();
    return true;
  }
  if (step == PLACE_IN_HOTBAR) {
    if (button == engine::PAD_BUTTON_Y && take_ && take_->visible()) {
      take_starter_tools();
      return true;
    }
    // With the focus off the three boards, direction, shoulder and A presses bring it back to the
    // source. The press is used up either way, so it cannot act on another control.
    if (!_on_pack_grid_focus()) {
      if (dpad(button) || shoulder(button) || button == engine::PAD_BUTTON_A) _focus_source(false);
      return true;
    }
    // Both cursors are put back on the source and destination, then the press goes on to the pack,
    // which may switch boards with it.
    if (shoulder(button)) _focus_source(true);
    return false;
  }
  // Selecting the slot.
  if (shoulder(button)) {
    if (Village* v = _sim()) {
      hotbar_select(*v, target_slot);
      if (step == SELECT_HOTBAR) _complete();
    }
    return true;
  }
  // A is let through when the pad drives a pointer, so it can press the lit slot; the remaining
  // buttons are held back.
  if (button == engine::PAD_BUTTON_A && Controls::state().pad_pointer_active) return false;
  return true;
}

}  // namespace vellmar
