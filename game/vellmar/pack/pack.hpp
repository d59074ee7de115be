// Pack: the player record of a new village, its name and save checks, and moving and counting the
// goods the player carries.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
struct VlRecipe;
}

namespace vellmar::Pack {

// Slots of the hotbar.
inline constexpr int HOTBAR_SIZE = 12;

// The player's name when none is given.
inline constexpr std::string_view DEFAULT_NAME = "阿禾";
// The most characters a name keeps.
inline constexpr int NAME_LIMIT = 12;
// The pack every new player wears.
inline constexpr std::string_view STARTER_PACK = "pack_cloth";

// The marker cell that asks for the first fitting place.
inline constexpr Grid::Cell AUTO_PLACE{-1000, -1000};

// Materials of a recipe in the row's order (the first short one is the one reported).
using Materials = std::vector<std::pair<std::string, std::int64_t>>;

// Tables read from the configuration on first use (and again after it is replaced).
// The cloth pack's size: tbPack "pack_cloth", 12 by 2 until that row is read.
int WIDTH();
int HEIGHT();
// Pack kind -> pocket size; an item is a pack exactly when it is a key here.
const std::map<std::string, Grid::Size>& PACKS();
// Output -> recipe row of scope "pack_smith" or "pack_workshop"; a later row with the same
// output replaces an earlier one.
const std::map<std::string, const VlRecipe*, std::less<>>& PERSONAL_RECIPES();
// Output -> materials of the smith's personal recipes ("pack_smith").
const std::map<std::string, Materials, std::less<>>& RECIPES();
// Output -> materials of the workshop's personal recipes ("pack_workshop").
const std::map<std::string, Materials, std::less<>>& PACK_RECIPES();

// Record identity. Records here are values, so "the very same piece" is told by a stamp: an
// unsaved whole number under RECORD_STAMP that `hold` gives a piece (or a building record) the
// first time someone keeps it to compare later. A change in place (take_units, a can's water)
// keeps the stamp; every successful transfer or transfer_group renews all pieces of both grids,
// pockets included, by dropping their stamps, and a piece made anew never has one, so a kept
// stamp no longer matches. A copy of a record carries its stamp. The save writer leaves stamps
// out (without_stamps).
inline constexpr std::string_view RECORD_STAMP = "#record";
// The record's stamp, given a fresh one when it has none; 0 for a value that is not a record.
std::int64_t hold(engine::Value& record);
// The record is the one that answered `stamp` to `hold`.
bool same_record(const engine::Value* record, std::int64_t stamp);
// Removes every stamp inside the value, at any depth, in place; without_stamps on a copy.
void drop_stamps(engine::Value& value);
engine::Value without_stamps(engine::Value value);

// For "axe" or "pick": the highest tier among the grid's pieces whose item ends with "_" and the
// kind ("iron_axe" of the item table's tier); 0 for other kinds or when none.
int tier(const ItemGridRecord& grid, std::string_view kind);
// Units of the item in the bag and the hotbar, of any quality. The holder is the player record
// or any record with these two grids.
int carried(const ItemGridRecord& bag, const ItemGridRecord& hotbar, std::string_view item);
int carried(const engine::Value& holder, std::string_view item);
// The first material, in order, of which fewer units are carried than it asks; "" when none.
std::string missing_carried(const engine::Value& holder, const Materials& materials);
// Takes up to the amount of the item, visiting the pieces from the last to the first; answers the
// number taken.
int take(ItemGridRecord& grid, std::string_view item, int amount);
// Takes up to the amount from the bag, then the hotbar, last stacks first in each.
int take_carried(ItemGridRecord& bag, ItemGridRecord& hotbar, std::string_view item, int amount);
int take_carried(engine::Value& holder, std::string_view item, int amount);
// Moves `quantity` units (-1: the whole stack) of a piece to the cell (or the first fitting place
// for AUTO_PLACE), all or nothing. `same_grid` says source and destination are one board. True,
// and nothing changed, when the units are dropped on their own cell. A new stack at a named cell
// keeps the piece's id only when a whole stack moves within its grid; otherwise, and for every
// new stack placed by AUTO_PLACE, it takes the destination's highest id + 1.
bool transfer(ItemGridRecord& source, ItemGridRecord& destination, int id, bool same_grid,
              Grid::Cell cell, int rotation = 0, int quantity = -1);
// Moves whole pieces, all or nothing, taken in their old row then column order and packed into
// the first room of the destination (compatible stacks, then free cells). Within one grid (the
// same object) the first new stack of each piece keeps its id; between grids it takes the
// highest id + 1. False for no ids, an id that is missing, or a group that does not fit.
bool transfer_group(ItemGridRecord& source, ItemGridRecord& destination,
                    const std::vector<int>& ids);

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

// Save checks; they look at keys, types and ranges and never change the record.
// The player's body record: position on the land, facing, health, grace, flags, training, look,
// and a bag that fits the worn pack. `legacy_cloth`: a save older than the current cloth size.
bool valid(const PlayerRecord& data, bool legacy_cloth = false);
// A pack's pocket: for "" an empty 0 by 0 board; else a valid grid of exactly the pack's size
// (the old cloth size too with `legacy_cloth`) that holds no pack and no pocket.
bool valid_pocket(const engine::Value& board, std::string_view kind, bool legacy_cloth = false);

}  // namespace vellmar::Pack
