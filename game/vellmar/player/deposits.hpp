// Natural deposits of the map that residents and the player work: strokes, stumps and yields.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// The player's "nodes" hold the strokes left on each worked spot (tile as decimal text): missing
// is untouched (the kind's full yield), 0 on a tree or bamboo is a stump, -1 a dug-out stump.

// The village's deposit tiles by task: "timber" (trees and bamboo) and "quarry" (outcrops), in
// tile order, giant spots left out. Built on first use; the land's spot kinds never change.
const std::map<std::string, std::vector<int>, std::less<>>& deposits(Village& village);
// The tile is on the grid, grass, not a wall, bridge or blocked cell, and no building covers it.
bool deposit_ground(const Village& village, int tile);
// deposit_ground, the tile has a spot, and it has strokes left.
bool deposit_open(const Village& village, int tile);
// A felled tree or bamboo whose stump has not been dug out, on deposit ground.
bool is_stump(const Village& village, int tile);
// Digs out a stump: one wood is dropped on the tile bound for the dock (the manor without one).
void clear_stump(Village& village, int tile);
// One stroke of the given power on the spot; the strokes left, or -1 when it cannot be worked.
// The last stroke yields: to the carrier as cargo for the station when it carries nothing, else
// on the ground at drop_cell bound for the station (the dock without one). Personal strokes add
// the wood skill's bonus to wood and count toward "fresh_" quests.
int work_deposit(Village& village, int tile, int drop_cell, bool personal = false, int power = 1,
                 ResidentRecord* carrier = nullptr, int station = -1, int bonus = 0);
// The cell beside the spot from which it is worked, nearest to start among those reachable on
// dry foot; -1 when none.
int deposit_approach(Village& village, int start, int tile);
// One step of a resident's deposit work of the task ("timber" or "quarry") for the building at
// site: 0 nothing to do, 1 working or walking, 2 the spot was exhausted and its yield loaded.
int gather_deposit_for_station(Village& village, ResidentRecord& resident, double seconds,
                               std::string_view task, int site, bool mastered = false);

}  // namespace vellmar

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
