// The town's social rules that other screens ask about: which pieces may be given as gifts.
#pragma once

#include <string>

#include "game/vellmar/data/grid.hpp"

namespace vellmar::TownSocial {

// "" when the piece may be given; "TOWN_GIFT_KEEP" when its item has no row or the row forbids
// gifts; "TOWN_GIFT_NOT_EMPTY" when it carries a pocket that still holds pieces.
std::string gift_refusal(const ItemPieceRecord& piece);

}  // namespace vellmar::TownSocial
