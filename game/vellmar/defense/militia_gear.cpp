// Militia gear: weapons, helms and armour issued to residents from an armory's stock or the
// player's bag, one piece or a whole kit at a time, and taken off again.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Militia {
namespace {

using engine::get_text;

// These are the slots that decide the resident's "gear" flag after an exchange.
constexpr std::array<const char*, 3> KIT_SLOTS = {"weapon", "head", "body"};

// An empty text stands for a bare slot; exchange writes one when a piece is taken off.
bool worn(const ResidentRecord& person, const char* slot) {
  return !get_text(person, slot).empty();
}

// The slots of the item's outfit that the resident leaves empty.
int empty_slots(const Village& village, const ResidentRecord& person, std::string_view item) {
  int n = 0;
  // The result runs from 0 to 3 for a kit and from 0 to 1 for a single piece. An item that fits no
  // slot also gives 0, which fill passes over.
  const engine::Value wear = outfit(village, person, item);
  for (const auto& [slot, piece] : wear.items()) {
    (void)piece;
    if (get_text(person, slot.c_str()).empty()) ++n;
  }
  return n;
}

}  // namespace

// Site -1 stands for the player's bag; any other number must be an armory that is not ruined. The
// pointer leads into the village's own data, so a write through it changes the stock at once.
engine::Value* inventory(Village& village, int site) {
  if (site == -1) {
    engine::Value* bag = engine::find(village.player, "bag");
    return bag != nullptr && bag->is_object() ? bag : nullptr;
  }
  BuildingRecord* house = village.house(site);
  if (house == nullptr || get_text(*house, "kind") != "armory" ||
      engine::get_bool(*house, "ruined")) {
    return nullptr;
  }
  return &inventory_grid(*house);
}

bool valid_recipient(const Village& village, std::int64_t id) {
  const ResidentRecord* person = Residents::find_resident(village, id);
  // The day reached counts as grown: with young_until 10 a resident is refused on day 9 and
  // accepted on day 10. Nobody may be fitted out while a match is running.
  return person != nullptr && engine::get_int(*person, "young_until") <= village.day &&
         !Defense::match_running(village);
}

// Maps each slot the item fills to the piece worn there. A kit fills three slots, with the weapon
// chosen by the resident's trait, while a single piece fills the one slot listed for it. An
// unknown item gives an empty object, which exchange refuses.
engine::Value outfit(const Village&, const ResidentRecord& person, std::string_view item) {
  if (item == "gear") {
    return {{"weapon", get_text(person, "trait") == "archery" ? "bow" : "blade"},
            {"head", "helm"},
            {"body", "armor"}};
  }
  const auto slot = Village::EQUIP_SLOTS.find(item);
  if (slot == Village::EQUIP_SLOTS.end()) return engine::Value::object();
  return {{slot->second, std::string(item)}};
}

// Handles both directions: with remove_slot set the named item comes off, otherwise one unit of
// the piece is put on. All stock changes are made on a copy and written back at the end, so any
// refusal on the way leaves stock and resident untouched.
Result exchange(Village& village, std::int64_t id, int site, int piece_id, std::string_view item,
                std::string_view remove_slot, bool empty_only) {
  engine::Value* stock = inventory(village, site);
  ResidentRecord* person = Residents::find_resident(village, id);
  if (!valid_recipient(village, id) || stock == nullptr || person == nullptr) {
    return {false, "MILITIA_CHANGED"};
  }
  engine::Value copy = *stock;
  engine::Value change = engine::Value::object();
  if (!remove_slot.empty()) {
    const std::string slot(remove_slot);
    // The caller must name the item it expects in the slot; if the resident wears something else
    // by now, the request is out of date and is refused.
    if ((slot != "head" && slot != "body" && slot != "weapon") || item.empty() ||
        get_text(*person, slot.c_str()) != item) {
      return {false, "MILITIA_CHANGED"};
    }
    change[slot] = "";
  } else {
    const ItemPieceRecord* piece = Grid::find_piece(copy, piece_id);
    // The id alone is not enough: the piece must still be the item the caller asked for.
    if (piece == nullptr || get_text(*piece, "item") != item) return {false, "MILITIA_CHANGED"};
    change = outfit(village, *person, item);
    if (change.empty()) return {false, "GEAR_INVALID"};
    // Without this test a unit would be taken and the identical worn piece put back in its place,
    // a change with no effect.
    bool all_worn = true;
    for (const auto& [slot, wear] : change.items()) {
      all_worn = all_worn && get_text(*person, slot.c_str()) == wear.get<std::string>();
    }
    if (all_worn) return {false, "GEAR_ALREADY_WORN"};
    // One unit leaves the copy before anything is stored, so the room it frees can take what comes
    // off the resident. A kit is one unit here, yet its parts are worn, and later returned, as
    // separate items.
    if (Grid::take_units(copy, piece_id, 1) != 1) return {false, "MILITIA_CHANGED"};
  }
  const char* full = site == -1 ? "GEAR_PACK_FULL" : "MILITIA_STORAGE_FULL";
  engine::Value kept = engine::Value::object();
  for (const auto& [slot, wear] : change.items()) {
    const std::string before = get_text(*person, slot.c_str());
    const std::string after = wear.get<std::string>();
    if (empty_only && !before.empty()) {
      // The slot stays as it is: the new piece goes back, so a kit gives only its missing parts.
      if (!after.empty() && !Grid::store_piece(copy, after, engine::Value::object(), 1)) {
        return {false, full};
      }
      continue;
    }
    // The replaced piece goes to the same stock the new one came from. An archer with a blade who
    // takes a kit ends with bow, helm and armor, and the blade is in the stock.
    if (!before.empty() && !Grid::store_piece(copy, before, engine::Value::object(), 1)) {
      return {false, full};
    }
    kept[slot] = after;
  }
  // Happens when empty_only is set and every slot was already filled. The copy is dropped, so the
  // kit is not broken up for nothing.
  if (kept.empty()) return {false, "MILITIA_NO_FILL"};
  *stock = std::move(copy);
  for (const auto& [slot, wear] : kept.items()) (*person)[slot] = wear;
  // The flag stays true while any one slot is filled, so taking off a helm does not clear it if a
  // weapon remains.
  bool any = false;
  for (const char* slot : KIT_SLOTS) any = any || worn(*person, slot);
  (*person)["gear"] = any;
  ++village.inventory_revision;
  village.fit_cache.clear();
  return {true, "MILITIA_EQUIPPED", {label(village, *person)}};
}

// The site's own stock is used up to its limits before the player's bag is tried. Within a source
// the order of the ids is the order of preference, as each resident goes through all three passes
// before the next one.
Result fill(Village& village, const std::vector<std::int64_t>& ids, int site) {
  if (Defense::match_running(village)) return {false, "MILITIA_CHANGED"};
  std::vector<int> sources = {site};
  if (site != -1) sources.push_back(-1);
  std::int64_t filled = 0;
  // Whole kits go first to a resident with nothing on, then single pieces fill gaps, and only then
  // is a kit opened for the rest. A resident with just a helm has 2 of 3 slots empty, so the first
  // pass skips them; in the last one a kit gives weapon and armor and its helm goes into the
  // stock.
  enum class Pass { WHOLE, SINGLE, PARTIAL };
  for (const int source : sources) {
    if (inventory(village, source) == nullptr) continue;
    for (const std::int64_t id : ids) {
      if (!valid_recipient(village, id)) continue;
      for (const Pass pass : {Pass::WHOLE, Pass::SINGLE, Pass::PARTIAL}) {
        const engine::Value* stock = inventory(village, source);
        if (stock == nullptr) break;
        const engine::Value* pieces = engine::find(*stock, "pieces");
        if (pieces == nullptr || !pieces->is_array()) break;
        // It must be a copy, because a successful exchange replaces the whole stock value and the
        // loop would otherwise walk pieces that no longer exist. A piece used up in the meantime
        // is refused by exchange.
        const engine::Value snapshot = *pieces;  // the stock as it stood when the pass began
        for (const ItemPieceRecord& piece : snapshot) {
          const ResidentRecord* person = Residents::find_resident(village, id);
          if (person == nullptr) break;
          const std::string item = get_text(piece, "item");
          const bool kit = item == "gear";
          // Counted afresh for each piece, so a slot filled a moment ago no longer asks for
          // another item.
          const int empty = empty_slots(village, *person, item);
          const int slots = static_cast<int>(outfit(village, *person, item).size());
          const bool wanted = pass == Pass::WHOLE    ? kit && empty == slots
                              : pass == Pass::SINGLE ? !kit && slots > 0
                                                     : kit;
          if (!wanted || empty == 0) continue;
          const int piece_id = static_cast<int>(engine::get_int(piece, "id"));
          // The total is in slots, not in pieces or residents: with empty_only set, exchange fills
          // exactly the slots counted as empty, so a whole kit adds 3.
          if (exchange(village, id, source, piece_id, item, "", true).ok) filled += empty;
        }
      }
    }
  }
  if (filled > 0) return {true, "MILITIA_FILLED", {filled}};
  return {false, "MILITIA_NO_FILL"};
}

}  // namespace vellmar::Militia
