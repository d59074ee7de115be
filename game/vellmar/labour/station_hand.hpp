// Hand work at stations: the player's own batches, practised buildings, and the one-line working
// state of a station for the management pages.
#pragma once

#include <string_view>

#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/stations/station_status.hpp"

namespace vellmar {
class Village;
struct VlRecipe;
}  // namespace vellmar

namespace vellmar::Economy {

// The player's running hand batch, "hand_batch" of the player record: {"site", "item", "time"
// (seconds still to work), "duration" (the batch's full length, for the bar)}. At most one
// exists, and none while a personal crafting job runs; it is saved with the player.
using HandBatchRecord = engine::Value;

// Stamina a hand batch costs when its recipe names none (before the skill's scaling).
inline constexpr double DEFAULT_HAND_EFFORT = 4.0;
// The same at a woodyard or quarry: what a stroke with a tier-1 tool costs.
inline constexpr double GATHER_HAND_EFFORT = 5.0;

// Starts a hand batch of the station's next queue entry (a kitchen cooks a dish of its own
// choosing at once); with an explicit queue the cursor moves on only when the batch starts.
Result start_next(Village& village, int site);
// Starts a hand batch of the item at the station, or hands the command on to sowing, cooking,
// personal crafting or the manor's table. A refusal changes nothing, except that stamina spent
// by passing out stays spent.
Result begin_manual(Village& village, int site, std::string_view item);
// The recipe's hand seconds less the player's craft career bonus of effort.
double hand_duration(const Village& village, const VlRecipe& recipe);
// The bar {"cell", "ratio", "kind"} of the hand batch while the player stands at its intact
// station; empty otherwise.
engine::Value hand_progress(Village& village);
// The fixed step's countdown of the hand batch (only while the player is outside the manor); it
// pauses whenever the player is away from the station. Without a batch the player works the
// armory's defence platform when standing at it.
void update_hand(Village& village, double seconds);

}  // namespace vellmar::Economy
