// The village's world modal and world pause: which open windows hold play still, and what holding
// it stops (held work, prompts, the map frame and the avatar).
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// A window that was never made counts as not shown, so optional windows can be passed without a
// null check.
bool shown(const engine::ui::Control* c) { return c != nullptr && c->visible(); }

}  // namespace

bool VillageScene::has_world_modal() const { return has_world_modal(false, false); }

// Each flag lifts one check only: with ignore_coast set, an open mailbox still holds play. Once
// past its town and manor steps, frame() returns before advance_village while the unflagged form
// is true, so a window left out of this list would let the clock run under it.
bool VillageScene::has_world_modal(bool ignore_coast, bool ignore_drawer) const {
  if (shown(mailbox_view)) return true;
  if (hotbar_tutorial && hotbar_tutorial->blocks_world()) return true;
  if (demolish_modal || order_modal) return true;
  if (shown(pet_dialogue)) return true;
  // A page name in tab is not enough: the drawer itself must also be open.
  if (!tab.empty() && drawer_panel && drawer_panel->opened && !ignore_drawer) return true;
  if (story_playing() || guest_fading) return true;
  if (shown(hunter_dialogue)) return true;
  if (battle_report) return true;
  if (shown(fishing_panel)) return true;
  if (cinema_active()) return true;
  // The coast counts for as long as the object exists, shown or not.
  if (coastal_watch && !ignore_coast) return true;
  if (village_book) return true;
  if (control_guide && control_guide->opened) return true;
  if (shown(full_guide)) return true;
  if (shown(merchant_dialogue)) return true;
  if (shown(building_book)) return true;
  if (shown(ship_trade)) return true;
  if (shown(people_book)) return true;
  if (fitting) return true;
  return ended;
}

// Works in both directions: the call that disables the map frame when a window opens also enables
// it again when the last one closes, so it has to run after either change.
void VillageScene::sync_world_pause() {
  if (dock_item_detail) dock_item_detail->hide();
  const bool modal = has_world_modal();
  if (toolbar) toolbar->set_world_modal(modal);
  if (modal) {
    clear_work_hold();
    if (action_label) action_label->hide();
    if (order_cancel_markers) order_cancel_markers->hide();
    prompt_timer = 0.0;
  }
  // The map frame carries the view and the in-map labels: disabling it stops their input and
  // their own frame work together.
  if (map_frame) {
    map_frame->set_process_mode(modal ? engine::ProcessMode::DISABLED
                                      : engine::ProcessMode::INHERIT);
    map_frame->set_input_enabled(!modal);
  }
  view_progress_shown = !modal;
  if (view3d) view3d->show_work_progress(view_progress_shown);
  if (coastal_watch && coastal_watch->road) coastal_watch->road->sync_gear_ui();
  // An expedition stops on a narrower test than the modal one: a drawer page or the mailbox. While
  // the atlas overlay is up, its state is left as it was.
  if (expedition_book_open() && !atlas_overlay) {
    const bool reading = !tab.empty() || shown(mailbox_view);
    // expedition->disabled still holds the previous state here, so this runs once on return from
    // reading. The assignment further down must stay below both tests, or neither change would be
    // noticed.
    if (!reading && expedition->disabled) expedition->refresh_pack_equipment();
    // A page over the screen lets go of what the player held and hides the floating buttons.
    if (reading && !expedition->disabled) {
      expedition->cancel_held_action();
      if (expedition->gate_action) expedition->gate_action->hide();
      if (expedition->chest_action) expedition->chest_action->hide();
    }
    expedition->disabled = reading;
    expedition->set_process_mode(reading ? engine::ProcessMode::DISABLED
                                         : engine::ProcessMode::INHERIT);
    expedition->set_input_enabled(!reading);
  }
  if (modal && view3d) pioneer.stop_travel();
}

bool VillageScene::game_paused() const { return tree() && tree()->paused(); }

bool VillageScene::text_entry_focused() const {
  const engine::ui::Gui* gui = engine::ui::Gui::of(tree());
  return gui && gui->focus_is_text_entry();
}

// Gives an empty string when the hotbar holds no item record.
std::string VillageScene::equipped_item() const {
  const engine::Value piece = hotbar_item(*sim_);
  return piece.is_object() ? engine::get_text(piece, "item") : std::string();
}

void VillageScene::clear_selection() {
  if (building_book) building_book->close(true);
  selected = -1;
  selected_person = -1;
  world->selected = -1;
  refresh_ui();
}

// Closing is allowed at any time, but opening is refused during a drag.
void VillageScene::toggle_control_guide() {
  if (!control_guide) return;
  if (control_guide->opened) {
    control_guide->dismiss();
    return;
  }
  if (drag_in_progress()) return;
  move_child(control_guide, child_count() - 1);
  control_guide->open();
}

// Steps through the pages whose tabs are visible, in the order of PAGES, wrapping at both ends.
void VillageScene::cycle_book_tab(int step) {
  std::vector<std::string> visible;
  for (const BookPage& page : PAGES) {
    auto it = page_tabs.find(page.id);
    if (it != page_tabs.end() && it->second->visible()) visible.emplace_back(page.id);
  }
  if (visible.size() <= 1) return;
  const int n = int(visible.size());
  // Stays -1 when the current tab is not among the visible pages; a step of 1 then lands on the
  // first.
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (visible[std::size_t(i)] == tab) at = i;
  // The remainder of a negative number is negative in C++, hence the added n: with 4 pages, at 0
  // and step -1, -1 becomes 3, the last page.
  const std::string& next = visible[std::size_t(((at + step) % n + n) % n)];
  if (next == "行囊") {
    open_pack();
  } else {
    change_tab(next);
  }
}

// An 800 by 600 scene gives 768 by 558; 1280 by 720 reaches the 1016 by 596 cap. The floor of 1
// keeps a tiny scene from giving a zero or negative size.
engine::ui::vec2 VillageScene::management_sheet_size(engine::ui::vec2 scene) {
  return {std::max(1.0f, std::min(1016.0f, scene.x - 32.0f)),
          std::max(1.0f, std::min(596.0f, scene.y - 42.0f))};
}

// Offsets run from the centre, half the sheet to each side: a width of 1016 spans -508 to 508. The
// scene's size is read only at the call, so a resize needs another one.
void VillageScene::fit_management_sheet() {
  if (!drawer_panel) return;
  const engine::ui::vec2 sheet = management_sheet_size(size());
  drawer_panel->set_anchors_preset(engine::ui::LayoutPreset::CENTER);
  drawer_panel->set_offset(engine::ui::SIDE_LEFT, -0.5f * sheet.x);
  drawer_panel->set_offset(engine::ui::SIDE_TOP, -0.5f * sheet.y);
  drawer_panel->set_offset(engine::ui::SIDE_RIGHT, 0.5f * sheet.x);
  drawer_panel->set_offset(engine::ui::SIDE_BOTTOM, 0.5f * sheet.y);
}

}  // namespace vellmar
