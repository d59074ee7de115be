// The mountain's day record in the player record: today's departure, floors reached and won,
// routes, boons, progress bits, dug cells, broken boulders and drops on the ground, with the two
// values that outlast the day (the deepest floor ever reached and the landscape seed).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/activities/mining.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Mining {

// RangeSurveyRecord, `range_survey` of the player record. Every number is whole (a save may bring
// it back as a whole real); floors are keyed by their decimal text ("7", "120"):
//   "day", "deepest" (1 to 120), "landscape_seed", "layout_seed", "trail_version" (1 or 2),
//   "floors" (floor -> mask of the bits below), "routes" (floor -> {"route"}), "gates"
//   (floor -> true), "departure", "reached", "stops" (station -> true), "victories"
//   (floor -> true), "boons" (floor -> boon key), "digs" ("floor/x/y" -> truth: true once
//   nothing is left to pick up), "boulders" ("floor/x/y" -> the drop {"item", "x", "z"}, empty
//   once taken), "loot" ("floor/slot" or "floor/ore_slot" -> the drop still on the ground), and
//   from older versions "legacy_map", "legacy_caches" (floor -> mask of supply containers),
//   "legacy_routes" (station -> {"route", "event"}), "legacy_first", "legacy_last".
using RangeSurveyRecord = engine::Value;

inline constexpr int FLOOR_COUNT = 120;
// Bits of a floor's mask: lodes 0-11, enemy slots 0-7 at 12-19, containers broken at 20-26 and
// emptied at 27-33, enemy slots 8-22 at 34-48, forage finds 0-2 at 49-51.
inline constexpr int ORE_COUNT = 12;
inline constexpr int LEGACY_ANIMALS = 8;
inline constexpr int CONTAINER_BIT = ORE_COUNT + LEGACY_ANIMALS;
inline constexpr int COLLECTED_BIT = CONTAINER_BIT + 7;
inline constexpr int FORAGE_BIT = 49;
inline constexpr int MAX_ANIMALS = 23;
// The boss of an infested floor always takes this enemy slot.
inline constexpr int BOSS_SLOT = 10;
// The supply containers 3 and 5 (one at each alcove).
inline constexpr std::int64_t SUPPLY_SLOTS = (1 << 3) | (1 << 5);
inline constexpr int MASK_BITS = 52;

// Today's record, stored in the player record (changes to it are changes to the save): made at
// the first access of a game, replaced by a fresh one at the first access of another day (which
// keeps "deepest" and "landscape_seed"), and brought up to the current format when an older
// version wrote it.
RangeSurveyRecord& survey(Village& sim);

// Whether bit `id` of today's mask of the floor is set; mark sets it.
bool cleared(Village& sim, int depth, int id);
void mark(Village& sim, int depth, int id);
// The mask bit of an enemy slot 0-22 (-1 outside).
int enemy_bit(int slot);

// A floor counts as won when it is no camp floor, its gate is open and the first
// range_enemy_min ordinary enemies (and on an infested floor the boss) are down.
bool _victory_evidence(const RangeSurveyRecord& data, int depth);

// Whether a stored record may be installed: keys, types, ranges and the rules that always hold
// (emptied containers were broken, drops lie only where their lode or enemy is down, floors lie
// from 1 to "deepest", won floors have their gate and their evidence, boons lie on won floors).
bool valid_survey(const engine::Value& data);

// The items an enemy or a lode may leave on the ground ("loot"); each of the four ores (ORES, the
// lodes' and ore drops' kinds) must be one of them, or a lode's drop would make the save
// unreadable.
bool loot_item(std::string_view item);

}  // namespace vellmar::Mining
