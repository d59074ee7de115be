// Residents as people: recruitment, finding and counting them, errands, staff capacity, the first
// household, talking distance, gear, and the one road builder on the manor's wage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Residents {

// Farthest straight distance, and longest dry-foot route in cells, at which the player talks.
inline constexpr double TALK_DISTANCE = 1.8;
inline constexpr std::size_t TALK_ROUTE_CELLS = 4;

// A newcomer with id `id` standing at the site: a fresh name, the trait at id modulo the
// configured traits, friends with the last resident, and a home (the given one when 0 or more).
void recruit_person(Village& village, std::int64_t id, int site, int home = -1);
// Residents whose "home_site" / "contract" is the site, and whose "job" is the order's id.
std::vector<const ResidentRecord*> residents(const Village& village, int site);
std::vector<const ResidentRecord*> assigned_workers(const Village& village, int site);
std::vector<const ResidentRecord*> project_workers(const Village& village,
                                                   const OrderRecord& order);
// The first resident with the id and hp above 0, or nullptr.
ResidentRecord* find_resident(Village& village, std::int64_t id);
const ResidentRecord* find_resident(const Village& village, std::int64_t id);
// A freight cart's load at a level (clamped to 1..3): 4, 6 or 8.
int freight_load(std::int64_t level);
// Contract places of the building at the site: a freight yard's level, 1 for a kind with a
// wage, else 0.
int job_capacity(const Village& village, int site);
// Builders allowed on an order: at most 3, its free side cells and its cell count.
int project_capacity(const Village& village, const OrderRecord& order);

// Errands for wood or rock. The depot is the first warehouse, then small chest, in site order,
// with room for one unit and a dry-foot route from the resident; -1 when none.
int short_gather_depot(Village& village, const ResidentRecord& resident, std::string_view item);
// The refusal key of an errand ("SHORT_GATHER_BUSY", "_POLICY", "_STORAGE") or "".
std::string short_gather_error(Village& village, const ResidentRecord* resident,
                               std::string_view item);
// Sends the living resident on an errand; false, and nothing changes, on a refusal.
bool start_short_gather(Village& village, std::int64_t id, std::string_view item);

// The player stands close enough to the resident to talk.
bool can_talk(Village& village, const ResidentRecord& resident);
// Hands a weapon, hat, body piece or a gear kit ("gear") from the bag to a resident. Answers
// the translated message; a refusal changes nothing.
std::string gift_equipment(Village& village, std::int64_t id, std::string_view item,
                           int piece_id = -1);
// Takes the hat off the player (the player's id) or a resident into the bag.
std::string take_off_headwear(Village& village, std::int64_t id);
// hp at least 30, grown up, a weapon in hand and guard work allowed.
bool can_defend(const Village& village, const ResidentRecord& resident);

// The road builder: one resident at a time builds road orders on the manor's wage.
bool road_builder_available(const Village& village, const ResidentRecord& resident);
bool commission_road(Village& village, OrderRecord& order, ResidentRecord& resident);
// Ends the commission of the order's road builder: pay settled, contract and job ended, idle.
void release_road_builder(Village& village, OrderRecord& order);

// The opening's first household may be settled now.
bool first_household_available(const Village& village);

}  // namespace vellmar::Residents
