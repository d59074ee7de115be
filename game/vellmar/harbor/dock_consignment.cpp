// The consignment crate: a new ledger and its checks, moves between the bag and the crate, its
// prices, the sale when a merchant ship moors and the payout of the balance.
#include "game/vellmar/harbor/dock_consignment.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Consignment {
namespace {

// Runs the dock's consignment crate, from goods put in to copper paid out. transfer and
// transfer_group move pieces and date the crate, collect_on_arrival turns its saleable goods into
// a balance when a ship moors, and claim pays that balance out. The shared state is the record
// village.consignment, whose date fixes the day that prices are taken from and is 0 when the crate
// is empty. A move must therefore read quote_day before it changes the crate and set the date
// afterwards. Most of these steps need a standing dock, which available checks.
const engine::Value& pieces_of(const engine::Value& board) {
  static const engine::Value none = engine::Value::array();
  const engine::Value* pieces = engine::find(board, "pieces");
  return pieces != nullptr && pieces->is_array() ? *pieces : none;
}

// A whole number in lo..hi.
bool whole_in(const engine::Value* v, std::int64_t lo, std::int64_t hi) {
  // An absent field counts as a failure, and the kind is checked before the value is read as an
  // integer.
  if (v == nullptr || !engine::is_whole(*v)) return false;
  const std::int64_t n = engine::to_int(*v);
  return n >= lo && n <= hi;
}

// The grid a role names: the player's bag or the ledger's crate; nullptr for any other name.
ItemGridRecord* grid_of(Village& village, std::string_view role) {
  if (role == BAG) return engine::find(village.player, "bag");
  if (role == BOX) return engine::find(village.consignment, "box");
  return nullptr;
}

// The crate's date after a move that was priced on `quote`.
void date_after_move(Village& village, std::int64_t quote) {
  const engine::Value* box = engine::find(village.consignment, "box");
  // Keeps the rule that valid checks on a saved ledger: the date is 0 exactly when the crate is
  // empty.
  village.consignment["date"] = box == nullptr || pieces_of(*box).empty() ? 0 : quote;
  ++village.inventory_revision;
  // Both grids may have changed, so results cached for their earlier contents must not be used
  // again.
  village.fit_cache.clear();
}

bool member_of_fleet(const Village& village, const ShipRecord& ship) {
  if (!village.fleet.is_array()) return false;
  for (const ShipRecord& s : village.fleet) {
    // Compares addresses, not contents: a copy of a ship with equal fields is not accepted.
    if (&s == &ship) return true;
  }
  return false;
}

}  // namespace

ConsignmentRecord new_ledger() {
  return {{"box", Grid::create(BOX_W, BOX_H)}, {"date", 0}, {"balance", 0}, {"collection_day", 0}};
}

bool valid(const engine::Value& saved, std::int64_t today) {
  if (!saved.is_object()) return false;
  const engine::Value* box = engine::find(saved, "box");
  // The grid check comes first, so width and height are read only from a well-formed grid.
  if (box == nullptr || !Grid::valid(*box) || engine::get_int(*box, "w") != BOX_W ||
      engine::get_int(*box, "h") != BOX_H) {
    return false;
  }
  constexpr std::int64_t MOST = 9007199254740991LL;  // the largest whole number a file keeps
  if (!whole_in(engine::find(saved, "date"), 0, today) ||
      !whole_in(engine::find(saved, "balance"), 0, MOST)) {
    return false;
  }
  if (const engine::Value* day = engine::find(saved, "collection_day");
      day != nullptr && !whole_in(day, 0, today)) {
    return false;
  }
  // Compares two truths: an empty box dated 5 fails, and so does a filled box dated 0.
  return pieces_of(*box).empty() == (engine::get_int(saved, "date") == 0);
}

bool available(const Village& village) {
  const BuildingRecord* dock = village.house(village.MARKET);
  return dock != nullptr && engine::get_text(*dock, "kind") == "market" &&
         !engine::get_bool(*dock, "ruined");
}

std::int64_t piece_value(const Village& village, const engine::Value& piece, std::int64_t day) {
  // A piece that may not be given away is worth 0 together with its pocket, because the pocket is
  // not looked at.
  if (!Grid::can_relinquish(piece)) return 0;
  std::int64_t value =
      Economy::sale_price(village, engine::get_text(piece, "item"), day, Grid::quality(piece)) *
      Grid::amount(piece);
  if (const engine::Value* pocket = engine::find(piece, "pocket")) {
    // Values pockets within pockets by recursion. A stack of 3 at 10 copper whose pocket holds 2
    // pieces at 4 is worth 30 + 8 = 38.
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
    // One saleable piece is enough to hold the crate to its date. Pieces that cannot be sold do
    // not tie later goods to an old day's prices.
    if (Grid::can_relinquish(piece)) return date;
  }
  return village.day;
}

std::int64_t estimate(const Village& village) {
  const engine::Value* box = engine::find(village.consignment, "box");
  if (box == nullptr) return 0;
  // The day is settled once, so all pieces are valued at the same day's prices.
  const std::int64_t day = quote_day(village);
  std::int64_t total = 0;
  for (const engine::Value& piece : pieces_of(*box)) total += piece_value(village, piece, day);
  return total;
}

bool can_transfer(const Village& village, std::string_view source, std::string_view target) {
  if (!available(village)) return false;
  return (source == BAG && target == BOX) || (source == BOX && (target == BAG || target == BOX));
}

bool transfer(Village& village, std::string_view source, std::string_view target, int piece_id,
              Grid::Cell cell, int quantity) {
  if (!can_transfer(village, source, target)) return false;
  ItemGridRecord* from = grid_of(village, source);
  ItemGridRecord* to = grid_of(village, target);
  if (from == nullptr || to == nullptr) return false;
  const ItemPieceRecord* piece = Grid::find_piece(*from, piece_id);
  // Only the way into the crate asks whether the piece may be given away; taking a piece back out
  // is not limited by it.
  if (piece == nullptr || (target == BOX && !Grid::can_relinquish(*piece))) return false;
  // Read before the move, because the moved piece would count afterwards. With a crate dated 3
  // that holds nothing saleable and today being 8, this gives 8; read after the move it would give
  // 3.
  const std::int64_t quote = quote_day(village);
  if (!Pack::transfer(*from, *to, piece_id, source == target, cell, 0, quantity)) return false;
  date_after_move(village, quote);
  return true;
}

bool transfer_group(Village& village, std::string_view source, std::string_view target,
                    const std::vector<int>& piece_ids) {
  if (!can_transfer(village, source, target)) return false;
  ItemGridRecord* from = grid_of(village, source);
  ItemGridRecord* to = grid_of(village, target);
  if (from == nullptr || to == nullptr) return false;
  // All pieces are checked before the first one moves, and an unknown id refuses the whole group.
  // An empty list passes this test and goes on to Pack::transfer_group.
  if (target == BOX && !std::all_of(piece_ids.begin(), piece_ids.end(), [&](int id) {
        const ItemPieceRecord* piece = Grid::find_piece(*from, id);
        return piece != nullptr && Grid::can_relinquish(*piece);
      })) {
    return false;
  }
  const std::int64_t quote = quote_day(village);
  if (!Pack::transfer_group(*from, *to, piece_ids)) return false;
  date_after_move(village, quote);
  return true;
}

void collect_on_arrival(Village& village, const ShipRecord& ship) {
  if (!available(village) || engine::get_int(ship, "site", -1) != village.MARKET ||
      engine::get_text(ship, "phase") != "moored" || !member_of_fleet(village, ship)) {
    return;
  }
  ConsignmentRecord& ledger = village.consignment;
  if (engine::get_int(ledger, "collection_day") == village.day) return;
  // Set before the crate is looked at, so goods put in later on the same day wait for a ship on
  // another day.
  ledger["collection_day"] = village.day;
  engine::Value* box = engine::find(ledger, "box");
  if (box == nullptr || pieces_of(*box).empty()) return;
  // The value must be taken while the goods are still in the crate, since estimate reads its
  // pieces.
  const std::int64_t gain = estimate(village);
  if (gain <= 0) return;
  engine::Value kept = engine::Value::array();
  for (const engine::Value& piece : pieces_of(*box)) {
    if (!Grid::can_relinquish(piece)) kept.push_back(piece);
  }
  // Pieces that stay need a date other than 0, or valid would refuse the saved ledger. The test
  // must also come before kept is moved away on the next line.
  ledger["date"] = kept.empty() ? 0 : village.day;
  (*box)["pieces"] = std::move(kept);
  const std::int64_t balance = engine::get_int(ledger, "balance") + gain;
  ledger["balance"] = balance;
  // A day's sales count from nothing when the record holds no whole number.
  const engine::Value* sold = engine::find(village.player, "dock_sold");
  const std::int64_t before =
      sold != nullptr && engine::is_whole(*sold) ? engine::to_int(*sold) : 0;
  // Holds the running sum of dock sales, while the balance holds what is still to be paid out. No
  // cash_change happens here; that waits for claim.
  village.player["dock_sold"] = before + gain;
  ++village.inventory_revision;
  Economy::record_sale(village, gain);
  village.log_key("DOCK_SALE_SETTLED", engine::Value::array({gain, balance}));
  Economy::check_alarm(village);
}

std::int64_t claim(Village& village) {
  if (!available(village)) return 0;
  const std::int64_t balance = engine::get_int(village.consignment, "balance");
  if (balance <= 0) return 0;
  // Emptied before the payout, so code run by the calls below already sees the balance as paid and
  // a second claim gives 0.
  village.consignment["balance"] = 0;
  cash_change(village, "dock", balance);
  Economy::award(village, "first_sale");
  Economy::check_alarm(village);
  return balance;
}

void founded(Village& village) { village.consignment = new_ledger(); }

}  // namespace vellmar::Consignment
