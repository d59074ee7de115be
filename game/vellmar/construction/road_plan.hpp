// RoadPlan: the state of one road drag, an L-shaped run of cells from the start to the end cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/construction/construction_quote.hpp"

namespace vellmar {
class Village;

class RoadPlan {
 public:
  int start = -1;             // the cell where the drag began, -1 before it begins
  bool reverse_bend = false;  // false: along x from the start first, then along y
  bool has_bend = false;      // the run turns a corner
  std::vector<int> cells;     // the cells to build, in run order, without road already there
  std::optional<ConstructionQuoteRecord> bill;  // the price of `cells`, empty before it is known
  std::string error;                            // why the plan cannot be ordered, "" when it can
  int blocked = -1;                             // the first cell refused

  // Every field back to its initial value.
  void clear();
  // Plans the run to `end`, fills `trace` with every cell of the L (skipped ones too) and answers
  // whether the plan can be ordered. Changes nothing in the village.
  bool preview(Village& village, std::string_view kind, int end, std::vector<int>& trace);
};

}  // namespace vellmar
