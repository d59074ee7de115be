// Worn gear rules: the slot tables from the item rows, acceptance, equipping on a copy of the bag
// and taking gear off.
#include "game/vellmar/player/gear.hpp"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Gear {
namespace {

using engine::Value;

struct Tables {
  std::uint64_t generation = 0;
  std::map<std::string, std::string, std::less<>> slots;
  std::vector<std::string> accessories;
};

// One static table serves all callers and is rebuilt when the configuration's generation changes.
// SLOTS and ACCESSORIES hand out references into it, so do not keep their iterators or elements
// across a configuration reload.
const Tables& tables() {
  static std::mutex lock;
  static Tables built;
  const CfgTables& config = ConfigDB::tables();
  std::lock_guard<std::mutex> guard(lock);
  if (built.generation == ConfigDB::generation()) return built;
  // The new table is filled apart and moved in together with its generation number, so a failure
  // halfway leaves the previous table and number in place.
  Tables fresh;
  fresh.generation = ConfigDB::generation();
  for (const VlItem& row : config.tbItem.get_data_list()) {
    if (row.equip_slot == "head" || row.equip_slot == "body") fresh.slots[row.id] = row.equip_slot;
    if (row.equip_slot == "accessory_1") fresh.accessories.push_back(row.id);
  }
  built = std::move(fresh);
  return built;
}

bool is_accessory(std::string_view item) {
  const auto& list = ACCESSORIES();
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The worn slots the player record keeps (the backpack is the pack rules').
bool worn_slot(std::string_view slot) {
  return slot == "head" || slot == "body" || slot == "accessory_1";
}

std::string named(std::string_view key, std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return engine::format(engine::tr(key), {it == names.end() ? std::string(item) : it->second});
}

// A missing or non-text value reads as an empty slot, the same as the "" that remove writes.
std::string worn_item(const Value& player, std::string_view slot) {
  const Value* v = engine::find(player, std::string(slot));
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& SLOTS() { return tables().slots; }

const std::vector<std::string>& ACCESSORIES() { return tables().accessories; }

const std::map<std::string, std::string, std::less<>>& LEGACY_SLOTS() {
  static const std::map<std::string, std::string, std::less<>> slots = {
      {"sword", "weapon"},   {"bow", "weapon"},    {"blade", "weapon"}, {"wood_pick", "tool"},
      {"iron_pick", "tool"}, {"wood_axe", "tool"}, {"iron_axe", "tool"}};
  return slots;
}

// Items without a matching row are refused. The backpack slot is answered here from the pack
// table, although equip itself turns that slot away.
bool accepts(std::string_view slot, std::string_view item) {
  if (slot == "accessory_1") return is_accessory(item);
  if (slot == "backpack") return Pack::PACKS().count(std::string(item)) > 0;
  if (slot != "head" && slot != "body") return false;
  const auto it = SLOTS().find(item);
  return it != SLOTS().end() && it->second == slot;
}

std::string equip(Village& sim, int piece_id, std::string_view slot_arg) {
  Value bag = sim.player["bag"];  // every step works on this copy until the last
  // An unknown id leaves the item name empty, which accepts refuses below, so units are only taken
  // from a piece that was found. The name is copied out because the piece points into the bag that
  // is about to change.
  const ItemPieceRecord* piece = Grid::find_piece(bag, piece_id);
  const std::string item = piece ? engine::get_text(*piece, "item") : std::string();
  std::string slot(slot_arg);
  if (slot.empty()) {
    const auto own = SLOTS().find(item);
    if (own != SLOTS().end()) {
      slot = own->second;
    } else if (is_accessory(item)) {
      slot = "accessory_1";
    }
  }
  // Also catches an item for which no slot could be worked out, as accepts refuses an empty slot
  // name.
  if (slot == "backpack" || !accepts(slot, item)) return engine::tr("PACK_WRONG_SLOT");
  const std::string old = worn_item(sim.player, slot);
  if (old == item) return engine::tr("PACK_SAME_GEAR");
  // One unit is worn; the rest of a stack stays in the bag.
  Grid::take_units(bag, piece_id, 1);
  // The old gear goes in after the new piece is taken out, so it can use the room that was freed.
  // If it still does not fit, the copy is dropped and the player's bag and slot stay as they were.
  if (!old.empty() && !Grid::insert(bag, old, Grid::next_id(bag)))
    return engine::tr("PACK_NO_ROOM_OLD");
  // Nothing can refuse the change from here on; bag, slot and revision are updated together.
  sim.player["bag"]["pieces"] = bag["pieces"];
  sim.player[slot] = item;
  ++sim.inventory_revision;
  return named("PACK_NOW_EQUIPPED", item);
}

std::string remove(Village& sim, std::string_view slot) {
  // The slot name is used as a key of the player record, so other names must be stopped before
  // they read or clear an unrelated field.
  if (!worn_slot(slot)) return engine::tr("PACK_NO_SLOT");
  const std::string item = worn_item(sim.player, slot);
  if (item.empty()) return engine::tr("PACK_SLOT_IS_EMPTY");
  Value& bag = sim.player["bag"];
  // The slot is cleared only once the bag has taken the item, so a full bag leaves the gear worn.
  if (!Grid::insert(bag, item, Grid::next_id(bag))) return engine::tr("PACK_NO_GEAR_SPACE");
  sim.player[std::string(slot)] = "";
  ++sim.inventory_revision;
  return named("PACK_STORED_GEAR", item);
}

}  // namespace vellmar::Gear
