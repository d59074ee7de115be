// The player's packs: wearing one, taking it off into a grid, swapping with a stored or ground
// pack, and emptying a ground pack into the bag before selling it.
#pragma once

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// The piece or pile (its "item" and "pocket") becomes the worn pack; its pocket, marked
// personal, becomes the bag. A piece without a pocket brings an empty one of its size.
void wear_pack(Village& village, const engine::Value& piece);

// Takes the worn pack off into the grid under the grid's next id, at the cell or at the first
// free cell for AUTO_PLACE; the bag goes with it as its pocket and the player wears nothing.
// False, and nothing changes, without a worn pack or when it does not fit (a personal grid
// never takes a pack).
bool store_pack_in(Village& village, ItemGridRecord& grid, Grid::Cell at = Pack::AUTO_PLACE,
                   int rotation = 0);
// store_pack_in into the stock of a warehouse or a small chest; false for any other site.
bool store_worn_pack(Village& village, int site, Grid::Cell at = Pack::AUTO_PLACE,
                     int rotation = 0);

// Puts on the pack piece with the id from the grid. A worn pack takes the piece's place (same
// cell, same id) with the bag as its pocket. False, and nothing changes, unless it is a pack.
bool equip_pack_from(Village& village, ItemGridRecord& grid, int id);
// equip_pack_from for the stock of a building that keeps stock; false for any other site.
bool equip_pack(Village& village, int site, int id);
// Puts on the pack pile with the id at the cell, settled or not. A worn pack is dropped on the
// same cell, bound where the pile was, already settled, with the bag inside. False, and nothing
// changes, for a missing pile or one that is no pack.
bool equip_ground_pack(Village& village, int cell, int id);
// Empties the settled ground pack into the bag and sells the pack for its price of the day
// (booked as "sales"). False, and nothing changes, without a worn pack, for a missing, settling
// or non-pack pile, or when any piece of its pocket would not fit the bag.
bool recycle_ground_pack(Village& village, int cell, int id);

}  // namespace vellmar
