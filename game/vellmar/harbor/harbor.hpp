// Harbor: the primary dock's water, the ships' path geometry, mooring, and the saved fleet's
// checks and conversion on load.
#pragma once

#include <cstdint>

#include "game/vellmar/generated/code/vl_forward.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Land;
class Village;
}  // namespace vellmar

namespace vellmar::Harbor {

// Dawn and the harbour's closing time as fractions of the day. Until init() runs they hold 6/24
// and 22/24.
extern const double& DAWN;
extern const double& CLOSE;
// Reads the calendar's dawn hour and `harbor_close_hour` from the global record
// (ConfigDB::cfg() by default). Village::init() runs it.
void init();
void init(const VlGlobalConfig& cfg);
// Back to the values in force before init() (tests).
void reset();

// The facing 0 to 3 (front toward +y, +x, -y, -x) of a dock at the site: the first facing whose
// second lot cell (+x for 0 and 2, +y for 1 and 3) is dry land on the map while the dock's cell
// or that second cell fronts flowing water not under a bridge; 0 when none.
int dock_turn(const Land& land, int site);

// A flowing-water cell not under a bridge before the dock at the site, else beside any of its
// cells; -1 when none.
int berth(const Village& village, int site);

// The point of the ship's "path" at `distance` (in path points): a uniform Catmull-Rom spline
// through the points, the last point at or past its end; (0, 0) for an empty path.
MapPoint position_at(const ShipRecord& ship, double distance);
// The direction of travel at `distance`, unnormalised: the position 0.01 ahead minus the
// position 0.01 behind, both kept on the path.
MapPoint position_tangent(const ShipRecord& ship, double distance);

// A merchant ship of the fleet lies moored at the primary dock today before closing time (as
// `moored` tells) and the dock's arrival story is not pending: the dock merchant stands at her
// stall.
bool merchant_at_dock(const Village& village);
// The ship lies moored at its berth today: phase "moored", before the harbour closes, on its
// voyage of today, its dock with a berth and its mooring cell water.
bool moored(const Village& village, const ShipRecord& ship);

// Moors a ship of the fleet that is not moored yet: phase "moored" at its path's last point,
// the dock consignment settled, "DOCK_SHIP_ARRIVED" logged and `ship_moored` emitted. `ship`
// must be an element of village.fleet.
void complete_arrival(Village& village, ShipRecord& ship);

// An old cargo hold of exactly w by h cells: a valid grid of at most 8 pieces, each of a priced
// item and one unit.
bool valid_legacy_hold(const engine::Value& hold, int w, int h);
// Whether the saved "fleet" of the save data (absent: empty) is acceptable for that version.
bool valid_save(const engine::Value& data, std::int64_t version = 45);

// Installs "primary_dock" (absent: 114), "merchant_day" and "fleet" from the save data into the
// village and brings them to the current form: ships lose their cargo holds, ships without a
// phase get one from the time of day, and every ship is checked afresh at its first step. A save
// without "primary_dock" also moves docks that have no water to the nearest bank. Run after the
// land, the houses and the orders are installed; moves the fleet out of `data`.
void restore(Village& village, engine::Value& data);
// The nearest cell (squared distance, the earlier cell on a tie) where a dock would have a berth
// and its whole lot lies on the map, on dry ground, off walls, buildings and orders; -1 when none.
int nearest_bank(const Village& village, int site);
// Removes the dock record's skiff keys; a skiff of today, with the river empty during harbour
// hours and a berth at the primary dock, becomes a ship moored there at once.
void restore_story_mooring(Village& village, BuildingRecord& dock);

}  // namespace vellmar::Harbor

namespace vellmar {
class Village;
}

namespace vellmar::Harbor {
void advance(Village& village, double seconds);
// A ship is under way or moored.
bool ships_active(const Village& village);
}  // namespace vellmar::Harbor
