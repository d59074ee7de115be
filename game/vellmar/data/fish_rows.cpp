// The checks of a fish row beyond its column kinds.
#include "game/vellmar/data/fish_rows.hpp"

#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

// Stops at the first problem, so a row with several of them reports one at a time.
std::string fish_row_problem(const VlFish& row) {
  const std::string name = "fish " + row.id + ": ";
  if (row.waters.empty()) return name + "no water";
  for (const std::string& w : row.waters)
    if (w != "river" && w != "sea" && w != "pond") return name + "unknown water \"" + w + "\"";
  if (row.seasons.empty()) return name + "no season";
  for (auto s : row.seasons)
    if (s < 0 || s > 3) return name + "season " + std::to_string(s) + " outside 0 to 3";
  // Equal hours are refused, and so is a span across midnight: 22 to 4 fails because 22 is not
  // below 4.
  if (!(row.min_hour < row.max_hour)) return name + "no biting hours";
  if (row.max_cm <= 0) return name + "no length";
  return "";
}

}  // namespace vellmar
