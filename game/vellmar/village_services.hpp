// Rules of other village modules that the fixed step and the night call, by their final names.
// Modules not yet written answer with the behaviour of "nothing to do" (see village_services.cpp);
// the module that brings a rule moves its declaration into its own header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/map_geometry.hpp"
#include "game/vellmar/records.hpp"
#include "game/vellmar/result.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Defense {
// Pay settled, work cancelled, hp 1, recovery until the day after next (the next day with a
// clinic), mood - 12.
void wound(Village& village, ResidentRecord& resident);
// Sets up the raid board of the announced raid.
void prepare(Village& village);
// The bar of the player's work on the defence platform, empty when none runs.
engine::Value platform_progress(const Village& village);
}  // namespace vellmar::Defense

namespace vellmar::Militia {
bool duty(Village& village, ResidentRecord& resident, double seconds);
// A name for a newcomer: the first configured local name no resident uses, starting at the id
// modulo their number; then "阿" and the first free number from the id up.
std::string new_name(const Village& village, std::int64_t id);
// The defence roster forgets the resident.
void forget(Village& village, std::int64_t id);
}  // namespace vellmar::Militia

namespace vellmar::Skills {
// The player's career bonus of a skill in a category (0 effort, 1 sales); 0 without a career.
double bonus(const PlayerRecord& player, std::string_view skill, int category);
// The skill that sells the item: "farm", "fish", "wood", "stone", "craft" or "".
std::string sale_skill(const Village& village, std::string_view item);
}  // namespace vellmar::Skills

namespace vellmar::Mining {
bool shift(Village& village, ResidentRecord& resident, double seconds);
int site_for(const Village& village, const ResidentRecord& resident);
void dawn(Village& village);
// A leaving miner's pick goes back to the mine.
void return_pick(Village& village, ResidentRecord& resident);
}  // namespace vellmar::Mining

namespace vellmar::Homestead {
void advance_waterworks(Village& village, double seconds, bool live);
bool irrigated(const Village& village, int site);
}  // namespace vellmar::Homestead

namespace vellmar::Harbor {
void advance(Village& village, double seconds);
// A ship is under way or moored.
bool ships_active(const Village& village);
}  // namespace vellmar::Harbor

namespace vellmar::Inn {
void advance(Village& village, double seconds);
void clear(Village& village);
}  // namespace vellmar::Inn

namespace vellmar::TownVisits {
void advance(Village& village, double seconds);
void close_day(Village& village);
void plan(Village& village);
}  // namespace vellmar::TownVisits

namespace vellmar::Quests {
// The quest book's counters and letters live in quests.hpp.
void dawn(Village& village);
}  // namespace vellmar::Quests

namespace vellmar::Fields {
// Returns a managed field's pending seed trip.
void return_seed(Village& village, int site);
// The seeds reserved for the field go back.
void release_seeds(Village& village, int site);
// The anchor lot of the managed field group the site belongs to, -1 when none.
int managed_anchor(const Village& village, int site);
// The managed-field step of a field worker (it pays the shift itself).
bool managed_work(Village& village, ResidentRecord& resident, double seconds);
// Sows the crop on the bare field.
void sow(Village& village, int site, std::string_view crop);
}  // namespace vellmar::Fields

namespace vellmar::Deposits {
// Answers of the deposit work for a station: no deposit can be reached, walking or working, the
// deposit worked is exhausted or no longer open.
inline constexpr int NONE = 0;
inline constexpr int WORKING = 1;
inline constexpr int DONE = 2;
// Deposit work for a station.
int gather_deposit_for_station(Village& village, ResidentRecord& resident, int station,
                               double seconds);
}  // namespace vellmar::Deposits

namespace vellmar::Construction {
// Cancels the resident's work; carried goods are dropped where it stands.
void cancel_work(Village& village, ResidentRecord& resident);
}  // namespace vellmar::Construction
