// The player's work on a whole field block at once from the field window: tilling every free lot
// with the selected hoe, and filling every field in.
#pragma once

#include <string>

#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Fields {

// Tills every lot of the site's block that can be tilled now with the hoe in the selected hotbar
// slot, as the player's own tilling: "FARMS_TILLED" with the number of lots tilled. Refused,
// changing nothing: "FARMS_NEED_HOE" (no hoe selected), "FARMS_BLOCKED" (no lot to till),
// "FARMS_ENERGY" (passed out, or not stamina enough for every lot).
Result till(Village& village, int site);
// The translated "FARMS_WARN" when filling in some field of the group would lose something, else
// "".
std::string fill_warning(Village& village, int site);
// Fills in every field of the group: "FARMS_FILLED" with their number. "FIELD_SELECT" for a block
// without fields, or the first field's refusal to be removed, before anything is removed.
Result fill(Village& village, int site);

}  // namespace vellmar::Fields
