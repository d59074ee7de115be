// Placing construction orders and planning bridges.
#include "game/vellmar/construction/construction_orders.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Turns a placement request into a paid order record in village.orders, and two bank tiles into a
// span that goes down the same path. order_bridge hands the cells found by bridge_plan to
// place_order, which runs the placement check before it touches goods, cash or serials, so a
// refusal costs nothing. The turn worked out here shapes the lot and is stored with the order; a
// negative bank turn is kept as 0. The find_order pair searches that same array from front to
// back.
int order_turn(const Village& village, std::string_view kind, int anchor) {
  if (kind == "market") return Harbor::dock_turn(village.land, anchor);
  if (Homestead::is_water_machine(kind)) return std::max(0, Homestead::bank_turn(village, anchor));
  return 0;
}

Result place_order(Village& village, std::string_view kind, const std::vector<int>& cells,
                   bool rotated, std::string_view axis) {
  rotated = rotated && Catalog::can_rotate(kind);
  Result check = check_placement(village, kind, cells, -1, -1, true, rotated);
  if (!check.ok) return check;
  // For a locker the anchor also carries the quarter, while the lot holds only the plain tile.
  // Both are stored because later checks compare locker orders by anchor and all other orders by
  // cells.
  const int anchor = cells.front();
  const int turn = order_turn(village, kind, anchor);
  const std::vector<int> lot = placement_cells(village, kind, cells, rotated, turn);
  // Quoted once for the whole lot; the same figures are spent, stored as paid_materials and
  // reported, so the three agree.
  const ConstructionQuoteRecord quote = construction_quote(village, kind, project_units(kind, lot));
  spend_construction_material(village, "wood", static_cast<int>(quote.wood));
  spend_construction_material(village, "rock", static_cast<int>(quote.rock));
  cash_change(village, "build", -quote.cost);
  OrderRecord order = {{"id", village.take_serial()},
                       {"kind", std::string(kind)},
                       {"anchor", anchor},
                       {"cells", lot},
                       {"wood", 0},
                       {"rock", 0},
                       {"duration", quote.duration},
                       {"cost", quote.cost},
                       {"work", 0.0},
                       {"started", false},
                       {"priority", false},
                       {"round", village.work_round},
                       {"rotated", rotated},
                       {"dock_turn", turn},
                       {"paid_materials", {{"wood", quote.wood}, {"rock", quote.rock}}}};
  if (!axis.empty()) order["axis"] = std::string(axis);
  // Anything but an array is replaced by an empty one before the append.
  if (!village.orders.is_array()) village.orders = engine::Value::array();
  village.orders.push_back(std::move(order));
  const auto& build = Catalog::BUILD();
  const auto row = build.find(kind);
  return Result(true, "BUILD_FUNDED",
                {row != build.end() ? row->second.title : std::string(kind), quote.cost, quote.wood,
                 quote.rock, work_time(quote.duration)});
}

Result bridge_plan(Village& village, int first_bank, int last_bank, std::string_view kind,
                   std::vector<int>& cells) {
  cells.clear();
  auto on_grid = [](int i) { return i >= 0 && i < Land::CELL_COUNT; };
  if ((kind != "bridge" && kind != "arch") || !on_grid(first_bank) || !on_grid(last_bank)) {
    return Result(false, "BUILD_INVALID");
  }
  const Cell a = Land::cell(first_bank);
  const Cell b = Land::cell(last_bank);
  // The banks must differ and share a column or a row; the walk below relies on this to land
  // exactly on b and stop.
  if (a == b || (a.x != b.x && a.y != b.y)) return Result(false, "BUILD_BRIDGE_LINE");
  for (const int bank : {first_bank, last_bank}) {
    const int ground = village.land.ground[bank];
    if (ground == Land::WATER || ground == Land::DRY) return Result(false, "BUILD_BRIDGE_BANK");
  }
  // One axis of the step is 0 and the other 1 or -1. Banks (4,7) and (7,7) give step (1,0) and
  // cells (5,7) and (6,7), just the two an arch needs; neighbouring banks give no cell and are
  // refused.
  const Cell step{b.x > a.x ? 1 : (b.x < a.x ? -1 : 0), b.y > a.y ? 1 : (b.y < a.y ? -1 : 0)};
  for (Cell c{a.x + step.x, a.y + step.y}; c != b; c = {c.x + step.x, c.y + step.y}) {
    cells.push_back(Land::index(c));
  }
  if (cells.empty() || (kind == "arch" && cells.size() != 2)) {
    return Result(false, "BUILD_BRIDGE_SPAN");
  }
  return check_placement(village, kind, cells, -1, -1, true, false);
}

Result order_bridge(Village& village, int first_bank, int last_bank, std::string_view kind) {
  std::vector<int> span;
  Result plan = bridge_plan(village, first_bank, last_bank, kind, span);
  if (!plan.ok) return plan;
  // Banks with the same x lie above one another, so the span runs along y. bridge_approach later
  // reads this axis to find the span's ends.
  const bool along_y = Land::cell(first_bank).x == Land::cell(last_bank).x;
  return place_order(village, kind, span, false, along_y ? "y" : "x");
}

OrderRecord* find_order(Village& village, std::int64_t id) {
  if (!village.orders.is_array()) return nullptr;
  // Iterates by reference, so the result points into the array itself; appending an order can move
  // the records and leave it dangling.
  for (OrderRecord& order : village.orders) {
    if (engine::get_int(order, "id", -1) == id) return &order;
  }
  return nullptr;
}

const OrderRecord* find_order(const Village& village, std::int64_t id) {
  if (!village.orders.is_array()) return nullptr;
  for (const OrderRecord& order : village.orders) {
    if (engine::get_int(order, "id", -1) == id) return &order;
  }
  return nullptr;
}

}  // namespace vellmar
