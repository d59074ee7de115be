// Storing goods into the player's bag.
#include "game/vellmar/player_items.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/grid.hpp"
#include "game/vellmar/quests.hpp"
#include "game/vellmar/village.hpp"

namespace vellmar {

// The revision rises only once the piece is stored, so a refused item leaves it unchanged.
bool player_add_item(Village& village, std::string_view item, const engine::Value& source) {
  if (Grid::PACK_SIZES.count(std::string(item)) > 0) return false;
  engine::Value& bag = village.player["bag"];
  if (!bag.is_object()) return false;
  if (!Grid::store_piece(bag, item, source, 1)) return false;
  // Sets the count to 1 rather than adding, so further ore leaves it there.
  if (item == "copper_ore") Quests::set_count(village, "first_copper", 1);
  ++village.inventory_revision;
  return true;
}

// An empty source gives the item no marks.
bool player_add_item(Village& village, std::string_view item) {
  return player_add_item(village, item, engine::Value::object());
}

}  // namespace vellmar
