// Goods lying on map cells: dropping, the floor pages of a cell and picking up into the bag.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// A GroundPileRecord of the village's ground_piles: "id" (unique among the piles lying),
// "cell", "destination" (the site the goods should be carried to), "item", "amount" (1 up to
// the item's stack limit), "settle" (seconds until it has landed; a settling pile cannot be
// collected), the marks "stars", "harvest_site", "recovery_harvest", a pack's "pocket", the
// cargo data "water", "rod_level", "bait", "float", and its place on the cell's floor pages
// "floor_page", "floor_x", "floor_y", "floor_rot" (written when the pages are first laid out).

// Floor pages of a cell are grids of this size; each pile takes one cell of a page.
inline constexpr int FLOOR_COLUMNS = 7;
inline constexpr int FLOOR_ROWS = 5;

// Puts goods on the ground at the cell, bound for `destination` (the manor when that site holds
// no building), topping up matching piles first. `contents` is a pack's pocket (only the first
// new pack pile receives it; further packs lie empty), `source` the dropped piece whose quality
// and cargo data the goods keep.
void drop_goods(Village& village, int cell, std::string_view item, int amount, int destination,
                bool recovery_harvest = false, int harvest_site = -1,
                const engine::Value& contents = engine::Value::object(),
                const engine::Value& source = engine::Value::object());
// Counts down the settling of every pile by the step's seconds (never above
// Village::DROP_SETTLE_SECONDS, never below 0).
void settle_ground(Village& village, double seconds);
// The non-empty floor pages of the cell, in page order.
std::vector<ItemGridRecord> ground_boards(Village& village, int cell);
// One floor page (the index clamped); an empty page when the cell has none.
ItemGridRecord ground_grid(Village& village, int cell, int page = 0);
int ground_pages(Village& village, int cell);
// The pile with that id lying at the cell, or an empty record.
GroundPileRecord ground_piece(const Village& village, int cell, int id);
// Moves a pile (or `quantity` of it; -1: all) into the player's bag, at `at` or placed
// automatically; false for a pack, a missing pile or when the units do not fit.
bool take_ground_item(Village& village, int cell, int id, std::optional<Grid::Cell> at = {},
                      int rotation = 0, int quantity = -1);
// Moves the listed piles of one floor page into the bag, all or none.
bool take_ground_group(Village& village, int cell, int page, const std::vector<int>& ids);
// Picks up the settled piles of the cell one unit at a time until the bag is full.
int collect_ground(Village& village, int cell);

}  // namespace vellmar
