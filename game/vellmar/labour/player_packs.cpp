// The player's packs: wearing, storing, swapping and recycling them.
#include "game/vellmar/labour/player_packs.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// An item is a pack exactly when PACK_SIZES has an entry for it.
bool is_pack(std::string_view item) { return Grid::PACK_SIZES.count(std::string(item)) > 0; }

// An empty string means no pack is worn, and callers test for that.
std::string worn(const Village& village) { return engine::get_text(village.player, "pack_kind"); }

// The bag, as the pocket a stored or dropped pack carries.
Value bag_of(const Village& village) {
  // Answers a copy, so the player's bag can be replaced afterwards without touching the pocket
  // made from it. Without a proper bag record it is a fresh pocket for the worn kind.
  const Value* bag = engine::find(village.player, "bag");
  return bag != nullptr && bag->is_object() ? *bag : Grid::pocket(worn(village));
}

// Called after each change of the worn pack or bag here. The cached fits are dropped along with
// the new revision because they may have been worked out for the previous bag.
void carried_changed(Village& village) {
  ++village.inventory_revision;
  village.fit_cache.clear();
}

// Index of the pile with the id at the cell, or -1.
long pile_index(const Village& village, int cell, int id) {
  // Both the cell and the id must match. The index holds only until a pile is added or erased, so
  // callers use it before changing the list.
  if (!village.ground_piles.is_array()) return -1;
  for (std::size_t i = 0; i < village.ground_piles.size(); ++i) {
    const GroundPileRecord& pile = village.ground_piles[i];
    if (engine::get_int(pile, "cell", -1) == cell && engine::get_int(pile, "id", -1) == id) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

// The stock grid of the building at the site when `allowed` accepts its kind, else nullptr.
template <class Allowed>
ItemGridRecord* stock_of(Village& village, int site, Allowed allowed) {
  // `allowed` can be a lambda or a plain function, which lets storing and equipping accept
  // different kinds of building.
  BuildingRecord* house = village.house(site);
  if (house == nullptr || !allowed(engine::get_text(*house, "kind"))) return nullptr;
  return &inventory_grid(*house);
}

}  // namespace

// Overwrites the worn kind and the bag without saving them. A caller with a pack already on must
// first put it and its contents elsewhere, as equip_pack_from and equip_ground_pack do.
void wear_pack(Village& village, const Value& piece) {
  const std::string item = engine::get_text(piece, "item");
  const Value* pocket = engine::find(piece, "pocket");
  Value bag = pocket != nullptr && pocket->is_object() ? *pocket : Grid::pocket(item);
  bag["personal"] = true;
  village.player["pack_kind"] = item;
  village.player["bag"] = std::move(bag);
  carried_changed(village);
}

bool store_pack_in(Village& village, ItemGridRecord& grid, Grid::Cell at, int rotation) {
  const std::string kind = worn(village);
  if (kind.empty()) return false;
  const Grid::Cell cell = at == Pack::AUTO_PLACE ? Grid::empty_cell(grid) : at;
  // Fixed before placing, because the piece is found again by this id to receive its pocket.
  const int id = Grid::next_id(grid);
  // Placing is the only step that can fail, and it comes before the player is touched.
  if (!Grid::place(grid, kind, id, cell, rotation)) return false;
  (*Grid::find_piece(grid, id))["pocket"] = bag_of(village);
  // Cleared only after bag_of has copied the contents into the stored piece; the other way round,
  // the pocket would be stored empty and the goods lost.
  village.player["pack_kind"] = "";
  village.player["bag"] = Grid::pocket("");
  carried_changed(village);
  return true;
}

bool store_worn_pack(Village& village, int site, Grid::Cell at, int rotation) {
  ItemGridRecord* grid = stock_of(
      village, site, [](std::string_view kind) { return kind == "warehouse" || kind == "locker"; });
  return grid != nullptr && store_pack_in(village, *grid, at, rotation);
}

bool equip_pack_from(Village& village, ItemGridRecord& grid, int id) {
  ItemPieceRecord* found = Grid::find_piece(grid, id);
  if (found == nullptr || !is_pack(engine::get_text(*found, "item"))) return false;
  // A copy, because the piece is removed or overwritten below while wear_pack still needs its item
  // and pocket.
  const ItemPieceRecord taken = *found;
  const std::string kind = worn(village);
  if (kind.empty()) {
    Grid::remove(grid, id);
  } else {
    // The worn pack takes the very place of the one put on, so the board keeps its order.
    *found = Value{{"id", id},
                   {"item", kind},
                   {"x", engine::get_int(taken, "x")},
                   {"y", engine::get_int(taken, "y")},
                   {"rot", engine::get_int(taken, "rot")},
                   {"amount", 1},
                   {"pocket", bag_of(village)}};
  }
  // Must follow the swap above, which reads the old bag through bag_of.
  wear_pack(village, taken);
  return true;
}

bool equip_pack(Village& village, int site, int id) {
  ItemGridRecord* grid = stock_of(village, site, Village::uses_local_stock);
  return grid != nullptr && equip_pack_from(village, *grid, id);
}

bool equip_ground_pack(Village& village, int cell, int id) {
  const long at = pile_index(village, cell, id);
  if (at < 0) return false;
  // Copied before the erase, which ends the life of the record in the list; the destination, item
  // and pocket are read from it later.
  const GroundPileRecord pile = village.ground_piles[static_cast<std::size_t>(at)];
  if (!is_pack(engine::get_text(pile, "item"))) return false;
  village.ground_piles.erase(static_cast<std::size_t>(at));
  if (const std::string kind = worn(village); !kind.empty()) {
    // The last pile is taken for the dropped pack only if the list has grown, so no other pile is
    // marked as settled by mistake.
    const std::size_t before = village.ground_piles.size();
    drop_goods(village, cell, kind, 1, static_cast<int>(engine::get_int(pile, "destination", -1)),
               false, -1, bag_of(village));
    // Swapped on the spot: the old pack may be picked up again at once.
    if (village.ground_piles.size() > before) village.ground_piles.back()["settle"] = 0.0;
  }
  wear_pack(village, pile);
  ++village.goods_revision;
  return true;
}

bool recycle_ground_pack(Village& village, int cell, int id) {
  if (worn(village).empty()) return false;
  const long at = pile_index(village, cell, id);
  if (at < 0) return false;
  const GroundPileRecord pile = village.ground_piles[static_cast<std::size_t>(at)];
  const std::string item = engine::get_text(pile, "item");
  // A pack that is still settling is refused here, while equip_ground_pack takes it at once.
  if (!is_pack(item) || engine::get_real(pile, "settle") > 0.0) return false;
  // The pocket is emptied into this copy. If the third of three pieces does not fit, the first two
  // were added only to the copy, and both the real bag and the pile stay as they were.
  Value bag = bag_of(village);
  if (const Value* pocket = engine::find(pile, "pocket")) {
    if (const Value* pieces = engine::find(*pocket, "pieces"); pieces && pieces->is_array()) {
      for (const ItemPieceRecord& piece : *pieces) {
        // The next id is asked for again with each piece, since the pieces added before it may
        // have used the earlier one.
        if (!Grid::add_units(bag, engine::get_text(piece, "item"), piece, Grid::amount(piece),
                             Grid::next_id(bag))) {
          return false;
        }
      }
    }
  }
  // From here on nothing refuses: the bag is replaced, the money booked and the pile removed
  // together. The price is for the pack alone, as its contents are now in the bag.
  village.player["bag"] = std::move(bag);
  cash_change(village, "sales",
              Economy::sale_price(village, item, village.day, Grid::quality(pile)));
  village.ground_piles.erase(static_cast<std::size_t>(at));
  ++village.goods_revision;
  carried_changed(village);
  return true;
}

}  // namespace vellmar
