// Defense: the player's defence record, its unit tables, the fort and its device platforms, the
// militia roster, the check of a saved record and of a raid outcome, and its news text.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/generated/code/vl_defense_unit.hpp"

namespace vellmar {
class Village;

// A raid alarm is due (today past the due day, or the due day from its due_clock on) and no raid
// board is open.
bool can_answer_alarm(const Village& village);
}  // namespace vellmar

namespace vellmar::Defense {

// The DefenseRecord: "due", "due_clock"?, "fort_level", "roster", "positions", "slots",
// "spares", "match", "last_report", "pending_report"?, "expansion"? {"site", "remaining"}.
using DefenseRecord = engine::Value;

inline constexpr std::int64_t MAX_FORT_LEVEL = 3;
inline constexpr std::size_t MAX_PLATFORMS = 3;
inline constexpr std::size_t ROSTER_LIMIT = 10;
// Remembered deployment cells lie on the board's two front rows of eight.
inline constexpr std::int64_t POSITION_CELLS = 16;
// The board column of platforms 0, 1 and 2.
inline constexpr std::array<double, 3> DEVICE_X = {0.7, 6.45, -1.05};
// In force while the unit table has no role row, and before the configuration is read.
inline constexpr std::int64_t FALLBACK_ALLY_BASE_HP = 45;
inline constexpr std::int64_t FALLBACK_ALLY_ARMOR_HP = 12;
inline constexpr std::int64_t FALLBACK_GATE_HP = 100;

// The tables of the unit table, rebuilt from the configuration (they fill themselves on first use
// otherwise). Devices by ascending sort order: a device's index is its tier.
void init_tables();
const std::vector<std::string>& DEVICES();
const std::map<std::string, VlDefenseUnit, std::less<>>& DEVICE_ROWS();
const std::vector<std::int64_t>& DEVICE_DAMAGE();
const std::vector<std::int64_t>& DEVICE_SPLASH();
// At least 1: a device fires on turns divisible by it.
const std::vector<std::int64_t>& DEVICE_INTERVAL();
// Role 0 a blade fighter, 1 a banner bearer, 2 an archer.
const std::vector<VlDefenseUnit>& ROLES();
const std::vector<std::int64_t>& POWER();
const std::vector<std::int64_t>& ROLE_REACH();
std::int64_t ALLY_BASE_HP();
std::int64_t ALLY_ARMOR_HP();
std::int64_t GATE_HP();
bool is_device(std::string_view item);

// The defence record in the player record under "defense", created on first use.
DefenseRecord& state(Village& village);
// A news entry holding a battle's outcome ("battle", "injured"): its check and its text.
bool battle_news_valid(const NewsRecord& entry);
std::string battle_news_body(const NewsRecord& entry);
// A raid board is open.
bool match_running(const Village& village);
// A number of at least 0 without a fractional part.
bool whole(const engine::Value& value);

// Gate hit points at a fort level.
std::int64_t gate_capacity(std::int64_t level);
// {"copper", "wood", "rock"} of going from `level` to the next; empty at the top level, below
// level 1, or when the configured cost lists stop short.
engine::Value fort_upgrade_quote(std::int64_t level);
// The land cell the fort's costs are paid from: column 4 of the last row.
int fort_origin(const Village& village);
// Raises the fort one level when the panel showed `expected_level`, paid from the cash, the
// player's goods and the stores reachable from the fort.
Result upgrade_fort(Village& village, std::int64_t expected_level);
// The price of platform number `tier` (2 or 3); empty otherwise.
engine::Value platform_quote(std::int64_t tier);
// Pays for and opens the building of platform `tier` at the armory of the site.
Result start_platform(Village& village, int site, std::int64_t tier);
// The bar of the player's work on the platform under construction: {"cell", "ratio", "kind"},
// empty while the player is not at work on it.
engine::Value platform_progress(Village& village);
// The site of the armory platform being built, -1 when none.
int expansion_site(Village& village);
// Fits `device` ("" empties it) on platform `index` of the armory at the site, from and to the
// armory's stock and the player's bag. False, and nothing changed, when refused.
bool fit_armory_device(Village& village, int site, int index, std::string_view device);

// The resident may fight or serve: grown, not recovering, hit points above 0.
bool eligible(const Village& village, const ResidentRecord& person);
// Enlists or discharges the resident (a guard is released first). Nothing while a raid runs.
void toggle(Village& village, ResidentRecord& person);

// The check of a saved defence record with a board of `rows` rows. A board is only ever made
// for an announced raid, so one with no raid due is refused.
bool valid_snapshot(const engine::Value& value, std::int64_t rows);
// Whether a saved raid outcome is sound for a gate of `capacity` hit points.
bool valid_report(const engine::Value& outcome, std::int64_t capacity);
// The news text of a raid outcome and the labels of the injured.
std::string summary(const engine::Value& outcome, const engine::Value& injured);

// Pay settled, work cancelled, hp 1, recovery until the day after next (the next day with a
// clinic), mood - 12 (not below 0), status "RESIDENT_RECOVERING".
void wound(Village& village, ResidentRecord& resident);

// The injury of a defender or of a resident wounded in a breach -> its report label, in the
// order the report groups them.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> INJURY_LABELS = {{
    {"serious", "BATTLE_REPORT_SERIOUS"},
    {"light", "BATTLE_REPORT_LIGHT"},
    {"safe", "BATTLE_REPORT_SAFE"},
}};

// The BattleOutcomeRecord ("pending_report", and the "battle" of a battle news entry): "won",
// "wave", "gate", "gate_max", "coins" (negative when lost), "people" (id text -> injury),
// "sites" [{"site", "kind", "loot"}], "rewards" (item -> count).
using BattleOutcomeRecord = engine::Value;

// Settles a fought raid (board phase "report"): wounds, the reward or the breach's losses, the
// raid counted, the next alarm, the outcome kept and logged, the board cleared. Answers the
// battle's news text; "" and nothing changed when no fought board waits.
std::string settle(Village& village);

}  // namespace vellmar::Defense
