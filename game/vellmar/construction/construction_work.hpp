// Construction work: builders choosing and working orders, adding work and completing orders.
#pragma once

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/village/cancel_work.hpp"

namespace vellmar {
class Village;

// One step of a builder: its own order (its job, or the road it was commissioned for), else the
// best ranked order it can work; walks to the order's edge and works there. True when the step
// went to construction, false when there is nothing for it to build.
bool build(Village& village, ResidentRecord& resident, double seconds);
// Adds seconds of work done from the staging tile: blocks the lot at the first work, announces
// a beat per whole second crossed, and completes the order when the work is done. The order must
// be an element of the village's orders; a completed order leaves them, so the caller must not
// use the reference afterwards.
void advance_project(Village& village, OrderRecord& order, int staging, double seconds);
// The tile beside the order the resident should build from, or -1.
int edge_site(Village& village, const ResidentRecord& resident, const OrderRecord& order);
// The cell of a road order nearest the point; the anchor for every other kind.
int project_contact(const OrderRecord& order, MapPoint point);

}  // namespace vellmar
