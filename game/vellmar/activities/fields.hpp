// Managed fields as the rest of the village calls them: seed trips, groups and field workers.
#pragma once

#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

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
// A field about to go: farmers' actions cancelled, seeds returned, a ripe crop harvested.
void before_remove(Village& village, int site);
// The field belongs to a managed group; `plots` is the group's size.
bool managed(const Village& village, int site, int* plots = nullptr);
// A farm in a managed group whose post is its anchor lot's: nobody signs for the lot itself.
bool post_taken(const Village& village, int site);
// A resident leaving the village: the seeds reserved for its field go back.
void resident_leaving(Village& village, ResidentRecord& person);
}  // namespace vellmar::Fields
