// What kind of floor a mountain floor is and who lives on it: raider camps, shores, stations
// with a cart, infested floors and their bosses, charging stags, the floor's enemy roster and
// each kind's health there. Balance values come from the global configuration.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vellmar {
struct VlGlobalConfig;
}

namespace vellmar::Encounters {

// Enemy kinds 0-3 are animals (wolf, fox, doe, stag), 4-7 raiders (scout, knife, archer, chief).
inline constexpr int WOLF = 0, STAG = 3, SCOUT = 4, ARCHER = 6, CHIEF = 7;
inline constexpr int KINDS = 8;
// The most ordinary enemies a floor may hold: each has a bit of the floor's mask.
inline constexpr int MOST_ENEMIES = 22;

// The display name key of each enemy kind.
const std::array<std::string_view, KINDS>& NAMES();
// The display name key of each raider camp tier ("" for none).
const std::array<std::string_view, 5>& CAMPS();

// The raider camp tier 0-4 of a floor.
int camp(int depth);
// A sea shore on the east side: from floor 41, floors ending in 1, 6 or 9 whose tens do not leave
// 1 by 3.
bool coast(int depth);
// Enemy slot 0 on a floor ending in 4 or 8 from the first charging floor on is a charging stag.
bool charge_elite(int depth, int slot);
// A station with a cart: a multiple of 5 from 5 on.
bool is_elevator(int depth);
// A multiple of 7 that is no camp floor (a multiple of 10): such a floor holds a boss.
bool is_infested(int depth);
// 0 on floors 1-40, 1 on 41-80, 2 from 81.
int tier_for(int depth);
// The kinds of the floor's ordinary enemies in slot order (the boss is not among them). Without a
// count of walkable cells the floor's own map is generated and its open cells counted.
std::vector<int> roster(int depth, int walkable_cells = -1);
int health(int depth, int kind);
// The toughest kind of the floor below (past camp floors), the earlier one on a tie, else the wolf.
int boss_kind(int depth);

// Why the configuration's floor population cannot be used ("" when it can): a density span of 0
// or less, more enemies than a floor's mask holds, or a fewest above the most.
std::string config_problem(const VlGlobalConfig& cfg);

}  // namespace vellmar::Encounters
