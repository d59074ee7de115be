// Stand-ins for the village scene's operations that later parts of the scene write: each does
// the least its rule allows (nothing, or false) and names what it stands in for; the issue that
// writes the operation deletes its stand-in here.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Stands in for the field-removal shortcut's label (field management).
std::string VillageScene::field_removal_label() const {
  return engine::tr(tool_ == "demolish" ? "DEMOLISH_SELECT" : "FILL_FIELD_SELECT");
}
void VillageScene::building_book_back() {
  building_book_mode = building_book_mode == "orders" ? "details" : "";
  if (building_book_mode.empty() && building_book) building_book->close();
}
bool VillageScene::field_book_back() { return false; }

}  // namespace vellmar
