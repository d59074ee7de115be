// Residents' gear: gifts from the bag, hats taken back, and fitness to defend.
#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Residents {
namespace {

// Moves wearable items between the player's bag and the slots people wear, and decides who is fit
// to defend. A gift is worked out on a copy of the bag, and the village is written once the
// refusals are behind it; a hat goes to player_add_item before its slot is cleared. Both paths
// answer with translated text for the player and recompute a resident's gear flag from the slots.
std::string said(std::string_view key) { return engine::tr(key); }

// What a resident will wear from the item: a kit dresses every slot.
std::map<std::string, std::string> outfit(const ResidentRecord& person, std::string_view item) {
  // The kit "gear" becomes three entries: trait archery gets bow, helm and armor, anyone else
  // blade, helm and armor.
  if (item == "gear") {
    const bool archer = engine::get_text(person, "trait") == "archery";
    return {{"weapon", archer ? "bow" : "blade"}, {"head", "helm"}, {"body", "armor"}};
  }
  // Precondition: the item is a key of EQUIP_SLOTS, which gift_equipment checks before it calls
  // here.
  const auto slot = Village::EQUIP_SLOTS.find(item);
  return {{slot->second, std::string(item)}};
}

bool wears_any(const ResidentRecord& person, std::initializer_list<std::string_view> slots) {
  for (const std::string_view slot : slots) {
    if (!engine::get_text(person, slot).empty()) return true;
  }
  return false;
}

}  // namespace

std::string gift_equipment(Village& village, std::int64_t id, std::string_view item, int piece_id) {
  ResidentRecord* person = find_resident(village, id);
  if (person == nullptr || !can_talk(village, *person)) return said("GEAR_APPROACH");
  // With young_until 8, a gift is refused on day 7 and allowed on day 8.
  if (engine::get_int(*person, "young_until") > village.day) return said("GEAR_YOUNG");
  if (item != "gear" && Village::EQUIP_SLOTS.count(std::string(item)) == 0) {
    return said("GEAR_INVALID");
  }
  const engine::Value* bag = engine::find(village.player, "bag");
  if (bag == nullptr || !bag->is_object()) return said("GEAR_MISSING");
  // Later steps edit this copy, so a refusal part way leaves the real bag as it was.
  ItemGridRecord copy = *bag;
  int chosen = -1;
  if (const engine::Value* pieces = engine::find(copy, "pieces"); pieces && pieces->is_array()) {
    for (const ItemPieceRecord& piece : *pieces) {
      if (engine::get_text(piece, "item") != item) continue;
      const auto pid = static_cast<int>(engine::get_int(piece, "id", -1));
      // A negative piece_id accepts the first piece of the item; zero or more insists on that
      // piece.
      if (piece_id >= 0 && pid != piece_id) continue;
      chosen = pid;
      break;
    }
  }
  if (chosen < 0) return said("GEAR_MISSING");
  const std::map<std::string, std::string> worn = outfit(*person, item);
  // The gift leaves the copy first, so the cells it frees can hold what comes off.
  Grid::take_units(copy, chosen, 1);
  bool changes = false;
  for (const auto& [slot, next] : worn) {
    const std::string now = engine::get_text(*person, slot);
    if (now != next) changes = true;
    // Worn things go back even where the same item replaces them, so a lack of room is reported
    // before the already-worn answer.
    if (!now.empty() && !Grid::insert(copy, now, Grid::next_id(copy))) {
      return said("GEAR_PACK_FULL");
    }
  }
  if (!changes) return said("GEAR_ALREADY_WORN");
  village.player["bag"] = std::move(copy);
  ++village.inventory_revision;
  for (const auto& [slot, next] : worn) (*person)[slot] = next;
  (*person)["gear"] = wears_any(*person, {"weapon", "head", "body"});
  return engine::format(said("GEAR_ACCEPTED"), {engine::get_text(*person, "name")});
}

std::string take_off_headwear(Village& village, std::int64_t id) {
  // The player's own id picks the player's record, which skips the talking check.
  const bool self = id == engine::get_int(village.player, "id", Village::PLAYER_ID);
  ResidentRecord* wearer = self ? &village.player : find_resident(village, id);
  if (wearer == nullptr || (!self && !can_talk(village, *wearer))) {
    return said("GEAR_APPROACH_PUNCT");
  }
  const std::string hat = engine::get_text(*wearer, "head");
  if (Appearance::head_model(hat).empty()) return said("GEAR_NO_HAT");
  // If the bag refuses the hat, it stays on the wearer's head.
  if (!player_add_item(village, hat)) return said("GEAR_HAT_NO_SPACE");
  (*wearer)["head"] = "";
  if (!self) (*wearer)["gear"] = wears_any(*wearer, {"weapon", "body"});
  return engine::format(said("GEAR_HAT_RETURNED"), {Economy::result_name(hat)});
}

bool can_defend(const Village& village, const ResidentRecord& resident) {
  // The limits are inclusive: 30 hp is enough, and so is the day named by young_until.
  return engine::get_real(resident, "hp") >= 30.0 &&
         engine::get_int(resident, "young_until") <= village.day &&
         Rural::is_weapon(engine::get_text(resident, "weapon")) && Work::allowed(resident, "guard");
}

}  // namespace vellmar::Residents
