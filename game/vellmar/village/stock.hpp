// Stock of the village's buildings: grids, storing, fit tests, depots, counts and taking.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// The building's stock grid sized to its level (created when missing; pieces keep their cells).
// A kind without storage (the manor) answers a fresh empty 0 by 0 grid kept outside the record.
ItemGridRecord& inventory_grid(BuildingRecord& house);
// One unit stored, or none: refused by a ruined building or a kind without stock. Raises the
// inventory revision and clears the fit memo on success.
bool store_one(Village& village, BuildingRecord& house, std::string_view item,
               const engine::Value& source = engine::Value::object());
// All units stored, or none.
bool store_batch(Village& village, BuildingRecord& house, std::string_view item,
                 const engine::Value& source, int quantity);
// One unit with the source's marks would fit the building at the site now (memoised).
bool fits_at(Village& village, int site, std::string_view item,
             const engine::Value& source = engine::Value::object());
// The site that should receive the item carried from `from_cell`, or -1.
int depot_for(Village& village, int site, std::string_view item, int from_cell,
              const engine::Value& source = engine::Value::object());
// Units of the item in the building's stock (0 without stock).
int stored(const BuildingRecord& house, std::string_view item);
// Every piece of the stock becomes ground goods at the cell, bound for the manor.
void unload_stock(Village& village, BuildingRecord& house, int cell);
// Up to `amount` units from the last pieces backward, as single-unit copies of their pieces.
engine::Value take_pieces(Village& village, BuildingRecord& house, std::string_view item,
                          int amount);
// As take_pieces, answering the number taken.
int pull(Village& village, BuildingRecord& house, std::string_view item, int amount);
// n units from the building stocks, or nothing when they hold fewer.
bool take_local(Village& village, std::string_view item, int n);
// Units of the item in all buildings (ruined ones included).
int count_item(const Village& village, std::string_view item);
// All of several items in every store, in one walk of the stores.
std::int64_t count_items(const Village& village, const std::set<std::string, std::less<>>& items);
// Units lying on the ground or carried to depots.
int incoming_goods(const Village& village, std::string_view item);
// Units usable for new construction: buildings, bag, hotbar, ground and goods under way.
int construction_stock(const Village& village, std::string_view item);
// Takes up to the amount: bag, hotbar, buildings, ground piles, carriers, in that order.
void spend_construction_material(Village& village, std::string_view item, int amount);
// Goods given back (a refund, a dish set aside for nobody): into the warehouses, then the
// player's bag, and the rest laid on the ground at the drop cell (the manor when that is no
// tile), bound for the manor.
void return_refund_material(Village& village, std::string_view item, int amount, int drop_cell);

}  // namespace vellmar
