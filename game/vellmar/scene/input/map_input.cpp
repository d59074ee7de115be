// Pointer input on the village map: without a placement tool the click walker takes the left
// button, the right button interacts or selects and the wheel turns the hotbar; with one the
// pointer previews, pans, paints roads and places. Also the touch layer's tap preview hooks.
#include <algorithm>

#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::InputEvent;
using engine::InputType;
using game::Controls;

namespace {

constexpr double WHEEL_ZOOM = 0.15;

bool held(const InputEvent& e, int button) { return (e.button_mask & (1 << (button - 1))) != 0; }

bool is_wheel(int button) {
  return button == engine::MOUSE_BUTTON_WHEEL_UP || button == engine::MOUSE_BUTTON_WHEEL_DOWN;
}

}  // namespace

void VillageScene::map_input(const InputEvent& e) {
  // 1. The town, a world modal and the manor leave the map alone.
  if (visiting_town() || has_world_modal() || (manor_stage && manor_stage->visible())) return;
  const bool motion = e.type == InputType::MOUSE_MOTION;
  const bool button = e.type == InputType::MOUSE_BUTTON;
  const bool mouse = motion || button;
  const bool press = button && e.pressed;
  const Controls::Mode mode = Controls::mode();
  const bool touch = mode == Controls::TOUCH;
  // 2. A middle drag pans the placement view.
  if (!tool_.empty() && motion && held(e, engine::MOUSE_BUTTON_MIDDLE)) {
    pan += e.relative;
    refit();
    return;
  }
  // 3. The mill-chest picker has its own pointer.
  if (tool_ == "mill_chest") return _mill_chest_map_input(e);
  const engine::ui::vec2 at = e.position;
  int plot = -1;
  // 4. Without a tool: the click walker, the pad's aimed tool and the wheel's hotbar.
  if (tool_.empty() && mouse) {
    if (mode != Controls::PAD && (motion || e.button == engine::MOUSE_BUTTON_LEFT)) {
      if (!motion && e.pressed) cancel_atlas_trip();  // a press on the map ends a map trip
      if (can_continue_work_hold()) village_click.input(e, at);
      return;
    }
    tool_pointer = at;
    const std::string item = equipped_item();
    sync_front_tool_highlight();
    plot = ground_tool_target(at, item);
    if (motion) return;
    if (press && is_wheel(e.button)) {
      tool_held = false;
      village_click.cancel();
      const int slot = int(engine::get_int(sim_->player, "hotbar_slot", 0));
      hotbar_select(*sim_, slot + (e.button == engine::MOUSE_BUTTON_WHEEL_DOWN ? 1 : -1));
      sync_front_tool_highlight();
      return;
    }
    if (press && e.button == engine::MOUSE_BUTTON_LEFT) {
      if (const int order = _order_at_pointer(at); order >= 0) {
        begin_work_hold("order", order, engine::MOUSE_BUTTON_LEFT, false);
        return;
      }
      if (plot >= 0 || item == "fishing_rod" || Homestead::tool_action(item)) {
        tool_held = Homestead::tool_action(item);
        repeat_blocked_lot = -1;
        use_selected_tool(plot, true, at);
        return;
      }
    }
  }
  // 5, 6. The tool highlight goes; the pointer in the world layer and the build plot under it.
  world->tool_target = -1;
  const engine::ui::vec2 local =
      mouse ? engine::ui::vec2{float((at.x - world->position.x) / world->scale),
                               float((at.y - world->position.y) / world->scale)}
            : Controls::local_pointer(*map_frame);
  int lot = mouse ? pick_build_lot(at) : -1;
  // 7. The field-removal shortcut first.
  if (field_removal && field_removal->pointer(e, lot)) return;
  // 8. Roads: drag the end, press to set start or end, right to cancel, wheel to zoom.
  const bool road = std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), tool_) !=
                    Village::ROAD_KINDS.end();
  if (road) {
    if (motion) {
      if (held(e, engine::MOUSE_BUTTON_LEFT) && lot >= 0 && lot != pending_build_lot) {
        invest(lot);
      } else if (pending_build_lot < 0) {
        world->preview(tool_, lot);
      }
    } else if (press && e.button == engine::MOUSE_BUTTON_LEFT && lot >= 0) {
      invest(lot);
    } else if (press && e.button == engine::MOUSE_BUTTON_RIGHT) {
      cancel_placement();
    } else if (press && is_wheel(e.button)) {
      zoom_village(e.button == engine::MOUSE_BUTTON_WHEEL_UP ? WHEEL_ZOOM : -WHEEL_ZOOM, local);
    }
    return;
  }
  // 9. Other tools: the cursor and the preview follow; on touch the plot waits for the bar.
  const bool choosing_relocation =
      tool_ == "relocate" && world->relocate_source_site < 0 && world->relocate_order_id < 0;
  if (motion && lot >= 0) {
    if (!touch || held(e, engine::MOUSE_BUTTON_LEFT)) pad_build_lot = lot;
    if (touch && !choosing_relocation) {
      pending_build_lot = lot;
      world->preview(tool_, lot);
      _sync_placement_bar();
    } else {
      world->preview(tool_, lot);
    }
  } else if (!touch || button) {
    world->preview(tool_, lot);
  }
  // 10. Only presses go on.
  if (!press) return;
  if (is_wheel(e.button)) {  // 11
    zoom_village(e.button == engine::MOUSE_BUTTON_WHEEL_UP ? WHEEL_ZOOM : -WHEEL_ZOOM, local);
    return;
  }
  // 12. The right button: cancel placing, or tap or hold an order, greet a pet, interact.
  if (e.button == engine::MOUSE_BUTTON_RIGHT) {
    if (!tool_.empty()) return cancel_placement();
    if (const int order = _order_at_pointer(at); order >= 0)
      return begin_work_hold("order", order, engine::MOUSE_BUTTON_RIGHT, true);
    const int under = view3d ? view3d->pick_cell(at, true) : -1;
    if (under >= 0) world->flash(under);
    engine::Value target = engine::Value::object();
    if (view3d) {
      const IsometricView* view = view3d;
      target = StreetPet::target(
          village_pets, pioneer.point(),
          [view](engine::Vec3 p) { return view->project({p.x, p.y, p.z}); }, at);
    }
    if (!target.is_object() || target.empty()) target = interaction_target("interact");
    if (target.is_object() && !target.empty()) return interact(target, engine::MOUSE_BUTTON_RIGHT);
  } else if (tool_.empty() || e.button != engine::MOUSE_BUTTON_LEFT) {
    return;  // 13: the click walker has the left button; other buttons do nothing here
  }
  selected_person = -1;  // 14
  // 15. Without a tool: a boat's trade, else whoever or whatever the view shows there.
  if (tool_.empty()) {
    if (fleet_view) {
      const int boat = fleet_view->boat_at(at);
      if (boat >= 0 && boat < int(fleet_view->boats.size())) return open_ship(boat);
    }
    if (view3d) {
      const ViewPick hit = view3d->pick(at);
      if (hit.person >= 0) selected_person = hit.person;
      if (hit.site >= 0) {
        lot = hit.site;
      } else if (const int quarter = view3d->pick_cell(at, true); quarter >= 0) {
        if (const int site = sim_->building_at(quarter); site >= 0) lot = site;
      }
    }
  }
  if (lot < 0) return;                  // 16
  if (touch && !choosing_relocation) {  // 17
    pending_build_lot = lot;
    pad_build_lot = lot;
    world->preview(tool_, lot);
    _sync_placement_bar();
    return;
  }
  invest(lot);  // 18
}

void VillageScene::preview_village_touch(glm::vec2 point) {
  if (!is_visible_in_tree() || !view3d || !can_continue_work_hold() || !map_frame) return;
  village_click.press(point - map_frame->global_position());
}

void VillageScene::cancel_village_touch() { village_click.cancel(); }

}  // namespace vellmar
