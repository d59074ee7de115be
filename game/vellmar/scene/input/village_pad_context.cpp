// The village as a gamepad context: outside placement a few buttons for the trail, the town and
// the hotbar; in placement a cursor stepping from plot to plot that keeps itself on screen, A to
// apply the tool, Y to flip, B to leave; and the right stick panning the placement view.
#include <algorithm>
#include <array>
#include <glm/common.hpp>

#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using game::Controls;

namespace {

// Kept in descending order, because next_town_zoom takes the first entry that lies clearly below
// the current zoom.
constexpr std::array<double, 3> TOWN_ZOOMS = {16.5, 13.0, 8.8};
// Fractions of the map frame's width and height. On a frame 1000 wide the cursor may sit anywhere
// from 150 to 850 before the view has to pan.
constexpr float SAFE_LOW = 0.15f, SAFE_HIGH = 0.85f;

bool is_dpad(int b) {
  return b == engine::PAD_BUTTON_DPAD_LEFT || b == engine::PAD_BUTTON_DPAD_RIGHT ||
         b == engine::PAD_BUTTON_DPAD_UP || b == engine::PAD_BUTTON_DPAD_DOWN;
}

// A null control counts as hidden, so callers can pass optional panels without testing them first.
bool shown(const engine::ui::Control* c) { return c && c->is_visible_in_tree(); }

}  // namespace

// Cycles through the presets: 16.5 goes to 13.0, 13.0 to 8.8, and 8.8 finds nothing lower and
// wraps to 16.5. The 0.5 margin keeps a zoom sitting just above a preset from making a barely
// visible step: 13.3 goes straight to 8.8.
double VillageScene::next_town_zoom(double zoom) {
  for (const double preset : TOWN_ZOOMS)
    if (preset < zoom - 0.5) return preset;
  return TOWN_ZOOMS.front();
}

// The shared gate for steering a placement, used by both the stick panning and the placement
// buttons, so the two stop working together when a modal, an outdoor block or a town visit
// intervenes.
bool VillageScene::pad_stick_navigation() {
  return !tool_.empty() && !has_world_modal() && !outdoor_blocked() && !visiting_town();
}

bool VillageScene::pan_with_stick(glm::vec2 offset) {
  if (!pad_stick_navigation()) return false;
  pan -= offset;  // pushing right moves the village left
  refit();
  return true;
}

// Returns true when the village has consumed the button. Without a tool the press goes to
// _free_pad_button, and with one it works on pad_build_lot.
bool VillageScene::handle_pad_button(int button, bool pressed) {
  // 1. Screens above the village keep the pad.
  if (!is_visible_in_tree() || !can_process() || shown(travel_fan) || atlas_overlay ||
      play_opening_on_mount)
    return false;
  if (tool_.empty()) return _free_pad_button(button, pressed);
  // 3. Placement.
  if (!pad_stick_navigation()) return false;
  // Handed over before the button filter and the release check below, so this tool's handler
  // receives each button and its release too.
  if (tool_ == "mill_chest") return _mill_chest_pad_button(button, pressed);
  const bool dpad = is_dpad(button);
  if (!dpad && button != engine::PAD_BUTTON_A && button != engine::PAD_BUTTON_B &&
      button != engine::PAD_BUTTON_Y)
    return false;
  // A release is consumed without acting, so each press takes effect once.
  if (!pressed) return true;
  if (button == engine::PAD_BUTTON_B) {  // 4
    cancel_placement();
    return true;
  }
  // If the free pointer was in use, the plot under it becomes the cursor first, so A, Y and the
  // d-pad all continue from where the pointer was.
  if (Controls::state().pad_pointer_active) pad_build_lot = pick_build_lot();  // 5
  const bool road = std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), tool_) !=
                    Village::ROAD_KINDS.end();
  if (button == engine::PAD_BUTTON_A) {  // 6
    // With no plot under the cursor the press is still consumed, but nothing is placed.
    if (pad_build_lot < 0) return true;
    // Read before invest, which may itself change the road's start. Only a road already begun
    // before this press is confirmed by it; the press that begins one must not confirm it as well.
    const bool started = road && world->road.start >= 0;
    invest(pad_build_lot);
    if (started) _confirm_pending_placement();
    return true;
  }
  if (button == engine::PAD_BUTTON_Y) {  // 7
    _flip_placement();
    return true;
  }
  _step_pad_cursor(button);              // 8
  // With a road under way the stepped-to plot goes through invest instead of the ordinary preview,
  // without being confirmed; that waits for A.
  if (road && world->road.start >= 0) {  // 9
    invest(pad_build_lot);
  } else {
    world->preview(tool_, pad_build_lot);
    _sync_placement_bar();
  }
  return true;
}

// The first matching branch wins, and a button no branch wants falls through to false. Matched
// releases are consumed without acting.
bool VillageScene::_free_pad_button(int button, bool pressed) {
  const bool menu = pointer_only_menu();
  const bool running = !game_paused();
  // The mountain trail.
  if (expedition_book_open() && !menu && running) {
    if (button == engine::PAD_BUTTON_DPAD_RIGHT && expedition->trail_action &&
        expedition->trail_action->visible()) {
      if (pressed) expedition->trail_action->open_choices();
      return true;
    }
    if (button == engine::PAD_BUTTON_B) {
      if (pressed) expedition->dodge();
      return true;
    }
    if (button == engine::PAD_BUTTON_DPAD_UP) {
      if (pressed) expedition->toggle_map_size();
      return true;
    }
  }
  // The town.
  if (visiting_town() && town && !menu && running) {
    // Inside a room the stick click is not taken here, so the town zoom stays as it was.
    if (button == engine::PAD_BUTTON_LEFT_STICK && !town->room) {
      if (pressed) town->zoom = next_town_zoom(town->zoom);
      return true;
    }
    if (button == engine::PAD_BUTTON_DPAD_RIGHT) {
      if (pressed) town->open_shortcut("乡识");
      return true;
    }
    if (button == engine::PAD_BUTTON_DPAD_DOWN) {
      if (pressed) toggle_control_guide();
      return true;
    }
  }
  // The hotbar.
  const bool left = button == engine::PAD_BUTTON_LEFT_SHOULDER;
  if ((left || button == engine::PAD_BUTTON_RIGHT_SHOULDER) && !menu && !shown(fishing_panel)) {
    if (pressed) {
      tool_held = false;
      // The neighbouring slot is passed on unwrapped: from slot 0 the left shoulder asks for -1.
      hotbar_select(*sim_, int(engine::get_int(sim_->player, "hotbar_slot", 0)) + (left ? -1 : 1));
      if (expedition_book_open()) expedition->select_hand();
    }
    return true;
  }
  return false;
}

// Moves one plot from the cursor, or from the avatar when there is no cursor yet. Quarter tools
// move half a cell, so right from x = 6 aims at 6.5 instead of 7.
void VillageScene::_step_pad_cursor(int button) {
  const MapPoint from = pad_build_lot >= 0 ? Land::lot_point(pad_build_lot) : pioneer.point();
  const double step = quarter_tool() ? 0.5 : 1.0;
  MapPoint to = from;
  if (button == engine::PAD_BUTTON_DPAD_LEFT) to.x -= step;
  if (button == engine::PAD_BUTTON_DPAD_RIGHT) to.x += step;
  if (button == engine::PAD_BUTTON_DPAD_UP) to.y -= step;
  if (button == engine::PAD_BUTTON_DPAD_DOWN) to.y += step;
  const int plot = build_lot_at(to);
  // A step that leads to no buildable plot leaves the cursor where it was.
  if (plot < 0) return;
  // From here the pad cursor leads; otherwise the next press would replace it with the plot under
  // the pointer.
  Controls::state().pad_pointer_active = false;
  pad_build_lot = plot;
  if (!view3d || !map_frame) return;
  // Keep the cursor inside the middle of the map frame by panning just the overshoot.
  const MapPoint at = Land::lot_point(plot);
  // The projection needs a camera that matches the current pan, or the overshoot would be measured
  // from an outdated view.
  view3d->sync_camera();
  const auto seen = view3d->project({at.x, view3d->actor_height(at), at.y});
  if (!seen) return;
  const engine::ui::vec2 size = map_frame->size();
  const engine::ui::vec2 low = size * SAFE_LOW, high = size * SAFE_HIGH;
  // For a frame 1000 wide, a cursor seen at x = 900 clamps to 850, so pan.x changes by -50 and the
  // village slides left by just that much. A cursor already inside comes back unchanged, which
  // makes the exact comparison below work.
  const engine::ui::vec2 inside = glm::clamp(*seen, low, high);
  if (inside == *seen) return;
  pan += inside - *seen;
  refit();
  view3d->sync_camera();
}

}  // namespace vellmar
