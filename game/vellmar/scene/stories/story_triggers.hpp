// The village's story triggers as one ordered table: the rows the frame walks, first match wins.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class VillageScene;

// What every row may read, worked out once per frame.
struct TriggerFacts {
  bool near_gate = false;  // the player is less than GATE_REACH cells from the manor gate
  bool can_visit = false;  // near the gate and today's morning visit is free
};

// A row's verdict: none when its condition does not hold (the walk goes on), else the result
// the operation returns.
using TriggerVerdict = std::optional<bool>;

struct StoryTriggerRow {
  std::string_view name;  // the story or visit the row starts ("skip", "away" for the cut-offs)
  TriggerVerdict (*run)(VillageScene& scene, const TriggerFacts& facts);
};

inline constexpr double GATE_REACH = 2.7;

// The 32 rows in their order.
const std::array<StoryTriggerRow, 32>& story_trigger_rows();

}  // namespace vellmar
