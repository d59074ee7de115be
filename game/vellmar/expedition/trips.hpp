// The trip rules of the mountain over today's day record: where a trip may depart, arrivals,
// gates and victories, each floor's route and layout, the lodes and their ores, the pick's
// swings at boulders and lodes, what a cache holds and which ores remain above a station.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Mining {

// The route kinds, the rooms of the route graph other than "start" ("lift" is a station's).
inline constexpr std::array<std::string_view, 6> ROUTES = {"ore",   "forest", "supply",
                                                           "coins", "hunt",   "lift"};

// RouteInfoRecord: "locked" (a route was chosen at the floor's gate today), "route" (that route
// or ""), "choices" (the routes that may be chosen there), "event_done" (the floor's boon taken).
using RouteInfoRecord = engine::Value;
// StrikeResultRecord: a refusal {"ok" false, "message"}, a hit {"ok" true, "broken" false,
// "left" > 0} or a break {"ok" true, "broken" true, "left" 0, "item"}.
using StrikeResultRecord = engine::Value;

// ---- Departure and arrival ----
// Today's departure station, -1 before the first departure of the day.
int day_start(Village& sim);
// A trip may start at a station no deeper than the deepest floor reached; once a trip has left
// today, only from its departure or a station climbed to since.
bool can_depart(Village& sim, int depth);
// The stations a trip may start from today, ascending.
std::vector<int> entry_stops(Village& sim);
// Starts the day's trip (the first departure of the day fixes it); false where none may start.
bool begin_day_trip(Village& sim, int start);
bool record_arrival(Village& sim, int depth);
// The floor lies between today's departure and the farthest floor reached.
bool can_revisit(Village& sim, int depth);

// ---- Gates and victories ----
bool unlock_gate(Village& sim, int depth);
bool gate_open(Village& sim, int depth);
// Records the floor as won when it was visited today and its enemies are down.
bool mark_victory(Village& sim, int depth);

// ---- Routes ----
// The translated name of a route kind ("" for anything else).
std::string route_name(std::string_view route);
RouteInfoRecord route_info(Village& sim, int depth);
bool choose_route(Village& sim, int depth, std::string_view route);
// The floor's room when it is a route kind, else "".
std::string branch_at(Village& sim, int depth);
// The same for a floor visited today only.
std::string enter_branch(Village& sim, int depth);
std::vector<TrailGraph::TrailRowRecord> map_rows(Village& sim, int current, int first, int last);
// The floor whose layout a floor takes today: shuffled within its block of eight floors by the
// day and the route (camp floors and older records' floors keep their own).
int layout_depth(Village& sim, int depth);

// ---- Lodes, boulders and strikes ----
// Lodes on a floor: none on a camp floor, two more on an "ore" route.
int lode_count(Village& sim, int depth);
int special_ore_count(int depth);
// The ore of a lode slot today; `seed` is the record's landscape seed.
std::string ore_at(Village& sim, std::int64_t seed, int depth, int tile);
int boulder_max_hp(int depth);
int lode_max_hp(std::string_view mineral);
// One pick swing at a boulder (by its index on the floor) or a lode slot that has
// `remaining_hp` left; `effort_scale` scales its stamina.
StrikeResultRecord strike_boulder(Village& sim, int depth, int bid, std::string_view pick_item,
                                  int remaining_hp, double effort_scale = 1.0);
StrikeResultRecord strike_lode(Village& sim, int depth, int id, std::string_view pick_item,
                               int remaining_hp, double effort_scale = 1.0);

// ---- Caches and stretches ----
// The item in container 0-6 of a floor today ("" for an empty one).
std::string cache_item(Village& sim, int depth, int id);
// The last floor of a station's stretch: the floor below the next multiple of 5 (at most 120).
int route_end(int start);
// The ores of the lodes still unmined today on the station's stretch, in the ores' order.
std::vector<std::string> route_lodes(Village& sim, int start);

}  // namespace vellmar::Mining
