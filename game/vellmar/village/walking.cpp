// Walking: route memo, detours around standing spots, journeys and the walking step.
#include "game/vellmar/village/walking.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/core/value_slot.hpp"
#include "game/vellmar/village/subject_hooks.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Moves actors over the land in timed steps. A step checks the actor's stored journey, plans a new
// one from the memoised route when it no longer fits, then spends its seconds along the journey's
// points and writes position, facing and progress back into the records. Planning turns route
// cells into points and bends them around standing spots as polygons just outside each disc.
// Routes and journeys live in the village and are dropped together when the land's revision moves,
// so that check comes before either is looked up.
constexpr double PI = 3.14159265358979323846;

MapPoint operator+(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint operator-(MapPoint a, MapPoint b) { return {a.x - b.x, a.y - b.y}; }
MapPoint operator*(MapPoint a, double k) { return {a.x * k, a.y * k}; }
double length(MapPoint a) { return std::hypot(a.x, a.y); }
double cross(MapPoint a, MapPoint b) { return a.x * b.y - a.y * b.x; }
MapPoint centre(Cell c) { return {double(c.x), double(c.y)}; }

// The cell under a point: coordinates rounded half away from zero.
Cell cell_under(MapPoint p) {
  auto round = [](double v) {
    // Values that are not finite, or reach a million, become -1, because casting a NaN or a double
    // beyond int's range is undefined.
    return std::isfinite(v) && std::abs(v) < 1e6 ? static_cast<int>(std::round(v)) : -1;
  };
  return {round(p.x), round(p.y)};
}

// Distance from c to the segment a-b.
double segment_distance(MapPoint a, MapPoint b, MapPoint c) {
  const MapPoint ab = b - a;
  const double span = ab.x * ab.x + ab.y * ab.y;
  // t is how far along a-b the nearest point lies. A zero-length segment keeps t at 0, which
  // avoids dividing by zero and measures to a; the clamp keeps the nearest point between the two
  // ends.
  double t = span > 0.0 ? ((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / span : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return length(a + ab * t - c);
}

Value point_value(MapPoint p) { return Value::array({p.x, p.y}); }
MapPoint point_of(const Value& v) {
  // Anything but a two-element array reads as the origin, not as an error.
  if (!v.is_array() || v.size() != 2) return {};
  return {engine::to_real(v[0]), engine::to_real(v[1])};
}

// The detour corners and exit of a cell holding a standing spot, appended to `out`.
void bend_around(std::vector<MapPoint>& out, MapPoint entry, MapPoint exit, const StandingSpot& s) {
  const double r = s.radius;
  // More sides keep the detour tight around a larger disc: with 8 sides the corners stand about 8
  // percent further out than the sides, with 32 about half a percent.
  const int sides = r > 0.45 ? 32 : r > 0.35 ? 16 : 8;
  const double step = 2.0 * PI / sides;
  // Corners lie outside the disc so that the straight line between two neighbours still clears it
  // by 0.001 at its middle. With r 0.4 and 16 sides the half step is 11.25 degrees and the corners
  // stand about 0.409 from the spot.
  const double corner = (r + 0.001) / std::cos(step / 2.0);
  MapPoint incoming = entry - s.point;
  // An entry right on the spot's point has no direction, so the exit's is borrowed, then plain +x.
  // This keeps incoming non-zero for the division by length(dir) below.
  if (length(incoming) == 0.0) incoming = exit - s.point;
  if (length(incoming) == 0.0) incoming = {1.0, 0.0};
  MapPoint outgoing = exit - s.point;
  // An exit inside the disc is pushed out to corner distance in its own direction, so a walker
  // whose end point lies in the disc stops beside the spot. outgoing is taken again because the
  // end angle is read from it.
  if (length(outgoing) < r) {
    const MapPoint dir = length(outgoing) > 0.0 ? outgoing : incoming;
    exit = s.point + dir * (corner / length(dir));
    outgoing = exit - s.point;
  }
  // When the straight line clears the disc, or entry and exit coincide, no corners are added and
  // only the exit follows.
  if (!(entry == exit) && segment_distance(entry, exit, s.point) < r) {
    const int start = static_cast<int>(std::round(std::atan2(incoming.y, incoming.x) / step));
    const int end = static_cast<int>(std::round(std::atan2(outgoing.y, outgoing.x) / step));
    // Picks the shorter way round as a signed number of corners from -sides/2 to sides/2 - 1. The
    // remainder can be negative in C++, hence the correction below. With 8 sides, start 3 and end
    // -3 give -2, then 6, then 2 turns: corners 3, 4 and 5, where 5 is the same corner as -3.
    int turns = (end - start + sides / 2) % sides;
    if (turns < 0) turns += sides;
    turns -= sides / 2;
    const int sign = turns < 0 ? -1 : 1;
    // The test sits after the push so that both end corners are included; zero turns still give
    // one corner.
    for (int k = start;; k += sign) {
      out.push_back(s.point + MapPoint{std::cos(k * step), std::sin(k * step)} * corner);
      if (k == start + turns) break;
    }
  }
  out.push_back(exit);
}

// The spot of a cell walkers must go around: one that stands and can still be worked.
std::optional<StandingSpot> standing_spot(const Village& village, int cell) {
  const auto spot_at = subject_hooks().spot;
  // Without a spot hook set, no cell has an obstacle and routes run through the cell centres.
  if (spot_at == nullptr) return std::nullopt;
  const std::optional<SpotObstacle> spot = spot_at(village, cell);
  if (!spot) return std::nullopt;
  return StandingSpot{spot->point, spot->radius};
}

// Drops the route memo and every walking plan when the land has changed.
void sync_memo(Village& village) {
  if (village.nav_version == village.land.revision) return;
  village.routes.clear();
  // Journeys go along with the routes because their stored points were laid over the old land.
  village.journeys.clear();
  village.nav_version = village.land.revision;
}

// Stores the point in the member, reusing the pair already there.
void put_point(Value& member, MapPoint p) {
  if (member.is_array() && member.size() == 2) {
    engine::put_real(member[0], p.x);
    engine::put_real(member[1], p.y);
  } else {
    member = point_value(p);
  }
}

// The members of a walker and of its journey that a step reads or writes, each found in one
// pass over its record (a walker's record has some twenty-five keys and a step runs for every
// walker in every step). The keys are listed in the records' own order; members found stay put
// while others are added.
struct WalkerMembers {
  // Key and KEYS must keep the same order: at[k] is read as the member named KEYS[k]. A new key
  // goes in at its sorted place in both lists.
  enum Key : std::size_t { CARGO, FACE, GOAL, HP, ID, MOVING, REAR, TRAIT, X, Y, COUNT };
  static constexpr std::array<std::string_view, COUNT> KEYS = {
      "cargo", "face", "goal", "hp", "id", "moving", "rear", "trait", "x", "y"};
  std::array<Value*, COUNT> at{};
  explicit WalkerMembers(Value& actor) { engine::find_sorted(actor, KEYS, at); }
  // Null when the record had no such member at the time of the lookup.
  Value* operator[](Key k) const { return at[k]; }
};

struct JourneyMembers {
  enum Key : std::size_t { GOAL, LAST, NEXT, OFFSET, ON_SITE_TIME, PATH, RESOURCES, SHORE_ONLY, COUNT };
  static constexpr std::array<std::string_view, COUNT> KEYS = {
      "goal", "last", "next", "offset", "on_site_time", "path", "resources", "shore_only"};
  // These pointers lead into one journey record, so the lookup must be made again when that record
  // is replaced.
  std::array<Value*, COUNT> at{};
  explicit JourneyMembers(JourneyRecord& journey) { engine::find_sorted(journey, KEYS, at); }
  Value* operator[](Key k) const { return at[k]; }
};

// The member, added as null when it is missing (as engine::slot does).
Value& member_or_add(Value& record, Value* found, std::string_view key) {
  return found ? *found : engine::slot(record, key);
}

std::int64_t int_of(const Value* member, std::int64_t fallback) {
  return member ? engine::to_int(*member, fallback) : fallback;
}

// The point in the member; the origin when it is missing or no point.
MapPoint point_of(const Value* member) { return member ? point_of(*member) : MapPoint{}; }

// Tells whether a stored plan still serves this step. Positions are compared exactly, which works
// because step_to writes the same value to the actor and to "last"; an actor moved by other means
// therefore gets a new plan. A new player_resource_revision also forces one, since the standing
// spots may differ. A missing goal or revision reads as -1 and a missing offset as the origin.
bool journey_holds(const JourneyMembers& j, const Village& village, int goal, bool shore_only,
                   MapPoint offset, MapPoint position) {
  const Value* shore = j[JourneyMembers::SHORE_ONLY];
  const bool planned_shore = shore && shore->is_boolean() && shore->get<bool>();
  return int_of(j[JourneyMembers::RESOURCES], -1) == village.player_resource_revision &&
         int_of(j[JourneyMembers::GOAL], -1) == goal && planned_shore == shore_only &&
         point_of(j[JourneyMembers::OFFSET]) == offset &&
         point_of(j[JourneyMembers::LAST]) == position;
}

// The pace of a walker from its members "hp", "trait" and "cargo" (any may be missing).
double pace_of(const Village& village, const Value* hp, const Value* trait, const Value* cargo) {
  double p = Village::WALK_CELLS_PER_SECOND;
  // Missing health counts as 100, and exactly 60 still walks at full pace. The factors multiply: a
  // wounded hauler without freight walks at 0.64 * 1.22, about 0.78 of the base speed.
  if ((hp ? engine::to_real(*hp, 100.0) : 100.0) < 60.0) p *= WOUNDED_PACE;
  // Texts compared in place: every walker asks this in every step.
  if (trait && trait->is_string() && trait->get_ref<const std::string&>() == "hauling")
    p *= HAULER_PACE;
  if (cargo && cargo->is_string() && !cargo->get_ref<const std::string&>().empty() &&
      !village.sites("freight").empty())
    p *= FREIGHT_PACE;
  return p;
}

}  // namespace

int current(const Village&, const ResidentRecord& actor) {
  return Land::index(cell_under({engine::get_real(actor, "x"), engine::get_real(actor, "y")}));
}

const std::vector<Cell>& cached_route(Village& village, int start, int goal, bool shore_only) {
  sync_memo(village);
  const RouteKey key{start, goal, shore_only};
  auto it = village.routes.find(key);
  // An empty route is memoised as well, so a goal that can't be reached is searched for once per
  // land revision, not on every step.
  if (it == village.routes.end())
    it = village.routes.emplace(key, village.land.route(start, goal, shore_only)).first;
  return it->second;
}

std::vector<MapPoint> walking_points(const Village& village, const std::vector<Cell>& route,
                                     MapPoint position, MapPoint end_offset) {
  return walking_points(route, position, end_offset,
                        [&](int cell) { return standing_spot(village, cell); });
}

std::vector<MapPoint> walking_points(const std::vector<Cell>& route, MapPoint position,
                                     MapPoint end_offset, const SpotLookup& spots) {
  std::vector<MapPoint> out;
  if (route.empty()) return out;
  std::vector<Cell> cells = route;
  const MapPoint end = centre(cells.back()) + end_offset;
  // An offset can carry the end point into a neighbouring cell, whose own standing spot then has
  // to be considered. From a goal cell at x 5, an offset of 0.6 ends at 5.6, so the cell at x 6 is
  // appended.
  if (cell_under(end) != cells.back()) cells.push_back(cell_under(end));
  const std::size_t n = cells.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    const MapPoint here = centre(cells[i]);
    const int index = Land::index(cells[i]);
    const std::optional<StandingSpot> spot =
        index >= 0 && spots ? spots(index) : std::optional<StandingSpot>();
    if (!spot || spot->radius <= 0.0) {
      // An actor already on the line through the first two cell centres skips the first one;
      // otherwise a new plan made halfway between cells would send it back to the centre. At x 5.3
      // on a route from 5 to 6 in the same row the cross product is 0 and the walk goes straight
      // on.
      if (i == 0 && n >= 2) {
        const MapPoint ahead = centre(cells[1]) - here;
        if (std::abs(cross(ahead, position - here)) < 0.0001) continue;
      }
      out.push_back(last ? end : here);
      continue;
    }
    // A cell with a spot is crossed from border to border, at the midpoints between it and its
    // neighbours, instead of through its centre. In the first cell the entry is the actor's own
    // position, which isn't added as a point to reach.
    const MapPoint entry = i == 0 ? position : (here + centre(cells[i - 1])) * 0.5;
    const MapPoint exit = last ? end : (here + centre(cells[i + 1])) * 0.5;
    if (i != 0) out.push_back(entry);
    bend_around(out, entry, exit, *spot);
  }
  return out;
}

double pace(const Village& village, const ResidentRecord& actor) {
  return pace_of(village, engine::find(actor, "hp"), engine::find(actor, "trait"),
                 engine::find(actor, "cargo"));
}

bool step_to(Village& village, ResidentRecord& actor, int goal, double seconds, bool shore_only,
             MapPoint end_offset) {
  using W = WalkerMembers;
  using J = JourneyMembers;
  const W walker(actor);
  engine::put_int(member_or_add(actor, walker[W::GOAL], "goal"), goal);
  Value& moving = member_or_add(actor, walker[W::MOVING], "moving");
  // Goal and moving are written before any early return, so a failed step still records the goal
  // and leaves the actor marked as standing. Only a leg that is really walked sets moving to true.
  engine::put_bool(moving, false);
  Value* const x = walker[W::X];
  Value* const y = walker[W::Y];
  MapPoint position{x ? engine::to_real(*x) : 0.0, y ? engine::to_real(*y) : 0.0};
  const int start = Land::index(cell_under(position));
  if (start < 0 || goal < 0) return false;
  // Has to come before the journey lookup: clearing the journeys later would leave plan pointing
  // at an erased entry. The same check inside cached_route then finds nothing to do.
  sync_memo(village);
  const std::int64_t id = int_of(walker[W::ID], 0);
  auto plan = village.journeys.find(id);
  std::optional<J> planned;
  if (plan != village.journeys.end()) planned.emplace(plan->second);
  if (!planned || !journey_holds(*planned, village, goal, shore_only, end_offset, position)) {
    const std::vector<Cell>& route = cached_route(village, start, goal, shore_only);
    if (route.empty()) {
      village.journeys.erase(id);
      return false;
    }
    Value path = Value::array();
    for (MapPoint p : walking_points(village, route, position, end_offset))
      path.push_back(point_value(p));
    plan = village.journeys
               .insert_or_assign(id, JourneyRecord{{"goal", goal},
                                                   {"path", std::move(path)},
                                                   {"next", 0},
                                                   {"last", point_value(position)},
                                                   {"shore_only", shore_only},
                                                   {"offset", point_value(end_offset)},
                                                   {"resources", village.player_resource_revision},
                                                   {"on_site_time", 0.0}})
               .first;
    // The assignment replaced any earlier record, so member pointers taken from it are no longer
    // valid and are looked up again.
    planned.emplace(plan->second);
  }
  JourneyRecord& journey = plan->second;
  const J& j = *planned;
  const Value& path = member_or_add(journey, j[J::PATH], "path");
  const double speed = pace_of(village, walker[W::HP], walker[W::TRAIT], walker[W::CARGO]);
  Value& next_slot = member_or_add(journey, j[J::NEXT], "next");
  std::size_t next = static_cast<std::size_t>(std::max<std::int64_t>(0, engine::to_int(next_slot)));
  double left = std::max(0.0, seconds);
  Value* face = walker[W::FACE];
  Value* rear = walker[W::REAR];
  while (next < path.size()) {
    const MapPoint target = point_of(path[next]);
    const MapPoint delta = target - position;
    const double distance = length(delta);
    // Points practically underfoot are passed without using time, so an actor already at its end
    // point returns true even for zero seconds.
    if (distance < 0.00001) {
      ++next;
      continue;
    }
    // The whole leg takes its ground speed from the cell of the point ahead. Writing the test as
    // !(rate > 0.0) also stops the walker when the rate is NaN.
    const double rate = speed * village.land.speed(Land::index(cell_under(target)));
    if (left <= 0.0 || !(rate > 0.0)) break;
    // Facing follows the leg as projected on the screen: the difference of the map axes gives the
    // sideways part, their sum the vertical one. A delta of (1, 1) has no sideways part, so face
    // becomes 1.
    const MapPoint screen{(delta.x - delta.y) * Land::HALF_X, (delta.x + delta.y) * Land::HALF_Y};
    if (!face) face = &engine::slot(actor, "face");
    if (!rear) rear = &engine::slot(actor, "rear");
    engine::put_int(*face, screen.x <= 0.0 ? 1 : -1);
    engine::put_bool(*rear, screen.y < 0.0);
    engine::put_bool(moving, true);
    const double reach = rate * left;
    if (reach >= distance) {
      position = target;
      // Time left after reaching a point carries over to the next leg. At rate 2 with 1 second
      // left, a point 0.5 away costs 0.25 and leaves 0.75.
      left -= distance / rate;
      ++next;
    } else {
      position = position + delta * (reach / distance);
      left = 0.0;
      break;
    }
  }
  engine::put_real(member_or_add(actor, x, "x"), position.x);
  engine::put_real(member_or_add(actor, y, "y"), position.y);
  engine::put_unsigned(next_slot, next);
  // Must equal the position just given to the actor, or the next step would find the plan out of
  // date and lay it again.
  put_point(member_or_add(journey, j[J::LAST], "last"), position);
  engine::put_real(member_or_add(journey, j[J::ON_SITE_TIME], "on_site_time"), left);
  return next >= path.size();
}

}  // namespace vellmar
