// Demolition: what stands at a tile, whether it may go, the field warning and pulling it down.
#pragma once

#include <string>
#include <vector>

#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// What the demolish tool points at: a building, or a bridge span (site is then its first cell and
// kind "arch" or "bridge"). Site -1: nothing.
struct DemolitionTargetRecord {
  int site = -1;
  std::string kind;
  std::vector<int> span;
  bool empty() const { return site < 0; }
  friend bool operator==(const DemolitionTargetRecord&, const DemolitionTargetRecord&) = default;
};

DemolitionTargetRecord demolition_target(const Village& village, int tile);
// Whether the target may be pulled down now. A bridge may not go while someone stands on it or
// when its loss would cut someone or some building off from the manor.
Result demolition_check(Village& village, const DemolitionTargetRecord& target);
// The warning shown before a field is filled in, "" when it can go without one.
std::string field_removal_warning(Village& village, int site);
// Pulls down the building or bridge at the tile when it is the expected one: its stock and the
// materials paid for it are laid on the ground bound for the manor (copper is never returned),
// and every record that named it is rewired: "DEMOLISH_DONE" with [title, wood, rock].
Result demolish(Village& village, int tile, int expected_site, const std::string& expected_kind);

}  // namespace vellmar
