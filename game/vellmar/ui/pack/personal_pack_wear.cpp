// The pack screen's gear slots and packs: choosing a slot, wearing and taking off gear, drops on
// the slots, storing the worn pack and wearing one from the second grid.
#include <any>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/labour/player_packs.hpp"
#include "game/vellmar/player/gear.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// A slot that the gear labels do not list comes back as its raw id, so the caller has text to show
// either way.
std::string slot_label(std::string_view slot) {
  for (const auto& [name, key] : Gear::LABELS)
    if (name == slot) return engine::tr(std::string(key));
  return std::string(slot);
}

// Falls back to the item's own id when the catalog has no entry for it or holds an empty name.
std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? std::string(item) : it->second;
}

// Being worn is judged by the width of the bag grid, not by pack_kind: a bag 0 columns wide means
// no pack.
bool wears_pack(const Village& sim) { return engine::get_int(sim.player["bag"], "w") > 0; }

}  // namespace

// Keeps the slot as selected, then wears the chosen piece if the slot takes it, else explains the
// slot. The backpack slot returns early with a hint, because packs are changed through _equip_bag.
void PersonalPack::_choose_slot(const std::string& slot) {
  if (!game) return;
  selected_slot = slot;
  if (slot == "backpack") {
    _say(engine::tr("PACK_SWAP_HINT"));
    return refresh();
  }
  const ItemPieceRecord* piece = Grid::find_piece(_sim().player["bag"], selected_piece);
  if (piece && Gear::accepts(slot, engine::get_text(*piece, "item"))) return _wear(slot);
  _say(engine::format(engine::tr("PACK_SLOT_HELP"), {slot_label(slot)}));
  refresh();
}

// An empty slot name asks for a slot to be found. selected_piece must lie in the bag, or the call
// ends without a message.
void PersonalPack::_wear(const std::string& slot) {
  if (!game) return;
  Village& sim = _sim();
  const ItemPieceRecord* piece = Grid::find_piece(sim.player["bag"], selected_piece);
  if (!piece) return;
  const std::string item = engine::get_text(*piece, "item");
  std::string chosen = slot;
  if (chosen.empty()) {
    // The first empty slot that takes the item wins over a filled one.
    for (const char* s : SLOTS) {
      if (!Gear::accepts(s, item)) continue;
      // The backpack's content is kept under pack_kind; the other slots use their own name as the
      // player's key.
      const bool empty =
          engine::get_text(sim.player, std::string(s) == "backpack" ? "pack_kind" : s).empty();
      // The first accepting slot stays as the fallback. If it is filled and a later one is empty,
      // the later one is chosen; if none is empty, the first is passed on to be swapped.
      if (chosen.empty()) chosen = s;
      if (empty) {
        chosen = s;
        break;
      }
    }
    if (chosen.empty()) return;
  }
  selected_slot = chosen;
  _say(Gear::equip(sim, selected_piece, chosen));
  // The choice is dropped whatever the equip answered, so a repeated press has no old id to act
  // on.
  selected_piece = -1;
  refresh();
}

void PersonalPack::_take_off() {
  if (!game) return;
  if (selected_slot == "backpack") return _store_pack();
  _say(Gear::remove(_sim(), selected_slot));
  refresh();
}

// The pointer form of any_cast gives null for a foreign payload instead of throwing. A drag with
// ids set is a group and is refused, even if it holds one piece.
bool PersonalPack::_can_equip(const std::string& slot, const std::any& data) {
  const auto* drag = std::any_cast<GridDragRecord>(&data);
  if (!game || !drag || lesson_running() || drag->ids) return false;
  if (!Gear::accepts(slot, drag->item)) return false;
  Board* source = drag->source();
  // A pack may come from the second grid while it is in reach; other gear must come from the bag,
  // since _wear looks the piece up there.
  if (slot == "backpack") return source == shelf && second_grid() && _near();
  return source == bag;
}

void PersonalPack::_equip_drop(const std::string& slot, const std::any& data) {
  // Passing this check also guarantees that drag below is not null.
  if (!_can_equip(slot, data)) return;
  const auto* drag = std::any_cast<GridDragRecord>(&data);
  if (slot == "backpack") {
    selected_slot = "backpack";
    return _equip_bag(drag->id);
  }
  selected_piece = drag->id;
  _wear(slot);
}

// The store button shows in chest mode or at a warehouse or locker, while a pack is worn.
bool PersonalPack::_store_shown() const {
  if (!game || !wears_pack(_sim())) return false;
  if (indoor_chest) return true;
  if (site < 0 || ground_cell >= 0) return false;
  const BuildingRecord* house = _sim().house(site);
  const std::string kind = house ? engine::get_text(*house, "kind") : std::string();
  return kind == "warehouse" || kind == "locker";
}

void PersonalPack::_store_pack() {
  if (!game || !_near() || !_store_shown()) return;
  Village& sim = _sim();
  // The indoor chest belongs to no site, so it is handed over directly, while a building is named
  // by its site.
  const bool stored =
      indoor_chest ? store_pack_in(sim, sim.home_chest) : store_worn_pack(sim, site);
  _say(engine::tr(stored ? "PACK_STOWED" : "PACK_CHEST_FULL"));
  refresh();
}

void PersonalPack::_equip_bag(int id) {
  if (!game || !_near() || lesson_running()) return;
  Village& sim = _sim();
  std::string item;
  // The kind is read before the swap moves the piece, since both the pack check and the message
  // need it. A piece that is not found on the shelf leaves item empty.
  if (ground_cell >= 0) {
    item = engine::get_text(ground_piece(sim, ground_cell, id), "item");
  } else if (const ItemPieceRecord* piece = Grid::find_piece(*_shelf_grid(), id)) {
    item = engine::get_text(*piece, "item");
  }
  if (!Pack::PACKS().contains(item)) return;
  bool worn = false;
  if (indoor_chest)
    worn = equip_pack_from(sim, sim.home_chest, id);
  else if (ground_cell >= 0)
    worn = equip_ground_pack(sim, ground_cell, id);
  else
    worn = equip_pack(sim, site, id);
  _say(worn ? engine::format(engine::tr("PACK_EQUIPPED"), {item_name(item)})
            : engine::tr("PACK_NO_ROOM_SWAP"));
  refresh();
}

}  // namespace vellmar
