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

// Stand in for the journal's sections (quest journal).
void VillageScene::select_journal_section(const std::string&) {}
// Stands in for the live pointer (pointer input).
bool VillageScene::pointer_live() const { return true; }

bool VillageScene::farm_ripe_at(int) const { return false; }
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
// Stand in for the field removal and the mill chest (relocation, demolition and mill chest).
void VillageScene::begin_fill_field(int) {}
void VillageScene::_mill_chest_map_input(const engine::InputEvent&) {}
void VillageScene::_finish_mill_chest_selection() { set_tool(""); }
// Stand in for closing the confirmations, sheets and books (relocation and demolition, order
// sheet, selection): the screen goes and the world pause is applied again.
void VillageScene::_close_demolish_confirm() {
  if (demolish_modal) demolish_modal->queue_free(), demolish_modal = nullptr;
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
// Stands in for the manor's home mode (manor home).
bool VillageScene::player_inside_manor() const { return manor_stage && manor_stage->player_inside; }

}  // namespace vellmar
