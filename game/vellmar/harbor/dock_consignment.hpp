// Consignment: the dock's consignment crate record, its checks, moves between the bag and the
// crate, its prices, its sale when a ship moors and the payout of the balance.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Consignment {

inline constexpr int BOX_W = 6;
inline constexpr int BOX_H = 3;

// The two grids a consignment move may touch, named by their role since records are values:
// the player's bag and the ledger's crate. Any other name is refused.
inline constexpr std::string_view BAG = "bag";
inline constexpr std::string_view BOX = "box";

// A new ledger: an empty 6 by 3 crate, date 0, balance 0, collection day 0.
ConsignmentRecord new_ledger();
// A new village's ledger.
void founded(Village& village);
// A saved ledger may be installed on `today`: a record whose "box" is a valid grid of exactly
// 6 by 3, whose "date" is a whole day from 0 to today, "balance" whole and not negative, and
// "collection_day" (absent: 0) a whole day from 0 to today; the box is empty exactly when the
// date is 0.
bool valid(const engine::Value& saved, std::int64_t today);

// The wharf merchant is there: the primary dock stands and is not ruined.
bool available(const Village& village);
// The copper a piece fetches on `day`: 0 unless it may be given away; else the day's sale price
// at its quality times its amount, plus the value of everything in its pocket.
std::int64_t piece_value(const Village& village, const engine::Value& piece, std::int64_t day);
// The day whose prices value the crate: its date, or today when the date is 0 or the crate holds
// nothing saleable.
std::int64_t quote_day(const Village& village);
// The crate's value at the quote day.
std::int64_t estimate(const Village& village);
// A move from the grid named `source` to the one named `target` is allowed: only while the
// merchant is there, and only bag to crate, crate to bag or crate to crate.
bool can_transfer(const Village& village, std::string_view source, std::string_view target);
// Moves the whole stack (`quantity` -1) or some units of a piece to a cell of the target, merging
// with a matching stack there, or for Pack::AUTO_PLACE wherever they fit. Refused, with nothing
// changed, when the move is not allowed, an unsaleable piece would enter the crate, or the units
// do not fit. After a move the crate is dated by the quote day it had before it (today when it
// held nothing saleable), or 0 once it is empty. True on success.
bool transfer(Village& village, std::string_view source, std::string_view target, int piece_id,
              Grid::Cell cell, int quantity = -1);
// Moves whole pieces, all or nothing, into the first room of the target; every piece must be
// saleable when the target is the crate. Dated like `transfer`. True on success.
bool transfer_group(Village& village, std::string_view source, std::string_view target,
                    const std::vector<int>& piece_ids);
// Sells the crate's saleable goods into the balance when `ship`, an element of village.fleet that
// serves the primary dock, has just moored; once a day, even when the crate turns out empty.
void collect_on_arrival(Village& village, const ShipRecord& ship);
// Pays the balance out into the village's copper (cash category "dock") while the merchant is
// there; the first payout is the achievement "first_sale". Answers the copper paid, 0 when none.
std::int64_t claim(Village& village);

}  // namespace vellmar::Consignment
