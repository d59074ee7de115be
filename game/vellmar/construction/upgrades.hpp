// Raising a building one level: the price of each step up to level 3 and the upgrade itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// The price of one upgrade: {"cost" (copper), "wood", "rock"}, whole numbers.
using UpgradeQuoteRecord = engine::Value;
// What construction_finished carries after an upgrade: {"kind", "anchor" (the site), "cells"
// ([site]), "level" (the new one), "rotated", "dock_turn"}.
using UpgradeNoticeRecord = engine::Value;

// The highest level a building reaches.
inline constexpr std::int64_t TOP_LEVEL = 3;

// The price of raising a building of the kind from `level` (clamped to 1..2) to the next: the
// upgrade table's row for the kind and level, else its default row for the level, else the
// catalogue price scaled by 1.0 (level 1) or 1.75 (level 2) with wood and rock capped at 3;
// the copper then x1.2 (level 1) or x1.4 (level 2), rounded up.
UpgradeQuoteRecord upgrade_quote(std::string_view kind, std::int64_t level);
// Pays the quote from the bag, the hotbar and the stocks, raises the building at the site one
// level and emits construction_finished with an UpgradeNoticeRecord. Answers the message to
// show: the new level, the budget's shortfall, or why this building cannot be upgraded (nothing
// changes then).
std::string upgrade(Village& village, int site);

}  // namespace vellmar
