// The trip rules' departure, arrival, gates, victories, routes and the floors' layouts.
#include "game/vellmar/expedition/trips.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/expedition/survey_keys.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Mining {
namespace {

using engine::Value;
using SurveyKeys::integer_at;
using SurveyKeys::key;

// Matches the exact lowercase spelling; "start" and an empty name are not in the list, which is
// how branch_at drops rooms that are no route.
bool in_routes(std::string_view route) {
  return std::find(ROUTES.begin(), ROUTES.end(), route) != ROUTES.end();
}

}  // namespace

int day_start(Village& sim) {
  const Value& data = survey(sim);
  return engine::has(data, "departure") ? int(integer_at(data, "departure", -1)) : -1;
}

bool can_depart(Village& sim, int depth) {
  const Value& data = survey(sim);
  // A record without "deepest" counts as 1. With no departure yet, this line is the only test;
  // afterwards the floor must also be visited and be either the departure itself or a key of
  // "stops".
  if (!TrailGraph::station(depth) || depth > integer_at(data, "deepest", 1)) return false;
  if (!engine::has(data, "departure")) return true;
  if (!TrailGraph::visited(data, depth)) return false;
  const Value* stops = SurveyKeys::map_at(data, "stops");
  return depth == integer_at(data, "departure") || (stops && stops->contains(key(depth)));
}

std::vector<int> entry_stops(Village& sim) {
  std::vector<int> out;
  if (can_depart(sim, 1)) out.push_back(1);
  // The minimum is taken in 64 bits before narrowing to int. Station 1 is tested apart because the
  // loop only meets multiples of 5: with "deepest" 12 it tries 5 and 10.
  const int top = int(std::min<std::int64_t>(FLOOR_COUNT, integer_at(survey(sim), "deepest", 1)));
  for (int s = 5; s <= top; s += 5) {
    if (can_depart(sim, s)) out.push_back(s);
  }
  return out;
}

bool begin_day_trip(Village& sim, int start) {
  if (!can_depart(sim, start)) return false;
  Value& data = survey(sim);
  // A second call on the same day may succeed from another stop, but it leaves "departure",
  // "reached" and "stops" as the first one wrote them. The three are set together because
  // can_depart reads the stops as soon as a departure exists.
  if (!engine::has(data, "departure")) {
    data["departure"] = start;
    data["reached"] = start;
    data["stops"] = Value::object();
  }
  return true;
}

bool record_arrival(Village& sim, int depth) { return TrailGraph::arrive(survey(sim), depth); }

bool can_revisit(Village& sim, int depth) { return TrailGraph::visited(survey(sim), depth); }

bool unlock_gate(Village& sim, int depth) {
  Value& data = survey(sim);
  if (!TrailGraph::visited(data, depth)) return false;
  // The map is made on the first unlocking; unlocking the same floor again writes the same entry.
  // A floor not visited today changes nothing.
  if (!SurveyKeys::map_at(data, "gates")) data["gates"] = Value::object();
  data["gates"][key(depth)] = true;
  return true;
}

bool gate_open(Village& sim, int depth) {
  const Value& data = survey(sim);
  const Value* gates = SurveyKeys::map_at(data, "gates");
  // The key's presence decides, not its value, and a recorded gate counts only while its floor is
  // visited.
  return TrailGraph::visited(data, depth) && gates != nullptr && gates->contains(key(depth));
}

bool mark_victory(Village& sim, int depth) {
  Value& data = survey(sim);
  if (!TrailGraph::visited(data, depth) || !_victory_evidence(data, depth)) return false;
  if (!SurveyKeys::map_at(data, "victories")) data["victories"] = Value::object();
  data["victories"][key(depth)] = true;
  return true;
}

std::string route_name(std::string_view route) {
  if (!in_routes(route)) return {};
  std::string k = "TRAIL_NAME_";
  // The cast matters because toupper is undefined for negative char values. "ore" becomes
  // TRAIL_NAME_ORE.
  for (const char c : route) k += char(std::toupper(static_cast<unsigned char>(c)));
  return engine::tr(k);
}

RouteInfoRecord route_info(Village& sim, int depth) {
  const Value& data = survey(sim);
  RouteInfoRecord info = {
      {"locked", false}, {"route", ""}, {"choices", Value::array()}, {"event_done", false}};
  // An unvisited floor still gets all four fields, so callers can read them without testing for
  // their presence.
  if (!TrailGraph::visited(data, depth)) return info;
  const Value* routes = SurveyKeys::map_at(data, "routes");
  const Value* entry = routes != nullptr ? engine::find(*routes, key(depth)) : nullptr;
  info["locked"] = entry != nullptr;
  if (entry != nullptr) info["route"] = engine::get_text(*entry, "route");
  for (const std::string& choice : TrailGraph::options(data, depth)) {
    info["choices"].push_back(choice);
  }
  const Value* boons = SurveyKeys::map_at(data, "boons");
  info["event_done"] = boons != nullptr && boons->contains(key(depth));
  return info;
}

bool choose_route(Village& sim, int depth, std::string_view route) {
  return TrailGraph::choose(survey(sim), depth, route);
}

std::string branch_at(Village& sim, int depth) {
  std::string room = TrailGraph::room(survey(sim), depth);
  return in_routes(room) ? room : std::string();
}

std::string enter_branch(Village& sim, int depth) {
  return TrailGraph::visited(survey(sim), depth) ? branch_at(sim, depth) : std::string();
}

std::vector<TrailGraph::TrailRowRecord> map_rows(Village& sim, int current, int first, int last) {
  return TrailGraph::map_rows(survey(sim), current, first, last);
}

int layout_depth(Village& sim, int depth) {
  const Value& data = survey(sim);
  if (depth < 1 || depth % 10 == 0 || SurveyKeys::is_true(data, "legacy_map")) return depth;
  // Dividing the depth by 5 gives floors 10 to 14 one hash, and so one shift, on a given day.
  const std::uint32_t h =
      SurveyKeys::roll({integer_at(data, "layout_seed", sim.weather_seed),
                        integer_at(data, "landscape_seed", 0), sim.day, depth / 5},
                       "valley");
  // The hash gives 0, 2, 4 or 6 and the day's parity adds 0 or 1, so the shift is 0 to 7 and
  // differs between consecutive days. The extra +2 and %2 keep the parity from going negative for
  // a negative day.
  const int shift = int(h % 4) * 2 + int(((sim.day % 2) + 2) % 2);
  const std::string route = branch_at(sim, depth);
  int offset = 0;
  if (route == "ore") offset = 2;
  if (route == "forest") offset = 4;
  if (route == "supply") offset = 6;
  if (route == "hunt") offset = 1;
  // The modulo wraps inside the floor's own block of eight. Floor 13 with shift 3 on a "forest"
  // route gives 1 + (12 + 3 + 4) % 8 + 8 = 12, within the block 9 to 16.
  return 1 + (depth - 1 + shift + offset) % 8 + 8 * ((depth - 1) / 8);
}

}  // namespace vellmar::Mining
