// Station tiles: where a worker stands to work a building, and the tile a walker goes to for it.
#pragma once

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Economy {
// Open on the footpath graph; with `require_firm`, also clear of the bank's slope.
bool _dry_walkable(const Village& village, int tile, bool require_firm = false);
// The tile a worker stands on to work the building at the site.
int station(const Village& village, int site);
// The person stands within 0.92 cells of the station tile (or another dry door) and can walk
// there without wading.
bool near(Village& village, const ResidentRecord& person, int site);
}  // namespace vellmar::Economy

namespace vellmar::Supply {
// The tile a walker from `origin` goes to for work at or goods from the site; -1 for no route.
int work_tile(Village& village, int site, int origin);
}  // namespace vellmar::Supply
