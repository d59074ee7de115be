// Stand-ins for the village scene's operations that later parts of the scene write: each does
// the least its rule allows (nothing, or false) and names what it stands in for; the issue that
// writes the operation deletes its stand-in here.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for the live pointer (pointer input).
bool VillageScene::pointer_live() const { return true; }

// Stands in for the farm's ripeness test (managed fields): no farm plot is ever ripe.
bool VillageScene::farm_ripe_at(int) const { return false; }
// Stands in for the sounds module's cue (application framework): the cue is only kept.
void VillageScene::play_cue(const std::string& id, double) { cues.push_back(id); }
// Stands in for the field-removal shortcut's label (field management).
std::string VillageScene::field_removal_label() const {
  return engine::tr(tool_ == "demolish" ? "DEMOLISH_SELECT" : "FILL_FIELD_SELECT");
}
// Stands in for closing the village books (selection): the book goes and the world pause is
// applied again.
void VillageScene::close_people_book() {
  if (people_book) people_book->close();
  sync_world_pause();
}
void VillageScene::building_book_back() {
  building_book_mode = building_book_mode == "orders" ? "details" : "";
  if (building_book_mode.empty() && building_book) building_book->close();
}
bool VillageScene::field_book_back() { return false; }
// Stands in for the avatar's resource checks (player avatar): every piece may work a resource
// and nothing warns.
std::string VillageScene::resource_tool_warning(const engine::Value&) const { return {}; }
bool VillageScene::can_use_resource(const engine::Value&) const { return true; }
// Stands in for the manor's home mode (manor home).
bool VillageScene::player_inside_manor() const { return manor_stage && manor_stage->player_inside; }

}  // namespace vellmar
