// Consignment: the dock's consignment crate record.
#pragma once

#include "game/vellmar/records.hpp"

namespace vellmar::Consignment {

inline constexpr int BOX_W = 6;
inline constexpr int BOX_H = 3;

// A new ledger: an empty 6 by 3 crate, date 0, balance 0, collection day 0.
ConsignmentRecord new_ledger();

}  // namespace vellmar::Consignment
