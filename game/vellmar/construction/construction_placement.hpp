// Placement checks of construction: whether a kind may stand on given cells now.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// The cells an order of the kind covers at the anchor: the tile under a chest's quarter lot, the
// catalogue footprint (a dock's by its facing there, `turn`; -1 asks the land), or the cells
// passed in for kinds without a footprint (roads, bridges, arches, ditches, fills).
std::vector<int> placement_cells(const Village& village, std::string_view kind,
                                 const std::vector<int>& cells, bool rotated, int turn = -1);

// Whether the kind may be placed on the cells (the first is the anchor: a tile, or a quarter lot
// for a chest). The building at ignore_site and the order ignore_order_id do not block; without
// charge_cost the price is not checked. Changes nothing (route memos aside). The first refusal
// answers; success has no message.
Result check_placement(Village& village, std::string_view kind, const std::vector<int>& cells,
                       int ignore_site = -1, std::int64_t ignore_order_id = -1,
                       bool charge_cost = true, bool rotated = false);
// The refusal's message of a new placement, "" when allowed.
std::string placement_error(Village& village, std::string_view kind, const std::vector<int>& cells,
                            bool rotated = false);
// The refusal's message of moving an order or building there (nothing is charged), "" when
// allowed.
std::string placement_error_relocate(Village& village, std::string_view kind,
                                     const std::vector<int>& cells, int ignore_site,
                                     std::int64_t ignore_order_id, bool rotated = false);
// A non-road building may not stand on the tile: it touches a bridge rail or lies just before or
// after a bridge, built or ordered.
bool bridge_approach(const Village& village, int tile);

}  // namespace vellmar
