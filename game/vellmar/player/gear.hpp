// Worn gear: the four equipment slots beside the pack grid, which items each accepts, and putting
// gear on and taking it off, each answering with a translated line for the pack screen.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellmar {
class Village;
}

namespace vellmar::Gear {

// The equipment slots in their fixed order, with the translation key of each slot's title.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> LABELS = {{
    {"head", "PACK_SLOT_HEAD"},
    {"body", "PACK_SLOT_BODY"},
    {"accessory_1", "PACK_SLOT_ACCESSORY"},
    {"backpack", "PACK_SLOT_BAG"},
}};

// Item -> "head" or "body", from every item row worn there. Built when first read after the
// configuration has loaded (and again after it is replaced).
const std::map<std::string, std::string, std::less<>>& SLOTS();
// The items worn as the accessory, in table order.
const std::vector<std::string>& ACCESSORIES();
// Saves older than version 23 had a "tool" and a "weapon" slot; these items were worn there.
const std::map<std::string, std::string, std::less<>>& LEGACY_SLOTS();

// Whether `item` may go into `slot`: the accessory slot takes the accessories, the backpack the
// pack kinds, head and body the items worn there; any other slot nothing.
bool accepts(std::string_view slot, std::string_view item);
// Wears the item of the bag's piece `piece_id` in `slot` ("" for the item's own slot): one unit
// comes out of the bag, the previously worn item goes back in. A refusal changes nothing.
std::string equip(Village& sim, int piece_id, std::string_view slot = "");
// Takes the item off `slot` into the bag.
std::string remove(Village& sim, std::string_view slot);

}  // namespace vellmar::Gear
