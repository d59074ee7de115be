// Craft: the player's personal crafting at a smithy or workshop. Starting a job takes the
// materials and the stamina at once; the job then runs while the player stays near the cell where
// it began, and its goods are dropped there.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;
struct VlRecipe;
}  // namespace vellmar

namespace vellmar::Craft {

// The running job, "craft_job" of the player record: {"site", "cell" (where the player stood),
// "item", "elapsed", "duration", "kind" ("smith" or "workshop")}; empty or absent when none.
using CraftJobRecord = engine::Value;
// {"cell", "kind" (the bar's label), "ratio"}; empty: no bar.
using ProgressBarRecord = engine::Value;

// The player stays within this many cells of the job's cell for it to advance.
inline constexpr double REACH = 1.25;
// Seconds of a job whose item has no personal recipe.
inline constexpr double DEFAULT_SECONDS = 3.0;

// The personal recipe making the item (the smith's first, then the workshop's), or nullptr; a
// recipe without materials counts as none.
const VlRecipe* recipe(std::string_view item);
// "smith" or "workshop": the station kind of a personal recipe.
std::string_view station_kind(const VlRecipe& recipe);
// The recipe's crafting seconds, DEFAULT_SECONDS without a personal recipe.
double duration(std::string_view item);
// Starts a job making the item at the smithy or workshop at `site`. Refusals change nothing
// (but a stamina check that fails has spent the stamina): "WORK_ALREADY_ACTIVE",
// "WORK_FINISH_FIRST", "WORK_WRONG_STATION", "WORK_REPAIR", "WORK_BUY_RECIPE", "WORK_LACKS_ITEM",
// "WORK_EXHAUSTED"; else ok "WORK_CRAFT_STARTED". The caller checks that the player stands at the
// building.
Result begin(Village& village, int site, std::string_view item);
// The save check of a job on a map of `tiles` cells: empty, or every key present, the item one
// with a personal recipe of the job's station kind, cell and site on the map, and
// 0 <= elapsed <= duration with a duration above 0.
bool valid(const CraftJobRecord& job, std::int64_t tiles);
// Whether the player stands within REACH of the job's cell.
bool within_job_reach(const Village& village, const CraftJobRecord& job);
// Advances the job by `seconds` while the player is within reach (the caller skips the time the
// player spends inside the manor). A finished job drops its goods at its cell bound for the
// station, gains experience and marks the station practised; a job whose station is gone drops
// its materials there, bound for home.
void advance(Village& village, double seconds);
// The job's bar while the player is within reach, else empty.
ProgressBarRecord progress(const Village& village);

}  // namespace vellmar::Craft
