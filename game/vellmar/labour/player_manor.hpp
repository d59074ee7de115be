// The player's commands at the manor and on the homestead: tilling checks, farms, the starter
// chest, crafting at the manor's work table, the waterworks queries and the work progress bar.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/player/homestead.hpp"  // till_error, starter_taken, waterworks queries

namespace vellmar {
class Village;

// {"cell": map cell index, "ratio": 0 to 1, "kind": label text}; empty when there is no bar.
using ProgressBarRecord = engine::Value;

// The farm at the site or at its base tile, else -1.
int farm_at(const Village& village, int site);
// The materials of the manor recipe making the item, in the recipe's order; empty when none.
std::vector<std::pair<std::string, std::int64_t>> manor_ingredients(std::string_view item);
bool manor_recipe_unlocked(const Village& village, std::string_view item);
// Crafts the item at the manor's work table from what the player carries. A refusal leaves the
// bag and the hotbar untouched (stamina spent by passing out stays spent).
Result craft_at_manor(Village& village, std::string_view item);
// The message of crafting the item at the manor now.
std::string manor_recipe(Village& village, std::string_view item);
// The personal crafting job's bar, else the hand work's, else the defence platform's; empty when
// none runs.
ProgressBarRecord player_work_progress(Village& village);

}  // namespace vellmar
