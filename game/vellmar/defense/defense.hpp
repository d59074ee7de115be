// Defense: the player's defence record, the check of a saved raid outcome and its news text.
#pragma once

#include <cstdint>
#include <string>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Defense {

// The defence record in the player record under "defense", created on first use.
engine::Value& state(Village& village);
// Whether a saved raid outcome is sound for a gate of `capacity` hit points.
bool valid_report(const engine::Value& outcome, std::int64_t capacity);
// The news text of a raid outcome and the labels of the injured.
std::string summary(const engine::Value& outcome, const engine::Value& injured);

}  // namespace vellmar::Defense

namespace vellmar::Defense {
// Pay settled, work cancelled, hp 1, recovery until the day after next (the next day with a
// clinic), mood - 12.
void wound(Village& village, ResidentRecord& resident);
// Sets up the raid board of the announced raid.
void prepare(Village& village);
// The bar of the player's work on the defence platform, empty when none runs.
engine::Value platform_progress(const Village& village);
// The site of the armory platform being built, -1 when none.
int expansion_site(Village& village);
// The guard posted at the site leaves guard duty.
void release_guard(Village& village, ResidentRecord& resident);
}  // namespace vellmar::Defense

namespace vellmar::Militia {
bool duty(Village& village, ResidentRecord& resident, double seconds);
// A name for a newcomer: the first configured local name no resident uses, starting at the id
// modulo their number; then "阿" and the first free number from the id up.
std::string new_name(const Village& village, std::int64_t id);
// The defence roster forgets the resident.
void forget(Village& village, std::int64_t id);
}  // namespace vellmar::Militia
