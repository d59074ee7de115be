// Construction orders: placing and paying an order, and planning bridges between two banks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// Checks the placement, pays the quoted wood and rock from the village's goods and the copper
// from its cash, and appends an order with the next serial as id: "BUILD_FUNDED" with [title,
// cost, wood, rock, work time]. A refusal of the check is answered unchanged and changes nothing.
Result place_order(Village& village, std::string_view kind, const std::vector<int>& cells,
                   bool rotated = false, std::string_view axis = {});
// The span of a bridge or arch between two bank tiles (every tile strictly between, from the
// first bank toward the last) into `cells`, and whether it may be ordered now.
Result bridge_plan(Village& village, int first_bank, int last_bank, std::string_view kind,
                   std::vector<int>& cells);
// Plans the bridge and, when that succeeds, places its order along "x" or "y".
Result order_bridge(Village& village, int first_bank, int last_bank, std::string_view kind);
// The order with that id, or nullptr. The pointer holds until orders change.
OrderRecord* find_order(Village& village, std::int64_t id);
const OrderRecord* find_order(const Village& village, std::int64_t id);
// The order's turn at an anchor: a dock's facing, a water machine's intake side, else 0.
int order_turn(const Village& village, std::string_view kind, int anchor);

}  // namespace vellmar
