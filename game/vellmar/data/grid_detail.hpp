// Helpers shared by the grid's source files: lenient whole-number reads and the item index.
#pragma once

#include <string_view>

#include "game/vellmar/data/grid.hpp"

namespace vellmar::grid_detail {

// A number truncated toward zero and clamped to the range of int; `fallback` for anything else.
int as_int(const engine::Value& v, int fallback);
// The member `key` read as by as_int; `fallback` when absent.
int int_of(const engine::Value& record, std::string_view key, int fallback);
// The item index entry, or nullptr for an item the table lacks.
const Grid::ItemRule* rule(std::string_view item);

}  // namespace vellmar::grid_detail
