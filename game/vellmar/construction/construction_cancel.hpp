// Cancelling construction orders with a full refund, and returning refunded goods.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// What cancelling an order returns: the copper paid and the materials taken at placement.
struct OrderRefundRecord {
  std::int64_t cost = 0;
  std::int64_t wood = 0;
  std::int64_t rock = 0;
  friend bool operator==(const OrderRefundRecord&, const OrderRefundRecord&) = default;
};

// The refund of an order, whatever work was done. An order from an older save without
// "paid_materials" refunds its quote less what it still owes.
OrderRefundRecord order_refund(const Village& village, const OrderRecord& order);
// Removes the order and gives back its copper (booked under "other"), wood and rock:
// "ORDER_CANCEL_DONE" with [title, copper, wood, rock], or "ORDER_NOT_FOUND".
Result cancel_order(Village& village, std::int64_t order_id);
// Bridges, arches and roads of more than one cell stay where they were ordered.
bool fixed_project(const OrderRecord& order);
// A started order's lot becomes walkable again and the order counts as not started.
void release_order_footprint(Village& village, OrderRecord& order);

}  // namespace vellmar
