// Storing goods into the player's bag, the tools carried, the hotbar and the stage look.
#include "game/vellmar/village/player_items.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// The empty object is static so that a reference to it stays valid after the return. Readers can
// treat a missing grid as an empty one, and the player's record is not changed.
const engine::Value& grid_of(const Village& village, const char* key) {
  static const engine::Value none = engine::Value::object();
  const engine::Value* grid = engine::find(village.player, key);
  return grid && grid->is_object() ? *grid : none;
}

}  // namespace

// Stores one unit. Packs are refused before the bag is looked at, and the quest count and revision
// change only after the piece has been stored.
bool player_add_item(Village& village, std::string_view item, const engine::Value& source) {
  if (Grid::PACK_SIZES.count(std::string(item)) > 0) return false;
  engine::Value& bag = village.player["bag"];
  if (!bag.is_object()) return false;
  if (!Grid::store_piece(bag, item, source, 1)) return false;
  if (item == "copper_ore") Quests::set_count(village, "first_copper", 1);
  ++village.inventory_revision;
  return true;
}

bool player_add_item(Village& village, std::string_view item) {
  return player_add_item(village, item, engine::Value::object());
}

// A tool counts wherever it is carried, and the better tier of the two grids wins.
int player_tool(const Village& village, std::string_view kind) {
  return std::max(Pack::tier(grid_of(village, "bag"), kind),
                  Pack::tier(grid_of(village, "hotbar"), kind));
}

void hotbar_select(Village& village, int index) {
  constexpr int size = Pack::HOTBAR_SIZE;
  // The remainder of a negative number is negative or 0 in C++, so the size is added before the
  // second remainder. Index -1 gives the last slot and index HOTBAR_SIZE gives slot 0, which lets
  // callers step past either end.
  const int slot = ((index % size) + size) % size;
  // Selecting the current slot again does not emit the signal.
  if (engine::get_int(village.player, "hotbar_slot", 0) == slot) return;
  village.player["hotbar_slot"] = slot;
  village.hotbar_selection_changed.emit();
}

// The selected slot is the column in row 0 of the hotbar grid. The piece is returned as a copy, so
// changing it does not affect the hotbar, and an empty slot gives an empty object.
engine::Value hotbar_item(const Village& village) {
  const int slot = static_cast<int>(engine::get_int(village.player, "hotbar_slot", 0));
  const ItemPieceRecord* piece = Grid::at_cell(grid_of(village, "hotbar"), {slot, 0});
  return piece ? *piece : engine::Value::object();
}

bool move_hotbar(Village& village, std::string_view source, int id, Grid::Cell at, int amount) {
  // The source is used as a key into the player's record below, so only the two grid names may
  // pass.
  if (source != "bag" && source != "hotbar") return false;
  const char* target = source == "bag" ? "hotbar" : "bag";
  engine::Value& from = village.player[std::string(source)];
  engine::Value& to = village.player[target];
  if (!from.is_object() || !to.is_object()) return false;
  // The revision counts up only after a successful transfer, so a refused move does not look like
  // a change.
  if (!Pack::transfer(from, to, id, false, at, 0, amount)) return false;
  ++village.inventory_revision;
  return true;
}

bool reposition_hotbar(Village& village, int id, Grid::Cell at, int amount) {
  engine::Value& bar = village.player["hotbar"];
  if (!bar.is_object()) return false;
  // The bar is both source and target, so the piece changes its place within one grid.
  if (!Pack::transfer(bar, bar, id, true, at, 0, amount)) return false;
  ++village.inventory_revision;
  return true;
}

// The head is kept apart from the rest of the look and is joined to it here. A player without a
// stored appearance starts from an empty record.
AppearanceRecord player_appearance_for_stage(const Village& village) {
  const engine::Value* look = engine::find(village.player, "appearance");
  return Appearance::with_head(look != nullptr ? *look : engine::Value::object(),
                               engine::get_text(village.player, "head"));
}

}  // namespace vellmar
