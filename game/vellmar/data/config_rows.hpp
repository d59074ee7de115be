// A reference to one configuration row named by a saved id, and its display title.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar {

// No row, or a row of the item, building, crop, commission or proficiency table.
using ConfigRow = std::variant<std::monostate, const VlItem*, const VlBuilding*, const VlCrop*,
                               const VlCommission*, const VlProficiency*>;

inline bool has_row(const ConfigRow& row) { return !std::holds_alternative<std::monostate>(row); }

// The row of `id` in the table of `domain` ("item", "building", "crop", "commission",
// "proficiency"); no row for another domain or a missing id.
ConfigRow find_row(std::string_view domain, std::string_view id);

// The translated display text of the row's "title" (or another field); empty without a row.
std::string row_text(const ConfigRow& row, std::string_view field = "title");

}  // namespace vellmar
