// The consignment crate: a new ledger, its prices and the sale when a merchant ship moors.
#include "game/vellmar/harbor/dock_consignment.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Consignment {
namespace {

const engine::Value& pieces_of(const engine::Value& board) {
  static const engine::Value none = engine::Value::array();
  const engine::Value* pieces = engine::find(board, "pieces");
  return pieces != nullptr && pieces->is_array() ? *pieces : none;
}

bool member_of_fleet(const Village& village, const ShipRecord& ship) {
  if (!village.fleet.is_array()) return false;
  for (const ShipRecord& s : village.fleet) {
    if (&s == &ship) return true;
  }
  return false;
}

}  // namespace

ConsignmentRecord new_ledger() {
  return {{"box", Grid::create(BOX_W, BOX_H)}, {"date", 0}, {"balance", 0}, {"collection_day", 0}};
}

bool available(const Village& village) {
  const BuildingRecord* dock = village.house(village.MARKET);
  return dock != nullptr && engine::get_text(*dock, "kind") == "market" &&
         !engine::get_bool(*dock, "ruined");
}

std::int64_t piece_value(const Village& village, const engine::Value& piece, std::int64_t day) {
  if (!Grid::can_relinquish(piece)) return 0;
  std::int64_t value =
      Economy::sale_price(village, engine::get_text(piece, "item"), day, Grid::quality(piece)) *
      Grid::amount(piece);
  if (const engine::Value* pocket = engine::find(piece, "pocket")) {
    for (const engine::Value& inner : pieces_of(*pocket)) value += piece_value(village, inner, day);
  }
  return value;
}

std::int64_t quote_day(const Village& village) {
  const std::int64_t date = engine::get_int(village.consignment, "date");
  if (date == 0) return village.day;
  const engine::Value* box = engine::find(village.consignment, "box");
  if (box == nullptr) return village.day;
  for (const engine::Value& piece : pieces_of(*box)) {
    if (Grid::can_relinquish(piece)) return date;
  }
  return village.day;
}

std::int64_t estimate(const Village& village) {
  const engine::Value* box = engine::find(village.consignment, "box");
  if (box == nullptr) return 0;
  const std::int64_t day = quote_day(village);
  std::int64_t total = 0;
  for (const engine::Value& piece : pieces_of(*box)) total += piece_value(village, piece, day);
  return total;
}

void collect_on_arrival(Village& village, const ShipRecord& ship) {
  if (!available(village) || engine::get_int(ship, "site", -1) != village.MARKET ||
      engine::get_text(ship, "phase") != "moored" || !member_of_fleet(village, ship)) {
    return;
  }
  ConsignmentRecord& ledger = village.consignment;
  if (engine::get_int(ledger, "collection_day") == village.day) return;
  ledger["collection_day"] = village.day;
  engine::Value* box = engine::find(ledger, "box");
  if (box == nullptr || pieces_of(*box).empty()) return;
  const std::int64_t gain = estimate(village);
  if (gain <= 0) return;
  engine::Value kept = engine::Value::array();
  for (const engine::Value& piece : pieces_of(*box)) {
    if (!Grid::can_relinquish(piece)) kept.push_back(piece);
  }
  ledger["date"] = kept.empty() ? 0 : village.day;
  (*box)["pieces"] = std::move(kept);
  const std::int64_t balance = engine::get_int(ledger, "balance") + gain;
  ledger["balance"] = balance;
  village.player["dock_sold"] = engine::get_int(village.player, "dock_sold") + gain;
  ++village.inventory_revision;
  Economy::record_sale(village, gain);
  village.log_key("DOCK_SALE_SETTLED", engine::Value::array({gain, balance}));
  Economy::check_alarm(village);
}

void founded(Village& village) { village.consignment = new_ledger(); }

}  // namespace vellmar::Consignment
