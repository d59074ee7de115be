// Buyback: the tool families, the spare rule and selling back tools and packs.
#include "game/vellmar/player/buyback.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Buyback {
namespace {

using engine::Value;

// The two records are one: the same object, or a copy carrying the other's stamp.
bool same_piece(const Value& a, const Value& b) {
  // The address is tried first because a record that was never held has no stamp to compare.
  if (&a == &b) return true;
  const std::int64_t stamp = engine::get_int(b, Pack::RECORD_STAMP, 0);
  return Pack::same_record(&a, stamp);
}

// A rod without a saved level counts as level 1.
std::int64_t rod_level(const ItemPieceRecord& piece) {
  return engine::get_int(piece, "rod_level", 1);
}

}  // namespace

// The ending alone is not enough for picks and axes: the item must also have a tier above 0.
// "iron_axe" with a tier gives "axe", while an untiered item with the same ending falls through to
// "".
std::string family(std::string_view item) {
  if (item.ends_with("_pick") && Rural::tier(item) > 0) return "pick";
  if (item.ends_with("_axe") && Rural::tier(item) > 0) return "axe";
  if (Rural::is_hoe(item)) return "hoe";
  if (item.ends_with("scythe")) return "scythe";
  if (item == "fishing_rod") return "fishing_rod";
  if (item == "watering_can") return "watering_can";
  return "";
}

// With axes of tier 2 and 3 in the bag, the tier 2 one may go and the tier 3 one may not. Of two
// tier 2 axes either may go, but the one left then has no spare.
bool can_return_tool(const PlayerRecord& player, const ItemPieceRecord& piece) {
  const std::string item = engine::get_text(piece, "item");
  const std::string kind = family(item);
  if (kind.empty()) return false;
  const bool rod = kind == "fishing_rod";
  if (rod && engine::get_int(piece, "bait") > 0) return false;
  for (const char* board : {"bag", "hotbar"}) {
    const Value* grid = engine::find(player, board);
    const Value* pieces = grid != nullptr ? engine::find(*grid, "pieces") : nullptr;
    // A missing or malformed board is skipped, so the other one can still supply the spare.
    if (pieces == nullptr || !pieces->is_array()) continue;
    for (const ItemPieceRecord& other : *pieces) {
      const std::string other_item = engine::get_text(other, "item");
      // Without the identity test a tool would count as its own spare, since it is always as good
      // as itself.
      if (same_piece(other, piece) || family(other_item) != kind) continue;
      if (rod ? rod_level(other) >= rod_level(piece)
              : Rural::tier(other_item) >= Rural::tier(item)) {
        return true;
      }
    }
  }
  return false;
}

// Every refusal comes before the first change to the player or the source, and that order must
// hold when a new check is added.
std::string buy(Village& village, ItemGridRecord& source, const ItemPieceRecord& piece) {
  if (!piece.is_object() || piece.empty()) return "BUYBACK_CHANGED";
  const int id = static_cast<int>(engine::get_int(piece, "id", -1));
  const ItemPieceRecord* own = Grid::find_piece(source, id);
  // A matching id is not proof enough, because ids are numbered per grid and another piece may
  // carry this one by now.
  if (own == nullptr || !same_piece(*own, piece)) return "BUYBACK_CHANGED";
  // The name is copied because `own` points into the grid and must not be used once the piece is
  // removed, while the price is still to be worked out.
  const std::string item = engine::get_text(*own, "item");
  PlayerRecord& player = village.player;
  if (Pack::PACKS().contains(item)) {
    if (engine::get_text(player, "pack_kind").empty()) return "BUYBACK_WEAR_FIRST";
    // The contents are packed into a copy of the worn bag. If the third of five pieces finds no
    // room, the copy is dropped and the player's bag still lacks the first two.
    ItemGridRecord bag = player["bag"];
    if (const Value* pocket = engine::find(*own, "pocket")) {
      if (const Value* pieces = engine::find(*pocket, "pieces"); pieces && pieces->is_array()) {
        for (const ItemPieceRecord& content : *pieces) {
          if (!Grid::store_piece(bag, engine::get_text(content, "item"), content,
                                 Grid::amount(content))) {
            return "PACK_RECYCLE_NO_SPACE";
          }
        }
      }
    }
    // Only the piece list is taken over, so the bag's size and other fields stay as they were.
    player["bag"]["pieces"] = std::move(bag["pieces"]);
  } else if (!can_return_tool(player, *own)) {
    return "BUYBACK_KEEP";
  }
  Grid::remove(source, id);
  cash_change(village, "sales", Economy::sale_price(village, item, village.day));
  ++village.inventory_revision;
  village.fit_cache.clear();
  return "";
}

}  // namespace vellmar::Buyback
