// Linking a water mill to its chests: the pick begins from the mill's details page, keeps the
// camera on the mill, follows the pointer or the d-pad over the chests in reach, and returns to
// the details page once a chest is chosen or the pick is left.
#include <algorithm>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::InputEvent;
using engine::InputType;
using game::Controls;

namespace {

// Runs a small mode in which the player picks the chest a mill takes from or delivers to.
// Beginning it clears the other tools and stores the mill, the highlighted chest and the input or
// output choice, which the pointer and pad handlers then share. Both handlers end in
// _select_mill_chest, which leaves the mode only when the link is accepted. Cancelling goes
// straight to _finish_mill_chest_selection.
constexpr double CHEST_WHEEL_ZOOM = 0.15;

// Tested at the start and again at the end of a pick, since the mill may have gone or fallen to
// ruin in between.
bool standing_mill(const Village& v, int site) {
  const BuildingRecord* house = v.house(site);
  return house && engine::get_text(*house, "kind") == "water_pestle" &&
         !engine::get_bool(*house, "ruined");
}

}  // namespace

void VillageScene::begin_mill_chest_selection(int site, bool as_input) {
  if (!standing_mill(*sim_, site)) return;
  // The pick needs the village map on screen. This refusal comes before any state is touched, so
  // the current tool and drawer stay as they were.
  if (visiting_town() || outdoor_blocked() || !map_frame || !map_frame->is_visible_in_tree())
    return show_tool_result(engine::tr("BUILD_MILL_PICK_OUTDOORS"), true);
  if (building_book) building_book->close(true);  // at once: the camera moves next
  tab.clear();
  rebuild_drawer();
  update_nav_selection();
  clear_work_hold();
  tool_held = false;
  world->tool_target = -1;
  world->clear_relocate();
  world->preview("", -1);
  set_bridge_start(-1);
  pending_build_lot = -1;
  set_tool("mill_chest");
  mill_chest_input = as_input;
  // Set after set_tool here and read before it when finishing, so the pick does not rely on what a
  // tool change does to this value.
  world->mill_chest_site = site;
  const std::vector<int> chests = waterworks_chests(*sim_, site);
  const int linked =
      int(engine::get_int(*sim_->house(site), as_input ? "input_site" : "output_site", -1));
  int focus = chests.empty() ? -1 : chests.front();
  // The chest already linked is highlighted if it is still among the candidates, otherwise the
  // first. With chests 40, 55 and 71, a link to 55 starts on 55, a link to 90 starts on 40; with
  // no chests the focus is -1.
  if (std::find(chests.begin(), chests.end(), linked) != chests.end()) focus = linked;
  world->mill_chest_focus = focus;
  world->focus = Land::lot_point(site);
  // An earlier pan would shift the view off the mill, so it is zeroed before the refit.
  pan = {0.0f, 0.0f};
  refit();
  if (view3d) view3d->sync_camera();
  sync_placement_grid();
  _sync_placement_bar();
}

// Tries the chest markers first, then the building under the pointer, then the building on the
// ground cell there. The range test comes last and covers all three, so the result is a chest this
// mill can use or -1.
int VillageScene::_pick_mill_chest(engine::ui::vec2 pointer) {
  const int mill = world->mill_chest_site;
  if (mill < 0 || !view3d) return -1;
  int chest = -1;
  if (const auto* view = dynamic_cast<const VillageView*>(view3d))
    chest = view->tools.pick_mill_chest_marker(pointer);
  if (chest < 0) chest = view3d->pick(pointer).site;
  if (chest < 0) {
    const int plot = view3d->pick_cell(pointer, true);
    chest = plot >= 0 ? sim_->building_at(plot) : -1;
  }
  return chest >= 0 && Homestead::waterworks_chest_in_range(*sim_, mill, chest) ? chest : -1;
}

void VillageScene::_mill_chest_map_input(const InputEvent& e) {
  if (e.type == InputType::MOUSE_MOTION) {
    // Moving off the chests stores -1, which clears the highlight.
    world->mill_chest_focus = _pick_mill_chest(e.position);
    return;
  }
  if (e.type != InputType::MOUSE_BUTTON || !e.pressed) return;
  if (e.button == engine::MOUSE_BUTTON_LEFT)
    return _select_mill_chest(_pick_mill_chest(e.position));
  if (e.button == engine::MOUSE_BUTTON_RIGHT) return _finish_mill_chest_selection();
  if (e.button == engine::MOUSE_BUTTON_WHEEL_UP || e.button == engine::MOUSE_BUTTON_WHEEL_DOWN) {
    // Undoes the world's offset and scale so the zoom gets a point in map units: pointer x 500
    // with the world at 100 and scale 2 gives 200.
    const engine::ui::vec2 local{float((e.position.x - world->position.x) / world->scale),
                                 float((e.position.y - world->position.y) / world->scale)};
    zoom_village(e.button == engine::MOUSE_BUTTON_WHEEL_UP ? CHEST_WHEEL_ZOOM : -CHEST_WHEEL_ZOOM,
                 local);
  }
}

// True means the button is taken. Releases of the pick's own buttons are taken too, though only
// presses act, so they do not reach other handlers.
bool VillageScene::_mill_chest_pad_button(int button, bool pressed) {
  const bool dpad = button == engine::PAD_BUTTON_DPAD_LEFT ||
                    button == engine::PAD_BUTTON_DPAD_RIGHT ||
                    button == engine::PAD_BUTTON_DPAD_UP || button == engine::PAD_BUTTON_DPAD_DOWN;
  if (!dpad && button != engine::PAD_BUTTON_A && button != engine::PAD_BUTTON_B) return false;
  if (!pressed) return true;
  if (button == engine::PAD_BUTTON_B) {
    _finish_mill_chest_selection();
  } else if (button == engine::PAD_BUTTON_A) {
    // An active pad pointer decides the chest; otherwise A takes the one highlighted by the d-pad.
    const bool aimed = Controls::state().pad_pointer_active && map_frame;
    _select_mill_chest(aimed ? _pick_mill_chest(Controls::local_pointer(*map_frame))
                             : world->mill_chest_focus);
  } else {
    const std::vector<int> chests = waterworks_chests(*sim_, world->mill_chest_site);
    if (chests.empty()) return true;
    const int n = int(chests.size());
    const auto at = std::find(chests.begin(), chests.end(), world->mill_chest_focus);
    const int index = at == chests.end() ? -1 : int(at - chests.begin());
    const int step =
        button == engine::PAD_BUTTON_DPAD_RIGHT || button == engine::PAD_BUTTON_DPAD_DOWN ? 1 : -1;
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // n: with 3 chests, left from index 0 gives -1, then 2, and right from index 2 gives 0. With
    // no highlight, right lands on the first chest.
    world->mill_chest_focus = chests[std::size_t(((index + step) % n + n) % n)];
  }
  return true;
}

// A miss or a refused link only shows the message; the mode stays on for another try.
void VillageScene::_select_mill_chest(int chest) {
  const int mill = world->mill_chest_site;
  if (chest >= 0 && Homestead::select_waterworks_chest(*sim_, mill, chest, mill_chest_input))
    return _finish_mill_chest_selection();
  show_tool_result(engine::tr("BUILD_MILL_PICK_INVALID"), true);
}

void VillageScene::_finish_mill_chest_selection() {
  const int mill = world->mill_chest_site;
  set_tool("");
  sync_placement_grid();  // the camera comes back to the avatar
  _sync_placement_bar();
  if (mill >= 0 && standing_mill(*sim_, mill)) open_station_details(mill);
}

}  // namespace vellmar
