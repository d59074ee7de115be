// Consignment: the dock's consignment crate record, its prices and its sale when a ship moors.
#pragma once

#include <cstdint>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Consignment {

inline constexpr int BOX_W = 6;
inline constexpr int BOX_H = 3;

// A new ledger: an empty 6 by 3 crate, date 0, balance 0, collection day 0.
ConsignmentRecord new_ledger();
// A new village's ledger.
void founded(Village& village);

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
// Sells the crate's saleable goods into the balance when `ship`, an element of village.fleet that
// serves the primary dock, has just moored; once a day, even when the crate turns out empty.
void collect_on_arrival(Village& village, const ShipRecord& ship);

}  // namespace vellmar::Consignment
