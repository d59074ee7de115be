// The player's items: storing goods into the bag, the best tool carried, the hotbar and the look
// the worn head item gives the player on the stage.
#pragma once

#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// Stores one unit into the bag with the source's quality and provenance. False, and nothing
// changes, for a pack kind (a pack never goes into a pack) or when the bag has no room.
bool player_add_item(Village& village, std::string_view item, const engine::Value& source);
bool player_add_item(Village& village, std::string_view item);
// The best tier of tool of the kind in the bag or the hotbar ("axe" and "pick" have tiers; any
// other kind answers 0).
int player_tool(const Village& village, std::string_view kind);

// Selects hotbar slot index modulo the hotbar size (a negative index counts from the end); a
// change is stored and emits hotbar_selection_changed.
void hotbar_select(Village& village, int index);
// The hotbar piece in the selected slot, or an empty value.
engine::Value hotbar_item(const Village& village);
// Moves a piece from "bag" to the hotbar or from "hotbar" to the bag (any other source answers
// false) to the cell, or the first fitting place for Pack::AUTO_PLACE; amount -1 moves the
// whole stack. All or nothing.
bool move_hotbar(Village& village, std::string_view source, int id, Grid::Cell at, int amount = -1);
// Moves a piece within the hotbar, likewise.
bool reposition_hotbar(Village& village, int id, Grid::Cell at, int amount = -1);

// The player's look as the stage draws it: the saved look, made complete, wearing the headwear
// of the worn head item (none for an empty head or an item without a hat model).
AppearanceRecord player_appearance_for_stage(const Village& village);

}  // namespace vellmar
