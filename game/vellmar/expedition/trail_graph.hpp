// The day's route graph up the mountain: each floor a row of one to four lanes, each lane a room
// (the kind of floor found there) linked to lanes of the floor above. It is rebuilt from the day
// record on every query; the player's path through it is the record's routes, reached and stops.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace vellmar::TrailGraph {

inline constexpr int SUMMIT = 120;
// The format of the route keys this version writes.
inline constexpr int VERSION = 2;
// The room pool, and the three basic rooms (the rooms right after a station, and the rooms of
// older records' chapters). Floor 1's lane holds "start" and a station's lane "lift".
inline constexpr std::array<std::string_view, 5> ROOMS = {"ore", "forest", "supply", "coins",
                                                          "hunt"};
inline constexpr std::array<std::string_view, 3> ORIGINAL = {"ore", "forest", "supply"};

// TrailNodeRecord, one lane of a shown row: "lane", "key" (the room shown, "" when hidden),
// "visited" (the lane taken on a floor visited today), "current" (that lane on the floor the
// player stands on), "selectable" (it may be chosen now) and "links" (lanes of the floor above).
using TrailNodeRecord = engine::Value;
// TrailRowRecord, one floor of a map: "depth" and "nodes" (its lanes in order).
using TrailRowRecord = engine::Value;

// Floor 1, or a multiple of 5 up to the summit.
bool station(int depth);
// The record has a departure and the floor lies between it and the farthest floor reached.
bool visited(const engine::Value& data, int depth);
// The floor's room: the route chosen at the gate below, else (for a floor visited today) the
// room older records gave it; "" for a floor below the departure, above the summit or unknown.
std::string room(const engine::Value& data, int depth);
// The rooms that may be chosen at the floor's exit: the locked route once chosen, else the
// rooms of the lanes above that the floor's lane links to, in link order.
std::vector<std::string> options(const engine::Value& data, int depth);
// The rows from the larger of the departure (1 without one) and `first` to the smaller of the
// summit and `last`, as seen from the floor `current`.
std::vector<TrailRowRecord> map_rows(const engine::Value& data, int current, int first, int last);
// Records arrival at a floor: a floor visited today answers true; otherwise only the floor above
// the farthest one reached, through a route chosen there.
bool arrive(engine::Value& data, int depth);
// Records the route chosen at an open gate; a floor keeps its first choice.
bool choose(engine::Value& data, int depth, std::string_view route);
// Brings a record written before the graph (no "trail_version") to the current format.
void migrate(engine::Value& data, std::int64_t seed_id);
// The check of the route keys.
bool valid(const engine::Value& data);

// The rooms of a floor's lanes, in lane order, and the lanes of the floor above that a lane
// links to (for maps and checks that need the whole graph).
std::vector<std::string> _row(const engine::Value& data, int depth);
std::vector<int> _links(const engine::Value& data, int depth, int lane);

}  // namespace vellmar::TrailGraph
