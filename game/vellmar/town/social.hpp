// The town's social rules that other screens ask about: which pieces may be given as gifts and
// when each town resident has a birthday.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/grid.hpp"

namespace vellmar::TownSocial {

// "" when the piece may be given; "TOWN_GIFT_KEEP" when its item has no row or the row forbids
// gifts; "TOWN_GIFT_NOT_EMPTY" when it carries a pocket that still holds pieces.
std::string gift_refusal(const ItemPieceRecord& piece);

// A town resident's birthday as a day of the year (1 to four seasons of days), from its id
// "home" + house number + "_" + slot: 1 + (((house - 1) * 9 + slot * 31 + 4) mod the year's
// days). An id of another form counts as house 1, slot 0.
std::int64_t birthday(std::string_view resident_id);

}  // namespace vellmar::TownSocial
