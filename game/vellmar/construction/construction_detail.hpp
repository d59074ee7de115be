// Small helpers shared by the construction rules: integer lists of records, the bridge spans and
// diners of a kitchen that goes or moves.
#pragma once

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/land/land.hpp"

namespace vellmar::construction_detail {

inline std::vector<int> int_list(const engine::Value* list) {
  std::vector<int> out;
  if (list == nullptr || !list->is_array()) return out;
  for (const engine::Value& v : *list) out.push_back(static_cast<int>(engine::to_int(v, -1)));
  return out;
}

inline bool listed(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

inline void unlist(std::vector<int>& cells, int cell) {
  cells.erase(std::remove(cells.begin(), cells.end(), cell), cells.end());
}

inline std::vector<std::vector<int>> spans_of(const engine::Value& spans) {
  std::vector<std::vector<int>> out;
  if (!spans.is_array()) return out;
  for (const engine::Value& span : spans) out.push_back(int_list(&span));
  return out;
}

inline std::map<std::string, std::string> axes_of(const engine::Value& axes) {
  std::map<std::string, std::string> out;
  if (!axes.is_object()) return out;
  for (const auto& [cell, axis] : axes.items()) {
    if (axis.is_string()) out[cell] = axis.get<std::string>();
  }
  return out;
}

// The rails of every bridge span, registered again after a span came or went.
inline void register_spans(Land& land, const engine::Value& spans, const engine::Value& axes) {
  land.register_rails(spans_of(spans), axes_of(axes));
}

// A resident dining at the site leaves its seat: the kitchen is going or moving away.
inline void stop_dining_at(Village& village, engine::Value& person, int site) {
  const engine::Value* dining = engine::find(person, "dining");
  if (dining != nullptr && engine::get_int(*dining, "site", -1) == site) {
    Canteen::abort_dining(village, person);
  }
}

inline MapPoint centre_of(int cell) {
  const Cell c = Land::cell(cell);
  return {static_cast<double>(c.x), static_cast<double>(c.y)};
}

}  // namespace vellmar::construction_detail
