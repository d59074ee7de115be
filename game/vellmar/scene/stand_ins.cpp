// Stand-ins for the village scene's operations that later parts of the scene write: each does
// the least its rule allows (nothing, or false) and names what it stands in for; the issue that
// writes the operation deletes its stand-in here.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for the work hold's check (interaction and work hold): nothing holds work back but
// a world modal.
bool VillageScene::can_continue_work_hold() { return !has_world_modal(); }
// Stands in for the goods receipt's toast (map trips and the goods receipt).
void VillageScene::update_receipt(double) {}
// Stands in for forgetting the work hold (interaction and work hold).
void VillageScene::clear_work_hold() {}
// Stands in for the opening's waypoint (quest waypoint driving).
void VillageScene::update_opening_waypoint(double) {}
// Stand in for the atlas trip (map trips).
void VillageScene::tick_atlas_trip(double) {}
void VillageScene::cancel_atlas_trip() {}
// The tracked quest card and the quest waypoint, every frame of play.
void VillageScene::update_waypoint(double dt) {
  if (quest_card) quest_card->update_waypoint(dt);
}
// Stands in for the fatigue feedback (tool use).
void VillageScene::update_fatigue_feedback(double) {}
// Stand in for the village books (coast, battle report and village book hooks).
bool VillageScene::expedition_book_open() const { return village_book && expedition; }
void VillageScene::close_village_book() {}
// Stands in for opening the coastal watch (coast hooks): a visit shows the coast road, in its
// arrival mode while the opening plays, the traveller at the saved coast position or the exit.
void VillageScene::open_coastal_watch(bool visit) {
  if (coastal_watch || !visit || !sim_) return;
  coastal_watch = add_child(std::make_unique<StandInCoastalWatch>(*sim_, nullptr));
  coastal_watch->set_z_index(40);
  auto road = std::make_unique<CoastRoad>();
  road->arrival = play_opening_on_mount;
  const engine::Value* at = engine::find(sim_->player, "coast_position");
  if (at && at->is_array() && at->size() == 2)
    road->traveler = {engine::to_real((*at)[0]), engine::to_real((*at)[1])};
  road->landed = [this] { land_at_coast(); };
  road->retry = [this] { land_at_coast(); };
  road->arrived = [this] {
    sim_->player.erase("coast_position");
    arrive_from_coast();
  };
  road->movement = [this] { return movement ? movement() : engine::ui::vec2{0.0f}; };
  coastal_watch->road = std::move(road);
  sync_world_pause();
}

// Stands in for the trip to the coast (coast hooks): the stand-in watch fights the raid at once,
// and once it is settled the battle report takes over.
void VillageScene::travel_to_battle() {
  if (coastal_watch != nullptr || !sim_ || !Defense::match_running(*sim_)) return;
  coastal_watch = add_child(std::make_unique<StandInCoastalWatch>(*sim_, [this] {
    coastal_watch->queue_free();
    coastal_watch = nullptr;
    open_battle_report();
    sync_world_pause();
  }));
  coastal_watch->begin();
  sync_world_pause();
}
// Stand in for the journal's sections (quest journal).
void VillageScene::select_journal_section(const std::string&) {}
// Stands in for the live pointer (pointer input).
bool VillageScene::pointer_live() const { return true; }
// Stand in for tool targeting and use (tool targeting, tool use and fatigue feedback).
void VillageScene::sync_front_tool_highlight() {}
int VillageScene::ground_tool_target() { return -1; }
bool VillageScene::can_apply_tool(int plot) {
  return pioneer.can_apply_tool(plot, hotbar_item(*sim_));
}
void VillageScene::use_selected_tool(int) {}
void VillageScene::on_tool_resolved(const std::string&, const std::string&) {}
// Stands in for the work hold's update (interaction and work hold).
void VillageScene::update_work_hold(double) {}
// Stand in for the bubbles, tips and tab tutorials (in-map bubbles and tips).
void VillageScene::update_alarm_bubble() {}
void VillageScene::update_mailbox_bubble() {}
void VillageScene::update_mail_tip() {}
void VillageScene::update_auto_quest_tip() {}
void VillageScene::update_tab_tutorials() {}
std::string VillageScene::music_cue() const { return {}; }
// Stands in for opening the pack (selection and service actions): the book turns to the pack's
// page and the pack screen shows.
void VillageScene::open_pack() {
  if (!pack_view || pack_view->visible()) return;
  tab = "行囊";
  rebuild();
  pack_view->open();
}

// Stand in for the interaction and the work hold (interaction and work hold): nothing is held.
void VillageScene::interact(const engine::Value&, int) {}
void VillageScene::begin_work_hold(const std::string&, int, int, bool) {}
void VillageScene::release_work_hold(int, bool) {}
int VillageScene::_nearby_build_order() { return -1; }
int VillageScene::_order_at_pointer(engine::ui::vec2) { return -1; }
// Stand in for the tool's targets and use (tool targeting and tool use).
int VillageScene::front_tool_target(const std::string&) { return -1; }
int VillageScene::ground_tool_target(engine::ui::vec2, const std::string&) { return -1; }
// The equipped piece is the one the avatar would use; the item only names it.
bool VillageScene::can_apply_tool(int plot, const std::string&) { return can_apply_tool(plot); }
void VillageScene::use_selected_tool(int, bool, engine::ui::vec2) {}
bool VillageScene::farm_ripe_at(int) const { return false; }
// Stands in for the ship's trade (selection and service actions): the trade ledger shows.
void VillageScene::open_ship(int) {
  if (ship_trade) ship_trade->open();
}
// Stands in for the sounds module's cue (application framework): the cue is only kept.
void VillageScene::play_cue(const std::string& id) { cues.push_back(id); }
// Stands in for moving an order (relocation and demolition): nothing moves.
void VillageScene::begin_relocate_order(std::int64_t) {}
// Stands in for the tap-to-act walker's work walk (player avatar): the avatar walks to the
// target's work cell; working the order on arrival is the walker's.
void VillageScene::begin_work_walk(const engine::Value& target) {
  village_click.walk_to(int(engine::get_int(target, "work_cell", -1)));
}
// Stands in for the relocation, demolition and field-filling steps of applying a tool
// (relocation and demolition): the plot waits as the pending one.
void VillageScene::invest_site_tool(int plot) { pending_build_lot = plot; }
// Stands in for the mill chest pick's stage (mill chest linking): the input chest comes first.
bool VillageScene::picking_input_chest() const { return true; }
// Stands in for the field-removal shortcut's label (field management).
std::string VillageScene::field_removal_label() const {
  return engine::tr(tool_ == "demolish" ? "DEMOLISH_SELECT" : "FILL_FIELD_SELECT");
}
// Stands in for the controls guide's road keys (controls guide).
std::string VillageScene::road_keys() const { return engine::tr("ROAD_KEYS"); }
// Stand in for the field removal and the mill chest (relocation, demolition and mill chest).
void VillageScene::begin_fill_field(int) {}
void VillageScene::_mill_chest_map_input(const engine::InputEvent&) {}
void VillageScene::_finish_mill_chest_selection() { set_tool(""); }
// Stand in for closing the confirmations, sheets and books (relocation and demolition, order
// map trips, selection): the screen goes and the world pause is applied again.
void VillageScene::_close_demolish_confirm() {
  if (demolish_modal) demolish_modal->queue_free(), demolish_modal = nullptr;
  sync_world_pause();
}
void VillageScene::close_atlas_overlay() {
  if (atlas_overlay) atlas_overlay->queue_free(), atlas_overlay = nullptr;
  sync_world_pause();
}
void VillageScene::close_people_book() {
  if (people_book) people_book->close();
  sync_world_pause();
}
void VillageScene::building_book_back() {
  building_book_mode = building_book_mode == "orders" ? "details" : "";
  if (building_book_mode.empty() && building_book) building_book->close();
}
bool VillageScene::field_book_back() { return false; }
void VillageScene::close_coastal_watch() {
  if (coastal_watch) coastal_watch->queue_free(), coastal_watch = nullptr;
  sync_world_pause();
}
// Stands in for ending a fishing round (fishing): the panel goes with the message.
void VillageScene::finish_fishing(const std::string& message) {
  if (fishing_panel) fishing_panel->close();
  set_alert(message);
}
// Stands in for the manor's home mode (manor home).
bool VillageScene::player_inside_manor() const { return manor_stage && manor_stage->player_inside; }

}  // namespace vellmar
