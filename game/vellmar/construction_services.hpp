// Rules of other village modules that construction calls, by their final names. Small rules are
// written out here; the rules of modules not yet written answer "nothing to do" (see
// construction_services.cpp). The module that brings a rule moves its declaration into its own
// header.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/vellmar/economy.hpp"
#include "game/vellmar/harbor.hpp"
#include "game/vellmar/records.hpp"
#include "game/vellmar/residents.hpp"
#include "game/vellmar/village_services.hpp"
#include "game/vellmar/wages.hpp"
#include "game/vellmar/work_stances.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Economy {
// The materials of one batch of the item made at a building of the kind: the canteen menu's for
// canteens and restaurants, else the kind's recipe.
std::map<std::string, int> batch_materials(const Village& village, std::string_view kind,
                                           std::string_view item);
}  // namespace vellmar::Economy

namespace vellmar::Quests {
bool story_seen(const Village& village, std::string_view id);
void mark_story_seen(Village& village, std::string_view id);
// A letter with the id is in the quest mail.
bool has_mail(const Village& village, std::string_view id);
}  // namespace vellmar::Quests

namespace vellmar::Hunter {
bool unlocked(const Village& village);
}

namespace vellmar::Homestead {
// A water machine at the site has flowing water on its intake side; any other site has flowing
// water beside it.
bool water_access(const Village& village, int site);
}  // namespace vellmar::Homestead

namespace vellmar::Fields {
// A field about to go: farmers' actions cancelled, seeds returned, a ripe crop harvested.
void before_remove(Village& village, int site);
// The field belongs to a managed group; `plots` is the group's size.
bool managed(const Village& village, int site, int* plots = nullptr);
}  // namespace vellmar::Fields

namespace vellmar::Visits {
// The player's table order is held (its dish put aside) for this town guest's booked dish today
// at the restaurant on the site.
bool held_for(const Village& village, std::string_view guest, int site, std::string_view dish);
// The player's pending dish booking at the site is settled as failed.
void settle_table_order(Village& village, int site);
// The town visitors' bookings at a restaurant follow it to a new site.
void move_bookings(Village& village, int from_site, int to_site);
}  // namespace vellmar::Visits

namespace vellmar::Canteen {
// The resident stops dining at the site.
void stop_dining(Village& village, ResidentRecord& resident, int site);
}  // namespace vellmar::Canteen

namespace vellmar::Defense {
// The site of the armory platform being built, -1 when none.
int expansion_site(Village& village);
// The guard posted at the site leaves guard duty.
void release_guard(Village& village, ResidentRecord& resident);
}  // namespace vellmar::Defense
