// The player's home as the village scene sees it: the gate and mailbox points, going into and
// out of the manor's room, the workbench and chest, lying down to sleep, the rescue that carries
// a passed-out player home, and the morning accounts after waking.
#include <numbers>

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/morning_accounts/morning_accounts.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Measured from the manor's cell in map units: for a cell at (4, 7) the gate lies at (4.5, 8.64),
// in the middle of the cell's width and beyond its lower edge.
MapPoint VillageScene::manor_gate() const {
  const Cell c = Land::cell(sim_->manor_site);
  return {c.x + 0.5, c.y + 1.64};
}

MapPoint VillageScene::manor_mailbox_point() const {
  const Cell c = Land::cell(sim_->manor_site);
  return {c.x + 1.62, c.y + 1.82};
}

// Connects the stage's requests to the scene and lends it the checks that it cannot make itself.
// The stage is dereferenced at once, so it has to exist before this runs.
void VillageScene::_wire_manor_stage() {
  ManorStage& stage = *manor_stage;
  stage.exit_requested.connect(tracker(), [this] {
    if (travel_fan) {
      // With a travel fan, leaving is handed over as a callback and happens when the fan calls it;
      // without one it happens at once.
      travel_fan->travel("home", [this] { leave_manor(); });
    } else {
      leave_manor();
    }
  });
  stage.bed_requested.connect(tracker(), [this] { rest_in_manor(); });
  // The rooster crows once as the room wakes after the dawn checkpoint.
  stage.dawn_revealed.connect(tracker(), [this] {
    ++rooster_cues;
    play_cue("rooster_dawn");
  });
  // Asked before lying down. It does not settle the matter: rest_in_manor() can still be refused
  // later if a raid comes up meanwhile.
  stage.can_begin_bed_rest = [this] { return can_sleep(*sim_); };
  stage.fits = [this](MapPoint p) { return pioneer._fits(p); };
  // A visit's return glides into the village camera framed on the player.
  stage.refocus_village = [this] {
    if (!world) return;
    world->focus = {engine::get_real(sim_->player, "x"), engine::get_real(sim_->player, "y")};
    pan = {0.0f, 0.0f};
    refit();
    if (view3d) view3d->sync_camera();
  };
  // The same signal marks both ends of the rest. At its start the HUD is hidden and no accounts
  // open; at its end the HUD returns first and the accounts follow if they are due.
  stage.rest_transition.connect(tracker(), [this](bool active) {
    set_rest_hud_hidden(active);
    _show_morning_accounts(active);
  });
  stage.finished.connect(tracker(),
                         [this](std::string sequence) { finish_manor_sequence(sequence); });
  stage.village_reached.connect(tracker(),
                                [this](GuideHandover handover) { welcome_in_village(handover); });
  stage.welcome_walk_home.connect(
      tracker(), [this](engine::Mat4 guide, std::vector<MapPoint> path) {
        (void)path;  // she finds her own way home
        walk_duvivo_home(ManorStage::map_point_of(guide), ManorStage::yaw_of(guide));
      });
  stage.workbench_requested.connect(tracker(), [this] { open_manor_workbench(); });
  stage.chest_requested.connect(tracker(), [this] {
    if (!engine::get_bool(sim_->player, "inside_manor") || !pack_view || !pack_link) return;
    pack_view->open_indoor_chest(pack_link.get());
    // As at the bench, the room holds still while the chest's page shows.
    if (manor_stage && pack_view->visible()) manor_stage->set_controls_enabled(false);
  });
}

void VillageScene::raise_manor_stage() {
  // Last among its siblings. A stage held by another parent is left where it is.
  if (manor_stage && manor_stage->parent() == this) move_child(manor_stage, child_count() - 1);
}

// Goes by what the stage is showing, not by the player's "inside_manor" flag: in any other mode,
// or with the stage hidden, this is false even if the flag is set.
bool VillageScene::player_inside_manor() const {
  if (!manor_stage || !manor_stage->visible()) return false;
  const std::string& m = manor_stage->mode;
  return m == "home" || m == "bed_rest" || m == "bed_cancel" || m == "waking";
}

void VillageScene::enter_manor(bool at_bed) {
  if (!manor_stage) return;
  // Ends whatever the player was doing outside before the room takes over: the held tool, the
  // work, the walk and the marked target.
  tool_held = false;
  clear_work_hold();
  pioneer.stop_travel();
  if (world) world->tool_target = -1;
  if (action_label) action_label->hide();
  if (field_guide) field_guide->hide();
  if (task_hint) task_hint->hide();
  sim_->player["inside_manor"] = true;
  if (view3d) view3d->hide();
  raise_manor_stage();
  manor_stage->set_village_clock(sim_->clock);
  manor_stage->open_home(player_appearance_for_stage(*sim_), at_bed);
  manor_stage->sync_player_gear();
  // Comes after open_home(), so the carried piece is shown in the room that was just opened.
  show_carried_in_manor();
}

void VillageScene::show_carried_in_manor() {
  const engine::Value piece = hotbar_item(*sim_);
  // An empty hand is passed on as an empty name, so the piece shown before does not stay.
  manor_stage->show_carried(piece.is_object() ? engine::get_text(piece, "item") : std::string());
}

void VillageScene::leave_manor() {
  sim_->player["inside_manor"] = false;
  if (view3d) view3d->show();
  const MapPoint gate = manor_gate();
  sim_->player["x"] = gate.x;
  // A little beyond the gate: with the gate at y 8.64 the player stands at 9.06. The camera's
  // focus below uses the same point.
  sim_->player["y"] = gate.y + 0.42;
  sim_->player["facing"] = 0.0;
  if (manor_stage) manor_stage->close_stage();
  if (world) {
    world->focus = {gate.x, gate.y + 0.42};
    // A 3D view of 1 unit or less has no usable size, so the map is then fitted to its frame
    // instead.
    const bool view_wide = view3d && view3d->size().x > 1.0f;
    const engine::ui::vec2 area = view_wide ? view3d->size() : map_frame->size();
    world->fit({area.x, area.y});
    world->display(0.0);
  }
  if (view3d) view3d->sync(0.0);
  // Forgets the guide's last stage, so update_guide() works it out anew for the village.
  guide_stage.clear();
  update_guide();
}

void VillageScene::open_manor_workbench() {
  if (!pack_view || !pack_link) return;
  pack_view->open(pack_link.get(), -1, true);
  // The room is stopped only if the page really opened; otherwise the player would stand still
  // with nothing to close.
  if (manor_stage && pack_view->visible()) manor_stage->set_controls_enabled(false);
}

void VillageScene::rest_in_manor() {
  if (!sleep_until_dawn(*sim_)) {
    // A raid came up while lying down: the stage still wakes the player, no crow, no accounts.
    set_alert(engine::tr("MANOR_CANNOT_REST"));
    return;
  }
  // Sleeping has moved the village clock, so the room's clock is set before the dawn is confirmed.
  if (manor_stage) manor_stage->set_village_clock(sim_->clock);
  update_guide();
  _confirm_dawn();
}

void VillageScene::_show_morning_accounts(bool hidden) {
  if (hidden || !accounts_due) return;
  // Cleared before the next check, so the request is used up even when a page is still open, and
  // the accounts do not come up twice.
  accounts_due = false;
  if (morning_accounts && !morning_accounts->closing()) return;
  // Without accounts for yesterday the page opens over an empty object.
  const engine::Value* cash = engine::find(sim_->player, "cash_yesterday");
  morning_accounts = MorningAccounts::open(*this, cash ? *cash : engine::Value::object());
  ++accounts_opened;
  // The handler keeps its own pointer: an older page that is still closing may leave the tree
  // after a new one has opened, and must not clear the new one's pointer.
  MorningAccounts* shown = morning_accounts;
  shown->tree_exiting.connect(tracker(), [this, shown] {
    if (morning_accounts == shown) morning_accounts = nullptr;
  });
  sync_world_pause();
}

void VillageScene::rescue_player(bool in_mountain) {
  // One rescue at a time: a second call while the first is playing changes nothing.
  if (rescue_in_progress || !manor_stage) return;
  tool_held = false;
  clear_work_hold();
  rescue_in_progress = true;
  pioneer.stop_travel();
  change_tab("");
  const bool inside = engine::get_bool(sim_->player, "inside_manor");
  // A player who passed out indoors while the room was not in its usual mode is first put back
  // into it, at the bed.
  if (inside && manor_stage->mode != "home") enter_manor(true);
  raise_manor_stage();
  manor_stage->set_village_clock(sim_->clock);
  manor_stage->play_rescue(player_appearance_for_stage(*sim_),
                           in_mountain || inside ? nullptr : view3d, in_mountain);
}

void VillageScene::_finish_rescue() {
  // Both must hold. If the player is no longer passed out, nothing is changed here, not even the
  // mark of a running rescue.
  if (!rescue_in_progress || !engine::get_bool(sim_->player, "passed_out")) return;
  rescue_in_progress = false;
  Quests::record(*sim_, "rescued_once");
  sleep_until_dawn(*sim_, true);
  // Whatever place the player fell in, the morning begins in the manor, so the flag is set and the
  // village view hidden as in enter_manor().
  sim_->player["inside_manor"] = true;
  if (view3d) view3d->hide();
  if (manor_stage) manor_stage->set_village_clock(sim_->clock);
  guide_stage.clear();
  _confirm_dawn();
}

}  // namespace vellmar
