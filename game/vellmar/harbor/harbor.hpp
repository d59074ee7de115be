// Harbor: the merchant ships' schedule and river routes, their sailing, mooring and leaving, the
// primary dock's water, and the saved fleet's checks and conversion on load.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/generated/code/vl_forward.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
}  // namespace vellmar

namespace vellmar::Harbor {

// Dawn and the harbour's closing time as fractions of the day. Until init() runs they hold 6/24
// and 22/24.
extern const double& DAWN;
extern const double& CLOSE;
// The ships' schedule: the first ship day and the days between ship days (1 and 1 until init()).
extern const std::int64_t& WATER_FIRST;
extern const std::int64_t& WATER_INTERVAL;
// The travellers who come overland to the inn (4 and 4 until init()); the ships never read it.
extern const std::int64_t& LAND_FIRST;
extern const std::int64_t& LAND_INTERVAL;
// Path points a ship covers in a second (2.1 until init()).
extern const double& SAIL_SPEED;
// Reads the calendar's dawn hour, `harbor_close_hour`, the two schedules (`water_first_day`,
// `water_interval_days`, `land_first_day`, `land_interval_days`; an interval below 1 counts as 1)
// and `sail_speed` from the global record (ConfigDB::cfg() by default). Village::init() runs it.
void init();
void init(const VlGlobalConfig& cfg);
// Back to the values in force before init() (tests).
void reset();

// Points of river a ship sails beyond the grid's edge, up- and downstream.
inline constexpr int SCENIC_REACH = 26;
// The order in which every river search visits a cell's neighbours: +x, +y, -y, -x.
inline constexpr std::array<Cell, 4> DIRECTIONS = {{{1, 0}, {0, 1}, {0, -1}, {-1, 0}}};
// The water side of a dock by its turn: 0 +y, 1 +x, 2 -y, 3 -x.
inline constexpr std::array<Cell, 4> FRONT = {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
// How fast a ship turns toward its heading, in radians a second.
inline constexpr double TURN_RATE = 3.4;

// The first visit day on or after `day` of a schedule that starts on `first` and comes back
// every `interval` days (an interval below 1 counts as 1); days before the first give the first.
std::int64_t next_visit(std::int64_t day, std::int64_t first, std::int64_t interval);
// A merchant ship comes on the day: the first water day and every water interval after it.
bool ship_day(std::int64_t day);

// The water cells a breadth-first search over the grid reaches from a start, stepping in the
// order of DIRECTIONS: each with the cell it was first reached from, in the order reached.
struct RiverRoutes {
  static constexpr int UNREACHED = -2;
  std::vector<int> order;                  // reached cells, the start first
  std::array<int, Land::CELL_COUNT> from;  // the cell each was reached from; -1 for the start

  bool empty() const { return order.empty(); }
  bool reached(int cell) const;
  // The cells from the start to `cell`, both included; empty when it was not reached.
  std::vector<int> chain(int cell) const;
};
// Empty when the start is not water now (a bridge over the water does not stop a ship).
RiverRoutes river_routes(const Land& land, int start = Land::SOURCE);
// The river beyond the grid from `start` in `direction` (-1 upstream toward -y, +1 downstream):
// SCENIC_REACH tries, each one row further at the offsets 0, +1 and -1 in x, stepping to the
// first whose generated ground is water; a try that finds none adds nothing.
std::vector<Cell> outer_reach(Cell start, int direction);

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

// Sends a ship down the river to the primary dock: none when one was sent today, there is no
// primary dock, a ship is on the river, the dock has no berth or the river does not reach it.
// The ship starts upstream beyond the grid and follows the river's first route to the berth;
// "DOCK_INBOUND" is logged. True when a ship was sent.
bool arrival(Village& village);
// One step of the harbour: during harbour hours, with a primary dock, no ship sent today and the
// river empty, an arrival is tried once a day and again after every change of the land (on ship
// days only); then every ship sails.
void advance(Village& village, double seconds);
// Every ship of the fleet, in order, for one step: a moored ship turns outbound once its day or
// the harbour's hours are over, a waiting ship counts down its delay, a passage is checked after
// a change of the land, and a free ship moves along its path and turns toward its heading. At the
// path's end an inbound ship moors and an outbound ship leaves the fleet.
void sail(Village& village, double seconds);
// Checks the ship's way ahead against the land and takes the land's revision. A path that still
// leads somewhere (inbound, or outbound past the grid's last row) and crosses only water stays;
// otherwise the ship is held and, from a water cell of the grid, re-routed: inbound to its
// mooring, outbound to the first cell of the last row with the whole reach downstream beyond it.
// A new path starts at the ship's exact place. A moored ship has no way ahead: it is never held,
// and is checked again once it leaves.
void refresh_passage(Village& village, ShipRecord& ship);
// A ship is on the river or moored: the fleet is not empty.
bool ships_active(const Village& village);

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
