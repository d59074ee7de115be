// Cancelling orders: the refund, the released lot, the builders sent idle, goods given back.
#include "game/vellmar/construction/construction_cancel.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/construction/construction_detail.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

using construction_detail::int_list;
using construction_detail::unlist;

// Wood and rock are settled separately: an amount in paid_materials is taken as it stands, and a
// missing one is worked out from a quote. The quote is made at most once, and not at all when both
// are recorded.
OrderRefundRecord order_refund(const Village& village, const OrderRecord& order) {
  OrderRefundRecord refund;
  refund.cost = std::max<std::int64_t>(0, engine::get_int(order, "cost"));
  const engine::Value* paid = engine::find(order, "paid_materials");
  const std::string kind = engine::get_text(order, "kind");
  const std::vector<int> cells = int_list(engine::find(order, "cells"));
  std::optional<ConstructionQuoteRecord> quote;
  for (const auto& [item, out] : {std::pair{"wood", &refund.wood}, {"rock", &refund.rock}}) {
    if (paid != nullptr && engine::has(*paid, item)) {
      *out = std::max<std::int64_t>(0, engine::get_int(*paid, item));
      continue;
    }
    if (!quote) quote = construction_quote(village, kind, project_units(kind, cells));
    // Of the price, what the order still lacks was not handed over: a price of 12 with 5 still
    // owed gives back 7. The result does not go below zero.
    const std::int64_t priced = std::string_view(item) == "wood" ? quote->wood : quote->rock;
    *out = std::max<std::int64_t>(0, priced - engine::get_int(order, item));
  }
  return refund;
}

bool fixed_project(const OrderRecord& order) {
  const std::string kind = engine::get_text(order, "kind");
  if (kind == "bridge" || kind == "arch") return true;
  const engine::Value* cells = engine::find(order, "cells");
  return is_road_kind(kind) && cells != nullptr && cells->is_array() && cells->size() > 1;
}

void release_order_footprint(Village& village, OrderRecord& order) {
  if (!engine::get_bool(order, "started")) return;
  // Cleared before the early return, so kinds that keep their cells as they are also count as not
  // started. A resumed order then goes through the lot checks of advance_project again.
  order["started"] = false;
  const std::string kind = engine::get_text(order, "kind");
  if (kind == "earth" || kind == "stone" || kind == "locker") return;
  for (const int cell : int_list(engine::find(order, "cells"))) unlist(village.land.blocked, cell);
  village.land.refresh();
}

Result cancel_order(Village& village, std::int64_t order_id) {
  OrderRecord* found = find_order(village, order_id);
  if (found == nullptr) return Result(false, "ORDER_NOT_FOUND");
  // Worked out first, because the order is erased further down and the pointer is no good after
  // that. The kind is copied for the same reason.
  const OrderRefundRecord refund = order_refund(village, *found);
  // An anchor may lie beyond the plain cells; the remainder brings it back to one. With 1000
  // cells, 2340 becomes 340.
  const int tile =
      static_cast<int>(engine::get_int(*found, "anchor", village.manor_site)) % Land::CELL_COUNT;
  int drop = tile;
  // Goods cannot be left on water or in a dry bed, so they go to the manor. The test for a
  // negative tile must stay first, as it guards the array access.
  if (tile < 0 || village.land.ground[tile] == Land::WATER ||
      village.land.ground[tile] == Land::DRY) {
    drop = village.manor_site;
  }
  release_order_footprint(village, *found);
  Residents::release_road_builder(village, *found);
  const std::string kind = engine::get_text(*found, "kind");
  for (std::size_t i = 0; i < village.orders.size(); ++i) {
    if (engine::get_int(village.orders[i], "id", -1) == order_id) {
      village.orders.erase(i);
      break;
    }
  }
  cash_change(village, "other", refund.cost);
  return_refund_material(village, "wood", static_cast<int>(refund.wood), drop);
  return_refund_material(village, "rock", static_cast<int>(refund.rock), drop);
  if (village.people.is_array()) {
    // Builders are found by the id they still hold, although the order is gone. Setting the goal
    // to their own cell ends the walk to the site.
    for (ResidentRecord& person : village.people) {
      if (engine::get_int(person, "job", -1) != order_id) continue;
      cancel_work(village, person);
      Work::release(person);
      person["goal"] = current(village, person);
      person["moving"] = false;
      Work::set_status(person, "RESIDENT_IDLE");
    }
  }
  ++village.inventory_revision;
  ++village.appearance_revision;
  // Cached fits were worked out with this order's lot still taken.
  village.fit_cache.clear();
  const auto& build = Catalog::BUILD();
  const auto row = build.find(kind);
  return Result(
      true, "ORDER_CANCEL_DONE",
      {row != build.end() ? row->second.title : kind, refund.cost, refund.wood, refund.rock});
}

}  // namespace vellmar
