// Pack: the player record of a new village, the player's name and moving goods between the
// player's grids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar::Pack {

// The player's name when none is given.
inline constexpr std::string_view DEFAULT_NAME = "阿禾";
// The most characters a name keeps.
inline constexpr int NAME_LIMIT = 12;
// The pack every new player wears.
inline constexpr std::string_view STARTER_PACK = "pack_cloth";

// The marker cell that asks for the first fitting place.
inline constexpr Grid::Cell AUTO_PLACE{-1000, -1000};

// For "axe" or "pick": the highest tier among the grid's pieces whose item ends with "_" and the
// kind ("iron_axe" of the item table's tier); 0 for other kinds or when none.
int tier(const ItemGridRecord& grid, std::string_view kind);
// Units of the item in the bag and the hotbar.
int carried(const ItemGridRecord& bag, const ItemGridRecord& hotbar, std::string_view item);
// Takes up to the amount of the item, visiting the pieces from the last to the first; answers the
// number taken.
int take(ItemGridRecord& grid, std::string_view item, int amount);
// Takes up to the amount from the bag, then the hotbar, last stacks first in each.
int take_carried(ItemGridRecord& bag, ItemGridRecord& hotbar, std::string_view item, int amount);
// Moves `quantity` units (-1: the whole stack) of a piece to the cell (or the first fitting place
// for AUTO_PLACE), all or nothing. `same_grid` says source and destination are one board. True
// on success and when a whole stack is dropped on its own cell.
bool transfer(ItemGridRecord& source, ItemGridRecord& destination, int id, bool same_grid,
              Grid::Cell cell, int rotation = 0, int quantity = -1);

// Lays a cloth pocket of the old 7 by 5 size onto the current cloth size, in place: the pieces
// in reading order keep their running index (x + y * old width), and those past the new last
// row take the first free cells. Answers the pieces that found no place; a board of any other
// size is left alone and the answer is empty.
std::vector<ItemPieceRecord> resize_cloth(ItemGridRecord& board);

// A new player record: id -100 at (3, 7), full health, the cloth pack with an empty bag, the
// default look, guided training and empty ledgers.
PlayerRecord newcomer();
// Without control characters and outer blanks, at most NAME_LIMIT characters; DEFAULT_NAME
// when nothing is left.
std::string normalize_name(std::string_view value);

}  // namespace vellmar::Pack
