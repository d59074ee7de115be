// The town's social rules that other screens ask about: which pieces may be given as gifts and
// when each town resident has a birthday, and what it likes best.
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
// days); -1 for an id of another form.
std::int64_t birthday(std::string_view resident_id);
// The resident's favourite gift from the town resident table, or "" when it has none.
std::string favorite_gift(std::string_view resident_id);

}  // namespace vellmar::TownSocial
