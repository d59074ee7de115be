// Test helpers: small configuration tables from partial rows, the other columns left empty.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "game/vellmar/generated/code/schema_info.hpp"

namespace vellmar::testing {

// `partial` with every other column of the table set to its empty value (lists padded to their
// shortest length).
inline nlohmann::json full_row(std::string_view member, nlohmann::json partial) {
  const TableInfo* table = find_schema_table(member);
  for (const ColumnInfo& c : table->columns) {
    std::string name(c.name);
    if (partial.contains(name)) continue;
    switch (c.kind) {
      case ColumnKind::TEXT:
        partial[name] = "";
        break;
      case ColumnKind::INTEGER:
      case ColumnKind::REAL:
        partial[name] = 0;
        break;
      case ColumnKind::FLAG:
        partial[name] = false;
        break;
      case ColumnKind::TEXT_LIST:
        partial[name] = std::vector<std::string>(c.min_length);
        break;
      case ColumnKind::INTEGER_LIST:
      case ColumnKind::REAL_LIST:
        partial[name] = std::vector<int>(c.min_length);
        break;
      case ColumnKind::COUNT_MAP:
        partial[name] = nlohmann::json::array();
        break;
    }
  }
  return partial;
}

// A table of the given rows, e.g. rows_of<VlTbItem>("tbItem", {{{"id", "wood"}}}).
template <class Table>
Table rows_of(std::string_view member, std::vector<nlohmann::json> partial_rows) {
  nlohmann::json rows = nlohmann::json::array();
  for (auto& r : partial_rows) rows.push_back(full_row(member, std::move(r)));
  return Table(rows);
}

}  // namespace vellmar::testing
