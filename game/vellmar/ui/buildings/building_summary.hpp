// The short texts and badges the building window, the register and the side panel show for one
// building: its summary paragraph, its staff badges, a kitchen's figures, why an armory's device
// platform is or is not being built, and the goods on their way to it.
#pragma once

#include <cstdint>
#include <string>

#include "game/vellmar/data/records.hpp"

namespace engine::ui {
class Control;
}

namespace vellmar {
class Village;
}

namespace vellmar::BuildingSummary {

// The building's summary, perhaps of several lines, "" when there is nothing to say. A kitchen's
// missing settings are filled with their defaults first (the one change it makes).
std::string summary_for(Village& village, int site, BuildingRecord& record);

// Two pills on `parent`: the posts filled of the building's places (night with a worker, amber
// without), then working (jade) or paused (muted).
void staff_badges(engine::ui::Control* parent, Village& village, int site,
                  const BuildingRecord& record);

// A canteen's or restaurant's figures, after filling its missing settings with their defaults:
// {"seats", "diners", "count" (ready meals), "limit" (a text), "mode" (a text)}.
engine::Value canteen_stats(Village& village, int site, BuildingRecord& record);

// Why the armory's device platform is or is not being built right now.
std::string platform_status(Village& village, int site);

// The goods lying on the ground on their way to the site, "name ×units" per item in the order the
// items first occur, joined by ideographic spaces; "" when none.
std::string pending_stock(const Village& village, int site);

}  // namespace vellmar::BuildingSummary
