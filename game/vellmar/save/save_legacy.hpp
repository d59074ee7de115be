// Conversions and relaxed rules of village sections older than the current format.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/value.hpp"

// Each function acts in place on the decoder's data object (or one record in it) and answers
// false when the older section is invalid data. They run only for the versions named.
namespace vellmar::SaveLegacy {

// The land's cell count of a version: 208 (1), 512 (2), else the whole grid.
int ground_size(std::int64_t version);
// Versions 1 and 2: the stored ground and cell arrays bounded by the old size, then the ground
// extended with the generated ground of the rest of the map.
bool extend_small_ground(engine::Value& data, std::int64_t version);
// Version 3: the two cells that became river, when nothing stands on them.
void flood_version3_cells(engine::Value& data);

// Below 44: tool data left on goods of other items.
void repair_legacy_cargo(engine::Value& data);
// Below 16: the retired crop ids, throughout the data.
void migrate_crops(engine::Value& data);
// Below 16: manor grids made for the smaller rooms grow by four rows.
void grow_manor_grids(engine::Value& data);
// Below 15: multi-cell pieces laid again one per cell (shapes of before 8 below `old_below`).
bool convert_old_boards(engine::Value& data, std::int64_t version);
// Below 27: the goods rules of a building of that era (grid sizes, stock counts, chests).
bool legacy_goods_ok(const engine::Value& house, std::string_view kind, std::int64_t level,
                     std::int64_t version);
// The stack limit of a ground pile in a section of that version.
int pile_limit(std::string_view item, std::int64_t version);
// Farms: ruined ones restored below 45, rice below 14, the watered level below 25.
void restore_legacy_farm(engine::Value& farm, std::int64_t version);

// Player record: flags, nodes, and every relaxed player rule of the version.
void backfill_player_flags(engine::Value& player, std::int64_t version);
void move_legacy_node(engine::Value& player);
void drop_survey_floors(engine::Value& data);
bool relax_old_player(engine::Value& data, std::int64_t version);
// Versions 9 to 35: the deepest mine survey becomes the player's; mines keep none.
bool move_mine_surveys(engine::Value& data);

// Below 16: the in-village raid is stopped and rescheduled as a coast defence.
void clear_older_raid(engine::Value& data);
// The defence record before the checks: defaults below 46, the six-row board at 16.
bool convert_legacy_defense(engine::Value& player, std::int64_t version);
// The fresh player's defence record (the state a new village starts with).
engine::Value fresh_defense();

}  // namespace vellmar::SaveLegacy
